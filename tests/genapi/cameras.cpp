/*
 * Generates the GenApi XML of an invented camera together with the bytes its registers hold at
 * first. One CBuilder is passed through all sections: it hands out addresses, gathers node text
 * and notes the names that belong to the open category. Each section adds its nodes and presets
 * and then closes its category, and Finish wraps the collected text into a document. The order of
 * the sections fixes the address map, so moving one shifts the registers of those after it. Nodes
 * refer to each other by name, so a renamed node has to be renamed in every property that mentions
 * it.
 */
#include "cameras.h"

#include <cstring>
#include <functional>

#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

std::string Hex(std::int64_t value) {
    char text[24];
    // The format needs an unsigned argument. The longest result, 0x with 16 digits and the
    // terminator, takes 19 of the 24 characters.
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

class CBuilder {
public:
    explicit CBuilder(bool isBigEndian) : m_isBigEndian(isBigEndian) {}

    // Hands out the next free address and rounds the space up to whole blocks of 8 bytes, so every
    // block starts on a multiple of 8. A request for 4 bytes moves on by 8, one for 16 by 16, and
    // one for 0 only tells the next address.
    std::int64_t Allocate(std::int64_t bytes) {
        const std::int64_t address = m_next;
        m_next += (bytes + 7) / 8 * 8;
        return address;
    }

    /// What every register states, with its own endianness unless another is given.
    std::string At(std::int64_t address, std::int64_t length, const char* access = "RW") const {
        return Tag("Address", Hex(address)) + Tag("Length", Number(length)) + Tag("AccessMode", access) +
               Tag("pPort", "Device") + Tag("Endianess", m_isBigEndian ? "BigEndian" : "LittleEndian");
    }

    /// The bits from `low` to `high` of the value of a register, as the description numbers them.
    std::string Bits(int low, int high, int length) const {
        // Callers count bits from the least significant one, while big-endian registers are
        // numbered from the most significant. Bits 4 to 6 of a 4-byte register stay LSB 4 and MSB
        // 6 in little endian, but become LSB 27 and MSB 25 in big endian, where the LSB has the
        // larger number.
        const int last = 8 * length - 1;
        if (low == high) {
            return Tag("Bit", Number(m_isBigEndian ? last - low : low));
        }
        return m_isBigEndian ? Tag("LSB", Number(last - low)) + Tag("MSB", Number(last - high))
                             : Tag("LSB", Number(low)) + Tag("MSB", Number(high));
    }

    // Appends a node and notes its name for the next call of Category. Helper nodes such as
    // registers and converters are listed there as well as the features that use them.
    void Add(const std::string& kind, const std::string& name, const std::string& properties) {
        m_xml += Node(kind, name, properties) + '\n';
        if (kind != "EnumEntry" && kind != "StructEntry") {
            m_category.push_back(name);
        }
    }

    // Appends text without noting a name, so nodes written this way appear in no category and are
    // reached only through references.
    void Raw(const std::string& xml) { m_xml += xml + '\n'; }

    /// Ends a category with all features added since the one before.
    void Category(const std::string& name) {
        std::string features;
        for (const std::string& feature : m_category) {
            features += Tag("pFeature", feature);
        }
        m_xml += Node("Category", name, features) + '\n';
        // Root lists the categories in the order in which they were closed. Clearing the names
        // afterwards keeps them out of the next category.
        m_root.push_back(name);
        m_category.clear();
    }

    // Lays out an integer in the byte order of the camera. 640 is 0x280, so 4 bytes become 80 02
    // 00 00 in little endian and 00 00 02 80 in big endian. The length must not exceed 8, the
    // width of the value that is shifted.
    void Preset(std::int64_t address, std::int64_t value, int length) {
        std::vector<std::uint8_t> bytes(length);
        for (int i = 0; i < length; ++i) {
            bytes[i] = static_cast<std::uint8_t>(value >> 8 * (m_isBigEndian ? length - 1 - i : i));
        }
        m_camera.factoryValues.emplace_back(address, bytes);
    }

    // Stores just the characters, without a terminator or padding: "0815" sets 4 bytes of its
    // 32-byte register. Byte order plays no part in text.
    void PresetText(std::int64_t address, const std::string& text) {
        m_camera.factoryValues.emplace_back(address, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // Has to come last and only once, because it moves the camera out of the builder. Features
    // added after the last call of Category would be in the description but in no category. The
    // port node is needed because each register made with At names it.
    SCamera Finish() {
        std::string root;
        for (const std::string& category : m_root) {
            root += Tag("pFeature", category);
        }
        m_camera.description = R"(<?xml version="1.0" encoding="utf-8"?>
<RegisterDescription ModelName="Shape" VendorName="Morvek" SchemaMajorVersion="1" SchemaMinorVersion="1"
    SchemaSubMinorVersion="0" xmlns="http://www.genicam.org/GenApi/Version_1_1">
)" + Node("Category", "Root", root) +
                               "\n" + m_xml + Node("Port", "Device", "") + "\n</RegisterDescription>\n";
        return std::move(m_camera);
    }

    // Public so that DescribeCamera can note the first setting address while the sections are
    // being added.
    SCamera m_camera;

private:
    bool m_isBigEndian;
    std::int64_t m_next = 0x1000;
    std::string m_xml;
    std::vector<std::string> m_category;
    std::vector<std::string> m_root;
};

const std::string kStreamable = Tag("Streamable", "Yes");

/// Entries named as given, with the values 0, 1, 2 and so on.
std::string NamedEntries(const std::vector<std::string>& names) {
    std::string entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        entries += Node("EnumEntry", names[i], Tag("Value", Number(static_cast<std::int64_t>(i))));
    }
    return entries;
}

// Counts from 0, so the stem "Line" with a count of 8 gives Line0 to Line7. The position of a name
// is then also its value in NamedEntries.
std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(stem + Number(i));
    }
    return names;
}

