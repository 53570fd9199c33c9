/*
 * Makes a short recording through FailEachAllocation, in one test with the AVI writer and in the
 * other with the MP4 writer. A pass opens the writer, adds the same frame twice and closes it; the
 * fixture then checks that the file left at the end holds two packets.
 */
#include <kavrel/aviwriter.h>
#include <kavrel/videowriter.h>

#include <gmock/gmock.h>

#include "support/allocation.h"
#include "support/files.h"
#include "support/logcapture.h"
#include "video/playback.h"

namespace Kavrel::Test {
namespace {

class RecordingWithoutMemory : public testing::Test {
protected:
    /// The same writer has to survive every failure, and then make a whole recording.
    template <class Writer, class Open>
    void FailEachAllocationOfARecording(Writer& writer, Open open) {
        FailEachAllocation([&] {
            // Open stays outside the try, so a failed Open is not followed by Close. A failed Add
            // is, because the next pass opens the same writer again.
            open();
            try {
                writer.Add(m_frame);
                writer.Add(m_frame);
            } catch (...) {
                writer.Close();
                throw;
            }
            writer.Close();
        });
        EXPECT_EQ(Probe(m_path.str(), "stream=nb_read_packets"), "2");
    }

    const CTempFolder m_folder;
    const GenICam::gcstring m_path = m_folder / "recording";
    const CKavrelImage m_frame = MakeScene(BayerRG8, 64, 48, 0);
    CLogCapture m_log;
};

TEST_F(RecordingWithoutMemory, AviEndsInAnExceptionAndLeaksNothing) {
    SAviCompressionOptions options;
    options.CompressionOptions.fccHandler = Win::mmioFOURCC('M', 'J', 'P', 'G');
    CAviWriter writer;
    int fatalErrors = 0;
    FailEachAllocationOfARecording(writer, [&] {
        try {
            writer.Open(m_path, 25, BGR8, 64, 48, ImageOrientation_TopDown, &options);
        } catch (const AviWriterFatalException& error) {
            EXPECT_STREQ(error.GetDescription(), "AVIMakeCompressedStream fatal exception.");
            ++fatalErrors;
            // Passed on, so that FailEachAllocation still sees the failure. The count shows that
            // exactly one failure surfaces as this type.
            throw;
        }
    });
    EXPECT_EQ(fatalErrors, 1);
    EXPECT_THAT(m_log.Take(), testing::Contains("kavrel.utility.AviWriter error: AVIStreamWrite fatal exception"));
}

TEST_F(RecordingWithoutMemory, Mp4EndsInAnExceptionAndLeaksNothing) {
    CVideoWriter writer;
    writer.SetParameter(64, 48, BayerRG8, 25, 90);
    FailEachAllocationOfARecording(writer, [&] { writer.Open(m_path); });
}

}  // namespace
}  // namespace Kavrel::Test
