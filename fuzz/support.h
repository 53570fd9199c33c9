#pragma once

#include <kavrel/utility.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Kavrel::Fuzz {

/// Bad input may be refused, but only with an exception of the SDK. Returns whether the call went through.
template <class Call>
bool Try(Call call) {
    try {
        call();
        return true;
    } catch (const GenICam::GenericException&) {
        return false;
    }
}

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

inline auto MakeNodeMap(std::string_view xml) {
    const auto destroy = [](GenApi::INodeMap* map) { dynamic_cast<GenApi::IDestroy&>(*map).Destroy(); };
    GenApi::CNodeMapFactory factory(GenApi::ContentType_Xml, xml.data(), xml.size());
    return std::unique_ptr<GenApi::INodeMap, decltype(destroy)>(factory.CreateNodeMap(), destroy);
}

}  // namespace Kavrel::Fuzz
