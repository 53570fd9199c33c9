#pragma once

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "formula.h"
#include "nodes/node.h"

namespace GenApi {

class CEnumEntryNode;
class CNodeMap;

struct SLoadOptions {
    bool cacheRegisters;
    bool keepDisplayTexts;
    /// Whether the parse kept white space alone between two elements, comments or other pieces of the text.
    bool keepsAllWhiteSpace = false;
};

/// Thrown while reading a text that comes in pieces from a parse that did not keep all white space, since some may
/// have stood between the pieces. The description is then parsed again, keeping it.
struct SSplitText {};

/// The XML element of one node, from which the node takes its properties by tag.
///
/// A Find function returns nothing if the tag is absent; a Get function without a fallback throws. All errors name the
/// node. An entry of a StructReg has, besides its own properties, those of the register.
class CElement {
public:
    /// `description` is the text of which `xml` is a part.
    CElement(pugi::xml_node xml, const CNode& node, const CNodeMap& map, const SLoadOptions& options,
             std::string_view description);

    const SLoadOptions& GetOptions() const { return m_options; }
    std::string_view GetKind() const { return m_xml.name(); }
    bool IsStructEntry() const { return !m_register.empty(); }
    std::string GetAttribute(const char* name) const { return m_xml.attribute(name).value(); }

    std::optional<std::string> FindText(const std::string& tag);
    std::string GetText(const std::string& tag) { return Require(FindText(tag), tag); }
    /// Empty if it is absent or not wanted.
    std::string GetDisplayText(const std::string& tag);
    int GetInRange(const std::string& tag, int min, int max);
    EAccessMode GetAccessMode(const std::string& tag, EAccessMode fallback);
    /// The formula in <Tag>, which must be there.
    template <class Value>
    CFormula<Value> GetFormula(const std::string& tag, const SFormulaNames& names) {
        return CFormula<Value>(m_nodeName.str(), GetFormulaText(tag), names);
    }
    /// Refuses the text of <Tag>, which is there.
    [[noreturn]] void Reject(const std::string& tag);

    template <class Value>
    std::optional<Value> Find(const std::string& tag) {
        const std::optional<std::string> text = FindText(tag);
        if (!text) {
            return std::nullopt;
        }
        const std::optional<Value> value = Parse<Value>(*text);
        if (!value || !std::isfinite(static_cast<double>(*value))) {
            Reject(tag);
        }
        return value;
    }

    template <class Value>
    Value Get(const std::string& tag) {
        return Require(Find<Value>(tag), tag);
    }

    /// The literals in <Tag>, separated by semicolons. Empty if it is absent.
    template <class Value>
    std::vector<Value> GetList(const std::string& tag) {
        const std::optional<std::string> text = FindText(tag);
        std::vector<Value> values;
        for (std::size_t start = 0; text && start <= text->size();) {
            const std::size_t end = std::min(text->find(';', start), text->size());
            const std::optional<Value> value = Parse<Value>(std::string_view(*text).substr(start, end - start));
            if (!value || !std::isfinite(static_cast<double>(*value))) {
                Reject(tag);
            }
            values.push_back(*value);
            start = end + 1;
        }
        return values;
    }

    /// The literals of all elements <Tag>, for a property that may repeat.
    template <class Value>
    std::vector<Value> GetAll(const std::string& tag) {
        std::vector<Value> values;
        for (const pugi::xml_node literal : TakeAll(tag)) {
            values.push_back(ParseLiteral<Value>(literal));
        }
        return values;
    }

    /// `words` stand for the values 0, 1, 2 and so on.
    template <class Choice>
    Choice GetChoice(const std::string& tag, std::initializer_list<std::string_view> words, Choice fallback) {
        const std::optional<std::string> text = FindText(tag);
        if (!text) {
            return fallback;
        }
        const auto* word = std::find(words.begin(), words.end(), *text);
        if (word == words.end()) {
            Reject(tag);
        }
        return static_cast<Choice>(word - words.begin());
    }

    template <class Node>
    Node* FindLink(const std::string& tag) {
        const pugi::xml_node link = FindOne(tag);
        return link.empty() ? nullptr : Follow<Node>(link);
    }

    template <class Node>
    Node* GetLink(const std::string& tag) {
        GetText(tag);
        return FindLink<Node>(tag);
    }

    /// The link <pTag>, or else the literal <Tag>.
    template <class Value>
    std::optional<CSource> FindSource(const std::string& tag) {
        if (auto* node = FindLink<CNumberNode>('p' + tag)) {
            return CSource(node);
        }
        const std::optional<Value> literal = Find<Value>(tag);
        return literal ? std::optional(CSource(*literal)) : std::nullopt;
    }

    template <class Value>
    CSource GetSource(const std::string& tag) {
        return Require(FindSource<Value>(tag), tag);
    }

