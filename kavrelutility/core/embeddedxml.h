// The node-map descriptions that are stored in the library, by their exact model names.
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <cstddef>

namespace Kavrel {

/// The text, or null if there is none. `size` may be null; it gets the bytes with the terminator, if there is a text.
const char* FindEmbeddedXml(const char* modelName, std::size_t* size);
/// The same, but the name may be null too, and `length` does not count the terminator.
const char* GetEmbeddedXmlText(const char* modelName, std::size_t* length);

/// A new map for a CKavrelPowerNodeMapPtr to own. Null if there is no such description, or GenApi rejects it.
[[nodiscard]] GenApi::INodeMap* CreateNodeMapFromEmbeddedXml(const char* modelName);

}  // namespace Kavrel
