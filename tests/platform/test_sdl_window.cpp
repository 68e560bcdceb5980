// The game window on SDL's offscreen driver: creation with the constants' title and the icon,
// the failure when the icon is missing, SDL events reaching the listener through the window's
// rules, the quit event, the clipboard, the cursor count and the window's geometry.
#include "windoweventlog.h"

#include "enginestring.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "textencoding.h"

#include <SDL.h>
#include <gtest/gtest.h>

using Calls = std::vector<std::string>;

namespace
{
    // The tests name the icon explicitly because the default path finds nothing beside the test
    // program.
    std::string iconPath()
    {
        return qmtest::sourcePath("../data/sys/icon.bmp");
    }

    std::unique_ptr<Engine::iWindow> openWindow(int width = 640, int height = 480, const std::wstring& title = L"")
    {
        Engine::sEngineWindowDesc desc;
        desc.title = title;
        desc.iconPath = iconPath();
        desc.width = width;
        desc.height = height;
        return Engine::createEngineWindow(desc);
    }

    SDL_Window* sdlOf(const Engine::iWindow& window)
    {
        return static_cast<SDL_Window*>(window.getNativeHandle());
    }

    // Takes every waiting event, as the run loop would before a frame.
    Calls drain()
    {
        windowtest::cEventLog log;
        // The listener reports that there is no graphics device, which is the state the "maximised
        // without a device" row below expects.
        log.graphicsDevice = false;
        // Any result but kHandled ends the loop, so a quit event would stop it too and leave later
        // events in the queue.
        while (Engine::processNextWindowEvent(log) == Engine::eWindowEventResult::kHandled)
        {
        }
        return log.calls;
    }

    SDL_Event windowEvent(Uint32 windowId, Uint8 kind)
    {
        // The window id matters: an event that carries another window's id must not reach the
        // listener.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = kind;
        return e;
    }

    // The default is a fresh press. repeat marks the key-downs that SDL sends while a key is held,
    // which the window treats differently.
    SDL_Event keyEvent(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }

    SDL_Event textEvent(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so longer text is cut to fit and still ends
        // in a zero.
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        return e;
    }
}

TEST(SdlWindow, CreatedHiddenAtItsSizeWithTheTitleItIsGiven)
{
    // The caption is UTF-8 on SDL's side; none given leaves it empty.
    for (const std::string& title : {std::string("Quillmarch \xc3\xbc Test"), std::string()})
    {
        // The window is destroyed at the end of each pass, so the untitled one is created from
        // scratch and cannot show the first one's caption.
        auto window = openWindow(640, 480, Engine::utf8ToWide(title));
        ASSERT_NE(window, nullptr);
        // A check that the test really runs without a screen; the sizes below rely on the
        // offscreen driver.
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
        EXPECT_EQ(SDL_GetWindowTitle(sdlOf(*window)), title);
        const Uint32 flags = SDL_GetWindowFlags(sdlOf(*window));
        EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
        EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
        Engine::sWindowRect client;
        ASSERT_TRUE(window->getClientRect(client));
        EXPECT_EQ(client.right - client.left, 640);
        EXPECT_EQ(client.bottom - client.top, 480);
        int drawableWidth = 0, drawableHeight = 0;
        window->getDrawableSize(drawableWidth, drawableHeight);
        EXPECT_EQ(drawableWidth, 640);
        EXPECT_EQ(drawableHeight, 480);
        EXPECT_FALSE(window->isMinimized());
        EXPECT_FALSE(window->isFullscreen());
    }
}

TEST(SdlWindow, AMissingOrBrokenIconStopsStartUpWithItsNameAndLeavesNothingOpen)
{
    // The file starts with the two letters of a bitmap but has no usable header behind them, so
    // opening it works and reading it as a picture fails.
    const std::string broken = qmtest::caseDir() + "/broken.bmp";
    ASSERT_TRUE(qmtest::writeFile(broken, "BM not really a picture"));
    const std::pair<std::string, std::string> cases[] = {
        {qmtest::caseDir() + "/missing.bmp", "missing.bmp"},
        {broken, "broken.bmp"},
        {"", "data/sys/icon.bmp"}, // the default: nothing beside the test program
    };
    for (const auto& [path, named] : cases)
    {
        Engine::sEngineWindowDesc desc;
        desc.iconPath = path;
        try
        {
            // Failure is reported by throwing an engine string, not by a null window. Returning
            // normally is therefore counted as an error.
            Engine::createEngineWindow(desc);
            ADD_FAILURE() << "no error for " << named;
        }
        catch (const Engine::cString<char>& error)
        {
            EXPECT_NE(error.find(named), std::string::npos) << error;
            EXPECT_NE(error.find("icon"), std::string::npos) << error;
        }
        // The video system must be shut down again after the failure, or the next attempt would
        // start from a half-open state. It also means that no earlier test may leave a window
        // open.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << named;
    }
}

