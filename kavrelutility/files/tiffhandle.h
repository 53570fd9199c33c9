#pragma once

#include <kavrel/win/file.h>

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <string>

#include "files/picturelines.h"

namespace Kavrel {

/// An open TIFF file. libtiff prints nothing about it, and the process-wide message handlers, which are the
/// application's and have no lock, are left alone.
class CTiffHandle {
public:
    using Message = std::array<char, 128>;

    /// The name is UTF-8. New files are big-endian.
    CTiffHandle(const char* name, Win::CFile::EMode mode);
    CTiffHandle(const CTiffHandle&) = delete;
    CTiffHandle& operator=(const CTiffHandle&) = delete;

    bool IsOpen() const { return m_tiff != nullptr; }
    /// Why a file to read did not open.
    ELoadResult GetOpenFailure() const { return m_openFailure; }
    TIFF* Get() const { return m_tiff.get(); }
    std::size_t GetFileSize() const { return m_file.GetSize(); }

    /// False if the line is missing or damaged.
    bool ReadLine(std::uint32_t y, void* line);
    /// False if the line cannot be written. Part of it may reach the file only later.
    bool WriteLine(std::uint32_t y, void* line);
    /// Writes what libtiff still holds. False if anything failed to reach the file.
    bool Close();
    /// Why the file could not be opened for writing, or the last write or close failed: the system's words, or else
    /// libtiff's.
    std::string GetWriteFailure() const;

private:
    /// Keeps the cause of a failure that has just been reported.
    void NoteWriteFailure();

    Win::CFile m_file;
    bool m_damaged = false;
    int m_systemError = 0;
    /// libtiff's last error message.
    Message m_libraryError{};
    ELoadResult m_openFailure = ELoadResult::Unreadable;
    std::unique_ptr<TIFF, decltype(&TIFFCleanup)> m_tiff{nullptr, TIFFCleanup};
};

}  // namespace Kavrel
