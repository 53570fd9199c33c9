/*
 * Turns the XML element of one node into typed properties, links and formulas. Each read of a
 * child element goes through TakeAll, directly or by way of FindOne, which also records the tag as
 * asked for. CheckAllTaken then throws on whatever remains, so it has to run after the last read.
 * Links are looked up by name in the node map, so a target must be in the map by the time it is
 * asked for; those that go through Follow are also collected as dependencies.
 */
#include "element.h"

#include <cstring>
#include <unordered_set>

#include "nodemap.h"
#include "nodes/enumeration.h"

namespace GenApi {
namespace {

/// These change neither a value nor an access mode.
constexpr std::string_view kHarmlessTags[] = {"DocuURL", "IsDeprecated", "Extension"};

/// Without the white space around it.
std::string Trim(std::string_view text) {
    // Only the four white space characters of XML count, whatever the locale.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// A null handle has neither type, so TextOf may pass the missing child of an empty element.
bool IsText(pugi::xml_node xml) {
    return xml.type() == pugi::node_pcdata || xml.type() == pugi::node_cdata;
}

template <class Tags>
bool Contains(const Tags& tags, std::string_view tag) {
    return std::find(std::begin(tags), std::end(tags), tag) != std::end(tags);
}

}  // namespace

// The map and options are held by reference and the description as a view, so all three must
// outlive this object, as must the parsed document behind the XML handles.
CElement::CElement(pugi::xml_node xml, const CNode& node, const CNodeMap& map, const SLoadOptions& options,
                   std::string_view description)
    : m_xml(xml),
      m_nodeName(node.GetName()),
      m_map(map),
      m_options(options),
      m_description(description),
      m_ownChildren(ListChildren(xml)) {
    if (std::string_view(xml.name()) == "StructEntry") {
        m_register = xml.parent();
        m_registerChildren = ListChildren(m_register);
        // The register's children include this entry and its siblings. Without this, CheckAllTaken
        // would reject them as unknown.
        m_takenTags.emplace_back(xml.name());
    }
}

// The register stays unset and the taken tags start empty, so the inner element sees its own
// children only and needs its own CheckAllTaken. Errors carry the name of the outer node.
CElement::CElement(pugi::xml_node xml, const CElement& outer)
    : m_xml(xml),
      m_nodeName(outer.m_nodeName),
      m_map(outer.m_map),
      m_options(outer.m_options),
      m_description(outer.m_description),
      m_ownChildren(ListChildren(xml)) {}

std::vector<CElement::SChild> CElement::ListChildren(pugi::xml_node xml) {
    std::vector<SChild> children;
    for (const pugi::xml_node child : xml.children()) {
        if (child.type() == pugi::node_element) {
            // The name points into the parsed document and is not copied.
            children.push_back({child.name(), child});
        }
    }
    return children;
}

std::string CElement::TextOf(pugi::xml_node xml) const {
    const pugi::xml_node first = xml.first_child();
    // The common case of at most one child avoids building up a string. An empty element, or one
    // whose only child is not text, gives an empty string.
    if (!first.next_sibling()) {
        return IsText(first) ? Trim(first.value()) : std::string();
    }
    std::string text;
    int pieces = 0;
    for (pugi::xml_node piece = first; piece; piece = piece.next_sibling()) {
        if (IsText(piece)) {
            text += piece.value();
            ++pieces;
        }
    }
    // With a single piece, dropped white space can only have stood at its ends, where Trim removes
    // it anyway. Between two pieces it matters: "a", a comment, a space, another comment and "b"
    // would read as "ab" instead of "a b".
    if (pieces > 1 && !m_options.keepsAllWhiteSpace) {
        throw SSplitText();
    }
    return Trim(text);
}

std::optional<std::string> CElement::FindText(const std::string& tag) {
    const pugi::xml_node child = FindOne(tag);
    // The check is for a null handle, not for missing content: <Tag></Tag> gives an empty string,
    // and only an absent element gives nothing.
    return child.empty() ? std::nullopt : std::optional<std::string>(TextOf(child));
}

std::string CElement::GetDisplayText(const std::string& tag) {
    // Looked up even if the text is not wanted, since the tag must still count as taken and a
    // repeated element must still be refused.
    const pugi::xml_node child = FindOne(tag);
    return m_options.keepDisplayTexts ? TextOf(child) : "";
}

int CElement::GetInRange(const std::string& tag, int min, int max) {
    const auto value = Get<std::int64_t>(tag);
    // Compared in 64 bits before the cast, which could otherwise bring a large value back into
    // range: 4294967297 would become 1.
    if (value < min || value > max) {
        Reject(tag);
    }
    return static_cast<int>(value);
}

EAccessMode CElement::GetAccessMode(const std::string& tag, EAccessMode fallback) {
    // The position of a word becomes the enumerator, so "NI" gives 0 and "RO" gives 3. The order
    // has to match the values of EAccessMode.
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
        // Resolve instead of Follow: the target must exist but does not become a dependency, so
        // two nodes may mention each other.
        nodes.push_back(&Resolve(link, link.name(), TextOf(link)));
    }
    return nodes;
}

INode* CElement::FindMention(const std::string& tag) {
    const pugi::xml_node link = FindOne(tag);
    return link.empty() ? nullptr : &Resolve(link, link.name(), TextOf(link));
}

SFormulaNames CElement::GetFormulaNames(std::string parameter) {
    SFormulaNames names;
    names.parameter = std::move(parameter);
    // A formula may have very many names, so each is looked up in constant time.
    std::unordered_set<std::string> used{names.parameter};
    // Parameter, variables, constants and expressions share one set of names. A constant called X
    // is refused if a variable X came before it, as is an element without a name.
    const auto claim = [&](pugi::xml_node xml) {
        std::string name = xml.attribute("Name").value();
        if (name.empty() || !used.insert(name).second) {
            Throw(Error::kBadElement, m_nodeName, xml.name(), LineOf(xml), name);
        }
        return name;
    };
    for (const pugi::xml_node link : TakeAll("pVariable")) {
        // The attribute gives the name used in the formula, the text gives the node: <pVariable
        // Name="X">Gain</pVariable> binds X to the node Gain.
        names.variables.emplace(claim(link), Follow<CNumberNode>(link));
    }
    for (const pugi::xml_node constant : TakeAll("Constant")) {
        const std::string name = claim(constant);
        const std::string text = TextOf(constant);
        const std::optional<CNumber> value = ParseNumber(text);
        if (!value) {
            Throw(Error::kBadElement, m_nodeName, constant.name(), LineOf(constant), text);
        }
        names.constants.emplace(name, *value);
    }
    for (const pugi::xml_node expression : TakeAll("Expression")) {
        // Kept as text together with its place in the description, from which a line number can be
        // worked out later.
        names.expressions.emplace(claim(expression), SFormulaText{TextOf(expression), PlaceOf(expression)});
    }
    return names;
}

std::vector<CEnumEntryNode*> CElement::GetEntries() {
    std::vector<CEnumEntryNode*> entries;
    for (const pugi::xml_node entry : TakeAll("EnumEntry")) {
        // The map holds entries as nodes of their own, under a name made from that of the
        // enumeration and that of the entry.
        const std::string name = CEnumEntryNode::MakeName(m_nodeName, entry.attribute("Name").value());
        entries.push_back(dynamic_cast<CEnumEntryNode*>(m_map.Find(name)));
    }
    return entries;
}

std::vector<SIndexTerm> CElement::GetIndexTerms() {
    std::vector<SIndexTerm> terms;
    for (const pugi::xml_node link : TakeAll("pIndex")) {
        SIndexTerm& term = terms.emplace_back(SIndexTerm{Follow<CNumberNode>(link), std::nullopt});
        // A literal Offset takes precedence, and pOffset is then not read. With neither, the term
        // keeps no offset.
        if (const pugi::xml_attribute offset = link.attribute("Offset")) {
            const std::optional<std::int64_t> literal = ParseInteger(offset.value());
            if (!literal) {
                Throw(Error::kBadElement, m_nodeName, "Offset", LineOf(link), offset.value());
            }
            term.offset = CSource(*literal);
        } else if (const pugi::xml_attribute node = link.attribute("pOffset")) {
            term.offset = CSource(Follow<CNumberNode>(link, "pOffset", node.value()));
        }
    }
    return terms;
}

std::vector<CFormula<std::int64_t>> CElement::GetEmbeddedFormulas(const std::string& tag,
                                                                  std::vector<const CNumberNode*>& variables) {
    std::vector<CFormula<std::int64_t>> formulas;
    for (const pugi::xml_node xml : TakeAll(tag)) {
        // Each element has its own set of names, so two of them may use the same variable name for
        // different nodes.
        CElement inner(xml, *this);
        const SFormulaNames names = inner.GetFormulaNames();
        formulas.push_back(inner.GetFormula<std::int64_t>("Formula", names));
        for (const auto& [name, node] : names.variables) {
            variables.push_back(node);
        }
        // The outer check sees only <Tag> itself and never looks inside it.
        inner.CheckAllTaken();
        // Callers ask the outer element for its dependencies, so links made inside must be handed
        // on before `inner` goes.
        m_dependencies.insert(m_dependencies.end(), inner.m_dependencies.begin(), inner.m_dependencies.end());
    }
    return formulas;
}

void CElement::CheckAllTaken() const {
    // For a node that is not an entry, the register is a null handle without children, and the
    // second round does nothing.
    for (const pugi::xml_node owner : {m_xml, m_register}) {
        for (const pugi::xml_node child : owner.children()) {
            const std::string_view tag = child.name();
            if (child.type() == pugi::node_element && !Contains(m_takenTags, tag) && !Contains(kHarmlessTags, tag)) {
                Throw(Error::kUnknownElement, m_nodeName, tag, LineOf(child));
            }
        }
    }
}

std::vector<pugi::xml_node> CElement::TakeAll(const std::string& tag) {
    // Most tags that a node asks for are absent, so a look at the first letters mostly decides.
    std::vector<pugi::xml_node> found;
    for (const std::vector<SChild>* children : {&m_ownChildren, &m_registerChildren}) {
        for (const SChild& child : *children) {
            if (child.name[0] == tag[0] && std::strcmp(child.name, tag.c_str()) == 0) {
                found.push_back(child.xml);
            }
        }
        // The register is searched only if the entry itself lacks the tag, so the two never mix.
        // If the entry says RO and the register RW, only RO is found, and FindOne sees no
        // repetition.
        if (!found.empty()) {
            m_takenTags.push_back(tag);
            break;
        }
    }
    return found;
}

pugi::xml_node CElement::FindOne(const std::string& tag) {
    const std::vector<pugi::xml_node> children = TakeAll(tag);
    if (children.size() > 1) {
        Throw(Error::kRepeatedElement, m_nodeName, tag, LineOf(children[0]), LineOf(children[1]));
    }
    return children.empty() ? pugi::xml_node() : children.front();
}

std::int64_t CElement::GetIndex(pugi::xml_node xml) const {
    const char* text = xml.attribute("Index").value();
    const std::optional<std::int64_t> index = ParseInteger(text);
    if (!index) {
        Throw(Error::kBadElement, m_nodeName, "Index", LineOf(xml), text);
    }
    return *index;
}

CNode& CElement::Resolve(pugi::xml_node link, const char* tag, const std::string& name) const {
    CNode* target = m_map.Find(name);
    if (target == nullptr) {
        Throw(Error::kDanglingLink, m_nodeName, tag, LineOf(link), name);
    }
    return *target;
}

SFormulaText CElement::GetFormulaText(const std::string& tag) {
    const pugi::xml_node formula = FindOne(tag);
    // Only an absent element is refused here. An empty one passes as an empty text.
    if (formula.empty()) {
        Throw(Error::kMissingElement, m_nodeName, LineOf(m_xml), tag);
    }
    return {TextOf(formula), PlaceOf(formula)};
}

void CElement::Reject(const std::string& tag) {
    // Looks the element up again for its line and text, so the tag must be present; taking it
    // twice does no harm.
    const pugi::xml_node child = FindOne(tag);
    Throw(Error::kBadElement, m_nodeName, tag, LineOf(child), TextOf(child));
}

}  // namespace GenApi