// Each case gets its own window. Made-up events go into SDL's real queue and come out through
// processNextWindowEvent, so the translation is tested together with the queue.
class SdlWindowEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = openWindow();
        // Creating the window can queue events of its own; left there, they would appear in the
        // first expectation.
        drain();
    }

    Calls pushAndTake(SDL_Event e)
    {
        // SDL copies the event into its queue and returns 1 only when it was really added; 0 means
        // a filter dropped it.
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        return drain();
    }

    Uint32 windowId() const { return SDL_GetWindowID(sdlOf(*m_window)); }

    std::unique_ptr<Engine::iWindow> m_window;
};

TEST_F(SdlWindowEvents, SdlEventsReachTheListenerThroughTheWindowsRules)
{
    struct sCase
    {
        const char* name;
        SDL_Event event;
        Calls expected;
    };
    const Uint32 id = windowId();
    // Keys arrive as key codes, not as characters: q gives 81, the code of capital Q, and shift
    // leaves 7 at 55. Escape, Enter and Backspace also give a character, but a held Backspace
    // gives only the repeated character. Alt swallows a letter unless Ctrl is down too, and
    // holding Alt+Enter must not toggle again and again. Typed text gives one call per code point,
    // not per byte: the two bytes C3 A9 become 233 and the three bytes E2 82 AC become 8364.
    const sCase cases[] = {
        {"close button", windowEvent(id, SDL_WINDOWEVENT_CLOSE), {"close"}},
        {"focus gained", windowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED),
         {"acquire 1", "appPaused 0", "soundPaused 0", "logicPaused 0"}},
        {"focus lost", windowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST), {"acquire 0", "appPaused 1", "soundPaused 1"}},
        {"minimised", windowEvent(id, SDL_WINDOWEVENT_MINIMIZED), {"logicPaused 1"}},
        {"restored", windowEvent(id, SDL_WINDOWEVENT_RESTORED), {"logicPaused 0", "soundPaused 0"}},
        {"maximised without a device", windowEvent(id, SDL_WINDOWEVENT_MAXIMIZED), {"logicPaused 0", "soundPaused 0"}},
        {"another window", windowEvent(id + 100, SDL_WINDOWEVENT_CLOSE), {}},
        {"letter", keyEvent(SDLK_q), {"key 81"}},
        {"shifted digit", keyEvent(SDLK_7, KMOD_LSHIFT), {"key 55"}},
        {"function key", keyEvent(SDLK_F11), {"key 122"}},
        {"keypad digit", keyEvent(SDLK_KP_5), {"key 101"}},
        {"escape", keyEvent(SDLK_ESCAPE), {"key 27", "char 27"}},
        {"keypad enter", keyEvent(SDLK_KP_ENTER), {"key 13", "char 13"}},
        {"held backspace", keyEvent(SDLK_BACKSPACE, KMOD_NONE, true), {"repeated char 8"}},
        {"alt+enter", keyEvent(SDLK_RETURN, KMOD_LALT), {"toggleFullscreen"}},
        {"right alt+keypad enter", keyEvent(SDLK_KP_ENTER, KMOD_RALT), {"toggleFullscreen"}},
        {"alt+enter held", keyEvent(SDLK_RETURN, KMOD_LALT, true), {}},
        {"alt+letter", keyEvent(SDLK_q, KMOD_LALT), {}},
        {"ctrl+alt+letter", keyEvent(SDLK_q, KMOD_LALT | KMOD_LCTRL), {"key 81"}},
        {"alt alone", keyEvent(SDLK_LALT, KMOD_LALT), {}},
        {"f10", keyEvent(SDLK_F10), {}},
        {"key without a code", keyEvent(SDLK_AUDIOPLAY), {}},
        {"typed text", textEvent("h\xc3\xa9\xe2\x82\xac"), {"char 104", "char 233", "char 8364"}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(pushAndTake(c.event), c.expected) << c.name;
}

