/*
 * Saves images to raw, TIFF, BMP, JPEG and PNG files and loads pictures back, handing the coding
 * itself to other functions. Both Save overloads end in SaveView, which writes raw bytes, passes
 * the source on as it is, or converts it first. Holds makes that choice and also answers
 * CanSaveWithoutConversion, so the query and the save agree. Load lets the TIFF and GDI+ readers
 * try a file in turn, while LoadFromMemory asks GDI+ alone. Nothing is kept between calls, and
 * failures leave as exceptions.
 */
#include <kavrel/imagepersistence.h>

#include <kavrel/base/pixelarithmetic.h>
#include <kavrel/imageformatconverter.h>
#include <kavrel/kavrelimage.h>

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

#include "core/text.h"
#include "files/errors.h"
#include "files/gdiplusimagefile.h"
#include "files/rawfile.h"
#include "files/tifffile.h"

namespace Kavrel {
namespace {

using GenICam::gcstring;

const Win::EContainerFormat* FindGdiPlusKind(EImageFileFormat format) {
    // The table is static because the result points into it and is used after the return.
    static constexpr std::pair<EImageFileFormat, Win::EContainerFormat> kKinds[] = {
        {ImageFileFormat_Bmp, Win::ImageFormatBMP},
        {ImageFileFormat_Jpeg, Win::ImageFormatJPEG},
        {ImageFileFormat_Png, Win::ImageFormatPNG},
    };
    for (const auto& [fileFormat, kind] : kKinds) {
        if (fileFormat == format) {
            return &kind;
        }
    }
    // Raw and TIFF end here too, so null means only that GDI+ does not write the format.
    return nullptr;
}

// Whether the format's writer takes the picture unchanged. Raw looks at the pixel type alone, the
// others also at the measures.
bool Holds(EImageFileFormat format, const SImageFormat& image) {
    if (format == ImageFileFormat_Raw) {
        EPixelType input{};
        EPixelType target{};
        // Only the answer counts here, not the two types. Mono12p has to be unpacked and gives
        // false, Mono8 gives true.
        return !GetRawSaveConversion(image.pixelType, input, target);
    }
    // Neither of the two checks below looks for width 0, so it has to be ruled out before them.
    if (image.width == 0) {
        return false;
    }
    if (format == ImageFileFormat_Tiff) {
        return CanSaveTiffWithoutConversion(image.pixelType, image.width, image.height, image.paddingX);
    }
    // The search comes first, so that a format value without a writer is refused without asking
    // GDI+.
    return FindGdiPlusKind(format) != nullptr &&
           CanSaveWithGdiPlusWithoutConversion(image.pixelType, image.width, image.height, image.paddingX);
}

/// The type that loses least, of those that the format holds.
EPixelType ChooseTarget(EImageFileFormat format, const SImageFormat& source) {
    const auto holds = [&](EPixelType type) {
        return Holds(format, {type, source.width, source.height, source.paddingX});
    };
    // Deep sources try for 16 bits first. For a TIFF file, Mono12 becomes Mono16, which keeps all
    // 12 bits; a format that does not hold Mono16 gets Mono8.
    const bool deep = BitDepth(source.pixelType) > 8;
    if (IsMonoImage(source.pixelType)) {
        return deep && holds(Mono16) ? Mono16 : Mono8;
    }
    if (deep && holds(RGB16)) {
        return RGB16;
    }
    if (holds(RGB8)) {
        return RGB8;
    }
    // If the format holds neither, as with a TIFF picture of height 0, the source's own type goes
    // back and the caller's check with Holds fails.
    return holds(BGR8) ? BGR8 : source.pixelType;
}

/// A picture too large for the format is refused before its conversion, which would cost as much as the file.
void CheckFileSize(EImageFileFormat format, const SImageFormat& image) {
    if (format == ImageFileFormat_Tiff) {
        CheckTiffFileSize(image);
    } else if (const Win::EContainerFormat* kind = FindGdiPlusKind(format)) {
        CheckGdiPlusFileSize(*kind, image);
    }
}

// Makes the picture that SaveDirect can write. The size check is made for the target type, as the
// file holds the converted lines and not those of the source.
CKavrelImage ConvertForFile(EImageFileFormat format, const SImageView& source) {
    const SImageFormat& from = source.format;
    const EPixelType target = ChooseTarget(format, from);
    const SImageFormat result{target, from.width, from.height};
    // A target that the format does not hold is left to the converter, which refuses it.
    if (Holds(format, result)) {
        CheckFileSize(format, result);
    }
    CImageFormatConverter converter;
    converter.OutputPixelFormat = target;
    // The samples move to the top of their 16 bits, so that white stays white: 4095 of 12 bits
    // becomes 65520. Raw files are aligned the other way, to keep the numbers.
    converter.OutputBitAlignment = OutputBitAlignment_MsbAligned;
    // Extending the edges, rather than clipping them, keeps the width and height that were checked
    // above.
    converter.InconvertibleEdgeHandling = InconvertibleEdgeHandling_Extend;
    CKavrelImage converted;
    converter.Convert(converted, source.buffer, source.size, from.pixelType, from.width, from.height, from.paddingX,
                      from.orientation);
    return converted;
}

// Gives the quality, with 0 and 100 both allowed. Options for any format but JPEG are an error,
// even if their quality is in range.
int GetCheckedQuality(EImageFileFormat format, const CImagePersistenceOptions& options) {
    if (format != ImageFileFormat_Jpeg) {
        Throw(FileError::kOptionsNotAccepted, format);
    }
    const int quality = options.GetQuality();
    if (quality < 0 || quality > 100) {
        Throw(FileError::kQualityOutOfRange, quality);
    }
    return quality;
}

// Expects a picture that the format holds, or one fresh from ConvertForFile. The options are
// checked before a writer is called, so bad ones leave an existing file alone.
void SaveDirect(EImageFileFormat format, const char* name, const SImageView& source,
                const CImagePersistenceOptions* options) {
    const int quality = options != nullptr ? GetCheckedQuality(format, *options) : 0;
    if (format == ImageFileFormat_Tiff) {
        SaveTiff(name, source);
        return;
    }
    const Win::EContainerFormat* kind = FindGdiPlusKind(format);
    if (kind == nullptr) {
        // TIFF has returned above and SaveView keeps raw away, so only a value that is none of the
        // known formats gets here.
        Throw(FileError::kUnexpectedFormat, format);
    }
    // The wide name is a temporary that lives until the call returns. Without options the writer
    // gets null and not the 0 from above, which would be a real quality.
    SaveWithGdiPlus(*kind, ToWideName(name).c_str(), source, options != nullptr ? &quality : nullptr);
}

// The readable size matters to raw files only, where zeros stand in for the bytes beyond it.
void SaveView(EImageFileFormat format, const char* name, const SImageView& source, std::size_t readableSize,
              const CImagePersistenceOptions* options) {
    if (format == ImageFileFormat_Raw) {
        SaveRaw(name, source, readableSize);
    } else if (Holds(format, source.format)) {
        SaveDirect(format, name, source, options);
    } else {
        // The converted image needs a name of its own, because the view points into its memory
        // while the file is written.
        const CKavrelImage converted = ConvertForFile(format, source);
        SaveDirect(format, name, SImageView::Of(converted), options);
    }
}

// The pointer belongs to the given string and is good only as long as that lives. A NUL inside
// would end the name early, so that "a", NUL, "b.png" would write to "a".
const char* GetFileName(const gcstring& name) {
    if (HasInnerNul(name)) {
        Throw(FileError::kNameWithNul);
    }
    return name.c_str();
}

// Takes the worse result of two readers that both failed. What is neither damaged nor unreadable
// counts as an unknown format.
const GenICam::RuntimeError& GetFileError(ELoadResult result) {
    if (result == ELoadResult::Damaged) {
        return FileError::kFileDamaged;
    }
    return result == ELoadResult::Unreadable ? FileError::kFileNotRead : FileError::kFileNotLoaded;
}

// Ignores case, so "SHOT.JPG" matches. A wrong extension does no harm beyond a first attempt that
// fails.
bool HasGdiPlusExtension(const gcstring& name) {
    constexpr const char* kExtensions[] = {".bmp", ".jpg", ".jpeg", ".png"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* extension) { return boost::iends_with(name.str(), extension); });
}

}  // namespace

