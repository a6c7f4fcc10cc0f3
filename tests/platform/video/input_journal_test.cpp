/*
 * Follows input from single events to the control states a game reads. InputState applies events,
 * InputJournal holds them back until a tick begins and can record or replay them, and
 * InputComponent turns a state into one bit per control. No device is involved: the tests build
 * events by hand and compare states, bits or recorded text. Submitted events show only after
 * BeginTick, and a component's results change only with Update.
 */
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
    // The base is built before buffer_, so at that point the stream is given no more than the
    // buffer's address.
    explicit SharedStringStream(std::string& target) : std::ostream(&buffer_), buffer_(target) {}

private:
    // Sets up no storage of its own, so characters arrive through overflow and go straight into
    // the target. The text is complete without a flush.
    struct Buffer : std::streambuf {
        explicit Buffer(std::string& t) : target(t) {}
        int_type overflow(int_type c) override {
            if (c != traits_type::eof()) {
                target.push_back(static_cast<char>(c));
            }
            // Returning anything but eof tells the stream that the character was taken.
            return c;
        }
        // A reference to the test's string, which therefore has to outlive the stream.
        std::string& target;
    } buffer_;
};

TEST(InputState, CountsKeysAndIgnoresOutOfRangeEvents) {
    InputState s;
    s.Apply(InputEvent::KeyDown(vk::Shift));
    s.Apply(InputEvent::KeyDown(vk::Shift));  // the other Shift key
    s.Apply(InputEvent::KeyUp(vk::Shift));
    EXPECT_TRUE(s.KeyHeld(vk::Shift));
    s.Apply(InputEvent::KeyUp(vk::Shift));
    s.Apply(InputEvent::KeyUp(vk::Shift));  // an unmatched release stays at zero
    EXPECT_FALSE(s.KeyHeld(vk::Shift));
    // Shows that the count stopped at zero: had the extra release taken it to -1, this press would
    // only bring it back to 0 and the key would not be held.
    s.Apply(InputEvent::KeyDown(vk::Shift));
    EXPECT_TRUE(s.KeyHeld(vk::Shift));

    const InputState before = s;
    s.Apply(InputEvent::KeyDown(0));
    s.Apply(InputEvent::KeyDown(300));
    // Slots, axes and buttons count from zero, so the maximum itself is the first index out of
    // range.
    s.Apply(InputEvent::JoyAxis(kMaxJoysticks, 0, 5));
    s.Apply(InputEvent::JoyAxis(0, kMaxJoystickAxes, 5));
    s.Apply(InputEvent::JoyButton(0, kMaxJoystickButtons, true));
    s.Apply(InputEvent::MouseButton(true, static_cast<MouseButton>(7)));
    EXPECT_EQ(s, before);
    // Queries have the same limits as events: -1 and 256 lie just outside and read as not held.
    EXPECT_FALSE(s.KeyHeld(-1));
    EXPECT_FALSE(s.KeyHeld(256));
}

TEST(InputState, JoystickPlugResetsItsState) {
    InputState s;
    s.Apply(InputEvent::JoyPlug(2, true));
    s.Apply(InputEvent::JoyAxis(2, 1, 12000));
    s.Apply(InputEvent::JoyButton(2, 4, true));
    EXPECT_EQ(s.ConnectedJoysticks(), 1);
    EXPECT_EQ(s.JoystickAt(2).axes[1], 12000);
    // Unplugging clears axes and buttons along with the connected flag, so nothing stays pressed
    // on a device that is gone.
    s.Apply(InputEvent::JoyPlug(2, false));
    EXPECT_FALSE(s.JoystickAt(2).connected);
    EXPECT_EQ(s.JoystickAt(2).axes[1], 0);
    EXPECT_FALSE(s.JoystickAt(2).buttons.test(4));
}

