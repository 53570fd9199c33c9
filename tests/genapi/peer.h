// Another GenICam engine, which reads the same descriptions as ours, to hold our node maps against.
#pragma once

#include <kavrel/genapi/interfaces.h>

#include <memory>
#include <optional>
#include <string>

namespace Kavrel::Test {

/// How a feature is seen through its interface: its access mode, its value, limits and entries, and how a display
/// writes a float.
enum EKind { Kind_Integer, Kind_Float, Kind_Enumeration, Kind_Boolean, Kind_String, Kind_Command, Kind_Register };

/// The kind of one of our nodes, or nothing for a node that has no value, such as a category.
std::optional<EKind> KindOf(GenApi::INode& node);
/// What our node shows, as one line of text.
std::string Report(GenApi::INode& node, EKind kind);
/// A value that the node can take, other than its present one, in its own text. Empty if there is none.
std::string ChooseValue(GenApi::INode& node, EKind kind);

/// The simulated camera of the other engine, with its memory and its own map of a description. A port of ours reads
/// and writes the same memory.
class CPeerCamera : public GenApi::IPort {
public:
    /// With an empty text, the map is of the camera's own description.
    explicit CPeerCamera(const std::string& description = {});
    ~CPeerCamera() override;
    CPeerCamera(const CPeerCamera&) = delete;
    CPeerCamera& operator=(const CPeerCamera&) = delete;

    std::string GetOwnDescription() const;
    /// All that the camera holds.
    std::vector<std::uint8_t> GetMemory() const;

    GenApi::EAccessMode GetAccessMode() const override { return GenApi::RW; }
    void Read(void* buffer, std::int64_t address, std::int64_t length) override;
    void Write(const void* buffer, std::int64_t address, std::int64_t length) override;

    /// Whether the other engine knows the node as a feature.
    bool Has(const std::string& name) const;
    /// What the other engine shows of a feature, in the form of Report.
    std::string Report(const std::string& name, EKind kind) const;
    /// Writes a value given in the text of ChooseValue, or executes a command; throws with the engine's error.
    void WriteFeature(const std::string& name, EKind kind, const std::string& value);

private:
    struct SEngine;
    std::unique_ptr<SEngine> m_engine;
};

}  // namespace Kavrel::Test
