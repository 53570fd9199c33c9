// The bytes of a register: where they lie, and the copy that is kept of them.
#pragma once

#include <optional>
#include <span>

#include "formula.h"
#include "nodes/node.h"

namespace GenApi {

class CPortNode;

/// The part that all registers share. Its address is the sum of all its terms.
class CRegisterBlock {
public:
    /// The lengths that a kind of register allows.
    struct SLengths {
        std::int64_t min;
        std::int64_t max;
    };

    void Load(CElement& element, CNode& owner, SMapState& state, SLengths lengths);

    /// That of the port and the description, and NA while a node of the address or length cannot be read.
    EAccessMode Access() const;
    std::int64_t GetAddress() const;
    std::int64_t GetLength() const;
    bool IsBigEndian() const { return m_isBigEndian; }

    /// The bytes in the order of their addresses, until the next call. `fresh` asks the device even within a call.
    std::span<const std::uint8_t> Read(bool fresh = false) const;
    void Write(std::span<const std::uint8_t> bytes);

private:
    bool IsPlaced() const;
    std::int64_t SumAddress() const;
    /// The address of `length` bytes, which must all lie below 2^63.
    std::int64_t GetAddressOf(std::int64_t length) const;

    const CNode* m_owner = nullptr;
    SMapState* m_state = nullptr;
    SLengths m_lengths{};
    const CPortNode* m_port = nullptr;
    /// The sum of the literal addresses, unless it passes 64 bits.
    std::optional<std::int64_t> m_address;
    std::vector<CNumberNode*> m_addressNodes;
    std::vector<CFormula<std::int64_t>> m_addressFormulas;
    std::vector<const CNumberNode*> m_formulaVariables;
    std::vector<SIndexTerm> m_indexTerms;
    CMemo<std::int64_t> m_addressSum;
    CSource m_length;
    EAccessMode m_accessMode = RO;
    bool m_isBigEndian = false;
    bool m_isCached = true;

    mutable std::vector<std::uint8_t> m_cache;
    mutable std::int64_t m_cacheAddress = 0;
    mutable std::uint64_t m_cacheTime = 0;
};

}  // namespace GenApi
