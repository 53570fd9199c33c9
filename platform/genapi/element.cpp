#include "element.h"

#include "nodemap.h"
#include "nodes/enumeration.h"

namespace GenApi {
namespace {

/// These change neither a value nor an access mode.
constexpr std::string_view kHarmlessTags[] = {"Representation", "DisplayNotation", "DisplayPrecision",
                                              "DocuURL",        "IsDeprecated",    "Extension"};

template <class Tags>
bool Contains(const Tags& tags, std::string_view tag) {
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

}  // namespace

CElement::CElement(pugi::xml_node xml, const CNode& node, const CNodeMap& map, const SLoadOptions& options)
    : m_xml(xml), m_nodeName(node.GetName()), m_map(map), m_options(options) {
    if (std::string_view(xml.name()) == "StructEntry") {
        m_register = xml.parent();
        m_takenTags.emplace_back(xml.name());
    }
}

std::optional<std::string> CElement::FindText(const std::string& tag) {
    const pugi::xml_node child = FindOne(tag);
    return child.empty() ? std::nullopt : std::optional<std::string>(child.child_value());
}

std::string CElement::GetDisplayText(const std::string& tag) {
    const pugi::xml_node child = FindOne(tag);
    return m_options.keepDisplayTexts ? child.child_value() : "";
}

int CElement::GetInRange(const std::string& tag, int min, int max) {
    const auto value = Get<std::int64_t>(tag);
    if (value < min || value > max) {
        Reject(tag);
    }
    return static_cast<int>(value);
}

EAccessMode CElement::GetAccessMode(const std::string& tag, EAccessMode fallback) {
    return GetChoice(tag, {"NI", "NA", "WO", "RO", "RW"}, fallback);
}

NodeList_t CElement::GetLinks(const std::string& tag) {
    NodeList_t nodes;
    for (const pugi::xml_node link : TakeAll(tag)) {
        nodes.push_back(Follow<CNode>(link));
    }
    return nodes;
}

NodeList_t CElement::GetMentions(const std::string& tag) {
    NodeList_t nodes;
    for (const pugi::xml_node link : TakeAll(tag)) {
        nodes.push_back(&Resolve(link));
    }
    return nodes;
}

Variables CElement::GetVariables() {
    Variables variables;
    for (const pugi::xml_node link : TakeAll("pVariable")) {
        const std::string name = link.attribute("Name").value();
        if (name.empty() || !variables.emplace(name, Follow<CNumberNode>(link)).second) {
            Throw(Error::kBadElement, m_nodeName, link.name(), name);
        }
    }
    return variables;
}

std::vector<CEnumEntryNode*> CElement::GetEntries() {
    std::vector<CEnumEntryNode*> entries;
    for (const pugi::xml_node entry : TakeAll("EnumEntry")) {
        const std::string name = CEnumEntryNode::MakeName(m_nodeName, entry.attribute("Name").value());
        entries.push_back(dynamic_cast<CEnumEntryNode*>(m_map.Find(name)));
    }
    return entries;
}

void CElement::CheckAllTaken() const {
    for (const pugi::xml_node owner : {m_xml, m_register}) {
        for (const pugi::xml_node child : owner.children()) {
            const std::string_view tag = child.name();
            if (child.type() == pugi::node_element && !Contains(m_takenTags, tag) && !Contains(kHarmlessTags, tag)) {
                Throw(Error::kUnknownElement, m_nodeName, tag);
            }
        }
    }
}

std::vector<pugi::xml_node> CElement::TakeAll(const std::string& tag) {
    const pugi::xml_node owner = m_xml.child(tag.c_str()).empty() ? m_register : m_xml;
    const auto children = owner.children(tag.c_str());
    if (children.begin() != children.end()) {
        m_takenTags.push_back(tag);
    }
    return {children.begin(), children.end()};
}

pugi::xml_node CElement::FindOne(const std::string& tag) {
    const std::vector<pugi::xml_node> children = TakeAll(tag);
    if (children.size() > 1) {
        Throw(Error::kRepeatedElement, m_nodeName, tag);
    }
    return children.empty() ? pugi::xml_node() : children.front();
}

CNode& CElement::Resolve(pugi::xml_node link) const {
    CNode* target = m_map.Find(link.child_value());
    if (target == nullptr) {
        Throw(Error::kDanglingLink, m_nodeName, link.name(), link.child_value());
    }
    return *target;
}

void CElement::Reject(const std::string& tag) {
    Throw(Error::kBadElement, m_nodeName, tag, GetText(tag));
}

}  // namespace GenApi
