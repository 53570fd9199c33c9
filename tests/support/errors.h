/*
 * Brings the GenICam exceptions into the test namespace and matches a callable by what it throws:
 * the type, the source name, the line and, if given, the description.
 */
#pragma once

#include <kavrel/gcbase/exception.h>

#include <gmock/gmock.h>

#include <string>

namespace Kavrel::Test {

using GenICam::AccessException;
using GenICam::BadAllocException;
using GenICam::InvalidArgumentException;
using GenICam::LogicalErrorException;
using GenICam::OutOfRangeException;
using GenICam::RuntimeException;

/// Matches a callable that throws this very error:
///     EXPECT_THAT([&] { image.GetPlane(9); }, Raises<InvalidArgumentException>("kavrelimageimpl", 366));
template <class Exception>
auto Raises(const std::string& source, unsigned line, const testing::Matcher<std::string>& description = testing::_) {
    using testing::ResultOf;
    // All three properties must match. The names and descriptions are turned into strings, so that
    // their text is compared and not their addresses. The default description matcher accepts
    // everything.
    return testing::Throws<Exception>(testing::AllOf(
        ResultOf([](const Exception& error) { return std::string(error.GetSourceFileName()); }, source),
        ResultOf([](const Exception& error) { return error.GetSourceLine(); }, line),
        ResultOf([](const Exception& error) { return std::string(error.GetDescription()); }, description)));
}

}  // namespace Kavrel::Test
