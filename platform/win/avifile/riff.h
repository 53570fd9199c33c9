// The records of an AVI file, as they lie in it.
#pragma once

#include <kavrel/win/avioptions.h>

#include <bit>

namespace Kavrel::Win {

static_assert(std::endian::native == std::endian::little, "the records are written as they lie in memory");

constexpr DWORD FourCc(const char (&text)[5]) {
    return mmioFOURCC(text[0], text[1], text[2], text[3]);
}

/// `size` counts neither this header nor the byte that pads an odd chunk.
struct SChunkHeader {
    DWORD id;
    DWORD size = 0;
};

struct SListHeader {
    SChunkHeader chunk;
    DWORD type;
};

struct SMainHeader {
    static constexpr DWORD kHasIndex = 0x10;

    DWORD microsecondsPerFrame = 0;
    DWORD maxBytesPerSecond = 0;
    DWORD paddingGranularity = 0;
    DWORD flags = 0;
    DWORD totalFrames = 0;
    DWORD initialFrames = 0;
    DWORD streams = 1;
    DWORD suggestedBufferSize = 0;
    DWORD width = 0;
    DWORD height = 0;
    DWORD reserved[4] = {};
};

struct SStreamHeader {
    DWORD type = FourCc("vids");
    DWORD handler = 0;
    DWORD flags = 0;
    WORD priority = 0;
    WORD language = 0;
    DWORD initialFrames = 0;
    DWORD scale = 0;
    DWORD rate = 0;
    DWORD start = 0;
    DWORD length = 0;
    DWORD suggestedBufferSize = 0;
    DWORD quality = 0;
    DWORD sampleSize = 0;
    WORD left = 0;
    WORD top = 0;
    WORD right = 0;
    WORD bottom = 0;
};

/// The start of a file with one stream. The stream's format follows, then the list of samples, then the index.
struct SFileHeaders {
    SListHeader file{{FourCc("RIFF")}, FourCc("AVI ")};
    SListHeader headerList{{FourCc("LIST")}, FourCc("hdrl")};
    SChunkHeader mainChunk{FourCc("avih"), sizeof(SMainHeader)};
    SMainHeader main;
    SListHeader streamList{{FourCc("LIST")}, FourCc("strl")};
    SChunkHeader streamChunk{FourCc("strh"), sizeof(SStreamHeader)};
    SStreamHeader stream;
    SChunkHeader formatChunk{FourCc("strf")};
};

struct SIndexEntry {
    DWORD id;
    DWORD flags;
    DWORD offset;  ///< Of the chunk's header, from the type of the list of samples.
    DWORD size;
};

static_assert(sizeof(SFileHeaders) == 172 && sizeof(SIndexEntry) == 16);

}  // namespace Kavrel::Win
