/*
 * Describes features of two GenICam engines, the GenApi nodes of this library and those of Aravis,
 * in one text form, so that a plain comparison shows where they differ. KindOf settles how a node
 * is treated, and both Report functions then write access, entries and value in the same layout.
 * ChooseValue makes a text that WriteFeature can parse. CPeerCamera holds the Aravis fake camera
 * and also gives access to its memory, which lets another map work on the same registers. A change
 * to one engine's text has to be made in the other's too.
 */
#include "peer.h"

#include <kavrel/genapi/pointer.h>

#include <arv.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace Kavrel::Test {
namespace {

using namespace GenApi;

// Indexed directly by EAccessMode, so the order of the names must stay that of the enumerators.
constexpr const char* kAccessNames[] = {"NI", "NA", "WO", "RO", "RW"};

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

std::string Number(double value) {
    char text[40];
    // 15 significant digits hide differences in the last bits, so 0.1 prints as 0.1. The longest
    // such text, with sign and exponent, is well within 40 characters.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (const std::uint8_t byte : bytes) {
        // The leading zero keeps two digits to a byte, so 10 becomes 0a; WriteFeature reads bytes
        // in the same form.
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

/// How a display writes a float.
std::string Display(int notation, std::int64_t precision) {
    // The braces make the notation a 64-bit integer. A plain int would fit both overloads of
    // Number equally well and not compile.
    return " shown " + Number(std::int64_t{notation}) + "/" + Number(precision);
}

/// What a call shows, or "error" if it fails.
std::string Shown(const std::function<std::string()>& show) {
    // Each part of a report is shown by a call of its own, so a failing limit does not hide the
    // value. The message is dropped, because the engines word their errors differently.
    try {
        return show();
    } catch (const std::exception&) {
        return "error";
    }
}

std::string Entry(const std::string& symbolic, std::int64_t value, EAccessMode access) {
    // Gives " Mode1=1" for an available entry and " Mode7=7NA" for one that is not available. RO
    // and RW look the same here.
    return ' ' + symbolic + '=' + Number(value) + (IsAvailable(access) ? "" : kAccessNames[access]);
}

/// The entries in the order of their names, which is of no meaning.
std::string Entries(std::vector<std::string> entries) {
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
    }
    return text;
}

// The kind must be the one that KindOf gave for this node, as the pointers are used without a
// check. An integer gives, for instance, "10 in 2..30 by 4".
std::string ShowOurs(INode& node, EKind kind) {
    switch (kind) {
    case Kind_Integer: {
        IInteger& integer = *CIntegerPtr(&node);
        return Shown([&] { return Number(integer.GetValue()); }) + " in " +
               Shown([&] { return Number(integer.GetMin()); }) + ".." +
               Shown([&] { return Number(integer.GetMax()); }) + " by " +
               Shown([&] { return Number(integer.GetInc()); });
    }
    case Kind_Float: {
        IFloat& real = *CFloatPtr(&node);
        return Shown([&] { return Number(real.GetValue()); }) + " in " + Shown([&] { return Number(real.GetMin()); }) +
               ".." + Shown([&] { return Number(real.GetMax()); }) +
               Display(real.GetDisplayNotation(), real.GetDisplayPrecision());
    }
    case Kind_Enumeration:
        return Shown([&] { return CEnumerationPtr(&node)->ToString().str(); });
    case Kind_Boolean:
        return Shown([&] { return std::string(CBooleanPtr(&node)->GetValue() ? "true" : "false"); });
    case Kind_String: {
        IString& string = *CStringPtr(&node);
        // The quotes make an empty string and blanks at its ends visible.
        return Shown([&] { return '"' + string.GetValue().str() + '"'; }) + " of " +
               Shown([&] { return Number(string.GetMaxLength()); });
    }
    case Kind_Register: {
        IRegister& reg = *CRegisterPtr(&node);
        return Shown([&] {
                   std::vector<std::uint8_t> bytes(reg.GetLength());
                   reg.Get(bytes.data(), std::ssize(bytes));
                   return Hex(bytes);
               }) +
               " at " + Shown([&] { return Number(reg.GetAddress()); });
    }
    // A command has no value to show, so a readable one ends with the colon that Report adds.
    case Kind_Command:
        break;
    }
    return {};
}

}  // namespace

