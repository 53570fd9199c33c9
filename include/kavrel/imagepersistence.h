#pragma once

#include <kavrel/gcbase/gcstring.h>
#include <kavrel/image.h>

namespace Kavrel {

enum EImageFileFormat : std::int32_t {
    ImageFileFormat_Bmp = 0,   ///< Holds Mono8, BGR8 and BGRa8.
    ImageFileFormat_Tiff = 1,  ///< Holds Mono8, Mono16, RGB8 and RGB16.
    ImageFileFormat_Jpeg = 2,  ///< Takes Mono8, BGR8 and BGRa8, whose fourth byte it drops. Lossy.
    ImageFileFormat_Png = 3,   ///< Holds Mono8, BGR8 and BGRa8.
    ImageFileFormat_Raw = 4,   ///< The bytes of the buffer, without a header. Cannot be loaded.
};

/// Options of a JPEG save. Without them, the quality is 75.
class KAVREL_API CImagePersistenceOptions {
public:
    /// From 0, the smallest file, to 100, the best picture. A save refuses any other value.
    void SetQuality(std::int32_t quality) { m_quality = quality; }
    std::int32_t GetQuality() const { return m_quality; }

private:
    std::int32_t m_quality = 90;
};

/// Saves and loads image files. File names are UTF-8.
///
/// Threads: there is no state, so any number of calls may run side by side, each on its own file.
///
/// Errors: InvalidArgumentException for a bad image, buffer or option, or a file name that holds a NUL;
/// RuntimeException if a file cannot be written or read. Those of the converter and of the image's Reset pass through.
/// A failed save leaves its partial file.
class KAVREL_API CImagePersistence {
public:
    /// Replaces the file. A pixel type that the format does not hold is converted first: to Mono8 or BGR8, or for TIFF
    /// to Mono8, RGB8, or above 8 bits to Mono16 or RGB16, with the values in the most significant bits.
    ///
    /// A raw file gets the buffer as it lies in memory, padding included, except that packed monochrome and Bayer types
    /// are unpacked to 8 or 16 bits. It ignores options; BMP, TIFF and PNG refuse them.
    static void Save(EImageFileFormat format, const GenICam::gcstring& fileName, const IImage& image,
                     CImagePersistenceOptions* options = nullptr);
    static void Save(EImageFileFormat format, const GenICam::gcstring& fileName, const void* buffer,
                     std::size_t bufferSize, EPixelType pixelType, std::uint32_t width, std::uint32_t height,
                     std::size_t paddingX, EImageOrientation orientation, CImagePersistenceOptions* options = nullptr);

    /// Resets the image, top-down, and fills it from a BMP, TIFF, JPEG or PNG file, whatever the file is called.
    ///
    /// A failure leaves the image as it was, except that a TIFF file may fail after some of its lines.
    static void Load(const GenICam::gcstring& fileName, IReusableImage& image);
    /// The same from the content of a BMP, JPEG or PNG file.
    static void LoadFromMemory(const void* buffer, std::size_t bufferSize, IReusableImage& image);

    /// Whether Save would write the pixels as they are. Never throws.
    static bool CanSaveWithoutConversion(EImageFileFormat format, const IImage& image);
    static bool CanSaveWithoutConversion(EImageFileFormat format, EPixelType pixelType, std::uint32_t width,
                                         std::uint32_t height, std::size_t paddingX, EImageOrientation orientation);
};

}  // namespace Kavrel
