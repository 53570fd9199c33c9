#include "nodes/simplenodes.h"

#include "element.h"

namespace GenApi {

void CCategoryNode::Load(CElement& element) {
    CNode::Load(element);
    m_features = element.GetLinks("pFeature");
}

void CBooleanNode::Load(CElement& element) {
    CNumberNode::Load(element);
    m_onValue = element.Find<std::int64_t>("OnValue").value_or(1);
    m_offValue = element.Find<std::int64_t>("OffValue").value_or(0);
    auto* source = element.FindLink<CNumberNode>("pValue");
    m_value = source != nullptr ? CSource(source) : CSource(element.Get<bool>("Value") ? m_onValue : m_offValue);
}

bool CBooleanNode::GetValue(bool /*verify*/, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    return Read().As<std::int64_t>() != 0;
}

void CBooleanNode::SetValue(bool value, bool verify) {
    const CWriteCall call(m_state);
    Write(std::int64_t{value}, verify);
}

CNumber CBooleanNode::Fetch() const {
    return std::int64_t{m_value.Read().As<std::int64_t>() != m_offValue};
}

void CBooleanNode::Store(CNumber value, bool verify) {
    m_value.Write(ToSource(value), verify);
}

void CBooleanNode::CheckStore(CNumber value, bool verify) const {
    m_value.CheckWrite(ToSource(value), verify);
}

gcstring CStringFeature::GetValue(bool /*verify*/, bool ignoreCache) const {
    const CCall call(m_state, ignoreCache);
    return ReadText();
}

void CStringFeature::SetValue(const gcstring& value, bool verify) {
    const CWriteCall call(m_state);
    WriteText(value, verify);
}

std::int64_t CStringFeature::GetMaxLength() const {
    const CCall call(m_state);
    return FindMaxLength();
}

void CStringNode::Load(CElement& element) {
    CStringFeature::Load(element);
    m_source = element.FindLink<CStringFeature>("pValue");
    if (m_source == nullptr) {
        m_value = element.GetText("Value");
    }
}

void CStringNode::StoreText(const gcstring& value, bool verify) {
    if (m_source != nullptr) {
        m_source->WriteText(value, verify);
    } else {
        m_value = value;
    }
}

void CCommandNode::Load(CElement& element) {
    CNode::Load(element);
    m_target = element.GetSource<std::int64_t>("Value");
    m_commandValue = element.GetSource<std::int64_t>("CommandValue");
}

void CCommandNode::Execute(bool verify) {
    const CWriteCall call(m_state);
    RequireWritable();
    m_target.Write(m_commandValue.Read(), verify);
    CheckForDeviceError();
}

bool CCommandNode::IsDone(bool /*verify*/) {
    // A value in the node itself does not change by itself, so the command can never be seen to finish.
    const CCall call(m_state, true);
    if (!m_target.IsLinked() || !IsReadable(m_target.Access())) {
        return true;
    }
    return m_target.Read().As<std::int64_t>() != m_commandValue.Read().As<std::int64_t>();
}

}  // namespace GenApi