// SDL marks only the key event of a held key's repeat; the text it types comes as the next event
// and counts as repeated too. Text that does not follow a repeated key-down is typed anew.
TEST_F(SdlWindowEvents, TheTextRightAfterARepeatedKeyDownIsRepeatedText)
{
    // The first w gives key 87 and char 119. The repeated key-down logs nothing itself but marks
    // the next w as repeated, and that uses the mark up, so x is new text. After the second repeat
    // an event for another window comes between; it logs nothing, yet it clears the mark, so y is
    // new text as well.
    for (SDL_Event e : {keyEvent(SDLK_w), textEvent("w"), keyEvent(SDLK_w, KMOD_NONE, true), textEvent("w"), textEvent("x"),
                        keyEvent(SDLK_w, KMOD_NONE, true), windowEvent(windowId() + 100, SDL_WINDOWEVENT_CLOSE), textEvent("y")})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    // The queue is emptied only after all eight events are in it, so each one directly follows the
    // one before.
    EXPECT_EQ(drain(), (Calls{"key 87", "char 119", "repeated char 119", "char 120", "char 121"}));
}

TEST_F(SdlWindowEvents, QuitApplicationEndsTheLoopAndAnEmptyQueueAsksForAFrame)
{
    windowtest::cEventLog log;
    EXPECT_EQ(Engine::processNextWindowEvent(log), Engine::eWindowEventResult::kNone);
    Engine::platform::quitApplication();
    // The quit is handed out once, as a result and not as a call to the listener. After that the
    // queue counts as empty again.
    EXPECT_EQ(Engine::processNextWindowEvent(log), Engine::eWindowEventResult::kQuit);
    EXPECT_EQ(Engine::processNextWindowEvent(log), Engine::eWindowEventResult::kNone);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(SdlWindowEvents, AnEmptyTextLeavesTheClipboardAlone)
{
    Engine::platform::copyTextToClipboard("HERO-CODE-1");
    Engine::platform::copyTextToClipboard("");
    // SDL returns a copy that the caller has to release with SDL_free.
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "HERO-CODE-1");
    SDL_free(text);
}

TEST_F(SdlWindowEvents, TheCursorShowsOnceShowsHaveCaughtUpWithHides)
{
    namespace platform = Engine::platform;
    // SDL_QUERY reads the state without changing it, so the checks do not disturb the count.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Counting from 0, two hides and one show leave -1, so the cursor stays hidden; the next show
    // brings it back to 0 and it appears.
    platform::hideCursor();
    platform::hideCursor();
    platform::showCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    platform::showCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // A show on a visible cursor is counted too: it goes to 1 and the hide only back to 0, so the
    // cursor stays. One more hide is needed to reach -1 and hide it.
    platform::showCursor();
    platform::hideCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    platform::hideCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Balances the last hide, so the cursor is left visible.
    platform::showCursor();
}

TEST_F(SdlWindowEvents, GeometryFollowsSizeAndPosition)
{
    m_window->setClientSize(320, 200);
    m_window->setPosition(50, 60);
    Engine::sWindowRect client, whole, frame;
    ASSERT_TRUE(m_window->getClientRect(client));
    // Right and bottom are position plus size: 50 + 320 = 370 and 60 + 200 = 260.
    EXPECT_EQ((std::vector<int>{client.left, client.top, client.right, client.bottom}), (std::vector<int>{50, 60, 370, 260}));
    // The offscreen driver draws no frame, so the whole window is the client area.
    EXPECT_FALSE(m_window->getFrameSize(frame));
    ASSERT_TRUE(m_window->getWindowRect(whole));
    EXPECT_EQ((std::vector<int>{whole.left, whole.top, whole.right, whole.bottom}), (std::vector<int>{50, 60, 370, 260}));

    int width = 0, height = 0;
    // The sizes depend on the video driver, so the test asks only that they are positive.
    ASSERT_TRUE(Engine::platform::getPlatform().getDesktopSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    ASSERT_TRUE(Engine::platform::getPlatform().getWorkArea(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}
