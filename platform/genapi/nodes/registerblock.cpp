#include "nodes/registerblock.h"

#include <algorithm>

#include "element.h"
#include "nodes/registers.h"

namespace GenApi {
namespace {

/// Bounds the memory that a register may take.
constexpr std::int64_t kMaxLength = std::int64_t{1} << 24;

enum ECaching { NoCache, WriteThrough, WriteAround };

}  // namespace

void CRegisterBlock::Load(CElement& element, CNode& owner, SMapState& state, SLengths lengths) {
    m_owner = &owner;
    m_state = &state;
    m_lengths = {lengths.min, std::min(lengths.max, kMaxLength)};
    m_port = element.GetLink<CPortNode>("pPort");
    m_address = 0;
    for (const std::int64_t address : element.GetAll<std::int64_t>("Address")) {
        if (__builtin_add_overflow(*m_address, address, &*m_address)) {
            // Refused at the first access, as the other terms are.
            m_address.reset();
            break;
        }
    }
    m_addressNodes = element.GetLinksTo<CNumberNode>("pAddress");
    m_addressFormulas = element.GetEmbeddedFormulas("IntSwissKnife", m_formulaVariables);
    m_indexTerms = element.GetIndexTerms();
    if (element.FindLink<CNumberNode>("pLength") != nullptr) {
        m_length = element.GetSource<std::int64_t>("Length");
    } else {
        const auto length = element.Get<std::int64_t>("Length");
        if (length < m_lengths.min || length > m_lengths.max) {
            element.Reject("Length");
        }
        m_length = CSource(length);
    }
    m_accessMode = element.GetAccessMode("AccessMode", RO);
    m_isBigEndian = element.GetChoice("Endianess", {"LittleEndian", "BigEndian"}, false);
    m_isCached = element.GetChoice("Cachable", {"NoCache", "WriteThrough", "WriteAround"}, WriteThrough) != NoCache &&
                 element.GetOptions().cacheRegisters;
}

EAccessMode CRegisterBlock::Access() const {
    const EAccessMode mode = Restrict(m_port->Access(), m_accessMode);
    return IsPlaced() ? mode : Restrict(mode, NA);
}

bool CRegisterBlock::IsPlaced() const {
    const auto isReadable = [](const CNumberNode* node) { return IsReadable(node->Access()); };
    const auto isTermReadable = [&](const SIndexTerm& term) {
        return isReadable(term.index) && (!term.offset || IsReadable(term.offset->Access()));
    };
    return std::all_of(m_addressNodes.begin(), m_addressNodes.end(), isReadable) &&
           std::all_of(m_formulaVariables.begin(), m_formulaVariables.end(), isReadable) &&
           std::all_of(m_indexTerms.begin(), m_indexTerms.end(), isTermReadable) && IsReadable(m_length.Access());
}

std::int64_t CRegisterBlock::GetAddress() const {
    return m_addressSum.Get(m_state->call, [this] { return SumAddress(); });
}

std::int64_t CRegisterBlock::SumAddress() const {
    // As in an integer formula, a sum that passes 64 bits is refused: wrapped around, it would be another register.
    if (!m_address) {
        Throw(Error::kAddressOverflow, m_owner->GetName());
    }
    std::int64_t address = *m_address;
    const auto add = [&](std::int64_t term) {
        if (__builtin_add_overflow(address, term, &address)) {
            Throw(Error::kAddressOverflow, m_owner->GetName());
        }
    };
    for (const CNumberNode* node : m_addressNodes) {
        add(node->Read().As<std::int64_t>());
    }
    for (const CFormula<std::int64_t>& formula : m_addressFormulas) {
        add(formula.Evaluate());
    }
    for (const SIndexTerm& term : m_indexTerms) {
        const std::int64_t offset = term.offset ? term.offset->Read().As<std::int64_t>() : GetLength();
        std::int64_t product = 0;
        if (__builtin_mul_overflow(term.index->Read().As<std::int64_t>(), offset, &product)) {
            Throw(Error::kAddressOverflow, m_owner->GetName());
        }
        add(product);
    }
    return address;
}

std::int64_t CRegisterBlock::GetAddressOf(std::int64_t length) const {
    const std::int64_t address = GetAddress();
    std::int64_t last = 0;
    if (__builtin_add_overflow(address, length - 1, &last)) {
        Throw(Error::kEndOverflow, m_owner->GetName());
    }
    return address;
}

std::int64_t CRegisterBlock::GetLength() const {
    const auto length = m_length.Read().As<std::int64_t>();
    if (length < m_lengths.min || length > m_lengths.max) {
        Throw(Error::kBadLength, m_owner->GetName(), length);
    }
    return length;
}

std::span<const std::uint8_t> CRegisterBlock::Read(bool fresh) const {
    const std::int64_t length = GetLength();
    const std::int64_t address = GetAddressOf(length);
    const std::uint64_t now = m_isCached ? m_state->cacheEpoch : m_state->call;
    if (fresh || m_cacheTime != now || m_cacheAddress != address || std::ssize(m_cache) != length) {
        m_cacheTime = 0;
        m_cache.resize(length);
        m_port->ReadDevice(m_cache.data(), address, length);
        m_cacheAddress = address;
        m_cacheTime = now;
    }
    return m_cache;
}

void CRegisterBlock::Write(std::span<const std::uint8_t> bytes) {
    m_port->WriteDevice(bytes.data(), GetAddressOf(std::ssize(bytes)), std::ssize(bytes));
    // The device may change any register in answer, and the rest of the call must see that.
    ++m_state->cacheEpoch;
    ++m_state->call;
}

}  // namespace GenApi