TEST(InputJournal, LiveEventsTakeEffectAtTheNextTick) {
    InputJournal journal;
    journal.Submit(InputEvent::KeyDown(vk::Left));
    EXPECT_FALSE(journal.State().KeyHeld(vk::Left));
    const auto& events = journal.BeginTick(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(journal.State().KeyHeld(vk::Left));
    // An empty tick brings no events but keeps the state, so the key stays held until its release.
    EXPECT_TRUE(journal.BeginTick(2).empty());
    EXPECT_TRUE(journal.State().KeyHeld(vk::Left));
}

TEST(InputJournal, RecordingReplaysToTheSameInput) {
    std::string recorded;
    std::vector<InputState> live;
    {
        // The inner scope ends the journal before the recorded text is read.
        InputJournal journal;
        journal.StartRecording(std::make_unique<SharedStringStream>(recorded));
        // Ticks 1 and 4 have no events and leave no line in the record, so a replay has to carry
        // the state across them.
        const std::vector<std::vector<InputEvent>> perTick = {
            {InputEvent::MouseMove(10, 20), InputEvent::KeyDown(vk::Space, 0, ' ')},
            {},
            {InputEvent::MouseButton(true, MouseButton::Right), InputEvent::JoyPlug(0, true)},
            {InputEvent::JoyAxis(0, 0, -20000), InputEvent::KeyUp(vk::Space)},
            {},
        };
        for (std::uint32_t tick = 0; tick < perTick.size(); ++tick) {
            for (const InputEvent& e : perTick[tick]) {
                journal.Submit(e);
            }
            journal.BeginTick(tick);
            // Keeps a copy of the state after each tick as the reference for the replays.
            live.push_back(journal.State());
        }
    }
    // The space character is 32, the same number as its key, and the right mouse button is written
    // as 1.
    EXPECT_EQ(recorded,
              "0 mouse-move 10 20\n0 key-down 32 0 32\n2 mouse-down 1\n2 joy-added 0\n3 joy-axis 0 0 -20000\n"
              "3 key-up 32\n");

    for (int run = 0; run < 2; ++run) {
        InputJournal replay;
        replay.StartReplay(parseInputScript(recorded));
        for (std::uint32_t tick = 0; tick < live.size(); ++tick) {
            replay.Submit(InputEvent::KeyDown(vk::Escape));  // device input is ignored meanwhile
            replay.BeginTick(tick);
            // A submitted Escape that got through would make the state differ from the live one.
            EXPECT_EQ(replay.State(), live[tick]) << "tick " << tick;
        }
        EXPECT_TRUE(replay.ReplayFinished());
    }
}

TEST(InputJournal, SkippedTicksStillDeliverTheirEvents) {
    InputJournal journal;
    journal.StartReplay({{3, InputEvent::KeyDown(vk::Up)},
                         {5, InputEvent::KeyUp(vk::Up)},
                         {9, InputEvent::KeyDown(vk::Down)}});
    EXPECT_TRUE(journal.BeginTick(2).empty());
    // A tick delivers what is due up to and including it, in order: the press from tick 3, then
    // the release from tick 5, so the key ends up not held.
    EXPECT_EQ(journal.BeginTick(6).size(), 2u);
    EXPECT_FALSE(journal.State().KeyHeld(vk::Up));
    EXPECT_FALSE(journal.ReplayFinished());
    journal.BeginTick(9);
    EXPECT_TRUE(journal.State().KeyHeld(vk::Down));
    EXPECT_TRUE(journal.ReplayFinished());
}

TEST(InputComponent, StatesFromKeysJoystickAndMouseMovement) {
    InputComponent input;
    // The index is the state number, and its codes are alternatives: one held code is enough. Zero
    // marks an unused place.
    input.Keys()[2] = {vk::Left, 0, 0};
    input.Keys()[3] = {vk::Right, -1, 0};
    input.Keys()[4] = {vk::Space, vk::Return, 0};
    input.Keys()[9] = {100000, 0, 0};  // not a key: never held
    InputState s;
    s.Apply(InputEvent::KeyDown(vk::Return));
    s.Apply(InputEvent::MouseMove(100, 50));
    input.Update(s);
    // State 4 comes from Return, its second code. State 3 stays off, so its -1 does not count as
    // held.
    EXPECT_EQ(input.States(), InputStates().set(4));
    EXPECT_EQ(input.MouseDeltaX(), 0);  // the first reading has nothing to compare with

    s.Apply(InputEvent::MouseMove(90, 58));
    s.Apply(InputEvent::KeyUp(vk::Return));
    // The joystick sits in slot 1 while slot 0 is empty, and it still steers once enabled.
    s.Apply(InputEvent::JoyPlug(1, true));
    s.Apply(InputEvent::JoyAxis(1, 0, 9000));
    s.Apply(InputEvent::JoyAxis(1, 1, -9000));
    s.Apply(InputEvent::JoyButton(1, 31, true));
    input.Update(s);
    EXPECT_EQ(input.States(), InputStates());  // the joystick is off by default
    // Differences are taken between updates: 90 - 100 gives -10, and 58 - 50 gives 8.
    EXPECT_EQ(input.MouseDeltaX(), -10);
    EXPECT_EQ(input.MouseDeltaY(), 8);

    input.joystickEnabled = true;
    input.Update(s);
    // Axis 1 at -9000 gives up (0), axis 0 at 9000 gives right (3), and button 31 gives state 4 +
    // 31 = 35.
    EXPECT_EQ(input.States(), InputStates().set(0).set(3).set(35));
    // The mouse has not moved since the last Update, so the earlier difference does not linger.
    EXPECT_EQ(input.MouseDeltaX(), 0);

    // The hat steers while the stick rests.
    s.Apply(InputEvent::JoyAxis(1, 0, 0));
    s.Apply(InputEvent::JoyAxis(1, 1, 0));
    s.Apply(InputEvent::JoyAxis(1, kHatAxisX, -32767));
    s.Apply(InputEvent::JoyAxis(1, kHatAxisY, 32767));
    s.Apply(InputEvent::JoyButton(1, 31, false));
    input.Update(s);
    // Hat left gives state 2 and hat down gives state 1.
    EXPECT_EQ(input.States(), InputStates().set(1).set(2));

    input.keyboardEnabled = false;
    input.joystickEnabled = false;
    s.Apply(InputEvent::KeyDown(vk::Left));
    // Left is held and the hat is still pushed, so only the two switches keep the states empty.
    input.Update(s);
    EXPECT_TRUE(input.States().none());
}

TEST(InputComponent, AssignedMouseButtonsAndJoystickControls) {
    InputComponent input;
    // Joystick and mouse codes share the places used for keys. The flag picks the direction of the
    // axis: false is negative, true is positive.
    input.Keys()[2] = {vk::Left, JoystickAxisCode(0, false), 0};
    input.Keys()[4] = {vk::Space, JoystickButtonCode(2), 0};
    input.Keys()[5] = {0, MouseButtonCode(MouseButton::Middle), 0};
    input.Keys()[1] = {0, JoystickAxisCode(5, true), 0};  // a trigger moves down
    input.joystickEnabled = true;
    InputState s;
    s.Apply(InputEvent::JoyPlug(0, true));
    s.Apply(InputEvent::JoyButton(0, 2, true));
    s.Apply(InputEvent::JoyAxis(0, 5, 20000));
    s.Apply(InputEvent::MouseButton(true, MouseButton::Middle));
    input.Update(s);
    // Button 2 fires and no longer gives state 6; the trigger and the middle button act too.
    EXPECT_EQ(input.States(), InputStates().set(1).set(4).set(5));

    // The stick's left is assigned to left; its right still steers right without an entry.
    s.Apply(InputEvent::JoyButton(0, 2, false));
    s.Apply(InputEvent::JoyAxis(0, 5, 0));
    s.Apply(InputEvent::JoyAxis(0, 0, -20000));
    input.Update(s);
    // The middle button has not been released, so state 5 stays on through these steps.
    EXPECT_EQ(input.States(), InputStates().set(2).set(5));
    s.Apply(InputEvent::JoyAxis(0, 0, 20000));
    input.Update(s);
    EXPECT_EQ(input.States(), InputStates().set(3).set(5));

    // A resting stick does not clear what the keyboard holds; switched-off devices give nothing.
    s.Apply(InputEvent::JoyAxis(0, 0, 0));
    s.Apply(InputEvent::KeyDown(vk::Left));
    input.mouseEnabled = false;
    input.Update(s);
    // State 5 goes because the mouse is off, although its button is still down.
    EXPECT_EQ(input.States(), InputStates().set(2));
    input.joystickEnabled = false;
    input.keyboardEnabled = false;
    s.Apply(InputEvent::JoyButton(0, 2, true));
    input.Update(s);
    EXPECT_TRUE(input.States().none());
}

}  // namespace
}  // namespace zorbrix::platform
