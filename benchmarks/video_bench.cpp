/*
 * Compares how long CVideoWriter and an ffmpeg command take to record the same moving test
 * pictures as MP4. One SRecording serves both sides: it makes the Bayer pictures, writes them as
 * raw 4:2:0 frames for ffmpeg and sets up the writer. The ffmpeg command takes its bit rate and
 * thread count from that writer, so the writer must have its parameters before either side runs.
 * Heap use over a longer recording is measured during preparation and handed over as a remark.
 */
#include <kavrel/utility.h>

#include <malloc.h>

#include <cmath>
#include <memory>

#include "comparison.h"
#include "support/files.h"

namespace Kavrel::Bench {
namespace {

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;
constexpr int kRate = 30;
/// A recording plays the same pictures several times.
constexpr int kPictures = 30;
constexpr int kLoops = 5;

/// Coloured tiles on a conveyor belt, with a sensor's noise.
CKavrelImage MakeBayerPicture(unsigned number) {
    CKavrelImage image = CKavrelImage::Create(BayerRG8, kWidth, kHeight);
    auto* out = static_cast<std::uint8_t*>(image.GetBuffer());
    const Test::Bytes noise = Test::RandomBytes(image.GetImageSize(), number + 1);
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x) {
            const unsigned belt = x + 6 * number;
            const unsigned tile = (belt / 96 * 37 + y / 72 * 91) * (1 + x % 2 + y % 2) % 160;
            // At most 20 + 159 + 47 + 3 = 229, so the cast never wraps.
            out[y * kWidth + x] = static_cast<std::uint8_t>(20 + tile + belt % 96 / 2 + noise[y * kWidth + x] % 4);
        }
    }
    return image;
}

/// The frames that our encoder gets, so that the peer's has the same work.
Test::Bytes ToVideoFrames(const std::vector<CKavrelImage>& pictures) {
    CImageFormatConverter converter;
    converter.OutputPixelFormat = YCbCr420_8_Planar;
    CKavrelImage planar;
    Test::Bytes frames;
    for (const CKavrelImage& picture : pictures) {
        converter.Convert(planar, picture);
        const Test::Bytes planes = Test::BytesOf(planar);
        for (std::size_t i = 0; i < planes.size(); ++i) {
            // Squeezes full-range samples into video range: luma, which comes first, ends at 16 +
            // 219 = 235 and chroma at 240. Neutral chroma stays 128, since 16 + 128 * 224 / 255
            // rounds to that.
            const double range = i < kWidth * kHeight ? 219 : 224;
            frames.push_back(static_cast<std::uint8_t>(std::lround(16 + planes[i] * range / 255)));
        }
    }
    return frames;
}

long GetHeapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so the
    // sum needs both.
    return static_cast<long>((heap.uordblks + heap.hblkhd) >> 20);
}

struct SRecording {
    SRecording() {
        for (unsigned number = 0; number < kPictures; ++number) {
            pictures.push_back(MakeBayerPicture(number));
        }
        Test::WriteFile(folder / "frames.yuv", ToVideoFrames(pictures));
        writer.SetParameter(kWidth, kHeight, BayerRG8, kRate, 90);
    }

    void AddLoops() {
        for (int frame = 0; frame < kLoops * kPictures; ++frame) {
            writer.Add(pictures[frame % kPictures]);
        }
    }

    void Record() {
        writer.Open(folder / "ours.mp4");
        AddLoops();
        writer.Close();
    }

    void RecordWithFfmpeg() {
        using std::to_string;
        const GenApi::CIntegerPtr bitRate = writer.GetNodeMap().GetNode("EncoderBitrate");
        // A raw file has no header, so its format, size and rate must stand before -i.
        // -stream_loop counts the repeats after the first pass: 4 of them make 5 passes, or 150
        // frames.
        Test::RunCommand("ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt yuv420p -s " + to_string(kWidth) + 'x' +
                         to_string(kHeight) + " -r " + to_string(kRate) + " -stream_loop " + to_string(kLoops - 1) +
                         " -i '" + folder / "frames.yuv" + "' -b:v " + to_string(bitRate->GetValue()) + " -threads " +
                         to_string(writer.ThreadCount.GetValue()) + " '" + folder / "peer.mp4" + "'");
    }

    std::string MeasureHeap() {
        writer.Open(folder / "ours.mp4");
        std::string remark = "heap after each " + std::to_string(kLoops * kPictures) + " frames, MB:";
        for (int step = 0; step < 4; ++step) {
            AddLoops();
            // Read while the file is still open, so memory that piles up with the frames shows as
            // growth over the four numbers.
            remark += ' ' + std::to_string(GetHeapMegabytes());
        }
        writer.Close();
        return remark;
    }

    // Declared before the writer and so destroyed after it, because the writer's files lie in this
    // folder.
    Test::CTempFolder folder;
    std::vector<CKavrelImage> pictures;
    CVideoWriter writer;
};

SContenders PrepareMp4() {
    const auto recording = std::make_shared<SRecording>();
    // Both lambdas hold the shared pointer, which keeps the recording alive as long as either of
    // them exists.
    return {[recording] { recording->Record(); }, [recording] { recording->RecordWithFfmpeg(); },
            recording->MeasureHeap()};
}

// The variable exists for its initializer, which registers the comparison before main runs. The
// 150 in the name is kLoops * kPictures, written by hand.
const bool registered = Compare({.name = "recording/BayerRG8 to MP4, 150 frames of 1920 x 1080",
                                 .peer = "ffmpeg, from 4:2:0",
                                 .ceiling = 1.15,
                                 .prepare = PrepareMp4,
                                 .rounds = 3,
                                 .repeats = 1});

}  // namespace
}  // namespace Kavrel::Bench
