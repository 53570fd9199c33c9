// Any bytes as a node-map description. If it is accepted, every node is read and written.

#include <cstring>
#include <vector>

#include "support.h"

using namespace GenApi;
using namespace Kavrel;
using namespace Kavrel::Fuzz;

namespace {

// Acts as a device in which every address reads as the last byte written, so registers at any
// address and of any length can be accessed.
struct SPort : IPort {
    EAccessMode GetAccessMode() const override { return RW; }
    void Read(void* buffer, std::int64_t, std::int64_t length) override { std::memset(buffer, last, length); }
    void Write(const void* buffer, std::int64_t, std::int64_t length) override {
        // Relies on a length of at least 1.
        last = static_cast<const std::uint8_t*>(buffer)[length - 1];
    }

    // The top bit is set, so a signed one-byte register first reads as -128.
    std::uint8_t last = 0x80;
};

template <class Number>
void WriteLimits(INode* node) {
    // The cast gives null for a node of another kind, which is then passed over.
    if (auto* number = dynamic_cast<Number*>(node)) {
        Try([&] { number->SetValue(number->GetMin()); });
        Try([&] { number->SetValue(number->GetMax(), false); });
        Try([&] { number->SetValue(number->GetInc()); });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    Try([&] {
        // Declared before the map, so that it is destroyed after the nodes connected to it.
        SPort port;
        const auto map = MakeNodeMap({data, size});
        NodeList_t nodes;
        map->GetNodes(nodes);
        for (INode* node : nodes) {
            // Nodes are connected in a pass of their own, because accessing one below may reach
            // others through it.
            map->Connect(&port, node->GetName());
        }
        for (INode* node : nodes) {
            // Separate Try calls let the remaining operations run on a node that refuses one of
            // them.
            Try([&] { CValuePtr(node)->FromString(CValuePtr(node)->ToString(true)); });
            Try([&] { CCommandPtr(node)->Execute(); });
            Try([&] { CCommandPtr(node)->IsDone(); });
            Try([&] { (void)CStringPtr(node)->GetMaxLength(); });
            Try([&] { (void)node->GetPollingTime(); });
            Try([&] { (void)CIntegerPtr(node)->GetValidValues(); });
            Try([&] {
                const CRegisterPtr block = node;
                // The buffer has just the length that the node reports, so Get and Set must keep
                // to it.
                std::vector<std::uint8_t> bytes(block->GetLength());
                block->Get(bytes.data(), std::ssize(bytes));
                block->Set(bytes.data(), std::ssize(bytes));
            });
            WriteLimits<IInteger>(node);
            WriteLimits<IFloat>(node);
        }
    });
    return 0;
}
