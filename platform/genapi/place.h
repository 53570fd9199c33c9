// Where a piece of a description stands, so that a refusal can give its line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace GenApi {

struct SPlace {
    /// The whole description.
    std::string_view text;
    std::ptrdiff_t offset = 0;

    /// Counted from 1. It takes a pass over the text before the place, so it is asked for a message only.
    std::ptrdiff_t GetLine() const {
        const std::string_view before = text.substr(0, static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
        return 1 + std::count(before.begin(), before.end(), '\n');
    }
};

}  // namespace GenApi
