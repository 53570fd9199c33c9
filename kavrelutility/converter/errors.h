// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::ConverterError {

using GenICam::AccessError;
using GenICam::InvalidArgumentError;
using GenICam::LogicalError;
using GenICam::RuntimeError;

// Several errors share these texts, and then differ in type, source name or line.
constexpr char kInputText[] = "Input pixel format not supported by converter!";
constexpr char kOutputText[] = "Output pixel format not supported by converter!";
constexpr char kBitOffsetText[] = "Unexpected bit offset %d for unpacking packed pixel format.";

// Found by comparing addresses before the source is tested for validity, so an invalid image
// passed as both ends gets this error.
constexpr InvalidArgumentError kSameImage{
    "imageformatconverter", 73,
    "Input and output image cannot be the same object! A temporary object may help: "
    "converter.Convert( image, CKavrelImage(image));"};
// For a destination that is an image. With a plain buffer, the same condition gives
// kInvalidSourceForBuffer.
constexpr InvalidArgumentError kInvalidSourceForImage{"imageformatconverter", 77,
                                                      "Cannot convert image. The passed source image is invalid."};
// For a source whose memory a reset of the destination may touch. It is thrown before that reset.
constexpr InvalidArgumentError kSourceInDestination{"imageformatconverter", 110,
                                                    "Input and output buffer image cannot be the same object!"};
constexpr InvalidArgumentError kInvalidSourceForBuffer{"imageformatconverter", 136, "Invalid image (source)."};
// Takes the refused pixel type as its argument. The setting keeps its former value.
constexpr RuntimeError kUnsupportedOutputSetting{
    "imageformatconverterimpl", 400, "The set output format (%d) is not a supported by the image format converter."};
constexpr InvalidArgumentError kDestinationKeptSize{"imageformatconverterimpl", 410,
                                                    "The image to convert into kept another size after its reset."};
// Thrown when Initialize or the conversion proper finds no family for the source type.
constexpr InvalidArgumentError kNoFamilyToConvert{"imageformatconverterselect", 85, kInputText};
// Thrown when the output format is worked out: by a size query, but also by a conversion into an
// image, which needs that format before it converts.
constexpr InvalidArgumentError kNoFamilyToAsk{"imageformatconverterselect", 157, kInputText};

// The destination is the first argument, the source the second.
constexpr InvalidArgumentError kNullBuffer{"pixelformatconverter", 46,
                                           "NULL pointer passed: pDestinationBuffer=%p, pSourceBuffer=%p"};
constexpr InvalidArgumentError kSameBuffer{"pixelformatconverter", 50,
                                           "Source and destination image must be different."};
// The arguments are the given size, then the needed one.
constexpr InvalidArgumentError kSourceTooSmall{
    "pixelformatconverter", 59, "Source image buffer size %d is too small. Minimum required size is %d bytes."};
constexpr InvalidArgumentError kDestinationTooSmall{
    "pixelformatconverter", 79, "Destination image buffer size %d is too small. Minimum required size is %d byte."};

constexpr LogicalError kGammaUnderflow{"pixelformatconvertermono", 219, "Not expected"};
constexpr InvalidArgumentError kOutputTooDeep{"pixelformatconvertermono", 377,
                                              "Ivalid output PixelFormat, PixelFormat bit depth too large."};
// The mono family takes its alignment together with its other parameters, which is why
// ConvertBuffer treats it apart from the rest.
constexpr AccessError kAlignmentSetAlone{
    "pixelformatconvertermono", 471, "Do not call SetOutputIsMsbAligned for mono converter use SetParameters instead"};

/// How a family refuses a pair of types. The line of the output error tells the place of the input in the family's
/// list.
struct SSelectionErrors {
    const char* source;
    unsigned inputLine;
    // The line reported for the first input of the list. Each later input adds 110.
    unsigned firstOutputLine;

    // One line serves the whole family, since a type that is not in the list has no place to
    // report.
    constexpr LogicalError Input() const { return {source, inputLine, kInputText}; }
    constexpr LogicalError Output(unsigned inputIndex) const {
        return {source, firstOutputLine + 110 * inputIndex, kOutputText};
    }
};

constexpr SSelectionErrors kMonoSelection{"monoconverterselection", 1258, 151};
constexpr SSelectionErrors kBayerSelection{"bayerconverterselection", 3126, 149};
constexpr SSelectionErrors kRgbSelection{"rgbconverterselection", 1366, 149};
constexpr SSelectionErrors kYuvSelection{"yuvconverterselection", 486, 149};

// These four share one text, so the line alone tells them apart.
constexpr InvalidArgumentError kBitOffsetInPairs{"unpacker", 115, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetIn12p{"unpacker", 176, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetInLsbPacked{"unpacker", 216, kBitOffsetText};
constexpr InvalidArgumentError kBitOffsetIn10p{"unpacker", 259, kBitOffsetText};

}  // namespace Kavrel::ConverterError