std::optional<EKind> KindOf(INode& node) {
    // The order decides for a node with several interfaces: one that is both an integer and a
    // register counts as an integer. A node with none of these interfaces, such as a category,
    // gives no kind.
    const std::pair<bool, EKind> kinds[] = {
        {CEnumerationPtr(&node).IsValid(), Kind_Enumeration},
        {CIntegerPtr(&node).IsValid(), Kind_Integer},
        {CFloatPtr(&node).IsValid(), Kind_Float},
        {CBooleanPtr(&node).IsValid(), Kind_Boolean},
        {CStringPtr(&node).IsValid(), Kind_String},
        {CCommandPtr(&node).IsValid(), Kind_Command},
        {CRegisterPtr(&node).IsValid(), Kind_Register},
    };
    for (const auto& [is, kind] : kinds) {
        if (is) {
            return kind;
        }
    }
    return std::nullopt;
}

// An integer gives "RW: 10 in 2..30 by 4", and an enumeration "RW Mode0=0 Mode1=1: Mode0". Entries
// are listed even when the node cannot be read, while the part after the colon needs a readable
// node.
std::string Report(INode& node, EKind kind) {
    const EAccessMode access = node.GetAccessMode();
    std::string text = kAccessNames[access];
    if (kind == Kind_Enumeration) {
        NodeList_t nodes;
        CEnumerationPtr(&node)->GetEntries(nodes);
        std::vector<std::string> entries;
        for (const CEnumEntryPtr entry : nodes) {
            entries.push_back(Entry(entry->GetSymbolic().str(), entry->GetValue(), entry->GetAccessMode()));
        }
        text += Entries(entries);
    }
    if (IsReadable(access)) {
        text += ": " + ShowOurs(node, kind);
    }
    return text;
}

// Looks for a valid value other than the present one, so that a write leaves a trace. Where there
// is no other, the result can equal the present value. The text is in the form that WriteFeature
// expects for the kind.
std::string ChooseValue(INode& node, EKind kind) {
    switch (kind) {
    case Kind_Integer: {
        IInteger& integer = *CIntegerPtr(&node);
        const std::int64_t min = integer.GetMin();
        const std::int64_t max = integer.GetMax();
        // A step below 1 counts as 1, which also keeps the remainder below from dividing by zero.
        const std::int64_t inc = std::max<std::int64_t>(integer.GetInc(), 1);
        const std::int64_t now = IsReadable(&node) ? integer.GetValue() : min;
        // The distance is taken unsigned, since with a minimum of INT64_MIN the signed difference
        // would overflow. With limits 2 to 30 and a step of 4, 10 leads to 14, while 30 and the
        // off-grid 11 both lead to the minimum 2.
        const bool onGrid = (static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(min)) % inc == 0;
        return Number(onGrid && now < max && max - now >= inc ? now + inc : min);
    }
    case Kind_Float: {
        IFloat& real = *CFloatPtr(&node);
        const double now = IsReadable(&node) ? real.GetValue() : real.GetMin();
        // With a maximum of 10, 2 becomes 3.5; with a maximum of 3 the step is too wide and the
        // minimum is taken.
        return Number(now + 1.5 <= real.GetMax() ? now + 1.5 : real.GetMin());
    }
    case Kind_Enumeration: {
        IEnumeration& enumeration = *CEnumerationPtr(&node);
        NodeList_t entries;
        enumeration.GetEntries(entries);
        // The text is empty for an enumeration that cannot be read; the first available entry is
        // then chosen.
        const gcstring now = IsReadable(&node) ? enumeration.ToString() : gcstring();
        std::string first;
        // Two rounds let the search pass from the last entry to the first. With A, B, C and C
        // present, A is only noted at first and returned in the second round, when C stands before
        // it. If the entry after the present one is not available, the first available one is
        // returned. Without entries the loop does not run and the result is empty.
        for (std::size_t i = 0; i < entries.size() * 2; ++i) {
            const CEnumEntryPtr entry = entries[i % entries.size()];
            if (!IsAvailable(entry)) {
                continue;
            }
            if (first.empty()) {
                first = entry->GetSymbolic().str();
            } else if (i > 0 && CEnumEntryPtr(entries[(i - 1) % entries.size()])->GetSymbolic() == now) {
                return entry->GetSymbolic().str();
            }
        }
        return first;
    }
    case Kind_Boolean:
        return IsReadable(&node) && CBooleanPtr(&node)->GetValue() ? "false" : "true";
    case Kind_String: {
        const std::int64_t max = CStringPtr(&node)->GetMaxLength();
        // The word is cut to the maximum length, so a limit of 4 gives "writ".
        return std::string("written").substr(0, std::min<std::int64_t>(max, 7));
    }
    case Kind_Register: {
        // Two digits for each byte, starting 3a18f6. The step of 7 goes through all 16 digits
        // before it repeats, so neighbouring bytes differ.
        std::string bytes(CRegisterPtr(&node)->GetLength() * 2, '0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = "0123456789abcdef"[(i * 7 + 3) % 16];
        }
        return bytes;
    }
    case Kind_Command:
        break;
    }
    return {};
}

