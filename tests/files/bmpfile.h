// BMP files of the kinds that no tool at hand writes.
#pragma once

#include <algorithm>
#include <iterator>

#include "support/buffers.h"

namespace Kavrel::Test {

struct SBmpFile {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 8;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks{};
    Bytes data;
    /// Moves the pixel offset away from the end of the headers and the colour table.
    std::int32_t offsetShift = 0;

    Bytes Content() const {
        Bytes header;
        const bool core = headerSize == 12;
        Append(header, headerSize, 4);
        Append(header, width, core ? 2 : 4);
        Append(header, height, core ? 2 : 4);
        Append(header, 1, 2);
        Append(header, bitCount, 2);
        Append(header, compression, 4);
        // The header of OS/2's second version may end after any field from the bit count on.
        header.resize(core ? 12 : std::min<std::size_t>(headerSize, 40));
        for (const std::uint32_t mask : masks) {
            Append(header, mask, 4);
        }
        const std::size_t paletteSize = bitCount <= 8 ? (std::size_t{1} << bitCount) * (core ? 3 : 4) : 0;
        header.resize(std::max<std::size_t>(header.size(), headerSize) + paletteSize);

        Bytes file = {'B', 'M'};
        Append(file, 14 + header.size() + data.size(), 8);
        Append(file, 14 + header.size() + offsetShift, 4);
        std::copy(header.begin(), header.end(), std::back_inserter(file));
        std::copy(data.begin(), data.end(), std::back_inserter(file));
        return file;
    }

private:
    static void Append(Bytes& bytes, std::uint64_t value, int size) {
        for (int index = 0; index < size; ++index) {
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
        }
    }
};

}  // namespace Kavrel::Test
