#include <kavrel/win/file.h>
#include <kavrel/win/jpegencoder.h>

#include "codecs/jpegerrors.h"
#include "gdiplus/formats.h"

namespace Kavrel::Win {
namespace {

/// A scan of a few bytes costs a pass over the whole picture. Real files have about ten.
constexpr int kMaxScans = 100;

/// Whether the last warning is about an oddity of the headers that costs no pixel.
bool IsHarmless(const jpeg_decompress_struct& codec) {
    const int warning = codec.err->msg_code;
    return warning == JWRN_JFIF_MAJOR || warning == JWRN_ADOBE_XFORM || warning == JWRN_NOT_SEQUENTIAL ||
           (warning == JWRN_EXTRANEOUS_DATA && codec.input_scan_number == 0);
}

/// libjpeg only warns of damaged or missing data, and goes on with grey.
void FailOnDamage(j_common_ptr codec, int level) {
    if (level < 0 && !IsHarmless(*reinterpret_cast<j_decompress_ptr>(codec))) {
        SJpegErrors::Of(codec).Fail();
    }
}

void FailOnEndlessScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans) {
        SJpegErrors::Of(codec).Fail();
    }
}

class CJpegReader {
public:
    CJpegReader() {
        m_errors.emit_message = FailOnDamage;
        m_codec.err = &m_errors;
    }
    ~CJpegReader() { jpeg_destroy_decompress(&m_codec); }
    CJpegReader(const CJpegReader&) = delete;
    CJpegReader& operator=(const CJpegReader&) = delete;

    std::optional<GpBitmap> Read(const SFileContent& file) {
        const bool headerRead = m_errors.Run([&] { ReadHeader(file); });
        if (!headerRead && !IsKindWithoutDecoder()) {
            return std::nullopt;
        }
        if (!headerRead || !IsDecoded()) {
            return DescribeBitmap(m_codec.image_width, m_codec.image_height,
                                  static_cast<WORD>(8 * m_codec.num_components));
        }
        if (!IsPlausible(file.size)) {
            return std::nullopt;
        }
        const bool grey = m_codec.jpeg_color_space == JCS_GRAYSCALE;
        m_codec.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
        GpBitmap bitmap = AllocateBitmap(m_codec.image_width, m_codec.image_height, grey ? 8 : 24);
        if (!m_errors.Run([&] { ReadLines(bitmap); })) {
            return std::nullopt;
        }
        return bitmap;
    }

private:
    void ReadHeader(const SFileContent& file) {
        jpeg_create_decompress(&m_codec);
        m_codec.progress = &m_progress;
        jpeg_mem_src(&m_codec, file.bytes.get(), file.size);
        jpeg_read_header(&m_codec, TRUE);
    }

    /// Whether the header failed on a valid kind of JPEG that libjpeg does not decode: 12 bits, lossless or
    /// hierarchical. Any other failure is damage.
    bool IsKindWithoutDecoder() const {
        constexpr int kReservedFrame = 0xC8;
        const int code = m_errors.msg_code;
        const int value = m_errors.msg_parm.i[0];
        return (code == JERR_BAD_PRECISION && value == 12) || (code == JERR_SOF_UNSUPPORTED && value != kReservedFrame);
    }

    /// Arithmetic coding has no floor of bits per block, and so hides damage. Colours of print are not converted.
    bool IsDecoded() const {
        const J_COLOR_SPACE space = m_codec.jpeg_color_space;
        return !m_codec.arith_code && (space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB);
    }

    /// Huffman coding spends at least a bit on each block.
    bool IsPlausible(std::size_t fileSize) const {
        std::size_t blocks = 0;
        for (const jpeg_component_info& component : std::span(m_codec.comp_info, m_codec.num_components)) {
            blocks += std::size_t{component.width_in_blocks} * component.height_in_blocks;
        }
        return blocks / 8 <= fileSize;
    }

    void ReadLines(GpBitmap& bitmap) {
        jpeg_start_decompress(&m_codec);
        while (m_codec.output_scanline < m_codec.output_height) {
            BYTE* line = GetWritableLine(bitmap, m_codec.output_scanline);
            jpeg_read_scanlines(&m_codec, &line, 1);
        }
        jpeg_finish_decompress(&m_codec);
    }

    SJpegErrors m_errors;
    jpeg_progress_mgr m_progress{FailOnEndlessScans, 0, 0, 0, 0};
    jpeg_decompress_struct m_codec{};
};

}  // namespace

std::optional<GpBitmap> DecodeJpeg(SFileContent file) {
    return CJpegReader().Read(file);
}

bool SaveJpeg(const SPixelLines& lines, const char16_t* name, const EncoderParameters& parameters) {
    std::vector<BYTE> jpeg;
    if (!EncodeJpeg(lines, parameters.EncoderQuality, jpeg)) {
        return false;
    }
    CFile file(name, CFile::EMode::Write);
    return file.Write(jpeg.data(), jpeg.size()) && file.Close();
}

}  // namespace Kavrel::Win