/// A register for each value of a selector, one `stride` after another.
std::string Indexed(const std::string& selectorValue, std::int64_t stride) {
    // The register address grows by the selector value times the stride: with a stride of 16 and
    // the selector at 2, the access lands 32 bytes further on.
    return "<pIndex Offset='" + Hex(stride) + "'>" + selectorValue + "</pIndex>";
}

/// An enumeration that selects features, with the integer that holds its value.
void AddSelector(CBuilder& b, const std::string& name, const std::vector<std::string>& entries,
                 const std::vector<std::string>& selected) {
    std::string links;
    for (const std::string& feature : selected) {
        links += Tag("pSelected", feature);
    }
    // The register named with the suffix "Value" is what Indexed refers to elsewhere, so indexing
    // goes by the plain integer and not by the enumeration. It takes a block of its own, apart
    // from the registers it selects.
    const std::int64_t address = b.Allocate(4);
    b.Add("Enumeration", name, kStreamable + links + NamedEntries(entries) + Tag("pValue", name + "Value"));
    b.Add("IntReg", name + "Value", b.At(address, 4));
}

void AddCommands(CBuilder& b) {
    for (const char* name : {"AcquisitionStart", "AcquisitionStop", "SequencerSetSave", "SequencerSetLoad",
                             "UserSetLoad", "UserSetSave", "TimestampLatch"}) {
        // Seven commands of 8 bytes each fill 0x1000 to 0x1037. Executing one writes its command
        // value 1 to the register, which can't be read back.
        const std::int64_t address = b.Allocate(4);
        b.Add("Command", name, Tag("pValue", std::string(name) + "Reg") + Tag("CommandValue", "1"));
        b.Add("IntReg", std::string(name) + "Reg", b.At(address, 4, "WO"));
    }
    b.Category("Commands");
}

void AddDeviceControl(CBuilder& b) {
    for (const auto& [name, text] :
         {std::pair{"DeviceVendorName", "Morvek"}, {"DeviceModelName", "Shape"}, {"DeviceSerialNumber", "0815"}}) {
        const std::int64_t address = b.Allocate(32);
        b.Add("StringReg", name, b.At(address, 32, "RO"));
        b.PresetText(address, text);
    }
    b.Add("StringReg", "DeviceUserID", kStreamable + b.At(b.Allocate(16), 16));
    // A constant in the description, with no register behind it.
    b.Add("Integer", "DeviceSFNCVersionMajor", Tag("Value", "2"));
    // Room for two 8-byte floats, one for each entry of the selector. A third entry would need
    // more space here, or its access would run into the block that follows.
    const std::int64_t temperatures = b.Allocate(16);
    AddSelector(b, "DeviceTemperatureSelector", {"Sensor", "Mainboard"}, {"DeviceTemperature"});
    b.Add("FloatReg", "DeviceTemperature",
          b.At(temperatures, 8, "RO") + Indexed("DeviceTemperatureSelectorValue", 8) + Tag("Unit", "C"));
    b.Add("Register", "UserData", kStreamable + b.At(b.Allocate(16), 16));
    b.Category("DeviceControl");
}

