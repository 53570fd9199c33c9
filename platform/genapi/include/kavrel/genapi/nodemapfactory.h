#pragma once

#include <kavrel/genapi/interfaces.h>

#include <cstddef>
#include <string>

namespace GenApi {

enum EContentType_t { ContentType_Xml };

enum ECacheUsage_t {
    CacheUsage_Automatic,  ///< A register is cached unless its description says NoCache.
    CacheUsage_Ignore,     ///< Every read asks the device.
};

/// Builds node maps from a description in UTF-8 XML, of version 1.0 or 1.1 of the schema.
///
/// It knows the nodes Node, Category, Integer, Float, Boolean, String, Command, Enumeration and EnumEntry,
/// IntSwissKnife, SwissKnife, Converter, IntConverter, IntReg, MaskedIntReg, FloatReg, StringReg, Register, StructReg
/// and StructEntry, Port and Group, and those of IEEE 1394 cameras: ConfRom, TextDesc, IntKey, AdvFeatureLock,
/// SmartFeature and DcamLock. These last are built with their names, texts and links, but are not implemented (NI),
/// since their values come from the bus, which a map without a transport layer cannot ask. A node that takes its value
/// from one is then not implemented either, and one that needs it for its address or its availability is not
/// available. An element that it does not know is refused by name, as is a broken link, a circle of links or a formula
/// that does not parse. The maps may be used from any thread. Any write makes a map forget all its cached registers,
/// since a device may change one in answer to another.
class KAVREL_API CNodeMapFactory {
public:
    /// Copies the text. `suppressStrings` leaves out display names, tool tips and descriptions.
    CNodeMapFactory(EContentType_t contentType, const void* data, std::size_t size,
                    ECacheUsage_t cacheUsage = CacheUsage_Automatic, bool suppressStrings = false);

    /// A new map, which the caller destroys through IDestroy. After `releaseData` the factory builds no other.
    /// Throws a RuntimeException that names the place if the description is faulty, or asks for something unknown.
    [[nodiscard]] INodeMap* CreateNodeMap(const gcstring& deviceName = "Device", bool releaseData = true);

private:
    std::string m_text;
    ECacheUsage_t m_cacheUsage;
    bool m_suppressStrings;
};

}  // namespace GenApi
