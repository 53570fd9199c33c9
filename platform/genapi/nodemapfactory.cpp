/*
 * Turns XML text into a finished node map in steps: parse, make an empty node for each element
 * that describes one, let each load its own element, then check the links. CreateNodeMap uses a
 * fresh CMapBuilder for each map; its document, map and node list are filled in that order, and
 * the list points into the other two. A fault leaves as an exception, and the unfinished map goes
 * with the builder.
 */
#include <kavrel/genapi/nodemapfactory.h>

#include "element.h"
#include "linkcheck.h"
#include "nodemap.h"
#include "nodes/byteregisters.h"
#include "nodes/converters.h"
#include "nodes/enumeration.h"
#include "nodes/iidc.h"
#include "nodes/registers.h"
#include "nodes/simplenodes.h"

namespace GenApi {
namespace {

using MakeNode = std::unique_ptr<CNode> (*)(SMapState&, const gcstring& name);

template <class Node>
std::unique_ptr<CNode> Make(SMapState& state, const gcstring& name) {
    return std::make_unique<Node>(state, name);
}

// StructReg and Group are handled before this table is searched, StructEntry and EnumEntry only
// inside their parents. Directly under the root or a Group, those two are refused as unknown
// kinds.
constexpr std::pair<std::string_view, MakeNode> kNodeKinds[] = {
    {"Category", Make<CCategoryNode>},
    {"Integer", Make<CValueNode<std::int64_t>>},
    {"Float", Make<CValueNode<double>>},
    {"Boolean", Make<CBooleanNode>},
    {"String", Make<CStringNode>},
    {"Command", Make<CCommandNode>},
    {"Enumeration", Make<CEnumerationNode>},
    {"IntSwissKnife", Make<CFormulaNode<std::int64_t>>},
    {"SwissKnife", Make<CFormulaNode<double>>},
    {"Converter", Make<CConverterNode<double>>},
    {"IntConverter", Make<CConverterNode<std::int64_t>>},
    {"IntReg", Make<CIntRegNode>},
    {"MaskedIntReg", Make<CIntRegNode>},
    {"FloatReg", Make<CFloatRegNode>},
    {"StringReg", Make<CStringRegNode>},
    {"Register", Make<CRegisterNode>},
    {"Port", Make<CPortNode>},
    {"Node", Make<CNode>},
    {"ConfRom", Make<CIidcNode>},
    {"TextDesc", Make<CIidcNode>},
    {"IntKey", Make<CIidcNode>},
    {"AdvFeatureLock", Make<CIidcNode>},
    {"SmartFeature", Make<CIidcNode>},
    {"DcamLock", Make<CIidcNode>},
};

/// Makes all nodes first, so that a link can point forward, and then has each load itself.
class CMapBuilder {
public:
    CMapBuilder(std::string_view text, const SLoadOptions& options) : m_text(text), m_options(options) {}

    std::unique_ptr<CNodeMap> Build(const gcstring& deviceName) {
        try {
            return BuildOnce(deviceName);
        } catch (const SSplitText&) {
            // White space alone between two pieces of a text belongs to it, but a parse keeps it only if it keeps all
            // white space, which takes a fifth more time and memory. Few descriptions need that.
            m_options.keepsAllWhiteSpace = true;
            // These pairs point into the map and document of the first attempt, which the second
            // replaces. Left here, they would be loaded again.
            m_nodes.clear();
            return BuildOnce(deviceName);
        }
    }

private:
    std::unique_ptr<CNodeMap> BuildOnce(const gcstring& deviceName) {
        const pugi::xml_node root = ParseDocument();
        // The map has to exist before the nodes, since each is made with a reference to its state.
        m_map = std::make_unique<CNodeMap>(deviceName, root.attribute("VendorName").value(),
                                           root.attribute("ModelName").value());
        AddAllNodes(root);
        LoadNodes();
        return std::move(m_map);
    }

    pugi::xml_node ParseDocument() {
        const unsigned options = pugi::parse_default | (m_options.keepsAllWhiteSpace ? pugi::parse_ws_pcdata : 0);
        const pugi::xml_parse_result result =
            m_document.load_buffer(m_text.data(), m_text.size(), options, pugi::encoding_utf8);
        // Has to come before the general test, which would report this status as malformed XML.
        if (result.status == pugi::status_out_of_memory) {
            Throw(Error::kOutOfMemory);
        }
        if (!result) {
            Throw(Error::kMalformedXml, SPlace{m_text, result.offset}.GetLine(), result.description());
        }
        const pugi::xml_node root = m_document.document_element();
        if (std::string_view(root.name()) != "RegisterDescription") {
            Throw(Error::kWrongRoot, root.name(), GetLine(root));
        }
        return root;
    }

    /// In the order of the text. Groups may nest as deep as a file likes, so the walk follows the links of the tree
    /// instead of taking a call, or a place on a stack, for each level.
    void AddAllNodes(pugi::xml_node root) {
        pugi::xml_node xml = root.first_child();
        while (xml) {
            const bool isGroup = std::string_view(xml.name()) == "Group";
            // A Group makes no node itself. One with children is entered, an empty one is passed
            // over.
            if (isGroup && xml.first_child()) {
                xml = xml.first_child();
                continue;
            }
            // With all white space kept, the gaps between elements are nodes too, and must not
            // reach GetMaker.
            if (xml.type() == pugi::node_element && !isGroup) {
                AddNodesOf(xml);
            }
            // After the last child of a group, climbs until an ancestor has a next sibling; from a
            // node that ends two nested groups it climbs twice. It stops just below the root,
            // where a missing sibling ends the outer loop.
            while (!xml.next_sibling() && xml.parent() != root) {
                xml = xml.parent();
            }
            xml = xml.next_sibling();
        }
    }

