// The SDL game window under the dummy video driver: its shape, its drawing, its events.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/sdl_draw_device.h"
#include "platform/sdl/sdl_window.h"

namespace zg {
namespace {

using Kind = WindowEvent::Kind;

// Opens a borderless window for each test and feeds it made-up SDL events through the Push
// helpers. Poll then returns what the window made of them, in order.
class SdlWindowTest : public ::testing::Test {
  protected:
    // Where no window can be created the test is skipped, not failed. Events left by the creation
    // are read and thrown away, because the tests count exactly what they push.
    void SetUp() override {
        std::string error;
        window = SdlWindow::Create(WindowMode::Borderless, &error);
        if (!window) GTEST_SKIP() << "no video: " << error;
        std::vector<WindowEvent> drained;
        window->PollEvents(drained);
    }
    std::vector<WindowEvent> Poll() {
        std::vector<WindowEvent> out;
        window->PollEvents(out);
        return out;
    }
    Uint32 Id() const { return SDL_GetWindowID(window->Handle()); }

    // An id of 0 stands for the window under test, as SDL gives no window that id; another value
    // addresses the event elsewhere.
    void PushWindowEvent(Uint8 what, Uint32 id = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id ? id : Id();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    // The position is in window coordinates, before any scaling to the 800 x 600 image.
    void PushButton(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = Id();
        e.button.button = button;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = Id();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // Only the key symbol is filled in; scancode and modifiers stay zero.
    void PushKey(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = Id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = Id();
        // Copies at most one byte less than the field holds. The event was zeroed, so the text
        // stays terminated even when it is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
};

// The window starts hidden and appears only through SetVisible, so both states are checked in that
// order.
TEST_F(SdlWindowTest, IsTheCaptionedBorderless800By600WindowAtTheTopLeft) {
    SDL_Window* w = window->Handle();
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Zindle's Genius 1.0");
    int width = 0, height = 0, x = -1, y = -1;
    SDL_GetWindowSize(w, &width, &height);
    SDL_GetWindowPosition(w, &x, &y);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const Uint32 flags = SDL_GetWindowFlags(w);
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    ASSERT_NE(window->Renderer(), nullptr);

    window->SetVisible(true);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
}

// Each case names flags that must all be set and flags that must all be absent. The set flags are
// compared as a whole because SDL_WINDOW_FULLSCREEN_DESKTOP has more than one bit, and a test for
// non-zero would accept plain full screen. A clear value of 0 demands nothing.
TEST_F(SdlWindowTest, OtherModesAreDecoratedOrFullScreen) {
    struct Case {
        WindowMode mode;
        Uint32 set, clear;
    };
    for (const Case c : {Case{WindowMode::Windowed, SDL_WINDOW_RESIZABLE, SDL_WINDOW_BORDERLESS},
                         Case{WindowMode::FullScreen, SDL_WINDOW_FULLSCREEN_DESKTOP, 0}}) {
        auto other = SdlWindow::Create(c.mode);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->Mode(), c.mode);
        const Uint32 flags = SDL_GetWindowFlags(other->Handle());
        EXPECT_EQ(flags & c.set, c.set);
        EXPECT_EQ(flags & c.clear, 0u);
    }
}

TEST_F(SdlWindowTest, DeviceOnTheWindowDrawsTheSameFrameAsTheSoftwareDevice) {
    auto onWindow = SdlDrawDevice::ForRenderer(window->Renderer());
    auto software = SdlDrawDevice::CreateSoftware();
    ASSERT_TRUE(onWindow);
    ASSERT_TRUE(software);
    Picture pic;
    pic.width = pic.height = 16;
    // The last product, 255 * 0x010203 = 0x010100FD, runs over into bit 24, but the OR has that
    // bit set already, so alpha stays 0xFF.
    for (int i = 0; i < 256; ++i) pic.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010203));
    for (SdlDrawDevice* d : {onWindow.get(), software.get()}) {
        d->Clear(0xFF102030);
        d->BeginScene();
        // The test keeps no reference to this texture, so the device has to hold it until the
        // frame is drawn.
        d->SetTexture(d->CreateTexture(pic));
        ScreenVertex q[4];
        // Each row is x, y, u, v. The square is 80 pixels wide, so each of the 16 texels across
        // covers 5 pixels; the same four corners serve as the additive points.
        const float xy[4][4] = {{10, 90, 0, 1}, {10, 10, 0, 0}, {90, 90, 1, 1}, {90, 10, 1, 0}};
        for (int i = 0; i < 4; ++i)
            q[i].x = xy[i][0], q[i].y = xy[i][1], q[i].u = xy[i][2], q[i].v = xy[i][3];
        d->DrawTriangleStrip(q, 4);
        d->SetBlend(BlendMode::Additive);
        d->DrawPointList(q, 4, 12.0f);
        d->EndScene();
        d->Present();
    }
    // The window device keeps its own 800 x 600 frame, readable after Present.
    const Picture a = onWindow->ReadPixels();
    const Picture b = software->ReadPixels();
    ASSERT_EQ(a.width, 800);
    ASSERT_EQ(a.height, 600);
    EXPECT_TRUE(a.pixels == b.pixels);
}

// The 800 x 600 image is scaled evenly and centred in the window, and positions are reported in
// image coordinates. In a 1600 x 600 window the scale is 1 and each side bar is (1600 - 800) / 2 =
// 400 wide, so x = 500 becomes 100. On the right bar, x = 1500 would give 1100 and is held at 799.
TEST_F(SdlWindowTest, PointerPositionsAreInTheScaledImage) {
    auto device = SdlDrawDevice::ForRenderer(window->Renderer());
    ASSERT_TRUE(device);
    struct Case {
        int windowW, windowH;
        int x, y;
        bool pressKept;
        float expectX, expectY;
    };
    const Case cases[] = {
        {800, 600, 123, 456, true, 123, 456},  {1600, 1200, 800, 600, true, 400, 300},  // twice the size
        {1600, 600, 500, 300, true, 100, 300},  // bars of 400 pixels left and right
        {1600, 600, 100, 300, false, 0, 300},   // on the left bar: press dropped, move held at the edge
        {1600, 600, 1500, 10, false, 799, 10},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window->Handle(), c.windowW, c.windowH);
        // Throws away the events caused by the new size, so that only the press and the move are
        // counted below.
        Poll();
        PushButton(c.x, c.y);
        PushMotion(c.x, c.y);
        const auto events = Poll();
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.x << "," << c.y);
        // A press on a bar is dropped while the move is kept, so the move is the last event in
        // either case.
        ASSERT_EQ(events.size(), c.pressKept ? 2u : 1u);
        const WindowEvent& move = events.back();
        EXPECT_EQ(move.kind, Kind::MouseMove);
        EXPECT_EQ(move.x, c.expectX);
        EXPECT_EQ(move.y, c.expectY);
        if (c.pressKept) {
            EXPECT_EQ(events[0].kind, Kind::MouseDown);
            EXPECT_EQ(events[0].x, c.expectX);
            EXPECT_EQ(events[0].y, c.expectY);
        }
    }
}

