/*
 * Checks the typed fields that TGPData hands out and the free functions that read, write and
 * convert their values. SetValue raises a field's Changed flag, and a successful GetValue, GetItem
 * or AsText lowers it again, so reading has a side effect. The functions also accept a null field
 * and give fixed answers for it. That is what keeps the GameFields() variables usable once Clear
 * has set them to null.
 */
#include "engine/stream/data_fields.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

// Remembers the last field it was asked to release and cuts the field's link back to the widget,
// so a test can see that clearing the data reached it.
class RecordingWidget : public TGPFieldBinding {
public:
    void UnbindField(TGPField& field) override {
        unbound = &field;
        field.BoundWidget = nullptr;
    }
    TGPField* unbound = nullptr;
};

TEST(DataFields, IntegerFieldAndChangedFlag) {
    TGPData data;
    TGPField* f = nullptr;
    // AddField returns the index of the new field, 0 for the first, and passes the field itself
    // out through the last argument.
    EXPECT_EQ(data.AddField(nullptr, TGPFieldType::ftInteger, f), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 0);
    EXPECT_TRUE(SetValue(f, std::int32_t{7}));
    EXPECT_TRUE(f->Changed);
    EXPECT_EQ(f->Size(), 4);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 7);
    EXPECT_FALSE(f->Changed);
    EXPECT_EQ(ValueCount(f), 1);
    // A double is rounded, halves to even.
    SetValue(f, 2.5);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 2);
    // True becomes -1 as an integer, all bits set, following the variant convention for booleans.
    SetValue(f, true);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), -1);
    SetValue(f, std::string(" 42 "));
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 42);
    // Text that is no number and a value above 2,147,483,647 both throw. The conversion fails
    // before anything is stored, so the field still reads 42 afterwards.
    EXPECT_THROW(SetValue(f, std::string("forty")), EVariantTypeCastError);
    EXPECT_THROW(SetValue(f, 1e12), EVariantTypeCastError);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 42);
}

TEST(DataFields, ArrayFieldKeepsItsSmallValuesInTheSet) {
    TGPData data;
    TGPField* f = nullptr;
    data.AddField(nullptr, TGPFieldType::ftArray, f);
    EXPECT_EQ(ValueCount(f), 0);
    // The repeated 3 counts as an item of its own, giving three items, but the value set holds it
    // once. 300 lies outside the set's range of 0 to 255 and is kept only in the list.
    for (int v : {3, 300, 3}) {
        SetValue(f, std::int32_t{v});
    }
    EXPECT_EQ(ValueCount(f), 3);
    f->Changed = true;
    EXPECT_EQ(std::get<std::int32_t>(GetItem(f, 1)), 300);
    EXPECT_FALSE(f->Changed);
    EXPECT_EQ(f->ReadIndex, 0);
    f->Changed = true;
    // Items are numbered from 0, so index 3 is one past the end. It yields -1, which a stored -1
    // would also yield.
    EXPECT_EQ(std::get<std::int32_t>(GetItem(f, 3)), -1);
    EXPECT_TRUE(f->Changed);  // not read
    // 32 bytes hold 256 bits, one for each value from 0 to 255.
    std::array<std::uint8_t, 32> set{};
    GetValueSet(f, set);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(InValueSet(set, v), v == 3) << v;
    }
    ClearArray(f);
    EXPECT_EQ(ValueCount(f), 0);
    EXPECT_EQ(std::get<std::int32_t>(GetItem(f, 0)), -1);
    GetValueSet(f, set);
    EXPECT_FALSE(InValueSet(set, 3));
}

TEST(DataFields, BooleanStoresTheLowByte) {
    TGPData data;
    TGPField* f = nullptr;
    data.AddField(nullptr, TGPFieldType::ftBoolean, f);
    // 256 is 0x100, whose low byte is 0, so this non-zero number reads back as false.
    SetValue(f, std::int32_t{256});
    EXPECT_FALSE(std::get<bool>(GetValue(f)));
    SetValue(f, true);
    EXPECT_TRUE(std::get<bool>(GetValue(f)));
    std::string text;
    AsText(f, text);
    EXPECT_EQ(text, "true");
}