// Keeps the Aravis objects out of the header. The device is held by a reference of its own and the
// camera is borrowed from it. The map is borrowed too, unless ownsMap says that it was created for
// this object.
struct CPeerCamera::SEngine {
    ArvDevice* device = nullptr;
    ArvFakeCamera* camera = nullptr;
    ArvGc* map = nullptr;
    bool ownsMap = false;

    ~SEngine() {
        // A map of our own was created on the device and is therefore released before it.
        if (ownsMap) {
            g_object_unref(map);
        }
        g_object_unref(device);
    }

    // Returns null for a name that the map does not have.
    ArvGcNode* Find(const std::string& name) const { return arv_gc_get_node(map, name.c_str()); }
};

namespace {

/// Throws the engine's error, if there is one.
void Check(GError* error) {
    if (error != nullptr) {
        // The text is copied before the error that owns it is freed. Check takes over the error,
        // so callers must not touch it afterwards.
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(message);
    }
}

template <class Result, class Function>
Result Call(Function call) {
    // GLib wants the error pointer to be null before the call. If the call sets it, the result is
    // dropped and Check throws.
    GError* error = nullptr;
    Result result = call(&error);
    Check(error);
    return result;
}

EAccessMode AccessOf(ArvGcFeatureNode* node) {
    // The checks run in the same precedence as in our nodes: not implemented, then not available,
    // then the actual mode. An error in either condition is thrown and not turned into a mode.
    if (!Call<gboolean>([&](GError** error) { return arv_gc_feature_node_is_implemented(node, error); })) {
        return NI;
    }
    if (!Call<gboolean>([&](GError** error) { return arv_gc_feature_node_is_available(node, error); })) {
        return NA;
    }
    switch (arv_gc_feature_node_get_actual_access_mode(node)) {
    case ARV_GC_ACCESS_MODE_RO:
        return RO;
    case ARV_GC_ACCESS_MODE_WO:
        return WO;
    case ARV_GC_ACCESS_MODE_RW:
        return RW;
    default:
        return NI;
    }
}

/// A limit that the engine does not know when the description does not state it, or else its error.
template <class Value, class Function>
std::string ShowLimit(Function call, const char* tag, Value unstated) {
    try {
        return Number(Call<Value>(call));
    } catch (const std::exception& error) {
        // Every number has limits; where none are stated they are those of the type, and a step of 1.
        const bool isUnstated = std::string(error.what()).ends_with(std::string(tag) + " node not found");
        return isUnstated ? Number(unstated) : "error";
    }
}

// Has to give the same text as ShowOurs for the same kind, down to the blanks.
std::string ShowTheirs(ArvGcNode* node, EKind kind) {
    // The result type of the call picks the overload of Number, so one helper serves integers and
    // floats.
    const auto show = [](auto call) { return Shown([&] { return Number(Call<decltype(call(nullptr))>(call)); }); };
    switch (kind) {
    case Kind_Integer: {
        auto* integer = ARV_GC_INTEGER(node);
        return show([&](GError** error) { return arv_gc_integer_get_value(integer, error); }) + " in " +
               ShowLimit<gint64>([&](GError** error) { return arv_gc_integer_get_min(integer, error); }, "<Min>",
                                 INT64_MIN) +
               ".." +
               ShowLimit<gint64>([&](GError** error) { return arv_gc_integer_get_max(integer, error); }, "<Max>",
                                 INT64_MAX) +
               " by " +
               ShowLimit<gint64>([&](GError** error) { return arv_gc_integer_get_inc(integer, error); }, "<Inc>", 1);
    }
    case Kind_Float: {
        auto* real = ARV_GC_FLOAT(node);
        return show([&](GError** error) { return arv_gc_float_get_value(real, error); }) + " in " +
               ShowLimit<double>([&](GError** error) { return arv_gc_float_get_min(real, error); }, "<Min>", -DBL_MAX) +
               ".." +
               ShowLimit<double>([&](GError** error) { return arv_gc_float_get_max(real, error); }, "<Max>", DBL_MAX) +
               Display(arv_gc_float_get_display_notation(real), arv_gc_float_get_display_precision(real));
    }
    case Kind_Enumeration:
        return Shown([&] {
            return std::string(Call<const char*>(
                [&](GError** error) { return arv_gc_enumeration_get_string_value(ARV_GC_ENUMERATION(node), error); }));
        });
    case Kind_Boolean:
        return Shown([&] {
            const auto get = [&](GError** error) { return arv_gc_boolean_get_value(ARV_GC_BOOLEAN(node), error); };
            return std::string(Call<gboolean>(get) ? "true" : "false");
        });
    case Kind_String: {
        auto* string = ARV_GC_STRING(node);
        return Shown([&] {
                   return '"' + std::string(Call<const char*>([&](GError** error) {
                              return arv_gc_string_get_value(string, error);
                          })) +
                          '"';
               }) +
               " of " + show([&](GError** error) { return arv_gc_string_get_max_length(string, error); });
    }
    case Kind_Register: {
        auto* reg = ARV_GC_REGISTER(node);
        return Shown([&] {
                   std::vector<std::uint8_t> bytes(
                       Call<guint64>([&](GError** error) { return arv_gc_register_get_length(reg, error); }));
                   // Reading a register returns nothing, but Call needs a result to hand on, hence
                   // the 0 that is ignored.
                   Call<int>([&](GError** error) {
                       arv_gc_register_get(reg, bytes.data(), bytes.size(), error);
                       return 0;
                   });
                   return Hex(bytes);
               }) +
               " at " +
               show([&](GError** error) { return static_cast<std::int64_t>(arv_gc_register_get_address(reg, error)); });
    }
    case Kind_Command:
        break;
    }
    return {};
}

}  // namespace

