// The errors of the headers in this folder.
#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::InternalError {

using GenICam::BadAllocError;
using GenICam::InvalidArgumentError;
using GenICam::RuntimeError;

// CreateBufferData fills %s with the text of the std::bad_alloc that it caught, so whoever throws
// this error has to pass one string along.
constexpr BadAllocError kOutOfMemory{"bufferdata", 52, "Out of memory. %s"};

constexpr RuntimeError kNoNodeMap{"kavrelpowernodemap", 146, "NULL pointer dereferenced"};
// Borrows its text from kNoNodeMap, which therefore has to be declared first. Only the number
// tells a failed GetLock from a failed GetNodeMap.
constexpr RuntimeError kNoNodeMapToLock{"kavrelpowernodemap", 184, kNoNodeMap.text};

constexpr InvalidArgumentError kWidthTooLarge{
    "pixeltypeprivate", 37,
    "The unsigned width parameter value exceeds the maximum allowed value. Probably a negative value has been passed."};
constexpr InvalidArgumentError kPlanesDiffer{"pixeltypeprivate", 49,
                                             "Cannot compute stride. The image planes are of different sizes."};
constexpr InvalidArgumentError kBitsNotDivisible{
    "pixeltypeprivate", 56, "The value of bit per pixel is not divisible by the number of planes."};
// ComputePlaneStrideBits returns 32 bits and throws this when a line needs more: 536870912 pixels
// of Mono8 are 2^32 bits, one too many.
constexpr InvalidArgumentError kStrideTooLarge{"pixeltypeprivate", 66,
                                               "Cannot compute stride. The return value exceeds SIZE_MAX."};
constexpr InvalidArgumentError kSizeOverflow{"pixeltypeprivate", 100,
                                             "Cannot compute the image size. The value exceeds SIZE_MAX."};

}  // namespace Kavrel::InternalError
