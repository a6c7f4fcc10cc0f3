/*
 * Runs the two video backends through the calls they share: frames go in by Present and are read
 * back by LastFrame or a snapshot, and events come out by PollEvents or WaitEvents. The headless
 * backend is fed by its own inject methods. The SDL one gets events pushed into SDL's queue and a
 * virtual joystick, so its translation into InputEvent and WindowEvent is what is tested. Tests of
 * the SDL backend are skipped where no video driver can be opened.
 */
#include "platform/video/video_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/graphics/png.h"
#include "platform/video/headless_video.h"
#include "platform/video/sdl_video.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::platform {
namespace {

// The single white pixel at the corner shows up a picture that is shifted by even one pixel. White
// and pure red have their channels at 0 or full, so they come back from the 16-bit surface as
// exactly 0xFFFFFF and 0xFF0000 in the PNG.
Surface16 testCard() {
    Surface16 s(800, 600, rgb565(8, 8, 40));
    s.Fill(Rect{100, 100, 300, 200}, rgb565(255, 0, 0));
    s.Fill(Rect{0, 0, 1, 1}, rgb565(255, 255, 255));
    return s;
}

VideoOptions headless() {
    VideoOptions o;
    o.backend = VideoOptions::Backend::Headless;
    return o;
}

TEST(HeadlessVideo, KeepsTheLastFrameAndWritesItAsPng) {
    auto video = createVideoBackend(headless());
    EXPECT_EQ(video->Name(), "headless");
    const std::string path = ::testing::TempDir() + "headless_snapshot.png";
    EXPECT_FALSE(writeSnapshot(*video, path));  // nothing shown yet
    EXPECT_EQ(video->PresentPath(), "headless");
    // It therefore has to stay alive until the last snapshot below; a temporary would be gone
    // after Present.
    const Surface16 card = testCard();  // the headless backend shows the surface itself
    video->Present(card);
    EXPECT_EQ(video->FramesPresented(), 1u);
    EXPECT_EQ(video->LastFrame().Pixel(150, 150), rgb565(255, 0, 0));
    ASSERT_TRUE(writeSnapshot(*video, path));

    std::ifstream in(path, std::ios::binary);
    // Without the extra parentheses round the first iterator, this would declare a function named
    // bytes.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const Image image = decodePng(bytes);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    EXPECT_EQ(image.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.At(150, 150), 0xFF0000u);
    std::remove(path.c_str());

    // A frame of the wrong size raises an error, while a snapshot that can't be written only
    // returns false.
    EXPECT_THROW(video->Present(Surface16(640, 480)), VideoError);
    EXPECT_FALSE(writeSnapshot(*video, "/nonexistent-folder/x.png"));
}

TEST(HeadlessVideo, DeliversInjectedEventsAndWakesFromAnotherThread) {
    VideoOptions options = headless();
    options.headlessDesktopWidth = 640;
    options.headlessDesktopHeight = 480;
    HeadlessVideo video(options);
    EXPECT_EQ(video.DesktopSize().width, 640);
    EXPECT_TRUE(video.FullScreen());
    video.SetFullScreen(false);
    EXPECT_FALSE(video.FullScreen());

    video.InjectInput(InputEvent::KeyDown(vk::Escape));
    video.InjectWindowEvent(WindowEvent::Deactivated);
    // The target is clamped to the surface, 900 to 799 and -3 to 0, and the move is reported like
    // any other input, after the key already waiting.
    video.WarpMouse(900, -3);
    PlatformEvents events;
    // The events are queued already, so the ten seconds are only an upper limit. Input and window
    // events arrive in separate lists.
    video.WaitEvents(events, std::chrono::seconds(10));
    ASSERT_EQ(events.input.size(), 2u);
    EXPECT_EQ(events.input[0], InputEvent::KeyDown(vk::Escape));
    EXPECT_EQ(events.input[1], InputEvent::MouseMove(799, 0));
    ASSERT_EQ(events.window.size(), 1u);

    events.clear();
    // The wake-up may come before the wait begins or during it. The thread must be joined before
    // video goes out of scope, since it still uses it by reference.
    std::thread waker([&] { video.WakeUp(); });
    video.WaitEvents(events, std::chrono::seconds(30));  // returns on the wake-up, with nothing
    waker.join();
    EXPECT_TRUE(events.empty());
}

// The dummy driver of the test environment: a window that nobody sees, with the real renderer,
// texture upload and event translation.
class SdlVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        VideoOptions options;
        options.fullScreen = false;
        try {
            video_ = std::make_unique<SdlVideo>(options);
        } catch (const VideoError& e) {
            GTEST_SKIP() << "no SDL video driver: " << e.what();
        }
        // Takes away what creating the window queued, so that the tests can count exactly the
        // events they push.
        PlatformEvents startup;
        video_->PollEvents(startup);
    }
    PlatformEvents PushAndPoll(SDL_Event event) {
        // SDL copies the event into its queue, so the address of a local parameter is enough.
        SDL_PushEvent(&event);
        PlatformEvents out;
        video_->PollEvents(out);
        return out;
    }
    // Builds the key event by hand, with the state matching the type; fields not set here stay
    // zero.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    std::unique_ptr<SdlVideo> video_;
};

