#include <kavrel/base/grabresult.h>

#include <kavrel/internal/bufferdata.h>

#include <cstring>

#include "errors.h"

namespace Kavrel {

CGrabResultData::CGrabResultData(const SGrabResultInfo& info, std::shared_ptr<CBufferData> bufferData)
    : m_info(info), m_imageSize(bufferData->size), m_impl{std::move(bufferData)} {}

CGrabResultPtr CGrabResultPtr::CopyBuffer(const void* buffer, std::size_t size, const SGrabResultInfo& info) {
    if (buffer == nullptr) {
        Throw(BaseError::kNullBuffer);
    }
    auto record = CreateBufferData(size, nullptr);
    std::memcpy(record->buffer, buffer, size);
    return CGrabResultPtr({info, std::move(record)});
}

CGrabResultPtr CGrabResultPtr::ShareBuffer(std::shared_ptr<void> buffer, std::size_t size,
                                           const SGrabResultInfo& info) {
    if (buffer == nullptr) {
        Throw(BaseError::kNullBuffer);
    }
    auto record = CreateBufferData(size, static_cast<std::uint8_t*>(buffer.get()));
    record->owner = std::move(buffer);
    return CGrabResultPtr({info, std::move(record)});
}

}  // namespace Kavrel
