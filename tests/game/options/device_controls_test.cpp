/*
 * Checks the names of mouse and joystick controls and the assigning of such a control to an
 * action. The first test turns codes into names and back. The second works on one key table step
 * by step, so its later checks rest on the assignment made at its start.
 */
#include <gtest/gtest.h>

#include "game/options/device_controls.h"
#include "game/options/key_names.h"
#include "platform/video/input_component.h"

namespace zorbrix {
namespace {

using platform::JoystickAxisCode;
using platform::JoystickButtonCode;
using platform::MouseButton;
using platform::MouseButtonCode;

TEST(DeviceControls, NamesBothWays) {
    struct Case {
        std::int32_t code;
        const char* name;
    };
    // Names count from 1 where codes count from 0: button 31 is "Button 32" and axis 5 is "Axis
    // 6". The flag gives the direction, false for "-" or "Left", true for "+" or "Down".
    const Case cases[] = {
        {MouseButtonCode(MouseButton::Left), "Mouse L"},
        {MouseButtonCode(MouseButton::Right), "Mouse R"},
        {MouseButtonCode(MouseButton::Middle), "Mouse M"},
        {JoystickButtonCode(0), "Button 1"},
        {JoystickButtonCode(31), "Button 32"},
        {JoystickAxisCode(0, false), "Axis 1-"},
        {JoystickAxisCode(5, true), "Axis 6+"},
        {JoystickAxisCode(platform::kHatAxisX, false), "Hat Left"},
        {JoystickAxisCode(platform::kHatAxisY, true), "Hat Down"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlName(c.code), c.name) << c.code;
        EXPECT_EQ(ControlCode(c.name), c.code) << c.name;
    }
    // Keyboard codes and codes past each device's range are no controls, and no control is a key.
    for (std::int32_t code : {0, 32, 255, -1, MouseButtonCode(MouseButton::Middle) + 1,
                              JoystickButtonCode(32), JoystickAxisCode(16, false)}) {
        EXPECT_EQ(ControlName(code), "") << code;
    }
    EXPECT_EQ(ControlCode(""), -1);
    EXPECT_EQ(ControlCode("Space"), -1);
    EXPECT_EQ(ControlCode("Button 33"), -1);
    EXPECT_EQ(KeyName(JoystickButtonCode(3)), "");
    EXPECT_FALSE(IsKeyCode(MouseButtonCode(MouseButton::Left)));
}

TEST(DeviceControls, TwoActionsCannotShareAControl) {
    TKeyAssignTable table = TKeyAssignTable::Defaults();
    std::size_t conflict = 99;
    EXPECT_EQ(AssignControl(table, kStateFire, JoystickButtonCode(3)), TKeyAssignResult::Assigned);
    EXPECT_EQ(table.Codes[kStateFire][kControlSlot], JoystickButtonCode(3));
    EXPECT_EQ(table.FirstKey(kStateFire), 32);  // the key stays beside it
    // Taken after the first assignment: the conflict, the repeat and both refusals below must
    // leave the table exactly as it is here.
    const TKeyAssignTable before = table;
    EXPECT_EQ(AssignControl(table, kStateChargedShot, JoystickButtonCode(3), &conflict),
              TKeyAssignResult::Conflict);
    EXPECT_EQ(conflict, kStateFire);
    EXPECT_EQ(table, before);
    // Its own control again, a key code, a state that is no grid row.
    EXPECT_EQ(AssignControl(table, kStateFire, JoystickButtonCode(3)), TKeyAssignResult::Assigned);
    EXPECT_EQ(AssignControl(table, kStateUp, 'A'), TKeyAssignResult::Refused);
    // The middle mouse button is a control with a name, so it is state 6 that gets this refused.
    EXPECT_EQ(AssignControl(table, 6, MouseButtonCode(MouseButton::Middle)), TKeyAssignResult::Refused);
    EXPECT_EQ(table, before);
    // A key and a control never conflict with each other.
    EXPECT_EQ(FindKeyConflict(table, kStateUp, JoystickButtonCode(3)), std::nullopt);
}

}  // namespace
}  // namespace zorbrix