void AddImageFormat(CBuilder& b) {
    for (const auto& [name, value] : {std::pair{"SensorWidth", 2048}, {"SensorHeight", 1536}}) {
        const std::int64_t address = b.Allocate(4);
        b.Add("IntReg", name, b.At(address, 4, "RO"));
        b.Preset(address, value, 4);
    }
    // Size and offset limit each other, so that together they stay on the sensor. With the
    // presets, Width may go up to 2048 - 0 = 2048 and OffsetX up to 2048 - 640 = 1408.
    for (const auto& [size, offset, sensor] :
         {std::tuple{"Width", "OffsetX", "SensorWidth"}, {"Height", "OffsetY", "SensorHeight"}}) {
        const std::string names[] = {size, offset};
        for (const std::string& name : names) {
            const std::string other = name == size ? offset : size;
            b.Add("Integer", name,
                  kStreamable + Tag("pValue", name + "Reg") + Tag("Min", name == size ? "16" : "0") +
                      Tag("pMax", name + "Max") + Tag("Inc", "4"));
            // Takes the other value from its register and not from the feature, whose own maximum
            // leads back to this one. Both formulas give the same result and differ only in their
            // text.
            b.Add("IntSwissKnife", name + "Max",
                  Node("pVariable", "S", sensor) + Node("pVariable", "O", other + "Reg") +
                      Tag("Formula", name == size ? "S - O" : "S - O - 0"));
            const std::int64_t address = b.Allocate(4);
            b.Add("IntReg", name + "Reg", b.At(address, 4));
            // Sizes start at 640, which lies on the step of 4 from the minimum of 16, and offsets
            // start at 0.
            b.Preset(address, name == size ? 640 : 0, 4);
        }
    }
    const std::int64_t format = b.Allocate(4);
    b.Add("Enumeration", "PixelFormat",
          kStreamable + Node("EnumEntry", "Mono8", Tag("Value", "0x01080001")) +
              Node("EnumEntry", "Mono12", Tag("Value", "0x01100005")) +
              Node("EnumEntry", "BayerRG8", Tag("pIsAvailable", "IsColor") + Tag("Value", "0x01080009")) +
              Tag("pValue", "PixelFormatReg"));
    b.Add("IntReg", "PixelFormatReg", b.At(format, 4));
    b.Preset(format, 0x01080001, 4);
    // Makes the availability of one pixel format depend on another feature. At a width of 640
    // BayerRG8 can be chosen, at 644 it can't, so a write to Width has to refresh the state of
    // PixelFormat.
    b.Add("IntSwissKnife", "IsColor", Node("pVariable", "W", "Width") + Tag("Formula", "W % 8 = 0"));
    // Flags and small fields share one register.
    const std::int64_t flags = b.Allocate(4);
    // Goes through Raw because the structure itself has no name to list; the features below refer
    // to its entries. The entries must not overlap: bits 0 and 1, 4 to 6, and 8 to 11. The signed
    // one has four bits and holds -8 to 7, enough for the -4 to 4 that Decimation allows.
    b.Raw("<StructReg Comment='ImageFlags'>" + b.At(flags, 4) + Node("StructEntry", "ReverseXBit", b.Bits(0, 0, 4)) +
          Node("StructEntry", "ReverseYBit", b.Bits(1, 1, 4)) +
          Node("StructEntry", "TestPatternBits", b.Bits(4, 6, 4)) +
          Node("StructEntry", "DecimationBits", b.Bits(8, 11, 4) + Tag("Sign", "Signed")) + "</StructReg>");
    b.Add("Boolean", "ReverseX", kStreamable + Tag("pValue", "ReverseXBit"));
    // States the on and off values that ReverseX leaves to the defaults, so both spellings occur.
    b.Add("Boolean", "ReverseY",
          kStreamable + Tag("pValue", "ReverseYBit") + Tag("OnValue", "1") + Tag("OffValue", "0"));
    b.Add("Enumeration", "TestPattern",
          kStreamable + NamedEntries({"Off", "GreyHorizontalRamp", "GreyVerticalRamp"}) +
              Tag("pValue", "TestPatternBits"));
    b.Add("Integer", "Decimation", kStreamable + Tag("pValue", "DecimationBits") + Tag("Min", "-4") + Tag("Max", "4"));
    // Both binning features lie in the same 2 bytes, at bits 0 to 2 and at bit 8, so writing one
    // must keep the bits of the other.
    const std::int64_t binning = b.Allocate(2);
    b.Add("MaskedIntReg", "BinningHorizontal", kStreamable + b.At(binning, 2) + b.Bits(0, 2, 2));
    b.Add("MaskedIntReg", "BinningVertical", kStreamable + b.At(binning, 2) + b.Bits(8, 8, 2));
    b.Category("ImageFormatControl");
}

