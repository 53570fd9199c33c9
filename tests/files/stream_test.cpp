/*
 * Checks a read-only COM stream laid over a block of ten counting bytes, 0 to 9. The fixture makes
 * a new block and stream for each test, so position and reference count start afresh. The tests
 * cover reading past the end, the limits of seeking, the status record and the reference count.
 */
#include "files/readonlystream.h"

#include <gmock/gmock.h>

#include <ctime>
#include <tuple>

#include "support/buffers.h"

namespace Kavrel::Test {
namespace {

using namespace Win;

class ReadOnlyStream : public testing::Test {
protected:
    Bytes Read(std::size_t count) {
        Bytes bytes(count);
        // A short read still has to return S_OK. The call overwrites `count` with the number of
        // bytes delivered, and the resize cuts the vector to that.
        EXPECT_EQ(m_stream.Read(bytes.data(), count, &count), S_OK);
        bytes.resize(count);
        return bytes;
    }

    const CGuardedBuffer m_block{CountingBytes(10)};
    CSimpleReadOnlyIStream m_stream{m_block.data(), m_block.size()};
};

TEST_F(ReadOnlyStream, ReadsUpToItsEnd) {
    EXPECT_EQ(Read(6), CountingBytes(6));
    EXPECT_EQ(Read(10), (Bytes{6, 7, 8, 9}));
    EXPECT_EQ(Read(10), Bytes());
}

TEST_F(ReadOnlyStream, SeeksOnlyInsideTheBlock) {
    // Cut to 32 bits this offset would be 0, a valid position, so only a check on the full width
    // refuses it.
    constexpr std::int64_t kWrapsIn32Bits = std::int64_t{1} << 32;
    const std::tuple<std::int64_t, DWORD, HRESULT, std::uint64_t> steps[] = {
        {10, STREAM_SEEK_SET, S_OK, 10},
        {-4, STREAM_SEEK_END, S_OK, 6},
        {-1, STREAM_SEEK_CUR, S_OK, 5},
        {11, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 5},
        {-6, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},
        {kWrapsIn32Bits, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 5},
        {INT64_MAX, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
        {INT64_MIN, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},
        {0, 3, E_INVALIDARG, 5},
    };
    // Kept across the steps, so after a refused move it must still read 5, the last position that
    // was accepted.
    std::uint64_t position = 0;
    for (const auto& [move, origin, result, expected] : steps) {
        EXPECT_EQ(m_stream.Seek(move, origin, &position), result) << move;
        EXPECT_EQ(position, expected) << move;
    }
    // Shows that the refused moves left the stream itself at 5, not just the reported position.
    EXPECT_EQ(Read(1), Bytes{5});
}

TEST_F(ReadOnlyStream, DescribesItselfWithoutAName) {
    STATSTG status{};
    EXPECT_EQ(m_stream.Stat(nullptr, 0), STG_E_INVALIDPOINTER);
    EXPECT_EQ(m_stream.Stat(&status, 0), STG_E_INVALIDFLAG);
    ASSERT_EQ(m_stream.Stat(&status, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(std::tuple(status.type, status.cbSize, status.grfMode), std::tuple(3U, 10U, 0x10U));
    // A FILETIME counts units of 100 ns since 1601 in two halves of 32 bits.
    const double seconds = (status.ctime.dwHighDateTime * 0x1p32 + status.ctime.dwLowDateTime) / 1e7;
    // From 1601 to 1970 there are 369 years with 89 leap days.
    EXPECT_NEAR(seconds, static_cast<double>(std::time(nullptr)) + (369 * 365 + 89) * 86400.0, 60);
}

TEST_F(ReadOnlyStream, CountsReferencesWithoutDeletingItself) {
    void* object = nullptr;
    EXPECT_EQ(m_stream.QueryInterface(IID_IStream, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_stream.QueryInterface(IID{7}, &object), E_NOINTERFACE);
    EXPECT_EQ(m_stream.QueryInterface(IID_ISequentialStream, &object), S_OK);
    EXPECT_EQ(object, &m_stream);
    // The successful query raised the count from 0 to 1. The second release takes it below zero,
    // and the stream, a member of the fixture, has to survive that.
    EXPECT_EQ(m_stream.Release(), 0);
    EXPECT_EQ(m_stream.Release(), -1);
}

}  // namespace
}  // namespace Kavrel::Test