TEST_F(SdlVideoTest, PresentsAndKeepsTheFrame) {
    EXPECT_EQ(video_->Name(), "sdl");
    // The card is a temporary that is gone by the next line, so the frame read back must be one
    // that the backend keeps itself, unlike the headless case above.
    video_->Present(testCard());
    EXPECT_EQ(video_->FramesPresented(), 1u);
    EXPECT_EQ(video_->LastFrame().Pixel(150, 150), rgb565(255, 0, 0));
    EXPECT_THROW(video_->Present(Surface16(10, 10)), VideoError);
    EXPECT_GT(video_->DesktopSize().width, 0);
}

TEST_F(SdlVideoTest, TranslatesKeysToVirtualKeyCodes) {
    // The code stays 65 with or without Shift; Shift shows in the modifiers and in the character.
    // The release further down carries neither.
    auto down = PushAndPoll(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    ASSERT_EQ(down.input.size(), 1u);
    EXPECT_EQ(down.input[0], InputEvent::KeyDown(65, kModShift, 'A'));
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1)).input.empty());  // auto-repeat
    auto up = PushAndPoll(Key(SDL_KEYUP, SDLK_a));
    ASSERT_EQ(up.input.size(), 1u);
    EXPECT_EQ(up.input[0], InputEvent::KeyUp(65));
    // A key without a virtual-key code is dropped and not reported as code 0.
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYDOWN, SDLK_VOLUMEUP)).input.empty());
}

TEST_F(SdlVideoTest, AltEnterTogglesFullScreenAndIsNotReported) {
    ASSERT_FALSE(video_->FullScreen());
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)).input.empty());
    EXPECT_TRUE(video_->FullScreen());
    // The release comes without Alt and must still be swallowed, or the program would see a key go
    // up that never went down. The backend thus has to remember the press it took.
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYUP, SDLK_RETURN)).input.empty());
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)).input.empty());
    EXPECT_FALSE(video_->FullScreen());
    EXPECT_TRUE(PushAndPoll(Key(SDL_KEYUP, SDLK_RETURN)).input.empty());
    // Return on its own is reported again, so swallowing ends with the release of the earlier
    // press.
    auto plain = PushAndPoll(Key(SDL_KEYDOWN, SDLK_RETURN));
    ASSERT_EQ(plain.input.size(), 1u);
    EXPECT_EQ(plain.input[0].code, vk::Return);
}

TEST_F(SdlVideoTest, MouseInSurfacePixelsAndWindowEvents) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 123;
    motion.motion.y = 456;
    auto moved = PushAndPoll(motion);
    ASSERT_EQ(moved.input.size(), 1u);
    // The position comes back unchanged, which relies on the window showing the surface one to
    // one.
    EXPECT_EQ(moved.input[0], InputEvent::MouseMove(123, 456));

    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 123;
    button.button.y = 456;
    auto pressed = PushAndPoll(button);
    ASSERT_EQ(pressed.input.size(), 1u);  // same place: no new move
    EXPECT_EQ(pressed.input[0], InputEvent::MouseButton(true, MouseButton::Right));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto closing = PushAndPoll(quit);
    ASSERT_EQ(closing.window.size(), 1u);
    EXPECT_EQ(closing.window[0], WindowEvent::Quit);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Focus changes go to the window list, in the same way as the quit request.
    auto lost = PushAndPoll(focus);
    ASSERT_EQ(lost.window.size(), 1u);
    EXPECT_EQ(lost.window[0], WindowEvent::Deactivated);
}