void AddAcquisition(CBuilder& b) {
    AddSelector(b, "AcquisitionMode", {"Continuous", "SingleFrame", "MultiFrame"}, {});
    const std::int64_t exposure = b.Allocate(8);
    b.Add("Float", "ExposureTime",
          kStreamable + Tag("pValue", "ExposureTimeReg") + Tag("Min", "10") + Tag("Max", "1000000") +
              Tag("Unit", "us") + Tag("DisplayNotation", "Fixed") + Tag("DisplayPrecision", "1"));
    b.Add("FloatReg", "ExposureTimeReg", b.At(exposure, 8));
    // Preset takes an integer, so the float is given by its bit pattern and still ends up in the
    // byte order of the camera.
    b.Preset(exposure, 0x40C3880000000000, 8);  // 10000
    b.Add("Float", "AcquisitionFrameRate", kStreamable + Tag("pValue", "FrameRateConverter"));
    // FROM is the frame rate and TO the period. The preset period of 40000 reads as 1000000 /
    // 40000 = 25. The slope is decreasing because a longer period means a lower rate, which also
    // swaps the limits: periods of 1000 to 1000000 become rates of 1000 down to 1.
    b.Add("Converter", "FrameRateConverter",
          Tag("FormulaTo", "1000000 / FROM") + Tag("FormulaFrom", "1000000 / TO") + Tag("pValue", "FramePeriod") +
              Tag("Slope", "Decreasing"));
    const std::int64_t period = b.Allocate(4);
    b.Add("Integer", "FramePeriod", Tag("pValue", "FramePeriodReg") + Tag("Min", "1000") + Tag("Max", "1000000"));
    b.Add("IntReg", "FramePeriodReg", b.At(period, 4));
    b.Preset(period, 40000, 4);
    const std::vector<std::string> triggered = {"TriggerMode", "TriggerSource", "TriggerActivation", "TriggerDelay"};
    AddSelector(b, "TriggerSelector", {"FrameStart", "LineStart", "ExposureActive"}, triggered);
    // One record of 16 bytes for each of the three triggers: mode at 0, source at 4, activation at
    // 8 and a 4-byte float for the delay at 12. The source of LineStart, entry 1, therefore lies
    // at 16 + 4 = 20 from the start. The factor 3 has to follow the number of entries in the
    // selector above.
    const std::int64_t triggers = b.Allocate(3 * 16);
    b.Add("Enumeration", "TriggerMode", kStreamable + NamedEntries({"Off", "On"}) + Tag("pValue", "TriggerModeReg"));
    b.Add("IntReg", "TriggerModeReg", b.At(triggers, 4) + Indexed("TriggerSelectorValue", 16));
    b.Add("Enumeration", "TriggerSource",
          kStreamable + NamedEntries({"Software", "Line0", "Line1", "Line2"}) + Tag("pValue", "TriggerSourceReg"));
    b.Add("IntReg", "TriggerSourceReg", b.At(triggers + 4, 4) + Indexed("TriggerSelectorValue", 16));
    b.Add("Enumeration", "TriggerActivation",
          kStreamable + NamedEntries({"RisingEdge", "FallingEdge"}) + Tag("pValue", "TriggerActivationReg"));
    // Only bit 3 of the word counts, which is enough for the two entries with the values 0 and 1.
    b.Add("MaskedIntReg", "TriggerActivationReg",
          b.At(triggers + 8, 4) + Indexed("TriggerSelectorValue", 16) + b.Bits(3, 3, 4));
    b.Add("FloatReg", "TriggerDelay", kStreamable + b.At(triggers + 12, 4) + Indexed("TriggerSelectorValue", 16));
    b.Category("AcquisitionControl");
}

