#include <kavrel/genapi/featurebag.h>

#include <bit>
#include <cfloat>
#include <sstream>

#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

const std::string kGuidLine = "# {05D8C294-F295-4dfb-9D01-096BD04049F4}\n";
const std::string kHeader = kGuidLine + "# GenApi persistence file (version 3.1.0)\n# Device = Morvek Test\n";
const std::string kStreamable = Tag("Streamable", "Yes");

std::string TextOf(const CFeatureBag& bag) {
    std::ostringstream out;
    out << bag;
    return out.str();
}

std::string Store(INodeMap* map) {
    CFeatureBag bag;
    bag.StoreToBag(map);
    return TextOf(bag);
}

/// Returns the errors.
std::vector<std::string> Load(INodeMap* map, const std::string& text, bool verify = true) {
    CFeatureBag bag;
    std::istringstream in(text);
    EXPECT_TRUE(in >> bag);
    gcstring_vector errors;
    const bool succeeded = bag.LoadFromBag(map, verify, &errors);
    EXPECT_EQ(succeeded, errors.empty());
    return {errors.begin(), errors.end()};
}

const std::string kPlainNodes =
    Node("Integer", "Width", kStreamable + Tag("Value", "64") + Tag("Max", "100")) +
    Node("Integer", "Volatile", Tag("Value", "1")) +
    Node("Integer", "Fixed", kStreamable + Tag("Value", "1") + Tag("ImposedAccessMode", "RO")) +
    Node("Command", "Go", kStreamable + Tag("Value", "0") + Tag("CommandValue", "1")) +
    Node("Boolean", "Flip", kStreamable + Tag("Value", "1")) +
    Node("String", "Label", kStreamable + Tag("Value", "a b")) +
    Node("Enumeration", "Mode", kStreamable + Entries({"Off", "On"}) + Tag("Value", "1"));

TEST(FeatureBag, TakesTheStreamableFeaturesThatCanBeReadAndWritten) {
    const CTestMap map(kPlainNodes);
    EXPECT_EQ(Store(map), kHeader + "Width\t64\nFlip\t1\nLabel\ta b\nMode\tOn\n");

    CFeatureBag bag;
    const gcstring_vector filter = {"Mode", "Label", "Flip"};
    EXPECT_EQ(bag.StoreToBag(map, 2, &filter), 2);
    EXPECT_EQ(TextOf(bag), kHeader + "Flip\t1\nLabel\ta b\n");
}

TEST(FeatureBag, EachErrorNamesItsFeatureAndTheRestIsLoaded) {
    const CTestMap map(kPlainNodes);
    const std::string text = kGuidLine + "Width\t101\nGone\t1\nFixed\t2\nMode\tBad\nNo tab\nFlip\t0\nLabel\tloaded\n";
    EXPECT_THAT(Load(map, text), ElementsAre(StartsWith("Width: "), StartsWith("Gone: "), StartsWith("Fixed: "),
                                             StartsWith("Mode: "), StartsWith("No tab\nFlip: ")));
    EXPECT_EQ(map.Read("Width") + map.Read("Label"), "64loaded");
    EXPECT_THAT(Load(map, text, false), ElementsAre(StartsWith("Mode: "), StartsWith("No tab")));
    EXPECT_EQ(map.Read("Width"), "101");
}

TEST(FeatureBag, NeverWritesAnEntryThatIsNotAvailable) {
    const CTestMap map(Node("Boolean", "Cooled", Tag("Value", "0")) +
                       Node("Enumeration", "Mode",
                            kStreamable + Tag("Value", "10") + Node("EnumEntry", "Slow", Tag("Value", "10")) +
                                Node("EnumEntry", "Turbo", Tag("pIsAvailable", "Cooled") + Tag("Value", "30"))));
    for (const bool verify : {true, false}) {
        EXPECT_THAT(Load(map, kGuidLine + "Mode\tTurbo\n", verify), ElementsAre(StartsWith("Mode: "))) << verify;
        EXPECT_EQ(map.Read("Mode"), "Slow");
    }
    EXPECT_THROW(map.Get<IEnumeration>("Mode").SetIntValue(30, false), AccessException);
}

/// A gain for each channel and index, and in Channel Red a single index only.
class CSelectedGains : public IPort {
public:
    CSelectedGains() { map->Connect(this, "Device"); }

    EAccessMode GetAccessMode() const override { return RW; }
    void Read(void* buffer, std::int64_t, std::int64_t) override {
        *static_cast<std::uint8_t*>(buffer) = gains.at(GetSelection());
    }
    void Write(const void* buffer, std::int64_t, std::int64_t) override {
        gains.at(GetSelection()) = *static_cast<const std::uint8_t*>(buffer);
    }
    std::string GetSelection() const { return map.Read("Channel") + map.Read("Index"); }

