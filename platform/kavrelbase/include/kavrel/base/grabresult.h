#pragma once

#include <kavrel/base/api.h>
#include <kavrel/pixeltype.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Kavrel {

class CBufferData;

/// What a camera reports of a frame. Its lines are top-down.
struct SGrabResultInfo {
    EPixelType pixelType = PixelType_Undefined;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t paddingX = 0;
    bool succeeded = true;
};

/// The part of a grab result that images share.
struct CGrabResultDataImpl {
    std::shared_ptr<CBufferData> bufferData;
};

/// One frame from a camera. It never changes, so any number of threads may read it.
class CGrabResultData {
public:
    bool GrabSucceeded() const { return m_info.succeeded; }
    EPixelType GetPixelType() const { return m_info.pixelType; }
    std::uint32_t GetWidth() const { return m_info.width; }
    std::uint32_t GetHeight() const { return m_info.height; }
    std::size_t GetPaddingX() const { return m_info.paddingX; }
    std::size_t GetImageSize() const { return m_imageSize; }
    const CGrabResultDataImpl* GetGrabResultDataImpl() const { return &m_impl; }

private:
    friend class CGrabResultPtr;
    CGrabResultData(const SGrabResultInfo& info, std::shared_ptr<CBufferData> bufferData);

    SGrabResultInfo m_info;
    std::size_t m_imageSize;
    CGrabResultDataImpl m_impl;
};

/// A reference-counted handle to a grab result. The pixels live as long as a handle or an image refers to them.
class CGrabResultPtr {
public:
    CGrabResultPtr() = default;

    /// A result with its own copy of the pixels. A null buffer is an InvalidArgumentException.
    KAVREL_BASE_API static CGrabResultPtr CopyBuffer(const void* buffer, std::size_t size, const SGrabResultInfo& info);
    /// A result over the caller's memory. `buffer` is let go with the last handle or image, so its deleter is the place
    /// to hand the memory back to a driver. To an image, such memory is a user buffer.
    KAVREL_BASE_API static CGrabResultPtr ShareBuffer(std::shared_ptr<void> buffer, std::size_t size,
                                                      const SGrabResultInfo& info);

    explicit operator bool() const { return m_data != nullptr; }
    /// The handle must not be empty.
    const CGrabResultData* operator->() const { return m_data.get(); }

private:
    explicit CGrabResultPtr(CGrabResultData data) : m_data(std::make_shared<const CGrabResultData>(std::move(data))) {}

    std::shared_ptr<const CGrabResultData> m_data;
};

}  // namespace Kavrel
