/*
 * Builds node maps from the two embedded XML descriptions and drives their features by name,
 * checking what a change in one feature does to the others. The texts are checked as raw
 * characters before maps are made from them. Converter settings travel from one map to another in
 * a feature bag, and the video description is connected to a fake port whose fields the test
 * changes directly. A mode has to be set before the features that depend on it, which also fixes
 * the order of the settings lists.
 */
#include "core/embeddedxml.h"

#include <kavrel/genapi/featurebag.h>
#include <kavrel/genapi/references.h>
#include <kavrel/internal/kavrelpowernodemap.h>

#include <cstring>

#include "core/nodeaccess.h"
#include "support/errors.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

TEST(EmbeddedXml, HoldsBothTextsWithCrLfLineEnds) {
    for (const std::string name : {"ImageFormatConverterParams", "VideoWriterParams"}) {
        std::size_t size = 0;
        std::size_t length = 0;
        // Building a std::string from the pointer stops at the first zero, so equal lengths show
        // that the text holds none before its end. FindEmbeddedXml counts the closing zero as
        // well, hence its size is one more.
        const std::string text = GetEmbeddedXmlText(name.c_str(), &length);
        EXPECT_EQ(FindEmbeddedXml(name.c_str(), &size), GetEmbeddedXmlText(name.c_str(), nullptr));
        EXPECT_EQ(length, text.size());
        EXPECT_EQ(size, text.size() + 1);
        EXPECT_THAT(text, testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        EXPECT_THAT(text, testing::Not(testing::ContainsRegex("[^\r]\n")));

        const CKavrelPowerNodeMapPtr map(CreateNodeMapFromEmbeddedXml(name.c_str()));
        EXPECT_EQ(map->GetModelName(), name);
        EXPECT_EQ(map->GetVendorName(), "Morvek");
        EXPECT_EQ(map->GetDeviceName(), "Device");
    }
}

TEST(EmbeddedXml, ModelNamesAreExact) {
    for (const char* name : {"videowriterparams", "VideoWriterParams ", "", static_cast<const char*>(nullptr)}) {
        // The starting value of 7 shows that a failed lookup leaves the length untouched.
        std::size_t length = 7;
        EXPECT_EQ(GetEmbeddedXmlText(name, &length), nullptr);
        EXPECT_EQ(length, 7U);
        EXPECT_EQ(CreateNodeMapFromEmbeddedXml(name), nullptr);
    }
}

TEST(NodeMapOwner, AMissingMapOrNodeFailsAtItsUse) {
    const CKavrelPowerNodeMapPtr none(nullptr);
    // Building the pointer from a null map does not throw; the failure comes with the first use
    // through the arrow.
    const CLazyNodePtr<IFloat> ofNone(none, "Gamma");
    EXPECT_THAT([&] { ofNone->GetValue(); },
                Raises<RuntimeException>("kavrelpowernodemap", 146, "NULL pointer dereferenced"));
    EXPECT_THAT([&] { none.GetLock(); }, Raises<RuntimeException>("kavrelpowernodemap", 184));

    const CKavrelPowerNodeMapPtr map(CreateNodeMapFromEmbeddedXml("ImageFormatConverterParams"));
    // "Missing" names no node and "Gamma" names a float, not an integer; both end as a null
    // pointer. The default of 0 does not cover this case, so the call throws.
    for (const char* name : {"Missing", "Gamma"}) {
        EXPECT_THAT([&] { GetIntegerValueOrDefault(CLazyNodePtr<IInteger>(map, name), 0); },
                    Raises<LogicalErrorException>("pointer", 10, "NULL pointer dereferenced"));
    }
}

TEST(ConverterDescription, TheMethodDecidesBetweenGammaAndShift) {
    enum EMethod { Method_Gamma, Method_Truncate };
    const CKavrelPowerNodeMapPtr map(CreateNodeMapFromEmbeddedXml("ImageFormatConverterParams"));
    CEnumerationTRef<EMethod> method;
    CFloatRefT<IFloat> gamma;
    CIntegerRefT<IInteger> shift;
    // Names are matched to EMethod by position, so this list and the enumerators must keep the
    // same order.
    method.SetReference(map->GetNode("MonoConversionMethod"), {"Gamma", "Truncate"});
    gamma.SetReference(map->GetNode("Gamma"));
    shift.SetReference(map->GetNode("AdditionalLeftShift"));

    EXPECT_EQ(method.GetValue(), Method_Truncate);
    shift = -16;
    EXPECT_THROW(shift = 17, OutOfRangeException);
    EXPECT_THROW(gamma = 2, AccessException);

    // Once the method is switched, gamma accepts a value and the shift yields the default 0
    // instead of the -16 stored above. The description numbers this method 1, although the
    // enumerator Method_Gamma is 0.
    method = Method_Gamma;
    gamma = 2.2;
    EXPECT_EQ(GetIntegerValueOrDefault(CLazyNodePtr<IInteger>(map, "MonoConversionMethodVal"), 0), 1);
    EXPECT_EQ(GetFloatValueOrDefault(&gamma, 1), 2.2);
    EXPECT_EQ(GetIntegerValueOrDefault(&shift, 0), 0);
}

TEST(ConverterDescription, ABagCarriesEverySettingFromEitherMethodToTheOther) {
    using Settings = std::vector<std::pair<const char*, const char*>>;
    const Settings withGamma = {{"MonoConversionMethod", "Gamma"},       {"Gamma", "0.45454545454545453"},
                                {"OutputPaddingX", "4294967295"},        {"OutputOrientation", "BottomUp"},
                                {"InconvertibleEdgeHandling", "Extend"}, {"OutputBitAlignment", "MsbAligned"}};
    const Settings withShift = {{"MonoConversionMethod", "Truncate"},
                                {"AdditionalLeftShift", "-3"},
                                {"OutputPaddingX", "1"},
                                {"OutputOrientation", "TopDown"},
                                {"InconvertibleEdgeHandling", "Clip"},
                                {"OutputBitAlignment", "LsbAligned"}};
    const CKavrelPowerNodeMapPtr target(CreateNodeMapFromEmbeddedXml("ImageFormatConverterParams"));
    // The target is kept for both rounds, so the second load starts from a map set to Gamma and
    // has to switch it back. Each list names the method first because a fresh map stands at
    // Truncate and would refuse a value for Gamma.
    for (const Settings& settings : {withGamma, withShift}) {
        const CKavrelPowerNodeMapPtr source(CreateNodeMapFromEmbeddedXml("ImageFormatConverterParams"));
        for (const auto& [name, value] : settings) {
            CValuePtr(source->GetNode(name))->FromString(value);
        }
        CFeatureBag bag;
        bag.StoreToBag(source.GetNodeMap());
        EXPECT_TRUE(bag.LoadFromBag(target.GetNodeMap()));
        for (const auto& [name, value] : settings) {
            EXPECT_EQ(CValuePtr(target->GetNode(name))->ToString(), value);
        }
    }
}

struct SWriterPort : IPort {
    EAccessMode GetAccessMode() const override { return locked != 0 ? RO : RW; }
    // Any address other than 0x100 and 0x200 yields the byte count. Each field is eight bytes
    // wide, so the length must not exceed that.
    void Read(void* buffer, std::int64_t address, std::int64_t length) override {
        std::memcpy(buffer, address == 0x100 ? &locked : address == 0x200 ? &frames : &bytes, length);
    }
    void Write(const void*, std::int64_t, std::int64_t) override { FAIL(); }

    std::int64_t locked = 0;
    std::int64_t frames = 0;
    std::int64_t bytes = 0;
};

TEST(VideoDescription, WorksOutTheBitRateAndFollowsThePort) {
    SWriterPort port;
    const CKavrelPowerNodeMapPtr map(CreateNodeMapFromEmbeddedXml("VideoWriterParams"));
    ASSERT_TRUE(map->Connect(&port, "VideoWriterPort"));
    const auto feature = [&](const char* name) { return CValuePtr(map->GetNode(name)); };

    EXPECT_EQ(feature("QualityBitrate")->ToString(), "6.75");
    // The rate is width times height times 6.75, held between 10240 and 2147483647. A side of 1000
    // gives 6750000, a side of 1 gives 6.75 and is raised to the minimum, and the largest side is
    // capped although the full product would not fit in 64 bits.
    const std::pair<const char*, const char*> bitRateBySide[] = {
        {"1", "10240"}, {"1000", "6750000"}, {"2147483647", "2147483647"}};
    for (const auto& [side, bitRate] : bitRateBySide) {
        feature("Width")->FromString(side);
        feature("Height")->FromString(side);
        EXPECT_EQ(feature("EncoderBitrate")->ToString(), bitRate);
    }
    EXPECT_EQ(feature("Bitrate")->GetAccessMode(), NA);
    // Bitrate is never set here, so 8000000 comes from the description itself. The huge sides left
    // over from the loop no longer have a say.
    feature("CompressionMode")->FromString("Bitrate");
    EXPECT_EQ(feature("EncoderBitrate")->ToString(), "8000000");
    EXPECT_EQ(feature("Quality")->GetAccessMode(), NA);

    port.locked = 1;
    // The lock changed behind the map's back, so cached state has to be dropped before the access
    // modes are asked for.
    map->InvalidateNodes();
    for (const char* name : {"Width", "Height", "PlaybackFrameRate", "CompressionMode", "Bitrate", "ThreadCount"}) {
        EXPECT_EQ(feature(name)->GetAccessMode(), RO) << name;
    }
    // Nothing is invalidated between the rounds, so both counters have to be read from the port
    // afresh. In the second round the byte count is 1 << 40, which a 32-bit read would lose.
    for (port.frames = 0; port.frames < 2; ++port.frames) {
        port.bytes = port.frames << 40;
        EXPECT_EQ(feature("FrameCount")->ToString(), std::to_string(port.frames));
        EXPECT_EQ(feature("BytesWritten")->ToString(), std::to_string(port.bytes));
    }
}

}  // namespace
}  // namespace Kavrel::Test