    NodeList_t GetLinks(const std::string& tag);
    template <class Node>
    std::vector<Node*> GetLinksTo(const std::string& tag) {
        std::vector<Node*> nodes;
        for (const pugi::xml_node link : TakeAll(tag)) {
            nodes.push_back(Follow<Node>(link));
        }
        return nodes;
    }
    /// Nodes that are only named, and so may link back to this one.
    NodeList_t GetMentions(const std::string& tag);
    /// Nothing if it is absent.
    INode* FindMention(const std::string& tag);
    /// The names of a formula, and `parameter` if that is not empty.
    SFormulaNames GetFormulaNames(std::string parameter = {});
    std::vector<CEnumEntryNode*> GetEntries();

    /// The literals <Tag Index="i"> and links <pTag Index="i">.
    template <class Value>
    IndexedSources GetIndexedSources(const std::string& tag) {
        IndexedSources sources;
        for (const pugi::xml_node literal : TakeAll(tag)) {
            sources.emplace_back(GetIndex(literal), CSource(ParseLiteral<Value>(literal)));
        }
        for (const pugi::xml_node link : TakeAll('p' + tag)) {
            sources.emplace_back(GetIndex(link), CSource(Follow<CNumberNode>(link)));
        }
        return sources;
    }

    std::vector<SIndexTerm> GetIndexTerms();
    /// The formulas of the unnamed nodes <Tag> inside this one, such as the parts of an address. The nodes that they
    /// name are added to `variables`.
    std::vector<CFormula<std::int64_t>> GetEmbeddedFormulas(const std::string& tag,
                                                            std::vector<const CNumberNode*>& variables);

    /// Takes the elements <Tag> unread, such as nodes inside this one that the map holds as nodes of their own.
    void PassOver(const std::string& tag) { TakeAll(tag); }

    /// Throws if the node has not asked for some property, since it would then not behave as described.
    void CheckAllTaken() const;
    /// The nodes that have been linked to.
    const std::vector<const CNode*>& GetDependencies() const { return m_dependencies; }

private:
    /// An unnamed node inside that of `outer`.
    CElement(pugi::xml_node xml, const CElement& outer);

    struct SChild {
        const char* name;
        pugi::xml_node xml;
    };

    static std::vector<SChild> ListChildren(pugi::xml_node xml);
    /// All its character data and CDATA, as XML reads it: comments and processing instructions do not cut it.
    std::string TextOf(pugi::xml_node xml) const;
    std::vector<pugi::xml_node> TakeAll(const std::string& tag);
    std::int64_t GetIndex(pugi::xml_node xml) const;
    /// The node `name`, which `link` names by its text or by its attribute `tag`.
    CNode& Resolve(pugi::xml_node link, const char* tag, const std::string& name) const;
    pugi::xml_node FindOne(const std::string& tag);
    SFormulaText GetFormulaText(const std::string& tag);
    SPlace PlaceOf(pugi::xml_node xml) const { return {m_description, xml.offset_debug()}; }
    std::ptrdiff_t LineOf(pugi::xml_node xml) const { return PlaceOf(xml).GetLine(); }

    template <class Value>
    Value ParseLiteral(pugi::xml_node literal) const {
        const std::string text = TextOf(literal);
        const std::optional<Value> value = Parse<Value>(text);
        if (!value || !std::isfinite(static_cast<double>(*value))) {
            Throw(Error::kBadElement, m_nodeName, literal.name(), LineOf(literal), text);
        }
        return *value;
    }

    template <class Node>
    Node* Follow(pugi::xml_node link) {
        return Follow<Node>(link, link.name(), TextOf(link));
    }

    template <class Node>
    Node* Follow(pugi::xml_node link, const char* tag, const std::string& name) {
        auto* target = dynamic_cast<Node*>(&Resolve(link, tag, name));
        if (target == nullptr) {
            Throw(Error::kLinkToWrongKind, m_nodeName, tag, LineOf(link), name);
        }
        m_dependencies.push_back(target);
        return target;
    }

    template <class Value>
    Value Require(std::optional<Value> value, const std::string& tag) const {
        if (!value) {
            Throw(Error::kMissingElement, m_nodeName, LineOf(m_xml), tag);
        }
        return std::move(*value);
    }

    pugi::xml_node m_xml;
    pugi::xml_node m_register;
    gcstring m_nodeName;
    const CNodeMap& m_map;
    const SLoadOptions& m_options;
    std::string_view m_description;
    std::vector<SChild> m_ownChildren;
    /// Those of the StructReg around an entry.
    std::vector<SChild> m_registerChildren;
    std::vector<std::string> m_takenTags;
    std::vector<const CNode*> m_dependencies;
};

}  // namespace GenApi
