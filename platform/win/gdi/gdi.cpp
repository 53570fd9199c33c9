/*
 * Keeps bitmaps, palettes and device contexts in one table within the process and offers them
 * through GDI's functions. Creation builds an object first and then files it under a new handle.
 * The other functions hold the table's lock while they look a handle up and use what they find.
 * Selection ties a bitmap to one context at a time, and a selected bitmap cannot be deleted.
 */
#include <kavrel/win/gdi.h>

#include <kavrel/win/kernel.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace Kavrel::Win {
namespace {

struct SFree {
    void operator()(void* memory) const { std::free(memory); }
};

// `section.dsBm.bmBits` points into the memory that `bits` owns. Moving the object into the table
// leaves that memory in place, so the pointer stays good. `colors` is empty above 8 bits per
// pixel.
struct SBitmap {
    DIBSECTION section{};
    std::vector<RGBQUAD> colors;
    std::unique_ptr<void, SFree> bits;
    bool selected = false;
};

struct SPalette {
    std::vector<PALETTEENTRY> entries;
};

/// Handles are serial numbers, never addresses, so that a stale one cannot meet a new object.
HGDIOBJ ToHandle(std::uintptr_t serial) {
    return reinterpret_cast<HGDIOBJ>(serial);  // NOLINT(performance-no-int-to-ptr)
}

/// What a context holds when no bitmap is selected. Selecting it deselects.
constexpr std::uintptr_t kPlaceholderBitmap = 1;

struct SDeviceContext {
    HGDIOBJ bitmap = ToHandle(kPlaceholderBitmap);
};

/// Access to the table of objects, under its lock.
class CObjects {
public:
    template <class Object>
    HGDIOBJ Add(Object object) {
        // The serial is raised before use, so the first object gets 2 and the placeholder's 1 is
        // not given out.
        return m_table.objects.emplace(ToHandle(++m_table.lastSerial), std::move(object)).first->first;
    }

    // Null for an unknown handle and also for an object of another kind. The pointer may be used
    // only while this CObjects lives, since another thread may remove the object once the lock is
    // released.
    template <class Object>
    Object* Find(HGDIOBJ handle) {
        const auto entry = m_table.objects.find(handle);
        return entry != m_table.objects.end() ? std::get_if<Object>(&entry->second) : nullptr;
    }

    void Remove(HGDIOBJ handle) { m_table.objects.erase(handle); }

    // Does nothing if the context holds the placeholder, which has no entry in the table.
    void Deselect(const SDeviceContext& context) {
        if (auto* bitmap = Find<SBitmap>(context.bitmap)) {
            bitmap->selected = false;
        }
    }

private:
    struct STable {
        std::mutex mutex;
        std::map<HGDIOBJ, std::variant<SBitmap, SPalette, SDeviceContext>> objects;
        std::uintptr_t lastSerial = kPlaceholderBitmap;
    };

    static STable& GetTable() {
        // Never destroyed: an application's static image may free its bitmap late. No allocation can fail here.
        alignas(STable) static std::byte storage[sizeof(STable)];
        static STable& table = *new (storage) STable;
        return table;
    }

