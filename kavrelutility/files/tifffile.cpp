#include "files/tifffile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "files/errors.h"
#include "files/picturelines.h"
#include "files/tiffhandle.h"

namespace Kavrel {
namespace {

struct SSampleLayout {
    std::uint16_t samplesPerPixel = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t photometric = 0;

    bool operator==(const SSampleLayout&) const = default;
};

struct STiffType {
    EPixelType pixelType;
    SSampleLayout layout;
};

constexpr STiffType kTiffTypes[] = {
    {Mono8, {1, 8, PHOTOMETRIC_MINISBLACK}},
    {Mono16, {1, 16, PHOTOMETRIC_MINISBLACK}},
    {RGB8, {3, 8, PHOTOMETRIC_RGB}},
    {RGB16, {3, 16, PHOTOMETRIC_RGB}},
};

const SSampleLayout* FindLayout(EPixelType pixelType) {
    for (const STiffType& type : kTiffTypes) {
        if (type.pixelType == pixelType) {
            return &type.layout;
        }
    }
    return nullptr;
}

EPixelType FindPixelType(const SSampleLayout& layout) {
    for (const STiffType& type : kTiffTypes) {
        if (type.layout == layout) {
            return type.pixelType;
        }
    }
    return PixelType_Undefined;
}

bool WriteTags(TIFF* tiff, const SImageFormat& format, const SSampleLayout& layout) {
    const std::pair<std::uint32_t, std::uint32_t> tags[] = {
        {TIFFTAG_IMAGEWIDTH, format.width},
        {TIFFTAG_IMAGELENGTH, format.height},
        {TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample},
        {TIFFTAG_SAMPLESPERPIXEL, layout.samplesPerPixel},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_PHOTOMETRIC, layout.photometric},
        {TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT},
        {TIFFTAG_ROWSPERSTRIP, 1},
    };
    return std::all_of(std::begin(tags), std::end(tags),
                       [tiff](const auto& tag) { return TIFFSetField(tiff, tag.first, tag.second) != 0; });
}

/// Deep lines go through the scratch line, whose size is that of a line, or else 0.
void WriteLinesAndClose(CTiffHandle& tiff, const char* name, const Win::SPixelLines& picture,
                        std::vector<std::uint8_t>& scratch) {
    const bool deep = !scratch.empty();
    const auto& notWritten = deep ? FileError::kTiffDeepLineNotWritten : FileError::kTiffLineNotWritten;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::copy_n(picture.Line(y), scratch.size(), scratch.data());
        void* line = deep ? scratch.data() : const_cast<std::uint8_t*>(picture.Line(y));
        if (!tiff.WriteLine(y, line)) {
            Throw(notWritten, y, tiff.GetWriteFailure(), name);
        }
    }
    // The last line reaches the file only now, together with the directory.
    if (!tiff.Close()) {
        Throw(notWritten, picture.height - 1, tiff.GetWriteFailure(), name);
    }
}

SImageFormat ReadFormat(TIFF* tiff, const char* name) {
    const auto read = [&](std::uint32_t tag, auto& value, const GenICam::RuntimeError& missing) {
        if (TIFFGetField(tiff, tag, &value) == 0) {
            Throw(missing, name);
        }
    };
    SSampleLayout layout;
    SImageFormat format;
    read(TIFFTAG_BITSPERSAMPLE, layout.bitsPerSample, FileError::kTiffLacksBitsPerSample);
    // The standard gives it the default 1, and many grey files leave it out.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    read(TIFFTAG_IMAGEWIDTH, format.width, FileError::kTiffLacksWidth);
    read(TIFFTAG_IMAGELENGTH, format.height, FileError::kTiffLacksHeight);
    read(TIFFTAG_PHOTOMETRIC, layout.photometric, FileError::kTiffLacksPhotometric);

    // Where the colours lie in separate planes, for one, a scan line is not a line of the image. Tiles and compressions
    // that libtiff lacks give no lines at all. All are refused before the image is reset.
    format.pixelType = FindPixelType(layout);
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    // Signed or float samples would pass for unsigned ones of the same bits.
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    if (format.pixelType == PixelType_Undefined || sampleFormat != SAMPLEFORMAT_UINT ||
        TIFFScanlineSize64(tiff) != format.Geometry().planes[0].lineBytes || TIFFIsTiled(tiff) != 0 ||
        TIFFIsCODECConfigured(compression) == 0) {
        Throw(FileError::kTiffTypeNotSupported, name);
    }
    return format;
}

template <class GetLine>
void ReadLines(CTiffHandle& tiff, std::uint32_t height, const GetLine& getLine) {
    for (std::uint32_t y = 0; y < height; ++y) {
        if (!tiff.ReadLine(y, getLine(y))) {
            Throw(FileError::kTiffLineNotRead, y);
        }
    }
}