// Eight events are pushed and seven come out: the key press for a yields nothing because the text
// event brings the letter, and the text of two characters yields one key. The order of pushing is
// kept.
TEST_F(SdlWindowTest, MapsButtonsKeysTextAndClose) {
    PushButton(5, 6, SDL_BUTTON_RIGHT);
    PushKey(SDLK_ESCAPE);
    PushKey(SDLK_a);       // printable: comes as text instead
    PushKey(SDLK_RETURN);  // no text for it
    PushText("a");
    // The bytes C3 A9 decode to 3 * 64 + 41 = 233, which fits in one byte; the euro sign is 0x20AC
    // and is left out.
    PushText("\xC3\xA9\xE2\x82\xAC");  // e-acute kept as 233; the euro sign has no code below 256
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A request to quit and the closing of the window both arrive as Close, hence two of them at
    // the end.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);

    const auto events = Poll();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, Kind::MouseDown);
    EXPECT_EQ(events[0].button, SDL_BUTTON_RIGHT);
    const int keys[] = {27, 13, 'a', 233};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(events[1 + i].kind, Kind::KeyPress);
        EXPECT_EQ(events[1 + i].key, keys[i]);
    }
    EXPECT_EQ(events[5].kind, Kind::Close);
    EXPECT_EQ(events[6].kind, Kind::Close);
}

// A gain cancels the loss directly before it, so neither is reported. In lost, lost, gained only
// the second loss is cancelled and one Deactivate remains; a gain followed by a loss is no such
// pair, and both are kept.
TEST_F(SdlWindowTest, FocusChangesBecomeActivationUnlessTheyCancelOut) {
    struct Case {
        std::vector<Uint8> pushed;
        std::vector<Kind> expected;
    };
    const Uint8 lost = SDL_WINDOWEVENT_FOCUS_LOST, gained = SDL_WINDOWEVENT_FOCUS_GAINED;
    const Case cases[] = {
        {{lost}, {Kind::Deactivate}},
        {{gained}, {Kind::Activate}},
        {{lost, gained}, {}},  // a message box came and went
        {{gained, lost}, {Kind::Activate, Kind::Deactivate}},
        {{gained, lost, gained}, {Kind::Activate}},
        {{lost, lost, gained}, {Kind::Deactivate}},
    };
    for (const Case& c : cases) {
        for (Uint8 what : c.pushed) PushWindowEvent(what);
        // Puts an unrelated event after the focus changes, to show that cancelling a pair removes
        // nothing behind it.
        PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        const auto events = Poll();
        std::vector<Kind> kinds;
        for (const auto& e : events) kinds.push_back(e.kind);
        std::vector<Kind> expected = c.expected;
        expected.push_back(Kind::Close);  // what follows is kept in place
        EXPECT_EQ(kinds, expected) << "case of " << c.pushed.size() << " events";
    }
}

// The id belongs to no window of this test. Neither the focus loss nor the close may come through,
// or another window could close the game.
TEST_F(SdlWindowTest, EventsOfOtherWindowsAreDropped) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, Id() + 100);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, Id() + 100);
    EXPECT_TRUE(Poll().empty());
}

// Waiting must only look at the queue. If it took the event out, the key press would be lost to
// the Poll that follows.
TEST_F(SdlWindowTest, WaitEventLeavesTheEventForPollEvents) {
    PushKey(SDLK_ESCAPE);
    window->WaitEvent(1000);
    const auto events = Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, 27);
    window->WaitEvent(0);  // nothing pending: returns
    EXPECT_TRUE(Poll().empty());
}

}  // namespace
}  // namespace zg