void AddAnalog(CBuilder& b) {
    AddSelector(b, "GainSelector", {"All", "Red", "Green", "Blue"}, {"Gain", "BlackLevel"});
    // Four gains of 4 bytes and four black levels of 2 bytes, all indexed by the same selector,
    // but with strides of 4 and 2.
    const std::int64_t gains = b.Allocate(4 * 4);
    const std::int64_t levels = b.Allocate(4 * 2);
    b.Add("Float", "Gain", kStreamable + Tag("pValue", "GainConverter") + Tag("Unit", "dB"));
    // A gain of 12 is stored as 12 * 100 + 50 = 1250 and read back as (1250 - 50) / 100 = 12. The
    // raw limits of 50 and 2450 give gains from 0 to 24. RAW is a named part of the formula and
    // stands for the stored value less its offset.
    b.Add("Converter", "GainConverter",
          Node("Constant", "SCALE", "100") + Node("Expression", "RAW", "TO - 50") +
              Tag("FormulaTo", "FROM * SCALE + 50") + Tag("FormulaFrom", "RAW / SCALE") + Tag("pValue", "GainRaw"));
    b.Add("Integer", "GainRaw", Tag("pValue", "GainReg") + Tag("Min", "50") + Tag("Max", "2450"));
    b.Add("IntReg", "GainReg", b.At(gains, 4) + Indexed("GainSelectorValue", 4));
    b.Add("Integer", "BlackLevel",
          kStreamable + Tag("pValue", "BlackLevelReg") + Tag("Min", "-64") + Tag("Max", "64") + Tag("Inc", "2"));
    b.Add("IntReg", "BlackLevelReg", b.At(levels, 2) + Indexed("GainSelectorValue", 2) + Tag("Sign", "Signed"));
    b.Add("FloatReg", "Gamma", kStreamable + b.At(b.Allocate(4), 4));
    // The value sits in the upper half of a single byte: 5 is stored as 80, and the maximum of 7
    // as 112, which still fits.
    b.Add("Integer", "DigitalShift", kStreamable + Tag("pValue", "DigitalShiftConverter") + Tag("Max", "7"));
    // The shift operators are written as entities because the formula is XML text, where a plain
    // less-than sign would open a tag.
    b.Add("IntConverter", "DigitalShiftConverter",
          Tag("FormulaTo", "FROM &lt;&lt; 4") + Tag("FormulaFrom", "TO &gt;&gt; 4") + Tag("pValue", "DigitalShiftReg"));
    b.Add("IntReg", "DigitalShiftReg", b.At(b.Allocate(1), 1));
    b.Category("AnalogControl");
}

void AddDigitalIo(CBuilder& b) {
    constexpr int kLines = 8;
    AddSelector(b, "LineSelector", Numbered("Line", kLines),
                {"LineMode", "LineInverter", "LineSource", "LineDebouncerTime"});
    // Each line has a record of 16 bytes: the mode at 0, a word shared by inverter and source at
    // 4, and an 8-byte float at 8.
    const std::int64_t lines = b.Allocate(kLines * 16);
    b.Add("Enumeration", "LineMode", kStreamable + NamedEntries({"Input", "Output"}) + Tag("pValue", "LineModeReg"));
    b.Add("IntReg", "LineModeReg", b.At(lines, 4) + Indexed("LineSelectorValue", 16));
    b.Add("Boolean", "LineInverter", kStreamable + Tag("pValue", "LineInverterBit"));
    b.Add("MaskedIntReg", "LineInverterBit", b.At(lines + 4, 4) + Indexed("LineSelectorValue", 16) + b.Bits(0, 0, 4));
    b.Add("Enumeration", "LineSource",
          kStreamable + NamedEntries({"Off", "ExposureActive", "Timer0Active", "UserOutput0"}) +
              Tag("pValue", "LineSourceReg"));
    // Bits 4 to 7 of the same word that holds the inverter in bit 0, so a write to either has to
    // read the word and keep the rest.
    b.Add("MaskedIntReg", "LineSourceReg", b.At(lines + 4, 4) + Indexed("LineSelectorValue", 16) + b.Bits(4, 7, 4));
    b.Add("Float", "LineDebouncerTime",
          kStreamable + Tag("pValue", "LineDebouncerTimeReg") + Tag("Min", "0") + Tag("Max", "5000"));
    b.Add("FloatReg", "LineDebouncerTimeReg", b.At(lines + 8, 8) + Indexed("LineSelectorValue", 16));
    b.Add("IntReg", "LineStatusAll", b.At(b.Allocate(4), 4, "RO"));
    b.Category("DigitalIOControl");
}