/// Whether every strip lies inside the file and has bytes, as many as its lines if it is uncompressed. libtiff reads no
/// line of a strip without bytes, and a file cut short fails this too, before any line is read.
bool HasWholeStrips(CTiffHandle& tiff, std::uint32_t height) {
    TIFF* handle = tiff.Get();
    const std::uint64_t fileSize = tiff.GetFileSize();
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(handle, TIFFTAG_COMPRESSION, &compression);
    std::uint32_t rowsPerStrip = height;
    TIFFGetFieldDefaulted(handle, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp<std::uint32_t>(rowsPerStrip, 1, height);
    const std::uint32_t strips = TIFFNumberOfStrips(handle);
    for (std::uint32_t strip = 0; strip < strips; ++strip) {
        const std::uint64_t offset = TIFFGetStrileOffset(handle, strip);
        const std::uint64_t size = TIFFGetStrileByteCount(handle, strip);
        if (size == 0 || offset > fileSize || size > fileSize - offset) {
            return false;
        }
        const std::uint32_t rows = std::min(rowsPerStrip, height - std::min(height, strip * rowsPerStrip));
        if (compression == COMPRESSION_NONE && size < TIFFVStripSize64(handle, rows)) {
            return false;
        }
    }
    return true;
}

/// Some compressions have no limit, so a small file that claims a huge picture may be right. It has to prove that it
/// holds all lines before their memory is allocated.
void ProveHugeSize(CTiffHandle& tiff, const SImageFormat& format) {
    constexpr std::size_t kBelievedRatio = 64;
    constexpr std::size_t kBelievedSize = std::size_t{1} << 26;
    const std::size_t believed = std::max(kBelievedSize, tiff.GetFileSize() * kBelievedRatio);
    const SPlaneGeometry plane = format.Geometry().planes[0];
    if (plane.size <= believed) {
        return;
    }
    if (plane.lineBytes > believed) {
        Throw(FileError::kTiffLineNotRead, 0);
    }
    const auto scratch = std::make_unique_for_overwrite<std::uint8_t[]>(plane.lineBytes);
    ReadLines(tiff, format.height, [&](std::uint32_t) { return scratch.get(); });
}

}  // namespace

void CheckTiffFileSize(const SImageFormat& format) {
    // Offsets in a TIFF file have 32 bits. Besides its lines, the file holds two offsets for each, and a directory.
    constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint64_t kHeaderAndDirectory = 256;
    constexpr std::uint64_t kStripTableBytes = 8;
    const std::uint64_t lineBytes = format.Geometry().planes[0].lineBytes;
    if (kHeaderAndDirectory + (lineBytes + kStripTableBytes) * format.height > kMaxFileSize) {
        Throw(FileError::kTiffTooLarge, format.width, format.height);
    }
}

bool CanSaveTiffWithoutConversion(EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                                  std::size_t paddingX) {
    return HasFileGeometry(width, height, paddingX) && FindLayout(pixelType) != nullptr;
}

void SaveTiff(const char* name, const SImageView& source) {
    const SImageFormat& format = source.format;
    const SSampleLayout* layout = FindLayout(format.pixelType);
    if (layout == nullptr || format.width == 0 || !HasFileGeometry(format.width, format.height, format.paddingX)) {
        Throw(FileError::kTiffCannotHoldImage);
    }
    source.Check(FileError::kTiffNullBuffer, FileError::kTiffBufferTooSmall);
    // The size and the memory are settled before the file is opened, which empties it.
    CheckTiffFileSize(format);
    const Win::SPixelLines picture = GetPictureLines(source);
    // libtiff swaps the bytes of deep samples in the line that it is given.
    std::vector<std::uint8_t> scratch(layout->bitsPerSample > 8 ? picture.LineBytes() : 0);

    errno = 0;
    CTiffHandle tiff(name, Win::CFile::EMode::Write);
    if (!tiff.IsOpen()) {
        Throw(FileError::kTiffNotOpened, name, tiff.GetWriteFailure());
    }
    if (!WriteTags(tiff.Get(), format, *layout)) {
        Throw(FileError::kTiffTagsNotWritten, name);
    }
    WriteLinesAndClose(tiff, name, picture, scratch);
}

ELoadResult LoadTiff(const char* name, IReusableImage& image) {
    CTiffHandle tiff(name, Win::CFile::EMode::Read);
    if (!tiff.IsOpen()) {
        return tiff.GetOpenFailure();
    }
    const SImageFormat format = ReadFormat(tiff.Get(), name);
    if (!HasWholeStrips(tiff, format.height)) {
        return ELoadResult::Damaged;
    }
    ProveHugeSize(tiff, format);
    const CLoadTarget target(image, format.pixelType, format.width, format.height, FileError::kTiffTarget);
    ReadLines(tiff, format.height, [&](std::uint32_t y) { return target.Line(y); });
    return ELoadResult::Loaded;
}

}  // namespace Kavrel