void CImagePersistence::Save(EImageFileFormat format, const gcstring& fileName, const IImage& image,
                             CImagePersistenceOptions* options) {
    if (!image.IsValid()) {
        Throw(FileError::kInvalidImage);
    }
    SaveView(format, GetFileName(fileName), SImageView::Of(image), GetReadableSize(image), options);
}

void CImagePersistence::Save(EImageFileFormat format, const gcstring& fileName, const void* buffer,
                             std::size_t bufferSize, EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                             std::size_t paddingX, EImageOrientation orientation, CImagePersistenceOptions* options) {
    // The buffer's size serves twice, as the size of the view and as its readable part.
    const SImageView source{buffer, bufferSize, {pixelType, width, height, paddingX, orientation}};
    SaveView(format, GetFileName(fileName), source, bufferSize, options);
}

// A reader that fails with a result leaves the image untouched for the next one. A reader that
// throws, as TIFF's does for an unsupported pixel type, ends the load without a second attempt.
void CImagePersistence::Load(const gcstring& fileName, IReusableImage& image) {
    const char* name = GetFileName(fileName);
    const auto loadTiff = [&] { return LoadTiff(name, image); };
    const auto loadOther = [&] { return LoadWithGdiPlus(ToWideName(name).c_str(), nullptr, 0, image); };
    // The extension only says which reader is asked first. For ".tif", ".tiff" and unknown ones, that is TIFF's.
    const bool otherFirst = HasGdiPlusExtension(fileName);
    const ELoadResult first = otherFirst ? loadOther() : loadTiff();
    if (first == ELoadResult::Loaded) {
        return;
    }
    // A damaged "a.png" gives Damaged here first and then OtherFormat from TIFF's reader, and the
    // greater of the two, Damaged, picks the message.
    const ELoadResult second = otherFirst ? loadTiff() : loadOther();
    if (second == ELoadResult::Loaded) {
        return;
    }
    // The worse answer is the more telling: a reader that knows the format says what is wrong with the file.
    Throw(GetFileError(std::max(first, second)), fileName);
}

void CImagePersistence::LoadFromMemory(const void* buffer, std::size_t bufferSize, IReusableImage& image) {
    if (buffer == nullptr) {
        Throw(FileError::kNullBlock);
    }
    if (bufferSize == 0) {
        Throw(FileError::kEmptyBlock);
    }
    // The null name is what makes the reader take the block.
    const ELoadResult result = LoadWithGdiPlus(nullptr, buffer, bufferSize, image);
    if (result != ELoadResult::Loaded) {
        // An unreadable block is reported as damaged too.
        Throw(result == ELoadResult::OtherFormat ? FileError::kBlockNotLoaded : FileError::kBlockDamaged);
    }
}

bool CImagePersistence::CanSaveWithoutConversion(EImageFileFormat format, const IImage& image) {
    return Holds(format, SImageFormat::Of(image));
}

bool CImagePersistence::CanSaveWithoutConversion(EImageFileFormat format, EPixelType pixelType, std::uint32_t width,
                                                 std::uint32_t height, std::size_t paddingX,
                                                 EImageOrientation orientation) {
    // The orientation goes along but has no say, since Holds does not look at it.
    return Holds(format, {pixelType, width, height, paddingX, orientation});
}

}  // namespace Kavrel
