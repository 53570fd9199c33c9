// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include "core/errors.h"

namespace Kavrel::FileError {

using CoreError::kBufferTooSmallText;
using CoreError::kNullBufferText;
using GenICam::InvalidArgumentError;
using GenICam::RuntimeError;

// The placeholders are filled from the arguments given where an error is raised, so a change to
// their number, order or type here needs the same change there.
constexpr InvalidArgumentError kQualityOutOfRange{"imagepersistance", 86,
                                                  "The passed quality level(%d) exceeds the valid range of 0 to 100"};
constexpr InvalidArgumentError kOptionsNotAccepted{"imagepersistance", 91,
                                                   "No additional options can be applied for this file format(%d)"};
constexpr RuntimeError kUnexpectedFormat{"imagepersistance", 126, "Unexpected image format %d for saving."};
// The file name comes first and the cause second. The text adds the full stop itself, so the cause
// must come without one. In kNotSavedText the two are the other way round.
constexpr RuntimeError kRawNotWritten{"imagepersistance", 182, "Error writing image to file '%hs'. %s."};
constexpr RuntimeError kRawNotOpened{"imagepersistance", 188, "Failed to open '%hs' for writing. %s."};
constexpr InvalidArgumentError kInvalidImage{"imagepersistance", 265,
                                             "Cannot save image. The passed image is invalid."};
constexpr InvalidArgumentError kNameWithNul{"imagepersistance", 270, "The file name must not contain a NUL character."};
// This error and the next two tell apart the cases that ELoadResult calls OtherFormat, Damaged and
// Unreadable.
constexpr RuntimeError kFileNotLoaded{"imagepersistance", 339,
                                      "Image '%hs' could not be loaded. It is not a BMP, JPEG, PNG or TIFF file."};
constexpr RuntimeError kFileDamaged{"imagepersistance", 341,
                                    "Image '%hs' could not be loaded. It is damaged or cut short."};
constexpr RuntimeError kFileNotRead{"imagepersistance", 343,
                                    "Image '%hs' could not be loaded. It cannot be opened or read."};
// A null block and an empty one have separate errors, so a caller can tell a missing pointer from
// a size of 0.
constexpr InvalidArgumentError kNullBlock{"imagepersistance", 345, "Buffer is NULL."};
constexpr InvalidArgumentError kEmptyBlock{"imagepersistance", 348, "Buffer size is 0."};
// Names no TIFF, unlike kFileNotLoaded, and has no file name to fill in.
constexpr RuntimeError kBlockNotLoaded{"imagepersistance", 353,
                                       "Loading image from memory failed. It is not a BMP, JPEG or PNG image."};
constexpr RuntimeError kBlockDamaged{"imagepersistance", 355,
                                     "Loading image from memory failed. The image is damaged or cut short."};

// Takes the line number, the cause and the file name, in that order. Both TIFF line errors share
// this text and differ only in their source line.
constexpr char kLineNotWrittenText[] = "Failed to write scanline %d: %s. Tiff image file: %s";
// This text and the next serve the TIFF and the GDI+ reader alike; the source name tells which of
// them raised the error.
constexpr char kNullTargetText[] = "NULL pointer passed: the image to load into gives no buffer after its reset.";
constexpr char kOtherTargetText[] =
    "The image to load into kept another type or size after its reset, or gives too little memory for them.";

/// What a reader throws when a caller's image, reset for a picture, cannot hold it.
struct SLoadTargetErrors {
    InvalidArgumentError nullBuffer;
    // Covers two cases: an image that kept another type or size, and one of the right format with
    // too little memory.
    InvalidArgumentError otherFormat;
};

constexpr RuntimeError kTiffCannotHoldImage{"tifffile", 64, "Cannot save image format as tiff."};
// The text is shared with kGdiPlusNullBuffer, so a caller that must tell them apart has to go by
// the source name, not by the message.
constexpr InvalidArgumentError kTiffNullBuffer{"tifffile", 68, kNullBufferText};
constexpr InvalidArgumentError kTiffBufferTooSmall{"tifffile", 72, kBufferTooSmallText};
constexpr RuntimeError kTiffNotOpened{"tifffile", 92, "Cannot open TIFF file for writing: %s. %s."};
constexpr RuntimeError kTiffTagsNotWritten{"tifffile", 114, "Unable to write all Tags to TIFF %s"};
constexpr RuntimeError kTiffDeepLineNotWritten{"tifffile", 154, kLineNotWrittenText};
constexpr RuntimeError kTiffLineNotWritten{"tifffile", 165, kLineNotWrittenText};
constexpr RuntimeError kTiffLacksBitsPerSample{"tifffile", 215,
                                               "Cannot get property bits per sample from tiff image file: %s"};
constexpr RuntimeError kTiffLacksWidth{"tifffile", 225, "Cannot get property width from tiff image file: %s"};
constexpr RuntimeError kTiffLacksHeight{"tifffile", 230, "Cannot get property height from tiff image file: %s"};
constexpr RuntimeError kTiffLacksPhotometric{"tifffile", 235,
                                             "Cannot get property photo metric from tiff image file: %s"};
constexpr RuntimeError kTiffTypeNotSupported{"tifffile", 264,
                                             "The type of the loaded tiff image is not supported. Tiff image file: %s"};
// The order of the braces follows SLoadTargetErrors: first the null buffer, then the other format.
// Both have the same type, so a swap would still compile and report the wrong cause.
constexpr SLoadTargetErrors kTiffTarget{{"tifffile", 275, kNullTargetText}, {"tifffile", 277, kOtherTargetText}};
constexpr RuntimeError kTiffLineNotRead{"tifffile", 284, "Failed to read scanline %d"};
// Width comes before height. For example, 65536 x 65536 pixels of one byte are 4294967296 bytes,
// which is 4 GiB before any header or tag is added. The source line is the same as that of
// kBmpTooLarge, so only together with the source name does it identify the error.
constexpr RuntimeError kTiffTooLarge{
    "tifffile", 800,
    "Cannot save image format as tiff. A TIFF file ends at 4 GiB, and one of %u x %u pixels of this type would be "
    "larger."};

// The cause comes first and the file name last, which is the order in which the GDI+ functions
// pass them.
constexpr char kNotSavedText[] = "Failed to save image to disk. %s. Image file: %s";

// SaveWithGdiPlus also raises this for a width of 0, before it looks at the buffer.
constexpr RuntimeError kGdiPlusCannotHoldImage{"gdiplusimagefile", 460,
                                               "Cannot save image format. Image format not supported"};
constexpr InvalidArgumentError kGdiPlusNullBuffer{"gdiplusimagefile", 464, kNullBufferText};
constexpr InvalidArgumentError kGdiPlusBufferTooSmall{"gdiplusimagefile", 468, kBufferTooSmallText};
// The limit is written out in the text, while the check compares with kMaxJpegSide, so the two
// must change together.
constexpr RuntimeError kJpegTooLarge{"gdiplusimagefile", 472,
                                     "Cannot save image as JPEG. A side of its %u x %u pixels is longer than 65500."};
constexpr RuntimeError kNoIntermediateImage{"gdiplusimagefile", 477,
                                            "Failed to save image. Cannot create intermediate image."};
constexpr RuntimeError kGdiPlusNotStarted{"gdiplusimagefile", 559, "Failed to start up GDI+."};
constexpr RuntimeError kNoJpegEncoder{"gdiplusimagefile", 570, "Failed to save image. Cannot get jpeg encoder CLSID."};
// This error and the next two share one text. The first is for 32-bit pictures saved with a
// quality, the second for other depths saved with a quality, and the third for saving without one.
constexpr RuntimeError kBgraNotSavedWithQuality{"gdiplusimagefile", 584, kNotSavedText};
constexpr RuntimeError kNotSavedWithQuality{"gdiplusimagefile", 592, kNotSavedText};
constexpr RuntimeError kNotSaved{"gdiplusimagefile", 607, kNotSavedText};
// For a file that was decoded but whose depth has no matching pixel type. The error for a block in
// memory takes no argument, as there is no name to show.
constexpr RuntimeError kDepthNotSupported{"gdiplusimagefile", 714,
                                          "The type of the loaded image '%S' is not supported."};
constexpr RuntimeError kBlockTypeNotSupported{"gdiplusimagefile", 716,
                                              "The type of the image loaded from memory is not supported."};
// Same order as in kTiffTarget: null buffer, then other format.
constexpr SLoadTargetErrors kGdiPlusTarget{{"gdiplusimagefile", 718, kNullTargetText},
                                           {"gdiplusimagefile", 720, kOtherTargetText}};
constexpr RuntimeError kBmpTooLarge{
    "gdiplusimagefile", 800,
    "Failed to save image to disk. A BMP file ends at 4 GiB, and one of %u x %u pixels of this type would be larger."};

}  // namespace Kavrel::FileError