// An empty description means the fake camera's own, whose map belongs to the device. Otherwise a
// second map is created from the given text and works on the same device.
CPeerCamera::CPeerCamera(const std::string& description) : m_engine(std::make_unique<SEngine>()) {
    m_engine->device = Call<ArvDevice*>([](GError** error) { return arv_fake_device_new("KAVREL", error); });
    m_engine->camera = arv_fake_device_get_fake_camera(ARV_FAKE_DEVICE(m_engine->device));
    if (description.empty()) {
        m_engine->map = arv_device_get_genicam(m_engine->device);
    } else {
        m_engine->map = arv_gc_new(m_engine->device, description.data(), description.size());
        m_engine->ownsMap = true;
    }
    // Without a cache each read goes to the camera's memory, so changes made there by Write are
    // seen by the map.
    arv_gc_set_register_cache_policy(m_engine->map, ARV_REGISTER_CACHE_POLICY_DISABLE);
}

// Defined here because the unique pointer can delete SEngine only where the type is complete.
CPeerCamera::~CPeerCamera() = default;

std::string CPeerCamera::GetOwnDescription() const {
    std::size_t size = 0;
    const char* text = arv_fake_camera_get_genicam_xml(m_engine->camera, &size);
    // The text is taken by its size and not up to a terminating zero.
    return {text, size};
}

