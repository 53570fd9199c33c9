// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::CoreError {

using GenICam::AccessError;
using GenICam::InvalidArgumentError;
using GenICam::RuntimeError;

// Shared by `kNullBuffer` and `kBitmapFromNullBuffer`, which still differ in source name and
// number. An edit here changes the message of both.
constexpr char kNullBufferText[] = "Image source buffer must not be NULL.";
// Shared by `kPixelOfSmallImage`, `kBufferTooSmall` and `kBitmapFromSmallBuffer`. The six
// placeholders must be filled in this order, as `CheckCopySource` does: type, width, height,
// padding, the size at hand, then the size needed.
constexpr char kBufferTooSmallText[] =
    "The source image buffer is to small: pixelType= %d, width= %d, height= %d,  paddingX= %d, bufferSizeBytes=%d, "
    "expectedBufferSize=%d.";

// The placeholder takes a text, and `LoadBase` passes the file name of the library that it could
// not load.
constexpr RuntimeError kLibraryMissing{"startup", 10, "Cannot load the library %s."};

// Takes the column and line asked for, then the width and height that they must stay below. In an
// image 640 wide, column 639 is the last one inside.
constexpr InvalidArgumentError kPixelOutsideImage{
    "kavrelimagebase", 41, "The pixel position(%u,%u) is outside of the image area with width %u and height %u."};
constexpr RuntimeError kPixelOfInvalidImage{"kavrelimagebase", 415, "Cannot get pixel data. The image is not valid."};
constexpr InvalidArgumentError kPixelOfSmallImage{"kavrelimagebase", 420, kBufferTooSmallText};

constexpr InvalidArgumentError kCopyOntoItself{"kavrelimage", 75, "Input and output image cannot be the same object!"};
// Takes the same six values in the same order as `kBufferTooSmallText`, but has its own text,
// which speaks of the grab result.
constexpr InvalidArgumentError kBadGrabResult{
    "kavrelimageimpl", 60,
    "The grab result properties are bad: pixelType= %d, width= %d, height= %d,  paddingX= %d, bufferSizeBytes=%d, "
    "expectedBufferSize=%d."};
constexpr InvalidArgumentError kGrabResultInOwnMemory{
    "kavrelimageimpl", 65, "Cannot attach the grab result. Its buffer lies in memory that this kavrel image holds."};
constexpr InvalidArgumentError kDestinationNotByteAligned{"kavrelimageimpl", 97,
                                                          "Destination image line stride must be byte aligned."};
constexpr InvalidArgumentError kSourceNotByteAligned{"kavrelimageimpl", 104,
                                                     "Source image line stride must be byte aligned."};
constexpr InvalidArgumentError kNullBuffer{"kavrelimageimpl", 160, kNullBufferText};
constexpr InvalidArgumentError kUserBufferInOwnMemory{
    "kavrelimageimpl", 164, "Cannot attach the user buffer. It lies in memory that this kavrel image holds."};
// `CheckCopySource` throws this for a source smaller than its format needs. A semi-planar source
// that holds exactly its luma plane is let through, since the copy then fills in neutral chroma.
constexpr InvalidArgumentError kBufferTooSmall{"kavrelimageimpl", 169, kBufferTooSmallText};
constexpr InvalidArgumentError kUserBufferShared{
    "kavrelimageimpl", 273,
    "Cannot reset to a new image. The user allocated buffer is still referenced by another kavrel image."};
// The size of the buffer at hand comes before the size required, so swapped arguments would make
// the message say the opposite.
constexpr InvalidArgumentError kUserBufferTooSmall{
    "kavrelimageimpl", 279,
    "Cannot reset kavrel image to a new image. The new image does not fit into the user allocated buffer: "
    "pixelType= %d, width= %d, height= %d,  paddingX= %d, currentBufferSize=%d, requiredBufferSize=%d."};
constexpr InvalidArgumentError kPixelTypeMismatch{
    "kavrelimageimpl", 350, "Cannot change pixel type. The new pixel type properties do not match the existing ones."};

constexpr InvalidArgumentError kPlaneIndexTooLarge{"kavrelimageimpl", 366,
                                                   "Cannot create plane. The passed index is too large."};
constexpr RuntimeError kAoiOfInvalidImage{"kavrelimageimpl", 453, "Cannot create AOI. The source image is invalid."};
constexpr RuntimeError kAoiOfPlanarImage{"kavrelimageimpl", 459,
                                         "Cannot create AOI. The source image is planar. Use GetPlane() method first."};
constexpr InvalidArgumentError kAoiOffStepX{
    "kavrelimageimpl", 465,
    "Cannot create AOI here. The x-coordinate must be dividable by the minimum step size of the pixel type."};
constexpr InvalidArgumentError kAoiOffStepY{
    "kavrelimageimpl", 471,
    "Cannot create AOI here. The y-coordinate must be dividable by the minimum step size of the pixel type."};
// Concerns the lines of the source. `kAoiStartNotByteAligned` is about where the area begins in a
// line, and `kAoiLinesOffByte` about where its lines end.
constexpr RuntimeError kAoiLinesNotByteAligned{
    "kavrelimageimpl", 478, "Cannot create AOI. The lines of the source image must be byte aligned."};
constexpr InvalidArgumentError kAoiOutsideImage{
    "kavrelimageimpl", 488, "Cannot create AOI. The AOI exceeds the boundaries of the source image."};
// At 12 bits per pixel, x = 1 would begin at bit 12, inside a byte, while x = 2 begins at bit 24,
// on a byte.
constexpr InvalidArgumentError kAoiStartNotByteAligned{"kavrelimageimpl", 495,
                                                       "Cannot create AOI. The x-coordinate must be byte aligned."};
// Three pixels of 12 bits take 36 bits, or four and a half bytes, so without padding the next line
// would begin inside a byte.
constexpr RuntimeError kAoiLinesOffByte{
    "kavrelimageimpl", 501,
    "Cannot create AOI. The lines of the AOI would not start on a byte, for they end inside one without padding."};

// Adjacent literals are joined without a separator, so the space after "Check" has to stay.
constexpr AccessError kBitmapWithPadding{"kavrelbitmapimage", 140,
                                         "Reset with padding is not supported by CKavrelBitmapImage. Check "
                                         "IsAdditionalPaddingSupported() before calling this method."};
constexpr RuntimeError kBitmapNotDeleted{"kavrelbitmapimageimpl", 57, "DeleteObject on bitmap handle failed."};
constexpr InvalidArgumentError kBitmapFromNullBuffer{"kavrelbitmapimageimpl", 135, kNullBufferText};
constexpr InvalidArgumentError kBitmapFromSmallBuffer{"kavrelbitmapimageimpl", 144, kBufferTooSmallText};
constexpr InvalidArgumentError kBitmapPixelType{"kavrelbitmapimageimpl", 230,
                                                "CKavrelBitmapImage does not support the given pixel type %d."};
constexpr RuntimeError kBitmapShared{
    "kavrelbitmapimageimpl", 325,
    "Cannot detach bitmap from CKavrelBitmapImage object. The bitmap is referenced by more than one image objects."};

// The placeholder takes the value of `GetLastError`, which `CreateDibSection` reads straight after
// the failed call.
constexpr RuntimeError kDibSectionFailed{"dibsection", 190, "CreateDIBSection failed. Last error is %d."};

}  // namespace Kavrel::CoreError