void AddCountersAndTimers(CBuilder& b) {
    AddSelector(b, "CounterSelector", Numbered("Counter", 4), {"CounterDuration", "CounterEventSource"});
    const std::int64_t counters = b.Allocate(4 * 16);
    b.Add("IntReg", "CounterDuration", kStreamable + b.At(counters, 8) + Indexed("CounterSelectorValue", 16));
    b.Add("Enumeration", "CounterEventSource",
          kStreamable + NamedEntries({"Off", "FrameStart", "Line0"}) + Tag("pValue", "CounterEventSourceReg"));
    // Here the stride is the value of another node instead of a number in the text. CounterStride
    // must stay equal to the 16 bytes of a record that CounterDuration uses.
    b.Add("IntReg", "CounterEventSourceReg",
          b.At(counters + 8, 4) + "<pIndex pOffset='CounterStride'>CounterSelectorValue</pIndex>");
    b.Add("Integer", "CounterStride", Tag("Value", "16"));
    AddSelector(b, "TimerSelector", Numbered("Timer", 2), {"TimerDuration"});
    // The selector value picks where the duration comes from: 10.5 from the description for
    // Timer0, a register for Timer1, and 0 for any other value.
    b.Add("Float", "TimerDuration",
          kStreamable + Tag("pIndex", "TimerSelectorValue") +
              "<ValueIndexed Index='0'>10.5</ValueIndexed><pValueIndexed Index='1'>TimerOneDuration</pValueIndexed>" +
              Tag("ValueDefault", "0"));
    b.Add("FloatReg", "TimerOneDuration", b.At(b.Allocate(4), 4));
    b.Category("CounterAndTimerControl");
}

// Needs at least one set, since the highest set number is `sets - 1` and the lowest is 0.
void AddSequencer(CBuilder& b, int sets) {
    // One block of 8 bytes carries both modes, the second at offset 4.
    const std::int64_t modes = b.Allocate(8);
    b.Add("Enumeration", "SequencerMode", NamedEntries({"Off", "On"}) + Tag("pValue", "SequencerModeReg"));
    b.Add("IntReg", "SequencerModeReg", b.At(modes, 4));
    b.Add("Enumeration", "SequencerConfigurationMode",
          NamedEntries({"Off", "On"}) + Tag("pValue", "SequencerConfigurationModeReg"));
    b.Add("IntReg", "SequencerConfigurationModeReg", b.At(modes + 4, 4));
    // The configuration mode starts as "On", the entry with the value 1.
    b.Preset(modes + 4, 1, 4);
    const std::int64_t selector = b.Allocate(4);
    // An integer and not an enumeration, so AddSelector doesn't fit and the links to the selected
    // features are written out here.
    b.Add("Integer", "SequencerSetSelector",
          kStreamable + Tag("pValue", "SequencerSetSelectorReg") + Tag("Min", "0") + Tag("Max", Number(sets - 1)) +
              Tag("pSelected", "SequencerSetNext") + Tag("pSelected", "SequencerTriggerSource") +
              Tag("pSelected", "SequencerExposureTime"));
    b.Add("IntReg", "SequencerSetSelectorReg", b.At(selector, 4));
    // Each set has 16 bytes: the next set at 0, the trigger source at 4 and the exposure time as
    // an 8-byte float at 8. Set 2 thus keeps its exposure time at 2 * 16 + 8 = 40.
    const std::int64_t perSet = b.Allocate(sets * 16);
    b.Add("Integer", "SequencerSetNext",
          kStreamable + Tag("pValue", "SequencerSetNextReg") + Tag("Min", "0") + Tag("Max", Number(sets - 1)));
    b.Add("IntReg", "SequencerSetNextReg", b.At(perSet, 4) + Indexed("SequencerSetSelectorReg", 16));
    b.Add("Enumeration", "SequencerTriggerSource",
          kStreamable + NamedEntries({"Off", "FrameStart", "Line0"}) + Tag("pValue", "SequencerTriggerSourceReg"));
    b.Add("IntReg", "SequencerTriggerSourceReg", b.At(perSet + 4, 4) + Indexed("SequencerSetSelectorReg", 16));
    b.Add("FloatReg", "SequencerExposureTime",
          kStreamable + b.At(perSet + 8, 8) + Indexed("SequencerSetSelectorReg", 16));
    b.Category("SequencerControl");
}

