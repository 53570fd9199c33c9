/*
 * Records frames into a file: Open reads the settings from the node map and creates an encoder,
 * Add sends it a frame and writes the packets that are ready, and Close takes out the rest and
 * finishes the file. The presence of m_encoder is the open state, and the parameters are locked
 * along with it. A frame reaches the encoder straight from the caller's buffer if its layout fits,
 * else through the converter and m_frameBuffer. Methods that use m_encoder run under m_lock and
 * take the node map's lock inside it for the counters.
 */
#include "video/videowriterimpl.h"

#include <kavrel/base/folders.h>
#include <kavrel/win/kernel.h>

#include <sched.h>

#include <algorithm>

#include "core/nodeaccess.h"
#include "core/text.h"
#include "video/errors.h"

namespace Kavrel {
namespace {

using GenICam::AutoLock;

// Refuses a value outside the node's limits instead of clamping it. A NaN fails the comparisons
// and is refused too.
bool TrySetFloatValue(GenApi::IFloat* node, double value) {
    const bool settable = GenApi::IsWritable(node) && value >= node->GetMin() && value <= node->GetMax();
    if (settable) {
        node->SetValue(value, true);
    }
    return settable;
}

// A side that cannot be read becomes 0, which Open reports as not parameterised.
std::uint32_t ReadSide(const GenApi::IInteger* node) {
    return static_cast<std::uint32_t>(GetIntegerValueOrDefault(node, 0));
}

/// Those of the machine that this thread may run on: its affinity and a container may leave fewer.
std::int64_t CountUsableProcessors() {
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) == 0) {
        return std::max(1, CPU_COUNT(&usable));
    }
    // More processors than the set holds.
    return std::max<std::int64_t>(1, Win::GetSystemInfo().dwNumberOfProcessors);
}

// Tells whether the planes can be used as they lie. Width, height and buffer size are left to the
// callers.
bool HasEncoderLayout(const SImageFormat& format) {
    return format.pixelType == YCbCr420_8_Planar && format.paddingX == 0 &&
           format.orientation == ImageOrientation_TopDown;
}

}  // namespace

CVideoWriterImpl::CVideoWriterImpl() {
    // The same type and orientation that HasEncoderLayout asks for, so both ways through GetPlanes
    // end in one layout.
    m_converter.OutputPixelFormat = YCbCr420_8_Planar;
    m_converter.OutputOrientation = OutputOrientation_TopDown;

    // A failed load does not fail construction: the parameters stay usable, and Open is what
    // refuses.
    if (!m_libav.Load(getKavrelFolderPath(FolderType_Libav))) {
        kvlog::LogTrace(GetVideoWriterLogCategory(), kvlog::LogLevel_Warning,
                        "VideoWriter could not find files from Quelmix.");
    }
    TrySetIntegerValue(m_nodeMap.ThreadCountValue, ValueCorrection_Nearest, CountUsableProcessors());
    m_nodeMap->Connect(this, "VideoWriterPort");
}

CVideoWriterImpl::~CVideoWriterImpl() {
    // An exception leaving a destructor would end the process, so a failure to finish the file is
    // only logged here. Callers who need to know of it have to call Close themselves.
    try {
        Close();
    } catch (const GenICam::GenericException& error) {
        kvlog::LogTrace(GetVideoWriterLogCategory(), kvlog::LogLevel_Error, "%s", error.GetDescription());
    }
}

void CVideoWriterImpl::SetParameter(std::uint32_t width, std::uint32_t height, EPixelType inputPixelType,
                                    double framesPerSecond, std::uint32_t quality) {
    const AutoLock lock(m_lock);
    if (m_encoder) {
        LogAndThrow(VideoError::kParametersLocked);
    }
    // The features take a side of 1, but Open would refuse it as not parameterised.
    if (width == 1 || height == 1) {
        Throw(VideoError::kSideOfOne, width, height);
    }
    // Features are set one after the other, so a throw keeps the earlier ones: a bad frame rate is
    // reported when the new width and height are already in place.
    GenApi::INodeMap* map = m_nodeMap.GetNodeMap();
    if (!TrySetIntegerValueByName(map, "Width", width, ValueCorrection_None)) {
        Throw(VideoError::kBadWidth);
    }
    if (!TrySetIntegerValueByName(map, "Height", height, ValueCorrection_None)) {
        Throw(VideoError::kBadHeight);
    }
    // The type is checked but not stored, since Add takes the type of the frame it is given. The
    // encoder's own type is named separately because the converter does not accept it as input.
    if (!CImageFormatConverter::IsSupportedInputFormat(inputPixelType) && inputPixelType != YCbCr420_8_Planar) {
        Throw(VideoError::kBadPixelType);
    }
    if (!TrySetFloatValue(GenApi::CFloatPtr(map->GetNode("PlaybackFrameRate")), framesPerSecond)) {
        Throw(VideoError::kBadFrameRate);
    }
    if (!TrySetStringValue(map->GetNode("CompressionMode"), "Quality") ||
        !TrySetFloatValue(GenApi::CFloatPtr(map->GetNode("Quality")), quality)) {
        Throw(VideoError::kBadQuality);
    }
}

