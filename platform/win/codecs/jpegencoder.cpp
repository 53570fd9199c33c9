/*
 * Compresses a picture into a JPEG in memory with libjpeg. Compress feeds the lines in,
 * CVectorDestination collects the output piece by piece, and a failure in either jumps back to
 * EncodeJpeg, which releases the codec and returns false.
 */
#include <kavrel/win/jpegencoder.h>

#include <new>

#include "codecs/jpegerrors.h"

namespace Kavrel::Win {
namespace {

static_assert(kMaxJpegSide == JPEG_MAX_DIMENSION);

/// Appends what libjpeg writes to a vector.
class CVectorDestination : public jpeg_destination_mgr {
public:
    explicit CVectorDestination(std::vector<BYTE>& bytes) : jpeg_destination_mgr(), m_bytes(bytes) {
        init_destination = [](j_compress_ptr codec) { Flush(codec, 0); };
        // libjpeg expects the whole buffer to be taken here, whatever free_in_buffer says. An
        // image of 40000 bytes passes here twice with 16384, and term_destination adds the
        // remaining 7232.
        empty_output_buffer = [](j_compress_ptr codec) -> boolean {
            Flush(codec, kPieceSize);
            return TRUE;
        };
        term_destination = [](j_compress_ptr codec) { Flush(codec, kPieceSize - codec->dest->free_in_buffer); };
    }

private:
    static constexpr std::size_t kPieceSize = 16384;

    // A size of 0 appends nothing and just hands libjpeg the empty buffer. Fail is called after
    // Append has returned, so the jump leaves no exception handler half done.
    static void Flush(j_compress_ptr codec, std::size_t size) {
        auto& self = *static_cast<CVectorDestination*>(codec->dest);
        if (!self.Append(size)) {
            SJpegErrors::Of(codec).Fail();
        }
        self.next_output_byte = self.m_piece;
        self.free_in_buffer = kPieceSize;
    }

    bool Append(std::size_t size) {
        try {
            m_bytes.insert(m_bytes.end(), m_piece, m_piece + size);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    std::vector<BYTE>& m_bytes;
    BYTE m_piece[kPieceSize];
};

J_COLOR_SPACE GetColorSpace(WORD bitCount) {
    if (bitCount == 8) {
        return JCS_GRAYSCALE;
    }
    return bitCount == 24 ? JCS_EXT_BGR : JCS_EXT_BGRX;
}

// Fail may jump out of any libjpeg call here, so this function must not hold objects with
// destructors.
void Compress(jpeg_compress_struct& codec, const SPixelLines& lines, int quality) {
    codec.image_width = lines.width;
    codec.image_height = lines.height;
    codec.input_components = lines.bitCount / 8;
    codec.in_color_space = GetColorSpace(lines.bitCount);
    // The defaults depend on in_color_space, so that is set before. They also reset the quality,
    // so that is set after.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);

    jpeg_start_compress(&codec, TRUE);
    for (DWORD y = 0; y < lines.height; ++y) {
        auto* line = const_cast<JSAMPROW>(lines.Line(y));
        jpeg_write_scanlines(&codec, &line, 1);
    }
    jpeg_finish_compress(&codec);
}

}  // namespace

// On failure, `jpeg` may hold the beginning of an image. Clearing it keeps its capacity for the
// next picture.
bool EncodeJpeg(const SPixelLines& lines, int quality, std::vector<BYTE>& jpeg) noexcept {
    jpeg.clear();
    CVectorDestination destination(jpeg);
    SJpegErrors errors;
    jpeg_compress_struct codec{};
    codec.err = &errors;
    const bool encoded = errors.Run([&] {
        jpeg_create_compress(&codec);
        // jpeg_create_compress clears the structure except for a few fields such as err, so the
        // destination can only be set after it.
        codec.dest = &destination;
        Compress(codec, lines, quality);
    });
    // This runs after a failure too. The codec starts zeroed, so there is nothing to release if
    // creation failed early.
    jpeg_destroy_compress(&codec);
    return encoded;
}

}  // namespace Kavrel::Win