void AddLut(CBuilder& b) {
    constexpr int kEntries = 16;
    AddSelector(b, "LUTSelector", {"Luminance", "Red"}, {"LUTEnable", "LUTIndex", "LUTValue"});
    const std::int64_t enables = b.Allocate(4);
    b.Add("Boolean", "LUTEnable", kStreamable + Tag("pValue", "LUTEnableBit"));
    // An offset of 0 makes both tables share one enable bit, although the selector is named as an
    // index. The invalidator drops the cached value whenever the selector changes.
    b.Add("MaskedIntReg", "LUTEnableBit",
          b.At(enables, 4) + "<pIndex Offset='0'>LUTSelectorValue</pIndex>" + b.Bits(0, 0, 4) +
              Tag("pInvalidator", "LUTSelectorValue"));
    // Selected by LUTSelector and itself a selector of LUTValue. Its value is kept in the node, so
    // writing it changes no device memory.
    b.Add("Integer", "LUTIndex",
          kStreamable + Tag("Value", "0") + Tag("Min", "0") + Tag("Max", Number(kEntries - 1)) +
              Tag("pSelected", "LUTValue"));
    // Each table lies at its own base, which a formula of the address finds.
    const std::int64_t tables = b.Allocate(2 * kEntries * 2);
    // The address is the sum of the fixed part, which is 0, the formula and the index. With 16
    // entries of 2 bytes a table takes 32 bytes, so entry 3 of the table Red lies at 1 * 32 + 3 *
    // 2 = 38 from the start of the tables.
    b.Add("IntReg", "LUTValue",
          kStreamable + b.At(0, 2) +
              Tag("IntSwissKnife", Node("pVariable", "S", "LUTSelectorValue") +
                                       Tag("Formula", Hex(tables) + " + S * " + Number(kEntries * 2))) +
              Indexed("LUTIndex", 2));
    b.Category("LUTControl");
}

void AddCustom(CBuilder& b, int count) {
    for (int i = 0; i < count; ++i) {
        // Lengths run through 1, 2, 4 and 8 bytes while every third feature is signed, so any
        // twelve in a row cover each length with both signs.
        const int length = 1 << (i % 4);
        const std::string name = "Custom" + Number(i);
        const std::int64_t address = b.Allocate(length);
        b.Add("Integer", name, kStreamable + Tag("pValue", name + "Reg") + Tag("pIsAvailable", "CustomUnlocked"));
        b.Add("IntReg", name + "Reg", b.At(address, length) + Tag("Sign", i % 3 == 0 ? "Signed" : "Unsigned"));
        // Computed from the feature and never stored: with a value of 10, Custom3Ratio gives 10 *
        // 0.5 + 3 = 8.
        b.Add("SwissKnife", name + "Ratio",
              Node("pVariable", "V", name) + Node("Constant", "K", "0.5") + Tag("Formula", "V * K + " + Number(i)));
    }
    // One switch for the availability of all custom features. It is added even when the count is
    // 0, so the category is never empty.
    b.Add("Boolean", "CustomUnlocked", Tag("Value", "1"));
    b.Category("Custom");
}

}  // namespace

SCamera DescribeCamera(const SCameraShape& shape) {
    CBuilder b(shape.isBigEndian);
    // Commands have to come first: the address noted next, 0x1038, separates them from all
    // settings.
    AddCommands(b);
    b.m_camera.firstSettingAddress = b.Allocate(0);
    AddDeviceControl(b);
    AddImageFormat(b);
    AddAcquisition(b);
    AddAnalog(b);
    AddDigitalIo(b);
    AddCountersAndTimers(b);
    // The shape changes the space taken only from here on, so the registers of the sections above
    // have the same addresses in every camera.
    AddSequencer(b, shape.sequencerSets);
    AddLut(b);
    AddCustom(b, shape.customFeatures);
    return b.Finish();
}

}  // namespace Kavrel::Test
