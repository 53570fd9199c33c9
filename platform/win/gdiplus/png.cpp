/*
 * Decodes PNG pictures from memory and encodes them to a file with libpng, which calls back into
 * the reader or the writer for its bytes. Work that can raise a libpng error runs inside
 * m_guard.Run, where Fail abandons the step and Run answers false. Reading takes two such steps,
 * the header and then the lines, with the size check and the allocation between them.
 */
#include <kavrel/win/file.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "codecs/jumpguard.h"
#include "gdiplus/formats.h"

namespace Kavrel::Win {
namespace {

/// The state of libpng for one file. Its errors fail the guarded step, and it prints nothing.
class CPngCodec {
public:
    CPngCodec(const CPngCodec&) = delete;
    CPngCodec& operator=(const CPngCodec&) = delete;

protected:
    CPngCodec() = default;
    ~CPngCodec() = default;

    void Create(decltype(&png_create_read_struct) create) {
        const auto fail = [](png_structp png, const char*) {
            static_cast<CJumpGuard*>(png_get_error_ptr(png))->Fail();
        };
        m_png = create(PNG_LIBPNG_VER_STRING, &m_guard, fail, [](png_structp, const char*) {});
        m_info = png_create_info_struct(m_png);
        // If `create` failed, m_png is null and so is the info made from it, so one test covers
        // both.
        if (m_info == nullptr) {
            m_guard.Fail();
        }
        // The default of a million is too few lines for a line-scan camera.
        png_set_user_limits(m_png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    }

    CJumpGuard m_guard;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

class CPngReader : CPngCodec {
public:
    explicit CPngReader(const SFileContent& file) : m_rest(file.bytes.get(), file.size) {}
    ~CPngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    std::optional<GpBitmap> Read() {
        if (!m_guard.Run([&] { ReadHeader(); }) || !IsPlausible()) {
            return std::nullopt;
        }
        const DWORD width = png_get_image_width(m_png, m_info);
        const DWORD height = png_get_image_height(m_png, m_info);
        if (!IsDecodedDepth(GetBitCount())) {
            return DescribeBitmap(width, height, GetBitCount());
        }
        // Allocated between the guarded steps, so that an error in the lines does not jump over
        // the bitmap's owner.
        GpBitmap bitmap = AllocateBitmap(width, height, GetBitCount());
        if (!m_guard.Run([&] { ReadLines(bitmap); })) {
            return std::nullopt;
        }
        return bitmap;
    }

private:
    static void ReadBytes(png_structp png, BYTE* buffer, std::size_t count) {
        auto& self = *static_cast<CPngReader*>(png_get_io_ptr(png));
        // A request past the end means a file that was cut short. The copy below relies on Fail
        // not returning.
        if (count > self.m_rest.size()) {
            self.m_guard.Fail();
        }
        std::copy_n(self.m_rest.begin(), count, buffer);
        self.m_rest = self.m_rest.subspan(count);
    }

    void ReadHeader() {
        Create(png_create_read_struct);
        png_set_read_fn(m_png, this, ReadBytes);
        // Texts and colour profiles are of no use here, and can unpack to any size.
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        // Stops at the first image data, so m_rest then begins with the compressed pixels.
        png_read_info(m_png, m_info);
    }

    // Deflate shrinks data by 1032 to 1 at best, so the bytes left cap the number of lines, each
    // with a filter byte in front. With 1000 bytes left and lines of 1000 RGB pixels of 8 bits per
    // channel, 1032000 / 3001 allows 343 lines. A header that claims more is refused before the
    // pixels are allocated.
    bool IsPlausible() const {
        constexpr std::size_t kMaxDeflateRatio = 1032;
        const std::size_t filteredLineBytes = 1 + png_get_rowbytes(m_png, m_info);
        return png_get_image_height(m_png, m_info) <= m_rest.size() * kMaxDeflateRatio / filteredLineBytes;
    }

    // Must be asked before ReadLines, whose png_read_update_info changes the values it rests on.
    // RGB with 16 bits per channel or a tRNS chunk counts as 32.
    WORD GetBitCount() const {
        const int colorType = png_get_color_type(m_png, m_info);
        const WORD depth = png_get_bit_depth(m_png, m_info);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_PALETTE) {
            return depth;
        }
        const bool opaque = colorType == PNG_COLOR_TYPE_RGB && png_get_valid(m_png, m_info, PNG_INFO_tRNS) == 0;
        return opaque && depth == 8 ? 24 : 32;
    }

    void ReadLines(GpBitmap& bitmap) {
        // Together these give 4 bytes per pixel, the room that a line has. A 16-bit grey pixel
        // with alpha shrinks from 4 bytes to 2 and grows to 4 again. The 0xFF is added only where
        // there is no alpha.
        if (bitmap.lines.bitCount == 32) {
            png_set_tRNS_to_alpha(m_png);
            png_set_strip_16(m_png);
            png_set_gray_to_rgb(m_png);
            png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        }
        if (bitmap.lines.bitCount != 8) {
            png_set_bgr(m_png);
        }
        // Must precede png_read_update_info, as the transformations do. An interlaced picture
        // takes 7 passes over the same lines, each adding to the pixels of the earlier ones;
        // others take 1.
        const int passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        for (int pass = 0; pass < passes; ++pass) {
            for (DWORD y = 0; y < bitmap.lines.height; ++y) {
                png_read_row(m_png, GetWritableLine(bitmap, y), nullptr);
            }
        }
        // Reads on to the end chunk, so a file cut off behind its last line still fails.
        png_read_end(m_png, nullptr);
    }

    std::span<const BYTE> m_rest;
};

class CPngWriter : CPngCodec {
public:
    explicit CPngWriter(const char16_t* name) : m_file(name, CFile::EMode::Write) {}
    ~CPngWriter() { png_destroy_write_struct(&m_png, &m_info); }

