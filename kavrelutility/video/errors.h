// The errors of this folder. Callers can read source name and line, so they never change.
#pragma once

#include <kavrel/aviwriter.h>
#include <kavrel/gcbase/error.h>

#include "video/log.h"

namespace Kavrel::AviError {

using GenICam::InvalidArgumentError;
using FatalError = GenICam::SError<AviWriterFatalException>;
using LoggedArgumentError = SLoggedError<GenICam::InvalidArgumentException, GetAviWriterLogCategory>;
using LoggedRuntimeError = SLoggedError<GenICam::RuntimeException, GetAviWriterLogCategory>;

// Exceptions carry this name and the number beside it, as LogAndThrow passes both on. The numbers
// are therefore fixed labels, not the place of the throw.
constexpr char kSource[] = "aviwriterimpl";

// Has its own source name. It is no SLoggedError, so LogAndThrow does not accept it and nothing is
// logged on that path.
constexpr InvalidArgumentError kInvalidImage{"aviwriter", 56, "Cannot write AVI frame. The passed image is invalid."};

// A wrong argument gives an InvalidArgumentException; a wrong state or a failed call, as in the
// next error but one, gives a RuntimeException. Callers can catch them apart.
constexpr LoggedArgumentError kNullFileName{kSource, 96, "The AVI file name must not be null."};
constexpr LoggedArgumentError kNameWithNul{kSource, 98, "The AVI file name must not contain a NUL character."};
constexpr LoggedRuntimeError kAlreadyOpen{kSource, 102, "Error the AVI writer is already open."};
// Takes the name first, then width and height.
constexpr LoggedRuntimeError kNoPixels{
    kSource, 105,
    "Cannot create AVI video stream '%hs'. The frame size %d x %d is not supported: width and height must be at least "
    "1."};
// The bounds are 1 / 10000 and (2^32 - 1) / 10000, that is 0.0001 and 4294967295 / 10000 =
// 429496.7295.
constexpr LoggedRuntimeError kRateNotSupported{
    kSource, 108,
    "Cannot create AVI video stream '%hs'. The frame rate %g is not supported. An AVI file takes 0.0001 to 429496.7295 "
    "frames a second, positive or negative."};
// The last argument of an error with a result says why the call failed.
constexpr LoggedRuntimeError kFileNotCreated{kSource, 131, "Cannot create AVI file '%hs' hr=%d (%#x). %hs"};
// Takes the name alone: the text itself gives the cause, so there is no result to print.
constexpr LoggedRuntimeError kFileBeingRecorded{kSource, 133,
                                                "Cannot create AVI file '%hs'. Another writer is recording it."};
// The result is printed twice, signed and in hexadecimal: a 32-bit -2147467259 reads 0x80004005.
constexpr LoggedRuntimeError kStreamNotCreated{kSource, 151, "Cannot create AVI video stream '%hs' hr=%d (%#x). %hs"};
// A FatalError has an exception type of its own and is no SLoggedError, unlike the ordinary
// failure of the same step below.
constexpr FatalError kCompressionFatal{kSource, 195, "AVIMakeCompressedStream fatal exception."};
constexpr LoggedRuntimeError kCompressionFailed{kSource, 201,
                                                "Cannot create compressed AVI video stream '%hs' hr=%d (%#x). %hs"};
// Shares number 201 with kCompressionFailed, so only the text tells the two apart. Its last
// argument is the codec's name, not a cause.
constexpr LoggedRuntimeError kCodecNotAvailable{
    kSource, 201,
    "Cannot create compressed AVI video stream '%hs' hr=%d (%#x). The codec '%hs' is not available: an AVI file is "
    "stored as Motion JPEG ('MJPG'), or uncompressed (0 or 'DIB ')."};
constexpr FatalError kFormatFatal{kSource, 230, "AVIStreamSetFormat fatal exception."};
constexpr LoggedRuntimeError kFormatFailed{kSource, 238, "Cannot set format for AVI file '%hs' hr=%d (%#x). %hs"};
// Names no file, so the result comes first among its arguments.
constexpr LoggedRuntimeError kIndexNotWritten{
    kSource, 318, "Failed to write the index of the AVI file. The file plays without it. hr=%d (%#x). %hs"};

constexpr LoggedRuntimeError kNotOpen{kSource, 331, "Cannot write AVI frame. The AVI file is not open."};
constexpr LoggedArgumentError kNullBuffer{kSource, 338,
                                          "Cannot write AVI frame. The pointer to the image buffer must not be null."};
// The frame's own width comes first, then the stream's. Swapped arguments would still format, but
// mislead.
constexpr LoggedArgumentError kWrongWidth{
    kSource, 345, "Cannot write AVI frame. Unexpected image frame width %d, expected width is %d pixel."};
constexpr LoggedArgumentError kWrongHeight{
    kSource, 352, "Cannot write AVI frame. Unexpected image frame height %d, expected height is %d lines."};
// The size passed comes first, then the least size that would do.
constexpr LoggedArgumentError kBufferTooSmall{
    kSource, 367,
    "Cannot write AVI frame. The passed input buffer size %d is too small. The minimum expected buffer size is %d."};
constexpr FatalError kWriteFatal{kSource, 392, "AVIStreamWrite fatal exception."};
constexpr LoggedRuntimeError kWriteFailed{kSource, 401, "Failed to write AVI frame. hr=%d (%#x). %hs"};
// Only a text, without source, number or exception type, so it cannot be thrown by itself. It fits
// the last argument of kWriteFailed.
constexpr char kPastLimitText[] =
    "The frame would take the file past 4 GiB, the most that an AVI file holds: close it, and add the frame to the "
    "next file.";

/// The frame's own refusal of the type, with the types that a stream takes.
constexpr InvalidArgumentError kStreamPixelType{
    "kavrelbitmapimageimpl", 230,
    "CKavrelBitmapImage does not support the given pixel type %d. %hs is no pixel type of an AVI file, which takes "
    "Mono8, BGR8 or BGRa8; frames of any type are converted to it."};

}  // namespace Kavrel::AviError

