/*
 * Puts together small register descriptions from strings and makes node maps of them. The results
 * of Tag, Node and Entries can be joined and nested, and CTestMap wraps them in the root element,
 * creates the map and gives access to its nodes by name.
 */
#pragma once

#include <kavrel/genapi/nodemapfactory.h>
#include <kavrel/internal/kavrelpowernodemap.h>

#include <string>

namespace Kavrel::Test {

/// "<Tag>text</Tag>".
inline std::string Tag(const std::string& tag, const std::string& text) {
    // The text is inserted as it is, without escaping, so it may itself be made of elements.
    return '<' + tag + '>' + text + "</" + tag + '>';
}

inline std::string Node(const std::string& kind, const std::string& name, const std::string& properties) {
    return '<' + kind + " Name='" + name + "'>" + properties + "</" + kind + '>';
}

/// Entries with the values 0, 1, 2 and so on.
inline std::string Entries(std::initializer_list<const char*> names) {
    std::string entries;
    int value = 0;
    for (const char* name : names) {
        // The names "Off" and "On" get the values 0 and 1, by their order in the list.
        entries += Node("EnumEntry", name, Tag("Value", std::to_string(value++)));
    }
    return entries;
}

/// A node map made of these nodes, all of which stand in the first line of the description.
class CTestMap : public CKavrelPowerNodeMapPtr {
public:
    explicit CTestMap(const std::string& nodes, GenApi::ECacheUsage_t cacheUsage = GenApi::CacheUsage_Automatic)
        : CKavrelPowerNodeMapPtr(Build(nodes, cacheUsage)) {}

    operator GenApi::INodeMap*() const { return GetNodeMap(); }

    template <class Interface = GenApi::IValue>
    Interface& Get(const std::string& name) const {
        // The pointer is a temporary, but the node belongs to the map, so the reference is good
        // for as long as the map lives.
        return *GenApi::CPointer<Interface>(GetNodeMap()->GetNode(name));
    }
    std::string Read(const std::string& name) const { return Get(name).ToString().str(); }
    void Write(const std::string& name, const std::string& value) const { Get(name).FromString(value); }

private:
    // Static, because it runs before the base class is constructed.
    static GenApi::INodeMap* Build(const std::string& nodes, GenApi::ECacheUsage_t cacheUsage) {
        const std::string xml =
            "<RegisterDescription VendorName='Morvek' ModelName='Test'>" + nodes + "</RegisterDescription>";
        // The text is a local variable, so the map has to be complete when CreateNodeMap returns.
        return GenApi::CNodeMapFactory(GenApi::ContentType_Xml, xml.data(), xml.size(), cacheUsage).CreateNodeMap();
    }
};

}  // namespace Kavrel::Test
