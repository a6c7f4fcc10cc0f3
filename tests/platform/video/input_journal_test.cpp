#include "platform/video/input_journal.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/video/input_component.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::platform {
namespace {

// Captures what the recorder writes while the journal owns the stream.
class SharedStringStream : public std::ostream {
public:
    explicit SharedStringStream(std::string& target) : std::ostream(&buffer_), buffer_(target) {}

private:
    struct Buffer : std::streambuf {
        explicit Buffer(std::string& t) : target(t) {}
        int_type overflow(int_type c) override {
            if (c != traits_type::eof()) {
                target.push_back(static_cast<char>(c));
            }
            return c;
        }
        std::string& target;
    } buffer_;
};

TEST(InputState, CountsKeysAndIgnoresOutOfRangeEvents) {
    InputState s;
    s.apply(InputEvent::keyDown(vk::Shift));
    s.apply(InputEvent::keyDown(vk::Shift));  // the other Shift key
    s.apply(InputEvent::keyUp(vk::Shift));
    EXPECT_TRUE(s.keyHeld(vk::Shift));
    s.apply(InputEvent::keyUp(vk::Shift));
    s.apply(InputEvent::keyUp(vk::Shift));  // an unmatched release stays at zero
    EXPECT_FALSE(s.keyHeld(vk::Shift));
    s.apply(InputEvent::keyDown(vk::Shift));
    EXPECT_TRUE(s.keyHeld(vk::Shift));

    const InputState before = s;
    s.apply(InputEvent::keyDown(0));
    s.apply(InputEvent::keyDown(300));
    s.apply(InputEvent::joyAxis(kMaxJoysticks, 0, 5));
    s.apply(InputEvent::joyAxis(0, kMaxJoystickAxes, 5));
    s.apply(InputEvent::joyButton(0, kMaxJoystickButtons, true));
    s.apply(InputEvent::mouseButton(true, static_cast<MouseButton>(7)));
    EXPECT_EQ(s, before);
    EXPECT_FALSE(s.keyHeld(-1));
    EXPECT_FALSE(s.keyHeld(256));
}

TEST(InputState, JoystickPlugResetsItsState) {
    InputState s;
    s.apply(InputEvent::joyPlug(2, true));
    s.apply(InputEvent::joyAxis(2, 1, 12000));
    s.apply(InputEvent::joyButton(2, 4, true));
    EXPECT_EQ(s.connectedJoysticks(), 1);
    EXPECT_EQ(s.joystick(2).axes[1], 12000);
    s.apply(InputEvent::joyPlug(2, false));
    EXPECT_FALSE(s.joystick(2).connected);
    EXPECT_EQ(s.joystick(2).axes[1], 0);
    EXPECT_FALSE(s.joystick(2).buttons.test(4));
}

TEST(InputJournal, LiveEventsTakeEffectAtTheNextTick) {
    InputJournal journal;
    journal.submit(InputEvent::keyDown(vk::Left));
    EXPECT_FALSE(journal.state().keyHeld(vk::Left));
    const auto& events = journal.beginTick(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(journal.state().keyHeld(vk::Left));
    EXPECT_TRUE(journal.beginTick(2).empty());
    EXPECT_TRUE(journal.state().keyHeld(vk::Left));
}

TEST(InputJournal, RecordingReplaysToTheSameInput) {
    std::string recorded;
    std::vector<InputState> live;
    {
        InputJournal journal;
        journal.startRecording(std::make_unique<SharedStringStream>(recorded));
        const std::vector<std::vector<InputEvent>> perTick = {
            {InputEvent::mouseMove(10, 20), InputEvent::keyDown(vk::Space, 0, ' ')},
            {},
            {InputEvent::mouseButton(true, MouseButton::Right), InputEvent::joyPlug(0, true)},
            {InputEvent::joyAxis(0, 0, -20000), InputEvent::keyUp(vk::Space)},
            {},
        };
        for (std::uint32_t tick = 0; tick < perTick.size(); ++tick) {
            for (const InputEvent& e : perTick[tick]) {
                journal.submit(e);
            }
            journal.beginTick(tick);
            live.push_back(journal.state());
        }
    }
    EXPECT_EQ(recorded,
              "0 mouse-move 10 20\n0 key-down 32 0 32\n2 mouse-down 1\n2 joy-added 0\n3 joy-axis 0 0 -20000\n"
              "3 key-up 32\n");

    for (int run = 0; run < 2; ++run) {
        InputJournal replay;
        replay.startReplay(parseInputScript(recorded));
        for (std::uint32_t tick = 0; tick < live.size(); ++tick) {
            replay.submit(InputEvent::keyDown(vk::Escape));  // device input is ignored meanwhile
            replay.beginTick(tick);
            EXPECT_EQ(replay.state(), live[tick]) << "tick " << tick;
        }
        EXPECT_TRUE(replay.replayFinished());
    }
}

TEST(InputJournal, SkippedTicksStillDeliverTheirEvents) {
    InputJournal journal;
    journal.startReplay({{3, InputEvent::keyDown(vk::Up)},
                         {5, InputEvent::keyUp(vk::Up)},
                         {9, InputEvent::keyDown(vk::Down)}});
    EXPECT_TRUE(journal.beginTick(2).empty());
    EXPECT_EQ(journal.beginTick(6).size(), 2u);
    EXPECT_FALSE(journal.state().keyHeld(vk::Up));
    EXPECT_FALSE(journal.replayFinished());
    journal.beginTick(9);
    EXPECT_TRUE(journal.state().keyHeld(vk::Down));
    EXPECT_TRUE(journal.replayFinished());
}

TEST(InputComponent, StatesFromKeysJoystickAndMouseMovement) {
    InputComponent input;
    input.keyAssignment()[2] = {vk::Left, 0, 0};
    input.keyAssignment()[3] = {vk::Right, -1, 0};
    input.keyAssignment()[4] = {vk::Space, vk::Return, 0};
    input.keyAssignment()[9] = {100000, 0, 0};  // not a key: never held
    InputState s;
    s.apply(InputEvent::keyDown(vk::Return));
    s.apply(InputEvent::mouseMove(100, 50));
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(4));
    EXPECT_EQ(input.mouseDeltaX(), 0);  // the first reading has nothing to compare with

    s.apply(InputEvent::mouseMove(90, 58));
    s.apply(InputEvent::keyUp(vk::Return));
    s.apply(InputEvent::joyPlug(1, true));
    s.apply(InputEvent::joyAxis(1, 0, 9000));
    s.apply(InputEvent::joyAxis(1, 1, -9000));
    s.apply(InputEvent::joyButton(1, 31, true));
    input.update(s);
    EXPECT_EQ(input.states(), InputStates());  // the joystick is off by default
    EXPECT_EQ(input.mouseDeltaX(), -10);
    EXPECT_EQ(input.mouseDeltaY(), 8);

    input.joystickEnabled = true;
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(0).set(3).set(35));
    EXPECT_EQ(input.mouseDeltaX(), 0);

