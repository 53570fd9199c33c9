#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "gdiplus/bmpformat.h"
#include "gdiplus/formats.h"

namespace Kavrel::Win {
namespace {

using Masks = std::array<DWORD, 4>;

enum class ECoding { Plain, RunLengths, BitFields, Other };

/// What the headers of any version say.
struct SLayout {
    DWORD width;
    DWORD height;
    bool bottomUp;
    WORD bitCount;
    ECoding coding;
    /// Those of 32-bit pixels.
    Masks masks;
    /// From the first pixel to the end of the file.
    std::span<const BYTE> data;
};

/// What lies beyond the end of the file reads as zero.
template <class Record>
Record ReadRecord(const SFileContent& file, std::size_t offset) {
    Record record{};
    if (offset < file.size) {
        std::memcpy(&record, file.bytes.get() + offset, std::min(sizeof record, file.size - offset));
    }
    return record;
}

bool IsWindowsHeader(DWORD size) {
    constexpr DWORD kSizes[] = {40, 52, 56, 108, 124};
    return std::count(std::begin(kSizes), std::end(kSizes), size) != 0;
}

/// The second header of OS/2 may end after any field from the bit count on, up to its full 64 bytes. Its first 40
/// bytes are laid out as a BITMAPINFOHEADER, but it has no masks, and its compressions from 3 on are others.
bool IsOs2Header(DWORD size) {
    return size >= 16 && size <= 64 && !IsWindowsHeader(size);
}

BITMAPINFOHEADER ReadInfoHeader(const SFileContent& file) {
    const auto core = ReadRecord<BITMAPCOREHEADER>(file, sizeof(BITMAPFILEHEADER));
    if (core.bcSize == sizeof core) {
        return {core.bcSize, core.bcWidth, core.bcHeight, core.bcPlanes, core.bcBitCount, BI_RGB, 0, 0, 0, 0, 0};
    }
    auto info = ReadRecord<BITMAPINFOHEADER>(file, sizeof(BITMAPFILEHEADER));
    // The fields that a short header leaves out are 0.
    if (IsOs2Header(info.biSize) && info.biSize < sizeof info) {
        std::memset(reinterpret_cast<BYTE*>(&info) + info.biSize, 0, sizeof info - info.biSize);
    }
    return info;
}

bool IsValid(const BITMAPINFOHEADER& info) {
    // Windows CE has 2 bits too.
    constexpr WORD kBitCounts[] = {1, 2, 4, 8, 16, 24, 32};
    return (info.biSize == sizeof(BITMAPCOREHEADER) || IsWindowsHeader(info.biSize) || IsOs2Header(info.biSize)) &&
           std::count(std::begin(kBitCounts), std::end(kBitCounts), info.biBitCount) != 0 && info.biPlanes == 1 &&
           info.biWidth > 0 && info.biHeight != 0 && info.biHeight != std::numeric_limits<LONG>::min();
}

ECoding GetCoding(const BITMAPINFOHEADER& info) {
    if (info.biCompression == BI_RGB) {
        return ECoding::Plain;
    }
    if (info.biCompression == BI_RLE8) {
        return ECoding::RunLengths;
    }
    const bool masked = info.biCompression == BI_BITFIELDS || info.biCompression == BI_ALPHABITFIELDS;
    return masked && !IsOs2Header(info.biSize) ? ECoding::BitFields : ECoding::Other;
}

/// The masks lie in the same place whether they are part of the header or follow it. Without masks, the fourth byte of
/// a pixel is unused.
Masks ReadMasks(const SFileContent& file, const BITMAPINFOHEADER& info, ECoding coding) {
    if (coding != ECoding::BitFields) {
        return {kPlainMasks[0], kPlainMasks[1], kPlainMasks[2], 0};
    }
    auto masks = ReadRecord<Masks>(file, sizeof(BITMAPFILEHEADER) + sizeof info);
    if (info.biSize < sizeof info + sizeof masks && info.biCompression != BI_ALPHABITFIELDS) {
        masks.back() = 0;
    }
    return masks;
}

/// Where the headers, the masks that follow a short one, and the colour table end: the pixels come after them.
std::uint64_t GetTableEnd(const BITMAPINFOHEADER& info, ECoding coding) {
    std::uint64_t end = sizeof(BITMAPFILEHEADER) + info.biSize;
    if (coding == ECoding::BitFields) {
        const std::size_t maskCount = info.biCompression == BI_ALPHABITFIELDS ? 4 : 3;
        end = std::max<std::uint64_t>(end, sizeof(BITMAPFILEHEADER) + sizeof info + maskCount * sizeof(DWORD));
    }
    if (info.biBitCount <= 8) {
        const DWORD most = DWORD{1} << info.biBitCount;
        const DWORD colours = info.biClrUsed == 0 ? most : std::min(info.biClrUsed, most);
        const bool core = info.biSize == sizeof(BITMAPCOREHEADER);
        end += std::uint64_t{colours} * (core ? 3 : sizeof(RGBQUAD));
    }
    return end;
}

std::optional<SLayout> ReadLayout(const SFileContent& file) {
    const BITMAPINFOHEADER info = ReadInfoHeader(file);
    if (!IsValid(info)) {
        return std::nullopt;
    }
    const ECoding coding = GetCoding(info);
    const std::size_t offset = ReadRecord<BITMAPFILEHEADER>(file, 0).bfOffBits;
    if (offset < GetTableEnd(info, coding) || offset >= file.size) {
        return std::nullopt;
    }
    return SLayout{.width = static_cast<DWORD>(info.biWidth),
                   .height = static_cast<DWORD>(std::abs(info.biHeight)),
                   .bottomUp = info.biHeight > 0,
                   .bitCount = info.biBitCount,
                   .coding = coding,
                   .masks = ReadMasks(file, info, coding),
                   .data = {file.bytes.get() + offset, file.size - offset}};
}

/// The picture whose lines follow each other from `first` on, in the order of the file.
SPixelLines GetLines(const SLayout& layout, const BYTE* first) {
    const auto stride = static_cast<std::ptrdiff_t>(GetDibStride(layout.width, layout.bitCount));
    SPixelLines lines{first, stride, layout.width, layout.height, layout.bitCount};
    if (layout.bottomUp) {
        lines.top = lines.Line(layout.height - 1);
        lines.pitch = -stride;
    }
    return lines;
}

/// Uncompressed lines stay where they are, and the bitmap takes over the file's memory.
std::optional<GpBitmap> AdoptLines(const SLayout& layout, SFileContent& file) {
    // Some programs leave out the padding of the last line.
    const std::size_t lastLine = GetDibStride(layout.width, layout.bitCount) * (layout.height - 1);
    if (layout.data.size() < lastLine + std::size_t{layout.width} * layout.bitCount / 8) {
        return std::nullopt;
    }
    return GpBitmap{GetLines(layout, layout.data.data()), std::move(file.bytes)};
}

/// Takes one bit field from a pixel, and stretches it to 0 to 255.
class CBitField {
public:
    CBitField(DWORD mask, BYTE valueIfAbsent) : m_mask(mask), m_base(mask == 0 ? valueIfAbsent : 0) {
        if (mask != 0) {
            m_shift = std::countr_zero(mask);
            m_scale = 255 * kOne / (mask >> m_shift);
        }
    }