    std::map<std::string, std::uint8_t> gains = {{"Red2", 1}, {"Green2", 2}, {"Green4", 3}};
    const CTestMap map{R"(
        <IntReg Name="Gain">
          <Streamable>Yes</Streamable><pPort>Device</pPort><Address>0</Address><Length>1</Length>
          <AccessMode>RW</AccessMode>
        </IntReg>
        <Integer Name="Index">
          <Streamable>Yes</Streamable><Value>2</Value><Min>2</Min><pMax>LastIndex</pMax><Inc>2</Inc>
          <pSelected>Gain</pSelected>
        </Integer>
        <IntSwissKnife Name="LastIndex">
          <pVariable Name="C">Channel</pVariable><Formula>C = 0 ? 2 : 4</Formula>
        </IntSwissKnife>
        <Enumeration Name="Channel">
          <Streamable>Yes</Streamable><Value>1</Value><pSelected>Index</pSelected>
          <EnumEntry Name="Red"><Value>0</Value></EnumEntry>
          <EnumEntry Name="Green"><Value>1</Value></EnumEntry>
          <EnumEntry Name="Blue"><Value>2</Value><ImposedAccessMode>NA</ImposedAccessMode></EnumEntry>
        </Enumeration>
        <Port Name="Device"/>)"};
};

TEST(FeatureBag, TakesASelectedFeatureForEachSelectionAndPutsTheSelectorsBack) {
    for (const std::string index : {"2", "4"}) {
        const CSelectedGains source;
        source.map.Write("Index", index);
        const std::string text = Store(source.map);
        EXPECT_EQ(source.GetSelection(), "Green" + index);

        CSelectedGains target;
        target.gains = {{"Red2", 0}, {"Green2", 0}, {"Green4", 0}};
        target.map.Write("Channel", "Red");
        EXPECT_THAT(Load(target.map, text), testing::IsEmpty()) << text;
        EXPECT_EQ(target.gains, source.gains);
        EXPECT_EQ(target.GetSelection(), "Green" + index);
    }
}

TEST(FeatureBag, PutsTheSelectorsBackWhenAReadFails) {
    CSelectedGains camera;
    camera.map.Write("Index", "4");
    camera.gains.erase("Red2");
    EXPECT_THROW(Store(camera.map), std::out_of_range);
    EXPECT_EQ(camera.GetSelection(), "Green4");
}

TEST(FeatureBag, ASelectorOnAnEntryThatIsNotAvailableVisitsTheOthersAndGoesBackToIt) {
    const auto lines = [](const std::string& modeOfLine2) {
        return Node("Integer", "PlcOption", Tag("Value", "0")) +
               Node("Enumeration", "LineSelector",
                    kStreamable + Tag("Value", "0") + Tag("pSelected", "LineMode") +
                        Node("EnumEntry", "Line0", Tag("pIsImplemented", "PlcOption") + Tag("Value", "0")) +
                        Node("EnumEntry", "Line1", Tag("Value", "1")) + Node("EnumEntry", "Line2", Tag("Value", "2"))) +
               Node("Integer", "LineMode",
                    kStreamable + Tag("pIndex", "LineSelector") + "<ValueIndexed Index='1'>11</ValueIndexed>" +
                        modeOfLine2 + Tag("ValueDefault", "10")) +
               Node("Integer", "Raw", Tag("Value", "0")) +
               Node("IntConverter", "Broken",
                    Tag("FormulaTo", "FROM") + Tag("FormulaFrom", "TO / 0") + Tag("pValue", "Raw")) +
               Node("Integer", "Gain", kStreamable + Tag("Value", "5"));
    };
    const CTestMap map(lines("<ValueIndexed Index='2'>12</ValueIndexed>"));
    EXPECT_EQ(Store(map), kHeader + "LineSelector\tLine1\nLineMode\t11\nLineSelector\tLine2\nLineMode\t12\nGain\t5\n");
    EXPECT_EQ(map.Read("LineSelector"), "Line0");

    const CTestMap failing(lines("<pValueIndexed Index='2'>Broken</pValueIndexed>"));
    EXPECT_THROW(Store(failing), RuntimeException);
    EXPECT_EQ(failing.Read("LineSelector"), "Line0");
}

TEST(FeatureBag, AValueForARefusedSelectionDoesNotLandInAnother) {
    CSelectedGains camera;
    EXPECT_THAT(Load(camera.map, kGuidLine + "Channel\tBlue\nGain\t9\nChannel\tRed\nGain\t8\n"),
                ElementsAre(StartsWith("Channel: "), StartsWith("Gain: ")));
    EXPECT_EQ(camera.gains["Green2"], 2);
    EXPECT_EQ(camera.gains["Red2"], 8);
}

