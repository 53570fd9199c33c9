#pragma once

#include <kavrel/genapi/interfaces.h>

namespace GenApi {

namespace Detail {
[[noreturn]] KAVREL_API void ThrowNullPointer();
}

/// A node, seen through one of its interfaces. It owns nothing, and is empty if the node is null or of another kind.
/// Using an empty one throws LogicalErrorException.
template <class Interface>
class CPointer {
public:
    CPointer() = default;
    CPointer(IBase* node) : m_node(dynamic_cast<Interface*>(node)) {}

    bool IsValid() const noexcept { return m_node != nullptr; }
    operator Interface*() const noexcept { return m_node; }

    Interface* operator->() const { return &**this; }
    Interface& operator*() const {
        if (m_node == nullptr) {
            Detail::ThrowNullPointer();
        }
        return *m_node;
    }

private:
    Interface* m_node = nullptr;
};

using CNodePtr = CPointer<INode>;
using CValuePtr = CPointer<IValue>;
using CIntegerPtr = CPointer<IInteger>;
using CFloatPtr = CPointer<IFloat>;
using CBooleanPtr = CPointer<IBoolean>;
using CStringPtr = CPointer<IString>;
using CCommandPtr = CPointer<ICommand>;
using CEnumerationPtr = CPointer<IEnumeration>;
using CEnumEntryPtr = CPointer<IEnumEntry>;
using CCategoryPtr = CPointer<ICategory>;
using CRegisterPtr = CPointer<IRegister>;
using CPortPtr = CPointer<IPort>;

}  // namespace GenApi
