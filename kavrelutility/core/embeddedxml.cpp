/*
 * Keeps the XML texts back to back in one array and finds them by name through a table of offsets
 * that is worked out at compile time. A node map is built from the text without its terminator.
 */
#include "core/embeddedxml.h"

#include <kavrel/genapi/nodemapfactory.h>

#include <string_view>

namespace Kavrel {
namespace {

constexpr char kEmbeddedXml[] =
#include "imageformatconverterparams.xml.inc"
    "\0"
#include "videowriterparams.xml.inc"
    ;

struct SEmbeddedXml {
    const char* name;
    std::uint32_t offset;
    /// With the terminator.
    std::uint32_t size;
};

// The view ends at the first zero byte, so the first text must not contain one. Texts of 5 and 7
// characters fill 14 bytes: the second starts at 6 and has size 8.
constexpr auto kFirstSize = static_cast<std::uint32_t>(std::string_view(kEmbeddedXml).size() + 1);

constexpr SEmbeddedXml EmbeddedXmlTable[] = {
    {"ImageFormatConverterParams", 0, kFirstSize},
    {"VideoWriterParams", kFirstSize, sizeof kEmbeddedXml - kFirstSize},
};

}  // namespace

// The name must not be null, since it is compared as a string view.
const char* FindEmbeddedXml(const char* modelName, std::size_t* size) {
    for (const SEmbeddedXml& row : EmbeddedXmlTable) {
        if (std::string_view(row.name) != modelName) {
            continue;
        }
        if (size != nullptr) {
            *size = row.size;
        }
        return kEmbeddedXml + row.offset;
    }
    return nullptr;
}

const char* GetEmbeddedXmlText(const char* modelName, std::size_t* length) {
    const char* text = modelName != nullptr ? FindEmbeddedXml(modelName, length) : nullptr;
    if (text != nullptr && length != nullptr) {
        --*length;
    }
    return text;
}

GenApi::INodeMap* CreateNodeMapFromEmbeddedXml(const char* modelName) {
    std::size_t length = 0;
    const char* text = GetEmbeddedXmlText(modelName, &length);
    if (text == nullptr) {
        return nullptr;
    }
    // Only GenICam exceptions become null; others, such as `std::bad_alloc`, pass through.
    try {
        GenApi::CNodeMapFactory factory(GenApi::ContentType_Xml, text, length, GenApi::CacheUsage_Automatic, false);
        return factory.CreateNodeMap("Device", true);
    } catch (const GenICam::GenericException&) {
        return nullptr;
    }
}

}  // namespace Kavrel