    // Must stay declared before m_lock, which is initialised from it. The mutex is not recursive,
    // so a thread that has a CObjects must not create a second one.
    STable& m_table = GetTable();
    std::lock_guard<std::mutex> m_lock{m_table.mutex};
};

/// Registers the object that `make` returns. Null if memory runs out.
template <class Handle, class Make>
Handle Create(Make make) {
    try {
        auto object = make();
        // The object is complete before the temporary CObjects takes the lock, so other threads do
        // not wait while its memory is allocated and zeroed.
        return static_cast<Handle>(CObjects().Add(std::move(object)));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

// The lowest LONG is refused as a height because it has no positive counterpart for std::abs. The
// stride has to fit the LONG in BITMAP: at 32 bits, a width of 536870911 gives 2147483644 and
// passes, while one pixel more gives 2147483648 and is refused.
bool IsValid(const BITMAPINFOHEADER& header) {
    constexpr WORD kBitCounts[] = {1, 4, 8, 16, 24, 32};
    const bool hasMasks = header.biCompression == BI_BITFIELDS && (header.biBitCount == 16 || header.biBitCount == 32);
    return header.biWidth > 0 && header.biHeight != 0 && header.biHeight != std::numeric_limits<LONG>::min() &&
           header.biPlanes == 1 && std::count(std::begin(kBitCounts), std::end(kBitCounts), header.biBitCount) != 0 &&
           (header.biCompression == BI_RGB || hasMasks) &&
           GetDibStride(header.biWidth, header.biBitCount) <= std::size_t{std::numeric_limits<LONG>::max()};
}

SBitmap MakeBitmap(const BITMAPINFO& info) {
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const LONG height = std::abs(header.biHeight);
    const std::size_t stride = GetDibStride(header.biWidth, header.biBitCount);
    const std::size_t size = stride * height;

    SBitmap bitmap;
    bitmap.bits.reset(std::calloc(size, 1));
    if (!bitmap.bits) {
        // calloc reports failure with null. Throwing lets Create treat it like any other lack of
        // memory.
        throw std::bad_alloc();
    }
    DIBSECTION& section = bitmap.section;
    section.dsBm = {header.biWidth, height, static_cast<LONG>(stride), 1, header.biBitCount, bitmap.bits.get()};
    section.dsBmih = header;
    // The height is stored as positive, so GetObject does not tell whether the bitmap was created
    // top-down.
    section.dsBmih.biHeight = height;
    // A size too large for the field is given as 0.
    section.dsBmih.biSizeImage = size <= std::numeric_limits<DWORD>::max() ? static_cast<DWORD>(size) : 0;
    if (header.biCompression == BI_BITFIELDS) {
        std::memcpy(section.dsBitfields, info.bmiColors, sizeof section.dsBitfields);
    }
    if (header.biBitCount <= 8) {
        const DWORD capacity = DWORD{1} << header.biBitCount;
        // A count of 0 means a full table, and larger counts are cut to it. At 4 bits the capacity
        // is 16: a biClrUsed of 3 reads 3 colours from the caller, and resize fills the other 13
        // with zeros.
        const DWORD used = header.biClrUsed == 0 ? capacity : std::min(header.biClrUsed, capacity);
        bitmap.colors.assign(info.bmiColors, info.bmiColors + used);
        bitmap.colors.resize(capacity);
    }
    return bitmap;
}

template <class Entry>
unsigned CopyEntries(const std::vector<Entry>& from, unsigned first, unsigned count, Entry* to) {
    if (to == nullptr || first >= from.size()) {
        return 0;
    }
    // Since `first` is below the size here, the subtraction cannot wrap. Asking for 20 entries
    // from 250 on in a table of 256 copies 6.
    count = std::min(count, static_cast<unsigned>(from.size()) - first);
    std::copy_n(from.begin() + first, count, to);
    return count;
}

}  // namespace

HBITMAP CreateDIBSection(const BITMAPINFO* info, void** bits) {
    if (info == nullptr || !IsValid(info->bmiHeader)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* bitmap = Create<HBITMAP>([info] { return MakeBitmap(*info); });
    if (bits != nullptr) {
        BITMAP description{};
        // This takes the lock anew, after Create has released it. If creation failed, the null
        // handle is not found, the description stays zeroed and the caller's pointer becomes null.
        GetObject(bitmap, sizeof description, &description);
        *bits = description.bmBits;
    }
    return bitmap;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // The entries are read from the array inside LOGPALETTE, so a count beyond its length is
    // refused.
    if (palette == nullptr || palette->palNumEntries > std::size(palette->palPalEntry)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Create<HPALETTE>([palette] {
        return SPalette{{palette->palPalEntry, palette->palPalEntry + palette->palNumEntries}};
    });
}

bool DeleteObject(HGDIOBJ object) {
    CObjects objects;
    const auto* bitmap = objects.Find<SBitmap>(object);
    // A bitmap is refused while selected, and anything else unless it is a palette. Contexts
    // therefore have to go through DeleteDC. Deleting a bitmap frees its pixels, so the pointer
    // from CreateDIBSection ends with it.
    if (bitmap != nullptr ? bitmap->selected : objects.Find<SPalette>(object) == nullptr) {
        return false;
    }
    objects.Remove(object);
    return true;
}

int GetObject(HGDIOBJ bitmap, int size, void* description) {
    constexpr int kSectionSize = sizeof(DIBSECTION);
    constexpr int kBitmapSize = sizeof(BITMAP);
    CObjects objects;
    const auto* found = objects.Find<SBitmap>(bitmap);
    if (found == nullptr || description == nullptr || size < kBitmapSize) {
        return 0;
    }
    // Writes one of two sizes, never a part of a structure. The short form works because BITMAP is
    // the first member of DIBSECTION.
    const int written = size >= kSectionSize ? kSectionSize : kBitmapSize;
    std::memcpy(description, &found->section, written);
    return written;
}

unsigned GetPaletteEntries(HPALETTE palette, unsigned first, unsigned count, PALETTEENTRY* entries) {
    CObjects objects;
    const auto* found = objects.Find<SPalette>(palette);
    return found != nullptr ? CopyEntries(found->entries, first, count, entries) : 0;
}

HDC CreateCompatibleDC(HDC) {
    return Create<HDC>([] { return SDeviceContext(); });
}

bool DeleteDC(HDC context) {
    CObjects objects;
    const auto* found = objects.Find<SDeviceContext>(context);
    if (found == nullptr) {
        return false;
    }
    // Must come before Remove, which destroys what `found` points to. Without it the bitmap would
    // stay marked as selected, and DeleteObject would go on refusing it.
    objects.Deselect(*found);
    objects.Remove(context);
    return true;
}

// Returns what the context held before, or null with nothing changed. In a new context, selecting
// bitmap A returns the placeholder, and selecting that placeholder later returns A and frees it
// for deletion or another context.
HGDIOBJ SelectObject(HDC context, HGDIOBJ bitmap) {
    CObjects objects;
    auto* target = objects.Find<SDeviceContext>(context);
    if (target == nullptr) {
        return nullptr;
    }
    // Without this, selecting the same bitmap again would fail below, as it is already marked as
    // selected.
    if (target->bitmap == bitmap) {
        return bitmap;
    }
    if (bitmap != ToHandle(kPlaceholderBitmap)) {
        auto* found = objects.Find<SBitmap>(bitmap);
        if (found == nullptr || found->selected) {
            return nullptr;
        }
        found->selected = true;
    }
    objects.Deselect(*target);
    return std::exchange(target->bitmap, bitmap);
}

unsigned GetDIBColorTable(HDC context, unsigned first, unsigned count, RGBQUAD* colors) {
    CObjects objects;
    const auto* found = objects.Find<SDeviceContext>(context);
    // With only the placeholder selected there is no bitmap to find, and the result is 0.
    const auto* bitmap = found != nullptr ? objects.Find<SBitmap>(found->bitmap) : nullptr;
    return bitmap != nullptr ? CopyEntries(bitmap->colors, first, count, colors) : 0;
}

}  // namespace Kavrel::Win