TEST_F(SdlVideoTest, WakeUpEndsTheWaitFromAnotherThread) {
    PlatformEvents events;
    std::thread waker([&] { video_->WakeUp(); });
    video_->WaitEvents(events, std::chrono::seconds(30));
    waker.join();
    EXPECT_TRUE(events.empty());
}

// A virtual stick through SDL's own joystick layer: plugged in, moved, pressed and pulled out
// while the backend runs.
TEST_F(SdlVideoTest, JoysticksPlugInAndOutAtAnyTime) {
    // The dummy driver's window never has the focus, and SDL drops stick input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Both rounds expect the stick as device 0, so unplugging the first must free its number for
    // the second.
    for (const SDL_JoystickType type : {SDL_JOYSTICK_TYPE_UNKNOWN, SDL_JOYSTICK_TYPE_GAMECONTROLLER}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Enough buttons for the virtual controller's mapping to include the D-pad.
        const int device = SDL_JoystickAttachVirtual(type, 2, SDL_CONTROLLER_BUTTON_MAX, 1);
        ASSERT_GE(device, 0) << SDL_GetError();
        // A device index can shift as sticks come and go, while the instance ID stays with this
        // one; the stick is looked up by the latter.
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device);
        PlatformEvents events;
        video_->PollEvents(events);
        ASSERT_FALSE(events.input.empty());
        EXPECT_EQ(events.input.front(), InputEvent::JoyPlug(0, true));

        // SDL finds only opened joysticks by instance ID, so a result shows that the backend
        // opened the stick when it was plugged in.
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(instance);
        ASSERT_NE(stick, nullptr);
        // Setting a virtual axis or button only stores the value; SDL turns it into events when
        // the joysticks are next updated, here during PollEvents.
        SDL_JoystickSetVirtualAxis(stick, 0, -30000);
        SDL_JoystickSetVirtualButton(stick, 1, SDL_PRESSED);
        events.clear();
        video_->PollEvents(events);
        const bool controller = SDL_IsGameController(device) == SDL_TRUE;
        bool axis = false;
        bool button = false;
        for (const InputEvent& e : events.input) {
            EXPECT_EQ(e.device, 0);
            axis = axis || (e.kind == InputEvent::Kind::JoyAxis && e.value == -30000);
            button = button || e.kind == InputEvent::Kind::JoyButtonDown;
        }
        EXPECT_TRUE(axis);
        // A mapped controller names its buttons by the mapping; a plain stick by its number.
        EXPECT_TRUE(button || controller);

        // The hat (a controller's D-pad) arrives as the two hat axes.
        if (SDL_IsGameController(device) == SDL_TRUE) {
            SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
            SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
        } else {
            SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
        }
        events.clear();
        video_->PollEvents(events);
        bool hatX = false;
        bool hatY = false;
        for (const InputEvent& e : events.input) {
            // Left and up are the negative ends of the two axes, so a hat held at the upper left
            // gives -32767 on both.
            hatX = hatX || (e.kind == InputEvent::Kind::JoyAxis && e.code == kHatAxisX && e.value == -32767);
            hatY = hatY || (e.kind == InputEvent::Kind::JoyAxis && e.code == kHatAxisY && e.value == -32767);
        }
        EXPECT_TRUE(hatX && hatY);

        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
        events.clear();
        video_->PollEvents(events);
        ASSERT_FALSE(events.input.empty());
        // The removal is checked as the last event, as others for the same stick may come before
        // it.
        EXPECT_EQ(events.input.back(), InputEvent::JoyPlug(0, false));
    }
}

}  // namespace
}  // namespace zorbrix::platform
