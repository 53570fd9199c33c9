#pragma once

#include <kavrel/gcbase/error.h>

namespace Kavrel::BaseError {

using GenICam::InvalidArgumentError;

constexpr InvalidArgumentError kStrideTooSmall{"pixelarithmetic", 10, "The stride %d is too small for %d pixels."};

constexpr InvalidArgumentError kNullBuffer{"grabresult", 10, "The buffer of a grab result must not be NULL."};

}  // namespace Kavrel::BaseError