// Returns a copy of the whole memory, so two calls can be compared to see what a write changed.
std::vector<std::uint8_t> CPeerCamera::GetMemory() const {
    std::vector<std::uint8_t> memory(ARV_FAKE_CAMERA_MEMORY_SIZE);
    arv_fake_camera_read_memory(m_engine->camera, 0, ARV_FAKE_CAMERA_MEMORY_SIZE, memory.data());
    return memory;
}

void CPeerCamera::Read(void* buffer, std::int64_t address, std::int64_t length) {
    // The camera reports a range that it does not have by returning false, which becomes an
    // exception here.
    if (!arv_fake_camera_read_memory(m_engine->camera, static_cast<guint32>(address), static_cast<guint32>(length),
                                     buffer)) {
        throw std::out_of_range("no memory at " + Number(address));
    }
}

void CPeerCamera::Write(const void* buffer, std::int64_t address, std::int64_t length) {
    if (!arv_fake_camera_write_memory(m_engine->camera, static_cast<guint32>(address), static_cast<guint32>(length),
                                      buffer)) {
        throw std::out_of_range("no memory at " + Number(address));
    }
}

bool CPeerCamera::Has(const std::string& name) const {
    // Also false for an unknown name, as the type check accepts null. Report and WriteFeature use
    // the node without such a check, so ask here first.
    return ARV_IS_GC_FEATURE_NODE(m_engine->Find(name));
}

std::string CPeerCamera::Report(const std::string& name, EKind kind) const {
    ArvGcNode* node = m_engine->Find(name);
    // The access mode is worked out outside Shown, so an error in a condition leaves this function
    // as an exception.
    const EAccessMode access = AccessOf(ARV_GC_FEATURE_NODE(node));
    std::string text = kAccessNames[access];
    if (kind == Kind_Enumeration) {
        std::vector<std::string> entries;
        // The list belongs to the enumeration; it is walked here and not freed.
        for (const GSList* entry = arv_gc_enumeration_get_entries(ARV_GC_ENUMERATION(node)); entry != nullptr;
             entry = entry->next) {
            auto* feature = static_cast<ArvGcFeatureNode*>(entry->data);
            const gint64 value = Call<gint64>(
                [&](GError** error) { return arv_gc_enum_entry_get_value(ARV_GC_ENUM_ENTRY(feature), error); });
            entries.push_back(Entry(arv_gc_feature_node_get_name(feature), value, AccessOf(feature)));
        }
        text += Entries(entries);
    }
    if (IsReadable(access)) {
        text += ": " + ShowTheirs(node, kind);
    }
    return text;
}

// The kind must fit the node, and the value must be in the form that ChooseValue gives. A text
// that is not a number makes the standard conversions throw before the engine is called.
void CPeerCamera::WriteFeature(const std::string& name, EKind kind, const std::string& value) {
    ArvGcNode* node = m_engine->Find(name);
    GError* error = nullptr;
    switch (kind) {
    case Kind_Integer:
        arv_gc_integer_set_value(ARV_GC_INTEGER(node), std::stoll(value), &error);
        break;
    case Kind_Float:
        arv_gc_float_set_value(ARV_GC_FLOAT(node), std::stod(value), &error);
        break;
    case Kind_Enumeration:
        arv_gc_enumeration_set_string_value(ARV_GC_ENUMERATION(node), value.c_str(), &error);
        break;
    case Kind_Boolean:
        // A text other than "true" counts as false.
        arv_gc_boolean_set_value(ARV_GC_BOOLEAN(node), value == "true", &error);
        break;
    case Kind_String:
        arv_gc_string_set_value(ARV_GC_STRING(node), value.c_str(), &error);
        break;
    case Kind_Command:
        arv_gc_command_execute(ARV_GC_COMMAND(node), &error);
        break;
    case Kind_Register: {
        std::vector<std::uint8_t> bytes;
        // Takes two digits at a time, so 3a18 becomes 0x3a and 0x18. A single digit left at the
        // end is ignored, and an empty text gives no bytes.
        for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(value.substr(i, 2), nullptr, 16)));
        }
        arv_gc_register_set(ARV_GC_REGISTER(node), bytes.data(), bytes.size(), &error);
        break;
    }
    }
    // The calls above only fill in the error; this one place turns it into an exception for every
    // kind.
    Check(error);
}

}  // namespace Kavrel::Test
