/*
 * Checks the published-property lists of the widget classes against the specs of the stored
 * format, then drives real widgets through those lists. A value travels as text: it is parsed
 * against the property's spec, handed to the setter through the published entry, read back with
 * the getter and turned into text again. Events take another path, from a handler table by name
 * into the widget's event slot. Widgets are created under the kernel of a GuiWorld local to the
 * test, so names and numbering start afresh there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/stream/framework_errors.h"
#include "engine/stream/interface_classes.h"
#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_grid.h"
#include "gui/gp_label.h"
#include "gui/property_list.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

using testing::GuiWorld;

// The pair count is written by hand, so a pair lost from both the live list and the stored spec
// still fails the test.
struct ClassCase {
    const char* name;
    const PropertyList& (*list)();
    std::size_t pairs;
};

// The live lists must describe exactly the pairs the stored format has, in the same order.
TEST(PublishedProperties, EachClassListsThePairsOfTheStoredFormatInOrder) {
    const ClassCase cases[] = {
        {"TGPForm", &TGPForm::Properties, 27},         {"TGPButton", &TGPButton::Properties, 31},
        {"TGPCheckBox", &TGPCheckBox::Properties, 32}, {"TGPTrackBar", &TGPTrackBar::Properties, 36},
        {"TGPEdit", &TGPEdit::Properties, 37},         {"TGPCustomGrid", &TGPCustomGrid::Properties, 44},
        {"TGPLabel", &TGPLabel::Properties, 36},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetClassSpec* stored = FindWidgetClass(c.name);
        ASSERT_NE(stored, nullptr);
        const auto live = c.list().All();
        ASSERT_EQ(live.size(), c.pairs);
        // Both sizes are asserted before the loop because it uses one index for both lists.
        ASSERT_EQ(stored->properties.size(), c.pairs);
        for (std::size_t i = 0; i < live.size(); ++i) {
            const PropertySpec& a = live[i].spec;
            const PropertySpec& b = stored->properties[i];
            EXPECT_EQ(a.name, b.name) << i;
            EXPECT_EQ(a.kind, b.kind) << a.name;
            EXPECT_EQ(a.width, b.width) << a.name;
            EXPECT_EQ(a.enumType, b.enumType) << a.name;
            // An event needs a binder and a plain value needs both accessors. An object property
            // is compared by its spec alone.
            if (a.kind == PropertyKind::Event) {
                EXPECT_TRUE(live[i].bind) << a.name;
            } else if (a.kind != PropertyKind::Object) {
                EXPECT_TRUE(live[i].set && live[i].get) << a.name;
            }
        }
    }
}

TEST(PublishedProperties, ValuesGoThroughTheSettersAndReadBack) {
    GuiWorld world;
    auto& form = CreateWidget<TGPForm>(world.kernel.get());
    auto& label = CreateWidget<TGPLabel>(&form);
    // The label is created second and still gets number 0, so the number is not one running count
    // over both classes.
    EXPECT_EQ(form.Name, "TGPForm0");
    EXPECT_EQ(label.Name, "TGPLabel0");
    EXPECT_EQ(label.ParentWidget(), &form);

    // Rows run top to bottom on the same two widgets, so a later row sees what earlier ones set.
    // TimeShow keeps 16 bits: 70000 - 65536 reads back as 4464. A leading $ marks hexadecimal, so
    // $FF00 reads back as 65280.
    const struct {
        TGPInterface* widget;
        const char* property;
        const char* text;
        const char* readBack;
    } cases[] = {
        {&form, "Alignment", "gaCenter", "gaCenter"},
        {&form, "Condition", "ck_MainInterface", "ck_MainInterface"},
        {&form, "TimeShow", "5", "5"},
        {&form, "TimeShow", "70000", "4464"},
        {&form, "Cursor", "-1", "-1"},
        {&form, "Visible", "False", "False"},
        {&form, "TransparentColor", "$FF00", "65280"},
        {&label, "FontCopies", "3", "3"},
        {&label, "FontDX", "1.5", "1.5"},
        {&label, "Twinkle", "65535", "65535"},
        {&label, "FontCopiesDirection", "cdUp", "cdUp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + "=" + c.text);
        const PublishedProperty* p = c.widget->Published().Find(c.property);
        ASSERT_NE(p, nullptr);
        const auto value = ValueFromTextOrThrow(p->spec, c.text);
        ASSERT_TRUE(value.has_value());
        SetPublishedValue(*c.widget, *p, *value);
        EXPECT_EQ(ValueToText(p->spec, p->get(*c.widget)), c.readBack);
    }
    // The written copies are kept, yet the font draws one pass.
    EXPECT_EQ(label.Font->StoredCopies(), 3);
    EXPECT_EQ(label.Font->Copies(), 1);
}

TEST(PublishedProperties, AFloatThatIsNoNumberIsIgnoredAnIntegerStopsTheLoad) {
    GuiWorld world;
    auto& label = CreateWidget<TGPLabel>(world.kernel.get());
    label.Font->DX = 2;
    const PublishedProperty* dx = label.Published().Find("FontDX");
    const PublishedProperty* left = label.Published().Find("Left");
    ASSERT_TRUE(dx && left);
    // A bad float gives an empty optional, which a loader can skip, while the bad integer below
    // throws.
    EXPECT_FALSE(ValueFromTextOrThrow(dx->spec, "abc").has_value());
    EXPECT_EQ(label.Font->DX, 2);
    EXPECT_THROW(ValueFromTextOrThrow(left->spec, "abc"), EConvertError);
    // An enumeration name that is not one of its values leaves the property alone.
    EXPECT_FALSE(ValueFromText(label.Published().Find("Alignment")->spec, "gaMiddle").has_value());
}

TEST(PublishedProperties, SettersKeepTheirRules) {
    GuiWorld world;
    auto& form = CreateWidget<TGPForm>(world.kernel.get());
    auto& other = CreateWidget<TGPForm>(world.kernel.get());
    const PublishedProperty* name = form.Published().Find("Name");
    SetPublishedValue(form, *name, std::string("Main"));
    // Names are compared without regard to letter case, so "MAIN" clashes with the first form's
    // "Main". The refused widget keeps its old name.
    EXPECT_THROW(SetPublishedValue(other, *name, std::string("MAIN")), EComponentError);
    EXPECT_EQ(other.Name, "TGPForm1");
    // Renaming to the same name in another letter case is no clash.
    SetPublishedValue(form, *name, std::string("main"));
    EXPECT_EQ(form.Name, "main");

    // 65536 is one above the largest unsigned 16-bit value. Called directly with a number, the
    // setter refuses it instead of wrapping as the text 70000 does for TimeShow above.
    EXPECT_THROW(form.SetTicksShow(65536), ERangeError);
    EXPECT_THROW(SetPublishedValue(form, *form.Published().Find("Condition"), 6), std::invalid_argument);
    // The setter takes a parsed value. The text "5" works for TimeShow after ValueFromTextOrThrow,
    // but as a raw string it has the wrong type.
    EXPECT_THROW(SetPublishedValue(form, *form.Published().Find("TimeShow"), std::string("5")),
                 std::invalid_argument);
}

TEST(HandlerTable, EventsBindByHandlerNameAndSignature) {
    GuiWorld world;
    auto& form = CreateWidget<TGPForm>(world.kernel.get());
    auto& edit = CreateWidget<TGPEdit>(&form);
    THandlerTable handlers;
    int clicks = 0;
    int keys = 0;
    handlers.Publish("On_Link_Click", TNotifyEvent([&](TGPStructure&) { ++clicks; }));
    handlers.Publish("On_Link_Key", TGPKeyEvent([&](TGPStructure&, std::int16_t& key, std::uint32_t) {
                         ++keys;
                         key = kKeyUsed;
                     }));

    // The lookup ignores letter case, and the name remembered below is the published spelling, not
    // the one asked for.
    EXPECT_TRUE(BindHandlerByName(handlers, form, "on_link_click", "OnGPShow"));
    ASSERT_TRUE(form.OnGPShow);
    form.OnGPShow(form);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(published::RememberedHandler(form, "OnGPShow"), "On_Link_Click");

    // Unknown handlers, unknown properties, non-events and other signatures bind nothing.
    EXPECT_FALSE(BindHandlerByName(handlers, form, "On_Link_Missing", "OnGPHide"));
    EXPECT_FALSE(BindHandlerByName(handlers, form, "On_Link_Click", "OnGPKeyDown"));
    EXPECT_FALSE(BindHandlerByName(handlers, form, "On_Link_Click", "Paint"));
    // This event does exist on the edit, as the bind further down shows. The refusal comes from
    // the signature, since a TNotifyEvent does not fit a key event.
    EXPECT_FALSE(BindHandlerByName(handlers, edit, "On_Link_Click", "OnGPKeyDown"));
    EXPECT_FALSE(BindHandlerByName(handlers, form, "", "OnGPHide"));
    EXPECT_FALSE(form.OnGPHide);

    EXPECT_TRUE(BindHandlerByName(handlers, edit, "On_Link_Key", "OnGPKeyDown"));
    // The caller's key is 32 bits wide and the handler's is 16, so KeyDown has to carry the
    // handler's kKeyUsed back into this variable.
    std::int32_t key = 'A';
    EXPECT_TRUE(edit.KeyDown(key, 0));
    EXPECT_EQ(key, kKeyUsed);
    EXPECT_EQ(keys, 1);
    EXPECT_NE(DumpPublished(edit).find("OnGPKeyDown = On_Link_Key\n"), std::string::npos);
}

}  // namespace
}  // namespace zorbrix