namespace Kavrel::VideoError {

using GenICam::InvalidArgumentError;
using GenICam::RuntimeError;
using LoggedArgumentError = SLoggedError<GenICam::InvalidArgumentException, GetVideoWriterLogCategory>;
using LoggedRuntimeError = SLoggedError<GenICam::RuntimeException, GetVideoWriterLogCategory>;

// Hides nothing of AviError: each namespace has its own kSource, and the errors below pick up this
// one.
constexpr char kSource[] = "videowriterimpl";

constexpr LoggedRuntimeError kParametersLocked{kSource, 113,
                                               "Cannot set video writer parameters. The video writer is already open."};
// A side of 2 or more can still be refused later: 641 x 480 meets this rule, but CMp4Encoder
// throws kOddSize for it if the codec is H.264.
constexpr InvalidArgumentError kSideOfOne{
    kSource, 116, "Width and height for video writer cannot be set to %d x %d. A video needs both to be at least 2."};
// This and the next four take no arguments and do not quote the refused value. The number and the
// text tell which parameter it was.
constexpr InvalidArgumentError kBadWidth{kSource, 118, "Width value for video writer cannot be set"};
constexpr InvalidArgumentError kBadHeight{kSource, 120, "Height value for video writer cannot be set"};
constexpr InvalidArgumentError kBadPixelType{kSource, 122, "PixelFormat value for video writer cannot be set"};
constexpr InvalidArgumentError kBadFrameRate{kSource, 124, "PlaybackFrameRate value for video writer cannot be set"};
constexpr InvalidArgumentError kBadQuality{kSource, 127, "Quality value for video writer cannot be set"};

// CMp4Encoder::OpenFile hands the name on through c_str(), where a NUL ends it: "a", NUL, "b.mp4"
// would open a file called "a".
constexpr LoggedArgumentError kNameWithNul{kSource, 136, "The video file name must not contain a NUL character."};
constexpr LoggedRuntimeError kNotParameterised{kSource, 141, "The video writer has not been parameterised."};
constexpr LoggedRuntimeError kAlreadyOpen{kSource, 147, "The video writer is already open."};
constexpr LoggedRuntimeError kNotSupported{kSource, 164,
                                           "VideoWriter is not supported at the moment. Please install the kavrel "
                                           "Quelmix which is available on the Morvek website."};

constexpr LoggedRuntimeError kNotOpen{kSource, 222, "Cannot write video frame. The video file is not open."};
constexpr LoggedArgumentError kNullBuffer{
    kSource, 229, "Cannot write video frame. The pointer to the image buffer must not be null."};
// Same argument order as in AviError: the frame's value, then the expected one. The numbers and
// the log category differ.
constexpr LoggedArgumentError kWrongWidth{
    kSource, 236, "Cannot write video frame. Unexpected image frame width %d, expected width is %d pixel."};
constexpr LoggedArgumentError kWrongHeight{
    kSource, 243, "Cannot write video frame. Unexpected image frame height %d, expected height is %d lines."};
constexpr LoggedArgumentError kBufferTooSmall{
    kSource, 260,
    "Cannot write video frame. The passed input buffer size %d is too small. The minimum expected buffer size is %d."};
// Both arguments are pixel types, the source first.
constexpr LoggedArgumentError kNotConvertible{kSource, 286,
                                              "Cannot convert source pixel type %d to destination pixel type %d."};
// For a source type that can be converted, but not in this frame's layout. It has a number of its
// own, so callers can tell it from kNotConvertible.
constexpr LoggedArgumentError kNotConvertibleLayout{
    kSource, 700,
    "Cannot convert source pixel type %d to destination pixel type %d. A frame of this type must be top-down and "
    "without padding."};
// The number is CMp4Encoder's count of packets written, not of frames sent: with 30 frames sent
// and 10 packets written it reads 10.
constexpr LoggedRuntimeError kNoMemoryForFrame{kSource, 303, "Could not allocate video frame %d."};
// Covers both directions: a frame, or the end, that the encoder does not take, and a packet that
// it fails to give. The number counts packets written, as above.
constexpr LoggedRuntimeError kEncodingFailed{kSource, 351, "Error during encode frame %d."};
/// With the cause, from libav.
constexpr RuntimeError kWriteFailed{kSource, 362, "Failed to write video data to disk. %s."};
constexpr InvalidArgumentError kInvalidImage{kSource, 385, "Cannot write video frame. The passed image is invalid."};

// Also thrown if the format found has no video codec or does not write to a file.
constexpr LoggedRuntimeError kNoOutputFormat{kSource, 441, "Error in finding output codec."};
// Stands for the muxer's context and for the packet, which are allocated together.
constexpr LoggedRuntimeError kNoMemoryForMuxer{kSource, 448, "Error in allocating video format memory."};
// The argument is the numeric AVCodecID that the MP4 format names as its video codec.
constexpr LoggedRuntimeError kNoEncoder{kSource, 462, "Could not find encoder with id %i on your system."};
// Also covers a codec context that could not be allocated.
constexpr LoggedRuntimeError kStreamNotCreated{kSource, 471, "Could not create avformat stream on your system."};
// Thrown before the codec is opened, and for H.264 only: 640 x 480 passes, 640 x 481 does not.
constexpr LoggedRuntimeError kOddSize{
    kSource, 496, "Could not open codec. H.264 needs an even width and height, and %d x %d is not."};
/// With the cause.
constexpr LoggedRuntimeError kCodecNotOpened{
    kSource, 498, "Could not open codec. This is caused by wrong AVCodecContext settings. %s."};
// Has the number of kCodecNotOpened, but comes from the size check before avcodec_open2, so there
// is no libav cause to add.
constexpr LoggedRuntimeError kSizeNotEncoded{kSource, 498,
                                             "Could not open codec. This is caused by wrong AVCodecContext settings. "
                                             "libav takes no frame of %d x %d pixels."};
// Chosen by the sharing violation that the failed open leaves behind; every other failure to open
// becomes kFileNotOpened.
constexpr LoggedRuntimeError kFileBeingRecorded{kSource, 506,
                                                "Error opening video file. Another writer is recording it."};
/// With the cause, from the system or from libav.
constexpr LoggedRuntimeError kFileNotOpened{kSource, 510, "Error opening video file. %s."};
constexpr LoggedRuntimeError kNoDescriptorFolder{
    kSource, 512,
    "Error opening video file. libav reaches it through /proc/self/fd, which is missing: /proc must be mounted."};
/// With the cause.
constexpr LoggedRuntimeError kHeaderNotWritten{kSource, 526, "Could not write video file header. %s."};

// The address is printed in hexadecimal without a prefix, the length in decimal: address 256 reads
// 100.
constexpr RuntimeError kUnknownRegister{kSource, 629, "Unknown data read via VideoWriterPort (Address=%x, Length=%d)"};
constexpr RuntimeError kPortNotWritable{kSource, 641, "Error: Writing to the VideoWriterPort is not possible"};

}  // namespace Kavrel::VideoError