TEST(DataFields, AbsentFieldReadsOne) {
    EXPECT_FALSE(SetValue(nullptr, std::int32_t{3}));
    EXPECT_EQ(std::get<std::int32_t>(GetValue(nullptr)), 1);
    // -1 tells an absent field from an empty one, which reports 0.
    EXPECT_EQ(ValueCount(nullptr), -1);
    EXPECT_EQ(std::get<std::int32_t>(GetItem(nullptr, 0)), -1);
    std::array<std::uint8_t, 32> set{};
    // A marker value: with no field, GetValueSet must leave the caller's set alone instead of
    // clearing it, and AsText treats its string likewise.
    set[0] = 9;
    GetValueSet(nullptr, set);
    EXPECT_EQ(set[0], 9);
    std::string text = "kept";
    AsText(nullptr, text);
    EXPECT_EQ(text, "kept");
}

// A write to such a field reports success and raises Changed although the value is dropped, so the
// return value does not prove that anything was stored.
TEST(DataFields, TypesWithoutStorageAcceptWritesAndReadZero) {
    TGPData data;
    TGPField* f = nullptr;
    data.AddField(nullptr, TGPFieldType::ftString, f);
    EXPECT_TRUE(SetValue(f, std::string("anything")));
    EXPECT_TRUE(f->Changed);
    EXPECT_EQ(std::get<std::int32_t>(GetValue(f)), 0);
    EXPECT_EQ(ValueCount(f), 0);
    std::string text = "kept";
    AsText(f, text);
    EXPECT_EQ(text, "kept");
}

TEST(DataFields, FloatText) {
    struct Case {
        double value;
        const char* text;
    };
    // The cases sit around the switch between notations: 0.00001 is still written plainly while
    // 1.5e-6 and 1e20 take an exponent. One third shows the limit of 15 significant digits.
    const Case cases[] = {{1.5, "1.5"},
                          {-2.0, "-2"},
                          {0.1, "0.1"},
                          {1e20, "1E20"},
                          {0.00001, "0.00001"},
                          {1.5e-6, "1.5E-6"},
                          {123456789012345.0, "123456789012345"},
                          {1.0 / 3, "0.333333333333333"}};
    TGPData data;
    TGPField* f = nullptr;
    data.AddField(nullptr, TGPFieldType::ftFloat, f);
    std::string text;
    AsText(f, text);
    EXPECT_EQ(text, "0");
    for (const auto& c : cases) {
        SetValue(f, c.value);
        AsText(f, text);
        EXPECT_EQ(text, c.text) << c.value;
        EXPECT_FALSE(f->Changed);
    }
    SetValue(f, std::int32_t{3});
    EXPECT_EQ(std::get<double>(GetValue(f)), 3.0);
}

TEST(DataFields, ClearUnbindsWidgetsAndGameVariables) {
    // Declared outside the block so that it outlives the data, whose clearing calls back into it.
    RecordingWidget widget;
    TGPField* shown = nullptr;
    TGPField* score = nullptr;
    {
        TGPData data;
        data.AddField(&widget, TGPFieldType::ftInteger, shown);
        data.AddField(nullptr, TGPFieldType::ftInteger, score);
        GameFields().fd_Count = score;
        GameFields().fd_Level = shown;
        EXPECT_EQ(data.Count(), 2);
        EXPECT_EQ(data.Get(1), score);
        // The inner handler checks the message and throws again, because EXPECT_THROW sees only
        // the type and needs the exception to reach it.
        EXPECT_THROW(
            {
                try {
                    data.Get(2);
                } catch (const EListError& e) {
                    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
                    throw;
                }
            },
            EListError);
        data.Clear();
        EXPECT_EQ(data.Count(), 0);
        // Only the address is compared; the field must not be dereferenced after Clear.
        EXPECT_EQ(widget.unbound, shown);
        EXPECT_EQ(GameFields().fd_Count, nullptr);
        EXPECT_EQ(GameFields().fd_Level, nullptr);
    }
    // After the clearing the variables behave as absent fields.
    EXPECT_FALSE(SetValue(GameFields().fd_Count, std::int32_t{5}));
    EXPECT_EQ(std::get<std::int32_t>(GetValue(GameFields().fd_Count)), 1);
}

}  // namespace
}  // namespace zorbrix