    BYTE Of(DWORD pixel) const {
        return static_cast<BYTE>(m_base + (((pixel & m_mask) >> m_shift) * m_scale + kOne / 2) / kOne);
    }

private:
    static constexpr std::uint64_t kOne = std::uint64_t{1} << 48;

    DWORD m_mask;
    BYTE m_base;
    int m_shift = 0;
    std::uint64_t m_scale = 0;
};

void ExpandBitFields(GpBitmap& bitmap, const Masks& masks) {
    const CBitField fields[] = {{masks[2], 0}, {masks[1], 0}, {masks[0], 0}, {masks[3], 255}};
    for (DWORD y = 0; y < bitmap.lines.height; ++y) {
        BYTE* out = GetWritableLine(bitmap, y);
        for (DWORD x = 0; x < bitmap.lines.width; ++x) {
            DWORD pixel = 0;
            std::memcpy(&pixel, out, sizeof pixel);
            for (const CBitField& field : fields) {
                *out++ = field.Of(pixel);
            }
        }
    }
}

void MakeOpaque(GpBitmap& bitmap) {
    for (DWORD y = 0; y < bitmap.lines.height; ++y) {
        BYTE* line = GetWritableLine(bitmap, y);
        for (DWORD x = 0; x < bitmap.lines.width; ++x) {
            line[4 * x + 3] = 0xFF;
        }
    }
}

/// Brings 32-bit pixels into the order blue, green, red, alpha.
void ApplyMasks(GpBitmap& bitmap, const Masks& masks) {
    const bool plainColours = std::equal(masks.begin(), masks.end() - 1, kPlainMasks);
    if (plainColours && masks.back() == kPlainMasks[3]) {
        return;
    }
    if (plainColours && masks.back() == 0) {
        MakeOpaque(bitmap);
        return;
    }
    ExpandBitFields(bitmap, masks);
}

/// Follows the commands of a run-length coded bitmap of 8 bits. Pixels that they skip are not touched.
class CRunLengthDecoder {
public:
    /// Some programs code the padding of a line too, so a run may reach to the end of the stride.
    CRunLengthDecoder(const SLayout& layout, BYTE* lines)
        : m_rest(layout.data), m_lines(lines), m_stride(GetDibStride(layout.width, 8)), m_height(layout.height) {}

