/*
 * Exercises the helpers that read and write GenApi nodes by name and report failure by a default
 * or by false. One test moves integers onto the grid of their node, one runs each helper under the
 * five access modes, and one passes a null map, a missing name and a node of the wrong kind. The
 * maps are built from small XML nodes whose starting value is 1, so an untouched node can be told
 * from a written one.
 */
#include "core/nodeaccess.h"

#include <optional>

#include "support/errors.h"
#include "support/nodemaps.h"

namespace Kavrel::Test {
namespace {

using namespace GenApi;

std::string Integer(std::int64_t min, std::int64_t max, std::int64_t increment) {
    return Node("Integer", "N",
                Tag("Value", "1") + Tag("Min", std::to_string(min)) + Tag("Max", std::to_string(max)) +
                    Tag("Inc", std::to_string(increment)));
}

TEST(NodeAccess, CorrectsIntegers) {
    constexpr std::optional<std::int64_t> kRefused;
    const struct {
        // The grid counts from min, not from zero: from -7 in steps of 5 it runs -7, -2, 3, so -4
        // goes up to -2, down to -7, and to -2 as the nearest. A tie goes up, as 10 between 8 and
        // 12 shows. Increments of 0 and -1 leave 7 and INT64_MAX as they are. From INT64_MIN in
        // steps of 4 the last position is INT64_MAX - 3, and Up stops there because the next one
        // would overflow.
        std::int64_t min, max, increment, value;
        /// By None, Up, Down and Nearest.
        std::optional<std::int64_t> written[4];
    } cases[] = {
        {0, 100, 4, 8, {8, 8, 8, 8}},
        {0, 100, 4, 9, {kRefused, 12, 8, 8}},
        {0, 100, 4, 10, {kRefused, 12, 8, 12}},
        {0, 100, 4, -5, {kRefused, 0, 0, 0}},
        {0, 100, 4, 150, {kRefused, 100, 100, 100}},
        {-7, 98, 5, -4, {kRefused, -2, -7, -2}},
        {0, 100, 0, 7, {7, 7, 7, 7}},
        {INT64_MIN, INT64_MAX, -1, INT64_MAX, {INT64_MAX, INT64_MAX, INT64_MAX, INT64_MAX}},
        {INT64_MIN, INT64_MAX, 10, 5, {kRefused, 12, 2, 2}},
        {INT64_MIN, INT64_MAX, 4, INT64_MAX, {kRefused, INT64_MAX - 3, INT64_MAX - 3, INT64_MAX - 3}},
    };
    for (const auto& row : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            // A new map for each mode, so that a refused write leaves the 1 that the last check
            // falls back to.
            const CTestMap map(Integer(row.min, row.max, row.increment));
            SCOPED_TRACE(testing::Message() << row.value << " by " << mode);
            EXPECT_EQ(TrySetIntegerValueByName(map, "N", row.value, ValueCorrection(mode)),
                      row.written[mode].has_value());
            EXPECT_EQ(map.Get<IInteger>("N").GetValue(), row.written[mode].value_or(1));
        }
    }
    // The grid is 0, 4, 8 and the next step, 12, lies above the maximum of 10. This throws, where
    // the refusals in the table return false.
    const CTestMap offGrid(Integer(0, 10, 4));
    EXPECT_THROW(TrySetIntegerValueByName(offGrid, "N", 9, ValueCorrection_Up), OutOfRangeException);
}

/// A node of each kind, named after it.
std::string OneOfEachKind(const std::string& accessMode) {
    // For the enumeration, 1 is the value of its second entry, which is why a readable one gives
    // Auto below.
    const std::string common = Tag("ImposedAccessMode", accessMode) + Tag("Value", "1");
    // An entry that exists but is not available, for the last check of the final test.
    const std::string hidden = Node("EnumEntry", "Hidden", Tag("Value", "9") + Tag("ImposedAccessMode", "NA"));
    return Node("Integer", "Integer", common) + Node("Float", "Float", common) + Node("Boolean", "Boolean", common) +
           Node("String", "String", common) + Node("Command", "Command", common + Tag("CommandValue", "1")) +
           Node("Enumeration", "Enumeration", common + Entries({"On", "Auto"}) + hidden);
}

TEST(NodeAccess, FollowsTheAccessMode) {
    for (const std::string mode : {"NI", "NA", "WO", "RO", "RW"}) {
        SCOPED_TRACE(mode);
        const CTestMap map(OneOfEachKind(mode));
        const bool readable = mode == "RO" || mode == "RW";
        // The default of 5 differs from the stored 1, so the result shows whether the node was
        // read.
        EXPECT_EQ(GetIntegerValueOrDefault(&map.Get<IInteger>("Integer"), 5), readable ? 1 : 5);
        EXPECT_EQ(GetFloatValueOrDefault(&map.Get<IFloat>("Float"), 5), readable ? 1 : 5);
        EXPECT_EQ(GetStringValueOrOff(map, "Enumeration"), readable ? "Auto" : "Off");
        EXPECT_EQ(GetStringValueOrOff(map, "String"), readable ? "1" : "Off");

        const bool writable = mode == "WO" || mode == "RW";
        EXPECT_EQ(TrySetIntegerValueByName(map, "Integer", 2, ValueCorrection_None), writable);
        EXPECT_EQ(TrySetBooleanValue(map, "Boolean", false), writable);
        EXPECT_EQ(TrySetToOn(map, "Enumeration"), writable);
        EXPECT_EQ(TryExecuteCommand(map, "Command"), writable);
        // TrySetToOn treats the two kinds differently: a locked enumeration gives false, a locked
        // string throws.
        if (writable) {
            EXPECT_TRUE(TrySetToOn(map, "String"));
        } else {
            EXPECT_THROW(TrySetToOn(map, "String"), AccessException);
        }
    }
}

TEST(NodeAccess, WhatIsMissingOrOfAnotherKindIsNoError) {
    const CTestMap full(OneOfEachKind("RW"));
    // Float is the wrong kind for each of the five helpers in the loop, so one name serves them
    // all.
    const std::pair<INodeMap*, const char*> cases[] = {{nullptr, "Float"}, {full, "Missing"}, {full, "Float"}};
    for (const auto& [map, name] : cases) {
        EXPECT_EQ(GetStringValueOrOff(map, name), "Off");
        EXPECT_FALSE(TrySetIntegerValueByName(map, name, 0, ValueCorrection_Nearest));
        EXPECT_FALSE(TrySetToOn(map, name));
        EXPECT_FALSE(TrySetBooleanValue(map, name, true));
        EXPECT_FALSE(TryExecuteCommand(map, name));
    }
    // A writable enumeration still refuses an entry that it does not have and one that is not
    // available.
    EXPECT_FALSE(TrySetStringValue(full->GetNode("Enumeration"), "Missing"));
    EXPECT_FALSE(TrySetStringValue(full->GetNode("Enumeration"), "Hidden"));
}

}  // namespace
}  // namespace Kavrel::Test