    // The hat steers while the stick rests.
    s.apply(InputEvent::joyAxis(1, 0, 0));
    s.apply(InputEvent::joyAxis(1, 1, 0));
    s.apply(InputEvent::joyAxis(1, kHatAxisX, -32767));
    s.apply(InputEvent::joyAxis(1, kHatAxisY, 32767));
    s.apply(InputEvent::joyButton(1, 31, false));
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(1).set(2));

    input.keyboardEnabled = false;
    input.joystickEnabled = false;
    s.apply(InputEvent::keyDown(vk::Left));
    input.update(s);
    EXPECT_TRUE(input.states().none());
}

TEST(InputComponent, AssignedMouseButtonsAndJoystickControls) {
    InputComponent input;
    input.keyAssignment()[2] = {vk::Left, JoystickAxisCode(0, false), 0};
    input.keyAssignment()[4] = {vk::Space, JoystickButtonCode(2), 0};
    input.keyAssignment()[5] = {0, MouseButtonCode(MouseButton::Middle), 0};
    input.keyAssignment()[1] = {0, JoystickAxisCode(5, true), 0};  // a trigger moves down
    input.joystickEnabled = true;
    InputState s;
    s.apply(InputEvent::joyPlug(0, true));
    s.apply(InputEvent::joyButton(0, 2, true));
    s.apply(InputEvent::joyAxis(0, 5, 20000));
    s.apply(InputEvent::mouseButton(true, MouseButton::Middle));
    input.update(s);
    // Button 2 fires and no longer gives state 6; the trigger and the middle button act too.
    EXPECT_EQ(input.states(), InputStates().set(1).set(4).set(5));

    // The stick's left is assigned to left; its right still steers right without an entry.
    s.apply(InputEvent::joyButton(0, 2, false));
    s.apply(InputEvent::joyAxis(0, 5, 0));
    s.apply(InputEvent::joyAxis(0, 0, -20000));
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(2).set(5));
    s.apply(InputEvent::joyAxis(0, 0, 20000));
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(3).set(5));

    // A resting stick does not clear what the keyboard holds; switched-off devices give nothing.
    s.apply(InputEvent::joyAxis(0, 0, 0));
    s.apply(InputEvent::keyDown(vk::Left));
    input.mouseEnabled = false;
    input.update(s);
    EXPECT_EQ(input.states(), InputStates().set(2));
    input.joystickEnabled = false;
    input.keyboardEnabled = false;
    s.apply(InputEvent::joyButton(0, 2, true));
    input.update(s);
    EXPECT_TRUE(input.states().none());
}

}  // namespace
}  // namespace zorbrix::platform