void CVideoWriterImpl::Open(const std::string& fileName) {
    const AutoLock lock(m_lock);
    // Read as a C string, the name would end at the NUL and mean another file.
    if (HasInnerNul(fileName)) {
        LogAndThrow(VideoError::kNameWithNul);
    }
    const SEncoderSettings settings = ReadSettings();
    if (settings.width <= 1 || settings.height <= 1) {
        LogAndThrow(VideoError::kNotParameterised);
    }
    if (m_encoder) {
        LogAndThrow(VideoError::kAlreadyOpen);
    }
    if (!IsLibavLoaded()) {
        LogAndThrow(VideoError::kNotSupported);
    }
    // The refusals all come before this line, so a second Open during a recording leaves its
    // counters as they are.
    ResetCounters();
    // If this throws, m_encoder stays empty and the parameters stay unlocked, so the writer is
    // still closed.
    m_encoder = std::make_unique<CMp4Encoder>(m_libav, settings, fileName);
    UpdateBytesWritten(*m_encoder);
    SetParametersLocked(true);
}

SEncoderSettings CVideoWriterImpl::ReadSettings() const {
    return {.width = ReadSide(m_nodeMap.WidthValue),
            .height = ReadSide(m_nodeMap.HeightValue),
            .framesPerSecond = GetFloatValueOrDefault(m_nodeMap.PlaybackFrameRateValue, 0),
            .bitRate = static_cast<std::int32_t>(GetIntegerValueOrDefault(m_nodeMap.EncoderBitrate, 0)),
            .threadCount = static_cast<std::int32_t>(GetIntegerValueOrDefault(m_nodeMap.ThreadCountValue, 0))};
}

bool CVideoWriterImpl::IsOpen() {
    const AutoLock lock(m_lock);
    return m_encoder != nullptr;
}

void CVideoWriterImpl::Close() {
    const AutoLock lock(m_lock);
    if (!m_encoder) {
        return;
    }
    // From here on the writer is closed, whatever happens to the file.
    const std::unique_ptr<CMp4Encoder> encoder = std::move(m_encoder);
    SetParametersLocked(false);
    try {
        // Once the end is sent, WritePackets can take out what the encoder still holds. Finish has
        // to come after that.
        encoder->SendEnd();
        WritePackets(*encoder);
    } catch (...) {
        // The frames so far are worth a trailer.
        encoder->Finish();
        throw;
    }
    if (const std::optional<std::string> failure = encoder->Finish()) {
        Throw(VideoError::kWriteFailed, *failure);
    }
}

void CVideoWriterImpl::Add(const SImageView& source) {
    const AutoLock lock(m_lock);
    // Has to come first: it is what guarantees that m_encoder exists for the next lines.
    CheckFrame(source);
    m_encoder->SendFrame(GetPlanes(source));
    WritePackets(*m_encoder);
}

void CVideoWriterImpl::CheckFrame(const SImageView& source) const {
    if (!m_encoder) {
        LogAndThrow(VideoError::kNotOpen);
    }
    if (source.buffer == nullptr) {
        LogAndThrow(VideoError::kNullBuffer);
    }
    // Not the node map's size: its value nodes are not locked, and the encoder reads a frame of the size that it has.
    const SEncoderSettings& settings = m_encoder->GetSettings();
    if (source.format.width != settings.width) {
        LogAndThrow(VideoError::kWrongWidth, source.format.width, settings.width);
    }
    if (source.format.height != settings.height) {
        LogAndThrow(VideoError::kWrongHeight, source.format.height, settings.height);
    }
}

/// The frame as the encoder takes it: in the caller's buffer if it is there already, else in the frame buffer.
const std::uint8_t* CVideoWriterImpl::GetPlanes(const SImageView& source) {
    const SImageFormat& format = source.format;
    if (HasEncoderLayout(format)) {
        // Only this path compares the sizes itself; the converter is handed the source size along
        // with the buffer.
        if (const std::size_t required = format.Geometry().size; source.size < required) {
            LogAndThrow(VideoError::kBufferTooSmall, source.size, required);
        }
        // No copy is made, so the pointer is good only as long as the caller's buffer.
        return source.Bytes();
    }
    if (!CImageFormatConverter::IsSupportedInputFormat(format.pixelType)) {
        // The encoder's own type, which the converter does not take, in another layout.
        LogAndThrow(
            format.pixelType == YCbCr420_8_Planar ? VideoError::kNotConvertibleLayout : VideoError::kNotConvertible,
            format.pixelType, CMp4Encoder::kPixelFormat);
    }
    // The vector keeps its memory between frames, so frames of one size allocate once. The next
    // conversion overwrites the returned planes.
    m_frameBuffer.resize(m_converter.GetBufferSizeForConversion(format.pixelType, format.width, format.height));
    m_converter.Convert(m_frameBuffer.data(), m_frameBuffer.size(), source.buffer, source.size, format.pixelType,
                        format.width, format.height, format.paddingX, format.orientation);
    return m_frameBuffer.data();
}

// Counts a frame per packet written, not per frame added, so the count may lag behind Add until
// Close has emptied the encoder.
void CVideoWriterImpl::WritePackets(CMp4Encoder& encoder) {
    while (encoder.WritePacket()) {
        IncrementFrameCount();
        UpdateBytesWritten(encoder);
    }
}

bool CVideoWriterImpl::CanAddWithoutConversion(const SImageFormat& format) {
    const AutoLock lock(m_lock);
    if (!HasEncoderLayout(format)) {
        return false;
    }
    // While it records, the size is that of the recording, which Add holds frames to.
    if (m_encoder) {
        const SEncoderSettings& settings = m_encoder->GetSettings();
        return format.width == settings.width && format.height == settings.height;
    }
    // While closed, these are the sides that the next Open would read.
    return format.width == ReadSide(m_nodeMap.WidthValue) && format.height == ReadSide(m_nodeMap.HeightValue);
}

}  // namespace Kavrel