    bool Decode() {
        while (m_y < m_height) {
            const BYTE* command = Take(2);
            if (command == nullptr) {
                return false;
            }
            if (command[0] == 0 && command[1] == kEndOfBitmap) {
                return true;
            }
            if (!(command[0] != 0 ? Repeat(command[0], command[1]) : Escape(command[1]))) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr BYTE kEndOfLine = 0;
    static constexpr BYTE kEndOfBitmap = 1;
    static constexpr BYTE kMove = 2;

    /// The next bytes of the file, or null if it ends before them.
    const BYTE* Take(std::size_t count) {
        return count <= m_rest.size() ? std::exchange(m_rest, m_rest.subspan(count)).data() : nullptr;
    }

    /// The next pixels of the line, or null if it ends before them.
    BYTE* Place(std::size_t count) {
        return m_x + count <= m_stride ? m_lines + m_y * m_stride + std::exchange(m_x, m_x + count) : nullptr;
    }

    bool Repeat(BYTE count, BYTE value) {
        BYTE* pixels = Place(count);
        if (pixels == nullptr) {
            return false;
        }
        std::fill_n(pixels, count, value);
        return true;
    }

    bool Escape(BYTE code) {
        if (code == kEndOfLine) {
            m_x = 0;
            ++m_y;
            return true;
        }
        return code == kMove ? Move() : Copy(code);
    }

    bool Move() {
        const BYTE* distance = Take(2);
        if (distance == nullptr) {
            return false;
        }
        m_x += distance[0];
        m_y += distance[1];
        return m_x <= m_stride && m_y <= m_height;
    }

    bool Copy(BYTE count) {
        const BYTE* values = Take(count + count % 2);
        BYTE* pixels = Place(count);
        if (values == nullptr || pixels == nullptr) {
            return false;
        }
        std::copy_n(values, count, pixels);
        return true;
    }

    std::span<const BYTE> m_rest;
    BYTE* m_lines;
    std::size_t m_stride;
    std::size_t m_height;
    std::size_t m_x = 0;
    std::size_t m_y = 0;
};

std::optional<GpBitmap> DecodeRunLengths(const SLayout& layout) {
    // Two bytes give at most 255 pixels. Skipped pixels cost nothing, so only a modest number of them is believed.
    constexpr std::size_t kMaxPixelsPerByte = 128;
    constexpr std::size_t kMaxSkippedPixels = std::size_t{1} << 25;
    const std::size_t size = GetDibStride(layout.width, 8) * layout.height;
    if (size > layout.data.size() * kMaxPixelsPerByte + kMaxSkippedPixels) {
        return std::nullopt;
    }
    auto memory = std::make_unique<BYTE[]>(size);
    if (!CRunLengthDecoder(layout, memory.get()).Decode()) {
        return std::nullopt;
    }
    return GpBitmap{GetLines(layout, memory.get()), std::move(memory)};
}

}  // namespace

std::optional<GpBitmap> DecodeBmp(SFileContent file) {
    const std::optional<SLayout> layout = ReadLayout(file);
    if (!layout) {
        return std::nullopt;
    }
    if (!IsDecodedDepth(layout->bitCount)) {
        return DescribeBitmap(layout->width, layout->height, layout->bitCount);
    }
    if (layout->coding == ECoding::RunLengths && layout->bitCount == 8) {
        return DecodeRunLengths(*layout);
    }
    const bool masked =
        layout->bitCount == 32 && (layout->coding == ECoding::Plain || layout->coding == ECoding::BitFields);
    // Run lengths of 24 bits, embedded JPEG or PNG, and masks at other depths are not decoded.
    if (layout->coding != ECoding::Plain && !masked) {
        return DescribeBitmap(layout->width, layout->height, layout->bitCount);
    }
    std::optional<GpBitmap> bitmap = AdoptLines(*layout, file);
    if (bitmap && masked) {
        ApplyMasks(*bitmap, layout->masks);
    }
    return bitmap;
}

}  // namespace Kavrel::Win