    void AddNodesOf(pugi::xml_node xml) {
        const std::string_view kind = xml.name();
        // A StructReg gets no node of its own. Each entry becomes one, of the same class as an
        // IntReg.
        if (kind == "StructReg") {
            for (const pugi::xml_node entry : xml.children("StructEntry")) {
                AddNode(entry, Make<CIntRegNode>, GetName(entry));
            }
            return;
        }
        const MakeNode make = GetMaker(xml);
        AddNode(xml, make, GetName(xml));
        if (kind == "Enumeration") {
            for (const pugi::xml_node entry : xml.children("EnumEntry")) {
                AddNode(entry, Make<CEnumEntryNode>, CEnumEntryNode::MakeName(GetName(xml), GetName(entry)));
            }
        }
        if (kind == "ConfRom") {
            for (const pugi::xml_node key : xml.children()) {
                const std::string_view keyKind = key.name();
                if (keyKind == "TextDesc" || keyKind == "IntKey") {
                    AddNode(key, Make<CIidcNode>, GetName(key));
                }
            }
        }
    }

    void AddNode(pugi::xml_node xml, MakeNode make, const gcstring& name) {
        CNode* node = m_map->Add(make(m_map->GetState(), name));
        if (node == nullptr) {
            // Searched only once a name has clashed, so that the error can give the line of the
            // first node too.
            const auto first = std::find_if(m_nodes.begin(), m_nodes.end(),
                                            [&](const auto& added) { return added.first->GetName() == name; });
            Throw(Error::kDuplicateName, name, GetLine(first->second), GetLine(xml));
        }
        m_nodes.emplace_back(node, xml);
    }

    // The first loop must finish before the second begins: Check follows links to nodes anywhere
    // in the text and expects each to have been added with its dependencies, which are collected
    // during Load.
    void LoadNodes() {
        CLinkCheck links;
        for (const auto& [node, xml] : m_nodes) {
            CElement element(xml, *node, *m_map, m_options, m_text);
            node->Load(element);
            element.CheckAllTaken();
            links.Add(*node, element.GetDependencies(), GetPlace(xml));
        }
        for (const auto& [node, xml] : m_nodes) {
            links.Check(*node);
            // Adds the way back, so that each selected feature also knows the node that selects
            // it.
            NodeList_t selected;
            node->GetSelectedFeatures(selected);
            for (INode* feature : selected) {
                dynamic_cast<CNode&>(*feature).AddSelector(*node);
            }
        }
    }

    MakeNode GetMaker(pugi::xml_node xml) const {
        for (const auto& [kind, make] : kNodeKinds) {
            if (kind == xml.name()) {
                return make;
            }
        }
        Throw(Error::kUnknownKind, xml.name(), GetLine(xml));
    }

    const char* GetName(pugi::xml_node xml) const {
        // In pugixml a missing attribute reads as an empty text, so the test below refuses both.
        const char* name = xml.attribute("Name").value();
        if (*name == '\0') {
            Throw(Error::kUnnamedNode, xml.name(), GetLine(xml));
        }
        return name;
    }

    SPlace GetPlace(pugi::xml_node xml) const { return {m_text, xml.offset_debug()}; }
    std::ptrdiff_t GetLine(pugi::xml_node xml) const { return GetPlace(xml).GetLine(); }

    // Only a view, so the factory's text must stay unchanged until Build has returned.
    std::string_view m_text;
    SLoadOptions m_options;
    pugi::xml_document m_document;
    std::unique_ptr<CNodeMap> m_map;
    std::vector<std::pair<CNode*, pugi::xml_node>> m_nodes;
};

}  // namespace

CNodeMapFactory::CNodeMapFactory(EContentType_t contentType, const void* data, std::size_t size,
                                 ECacheUsage_t cacheUsage, bool suppressStrings)
    : m_cacheUsage(cacheUsage), m_suppressStrings(suppressStrings) {
    if (contentType != ContentType_Xml || data == nullptr) {
        Throw(Error::kNoDescription);
    }
    m_text.assign(static_cast<const char*>(data), size);
}

INodeMap* CNodeMapFactory::CreateNodeMap(const gcstring& deviceName, bool releaseData) {
    const SLoadOptions options{.cacheRegisters = m_cacheUsage != CacheUsage_Ignore,
                               .keepDisplayTexts = !m_suppressStrings};
    std::unique_ptr<CNodeMap> map = CMapBuilder(m_text, options).Build(deviceName);
    // Reached only if the build succeeded, so after a fault the text is still there for another
    // try. The swap gives the memory back, which clear() need not do. Once released, a later call
    // parses an empty text and throws kMalformedXml.
    if (releaseData) {
        std::string().swap(m_text);
    }
    // From here on the caller owns the map.
    return map.release();
}

}  // namespace GenApi