TEST(FeatureBag, AnIntegerSelectorThatListsItsValuesSelectsThoseOnly) {
    const CTestMap map(
        Node("Integer", "Binning",
             kStreamable + Tag("Value", "2") + Tag("ValidValueSet", "1;2;4") + Tag("pSelected", "Gain")) +
        Node("Integer", "Gain",
             kStreamable + Tag("pIndex", "Binning") + "<ValueIndexed Index='4'>40</ValueIndexed>" +
                 Tag("ValueDefault", "0")));
    EXPECT_EQ(Store(map),
              kHeader + "Binning\t2\nBinning\t1\nGain\t0\nBinning\t2\nGain\t0\nBinning\t4\nGain\t40\nBinning\t2\n");
}

TEST(FeatureBag, WildSelectorsComeToAnEnd) {
    const auto selector = [](const char* name, const char* selected, const std::string& limits) {
        return Node("Integer", name,
                    kStreamable + Tag("Value", "0x7FFFFFFFFFFFFFFF") + Tag("pSelected", selected) + limits);
    };
    const std::string top = Tag("Min", "0x7FFFFFFFFFFFFFFF") + Tag("Inc", "0");
    EXPECT_THAT(Store(CTestMap(selector("A", "B", top) + selector("B", "A", top))),
                HasSubstr("A\t9223372036854775807\nB"));
    EXPECT_THAT([&] { Store(CTestMap(selector("A", "B", "") + selector("B", "B", ""))); },
                Raises<RuntimeException>("featurebag", 30, HasSubstr("\"A\"")));
}

/// An application's own feature, whose text is of no use.
struct SOwnExposure : INode, IFloat {
    EAccessMode GetAccessMode() const override { return RW; }
    gcstring GetName() const override { return "Exposure"; }
    bool IsStreamable() const override { return true; }

    gcstring ToString(bool, bool) const override { return "0,0"; }
    void FromString(const gcstring&, bool) override {}
    double GetValue(bool, bool) const override { return value; }
    void SetValue(double newValue, bool) override { value = newValue; }
    double GetMin() const override { return -DBL_MAX; }
    double GetMax() const override { return DBL_MAX; }

    double value = 1;
};

struct SOwnCamera : INodeMap {
    INode* GetNode(const gcstring& name) const override { return name == exposure.GetName() ? &exposure : nullptr; }
    void GetNodes(NodeList_t& nodes) const override { nodes = {&exposure}; }
    CLock& GetLock() const override { return lock; }

    mutable SOwnExposure exposure;
    mutable CLock lock;
};

TEST(FeatureBag, FloatsOfAnyNodeMapComeBackExactlyInAnyLocale) {
    struct SComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale former = std::locale::global(std::locale(std::locale::classic(), new SComma));
    SOwnCamera source;
    SOwnCamera target;
    for (const double value : {0.1 + 0.2, -0.0, DBL_MAX, -DBL_MIN, DBL_TRUE_MIN, 1e22, 12345.5}) {
        source.exposure.value = value;
        Load(&target, Store(&source));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(target.exposure.value), std::bit_cast<std::uint64_t>(value)) << value;
    }
    EXPECT_EQ(Store(&source), kGuidLine + "Exposure\t12345.5\n");
    std::locale::global(former);
}

TEST(BagText, ReadsEntriesUpToTheFirstDamagedOne) {
    const std::string longest(1023, 'n');
    const struct {
        std::string text, entries;
        bool succeeds;
    } cases[] = {
        {kGuidLine, "", true},
        {"any " + kGuidLine + "#c\nA\t1\n#d\n#e\nB\t\nC\tx\ty\r\n#f", "A\t1\nB\t\nC\tx\ty\r\n", true},
        {kGuidLine + longest + '\t' + longest + longest, longest + '\t' + longest + longest + '\n', true},
        {kGuidLine + '#' + longest + "A\t1\n", "A\t1\n", true},
        {kGuidLine + "A\t1\n" + longest + "n\t2\n", "A\t1\n", false},
        {kGuidLine + "A\t1\nB\n", "A\t1\n", false},
        {kGuidLine.substr(0, 40) + longest + "\nA\t1\n", "", false},
    };
    CFeatureBag bag;
    for (const auto& row : cases) {
        std::istringstream in(row.text);
        EXPECT_EQ(!(in >> bag).fail(), row.succeeds) << row.text;
        EXPECT_EQ(TextOf(bag), kGuidLine + row.entries);
    }
}

TEST(BagText, RefusesWhatIsNoBag) {
    CFeatureBag bag;
    std::istringstream other("# comment\n" + kGuidLine);
    EXPECT_THAT([&] { other >> bag; },
                Raises<RuntimeException>(
                    "featurebag", 60,
                    "The stream is not a GenApi feature stream since it is missing the magic GUID in the first line"));
    std::istringstream bagger("# {4709CB3C-7322-4460-84C3-DA11DDA09939}");
    EXPECT_THAT([&] { bagger >> bag; }, Raises<RuntimeException>("featurebag", 50, HasSubstr("CFeatureBagger")));
    EXPECT_THAT([&] { bagger >> bag; }, Raises<RuntimeException>("featurebag", 40, "The stream is eof"));
}

}  // namespace
}  // namespace Kavrel::Test