    bool Write(const SPixelLines& lines) {
        return m_guard.Run([&] {
            WriteHeader(lines);
            WriteLines(lines);
        }) && m_file.Close();
    }

private:
    static void WriteBytes(png_structp png, BYTE* bytes, std::size_t count) {
        auto& self = *static_cast<CPngWriter*>(png_get_io_ptr(png));
        if (!self.m_file.Write(bytes, count)) {
            self.m_guard.Fail();
        }
    }

    static int GetColorType(WORD bitCount) {
        if (bitCount == 8) {
            return PNG_COLOR_TYPE_GRAY;
        }
        return bitCount == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    }

    void WriteHeader(const SPixelLines& lines) {
        Create(png_create_write_struct);
        // The empty flush callback is needed: given none, libpng would use its own, which takes
        // the pointer for a FILE.
        png_set_write_fn(m_png, this, WriteBytes, [](png_structp) {});
        // Sensor noise leaves no long matches to find: searching for them costs several times as much, for little gain.
        png_set_filter(m_png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(m_png, Z_BEST_SPEED);
        // The SUB filter turns even areas into runs of zeros, which Z_RLE still finds.
        png_set_compression_strategy(m_png, Z_RLE);
        png_set_IHDR(m_png, m_info, lines.width, lines.height, 8, GetColorType(lines.bitCount), PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(m_png, m_info);
    }

    void WriteLines(const SPixelLines& lines) {
        // Bitmaps hold blue first and PNG red first, so this must be set before the first row.
        // Grey lines are unaffected.
        png_set_bgr(m_png);
        for (DWORD y = 0; y < lines.height; ++y) {
            png_write_row(m_png, lines.Line(y));
        }
        png_write_end(m_png, nullptr);
    }

    CFile m_file;
};

}  // namespace

std::optional<GpBitmap> DecodePng(SFileContent file) {
    return CPngReader(file).Read();
}

bool SavePng(const SPixelLines& lines, const char16_t* name, const EncoderParameters&) {
    return CPngWriter(name).Write(lines);
}

}  // namespace Kavrel::Win
