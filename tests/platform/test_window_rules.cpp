// The window's rules on their own: what activation, minimising, restoring, maximising, keys and
// typed text do to the engine's services, and when the maximise button means full screen.
#include "windoweventlog.h"

#include "platform/virtualkeys.h"

#include <gtest/gtest.h>

using Engine::sWindowEvent;
using eKind = sWindowEvent::eKind;
using Calls = std::vector<std::string>;

namespace
{
    // Sets only the kind and the minimised state; the other fields keep the defaults of
    // sWindowEvent. The key and text builders start from it and fill in their own fields.
    sWindowEvent event(eKind kind, bool minimized = false)
    {
        sWindowEvent e;
        e.kind = kind;
        e.windowMinimized = minimized;
        return e;
    }

    // The systemKey flag stands for Alt held: the same Return code is expected to give "key 13"
    // and "char 13" without it, but only "toggleFullscreen" with it.
    sWindowEvent key(uint32_t virtualKey, bool systemKey = false, bool repeat = false)
    {
        sWindowEvent e = event(eKind::kKeyDown);
        e.virtualKey = virtualKey;
        e.systemKey = systemKey;
        e.repeat = repeat;
        return e;
    }

    sWindowEvent text(const std::wstring& characters, bool repeat = false)
    {
        sWindowEvent e = event(eKind::kText);
        e.text = characters;
        e.repeat = repeat;
        return e;
    }

    // Each call gets a fresh log, so nothing recorded for one case can show up in the next. A
    // wrong result is reported without stopping, and the calls are still returned. An event that
    // should end the loop can't go through here, since kHandled is expected.
    Calls apply(const sWindowEvent& e)
    {
        windowtest::cEventLog log;
        EXPECT_EQ(Engine::applyWindowEvent(e, log), Engine::eWindowEventResult::kHandled);
        return log.calls;
    }

    // The expected calls are compared as a whole list, so their order counts and an extra call
    // fails the case. An empty list means that no recorded call may happen.
    struct sRuleCase
    {
        const char* name;
        sWindowEvent event;
        Calls expected;
    };
}

TEST(WindowRules, EachEventReachesTheServicesItConcerns)
{
    namespace vk = Engine::vk;
    // Characters are expected as whole code points: U+1F600 must arrive as the single call "char
    // 128512", even where wchar_t has 16 bits and the string holds two units for it. In the
    // control-character row only the x (120) may come through. A hex escape takes in every hex
    // digit after it, so a letter from a to f placed behind \x01 would change the character.
    const sRuleCase cases[] = {
        {"close button", event(eKind::kCloseRequest), {"close"}},
        {"focus gained", event(eKind::kFocusGained), {"acquire 1", "appPaused 0", "soundPaused 0", "logicPaused 0"}},
        {"focus lost", event(eKind::kFocusLost), {"acquire 0", "appPaused 1", "soundPaused 1"}},
        {"focus gained while minimised", event(eKind::kFocusGained, true), {"acquire 0", "appPaused 1", "soundPaused 1"}},
        {"minimised", event(eKind::kMinimized), {"logicPaused 1"}},
        {"restored", event(eKind::kRestored), {"logicPaused 0", "soundPaused 0"}},
        {"letter", key(vk::kLetterA + 2), {"key 67"}},
        {"auto-repeat", key(vk::kLeft, false, true), {}},
        {"escape types 27", key(vk::kEscape), {"key 27", "char 27"}},
        {"enter types 13", key(vk::kReturn), {"key 13", "char 13"}},
        {"backspace types 8", key(vk::kBack), {"key 8", "char 8"}},
        {"tab types 9", key(vk::kTab), {"key 9", "char 9"}},
        {"held escape", key(vk::kEscape, false, true), {"repeated char 27"}},
        {"held backspace", key(vk::kBack, false, true), {"repeated char 8"}},
        {"key without a code", key(0), {}},
        {"alt+enter", key(vk::kReturn, true), {"toggleFullscreen"}},
        {"alt+enter held", key(vk::kReturn, true, true), {}},
        {"alt+letter", key(vk::kLetterA, true), {}},
        {"f10", key(vk::kF10, true), {}},
        {"text", text(L"a\u00e9\u4e2d\U0001F600"), {"char 97", "char 233", "char 20013", "char 128512"}},
        {"control characters in text", text(L"\x01x\x7f"), {"char 120"}},
        {"text of a held key", text(L"w\x01", true), {"repeated char 119"}},
        {"other", event(eKind::kOther), {}},
    };
    for (const sRuleCase& c : cases)
        EXPECT_EQ(apply(c.event), c.expected) << c.name;
}

TEST(WindowRules, QuitEndsTheLoopWithoutTouchingTheServices)
{
    windowtest::cEventLog log;
    EXPECT_EQ(Engine::applyWindowEvent(event(eKind::kQuit), log), Engine::eWindowEventResult::kQuit);
    EXPECT_TRUE(log.calls.empty());
}

// The two pause flags as the frame logic would hold them.
TEST(WindowRules, DeactivationKeepsAMinimisedGamePausedUntilItComesBack)
{
    // These overrides replace the recording of the two calls, so they set flags here and no longer
    // appear in calls.
    struct cFlags : windowtest::cEventLog
    {
        bool logicPaused = false;
        bool appPaused = false;
        void onLogicPaused(bool paused) override { logicPaused = paused; }
        void onAppPaused(bool paused) override { appPaused = paused; }
    } flags;

    Engine::applyWindowEvent(event(eKind::kMinimized), flags);
    // Losing the focus while minimised must pause the application without clearing the logic pause
    // set by the event before.
    Engine::applyWindowEvent(event(eKind::kFocusLost, true), flags);
    EXPECT_TRUE(flags.logicPaused);
    EXPECT_TRUE(flags.appPaused);

    // No restore event is sent: gaining the focus with the window no longer minimised has to clear
    // both flags by itself.
    Engine::applyWindowEvent(event(eKind::kFocusGained), flags);
    EXPECT_FALSE(flags.logicPaused);
    EXPECT_FALSE(flags.appPaused);
}

TEST(WindowRules, MaximiseSwitchesToFullScreenOnlyWhenAllowedAndNotThereYet)
{
    struct sCase
    {
        const char* name;
        bool onlyWindowed;
        bool fullscreenBefore;
        bool graphicsDevice;
        bool settings;
        Calls expected;
    };
    const Calls unpause = {"logicPaused 0", "soundPaused 0"};
    const Calls switchMode = {"logicPaused 0", "soundPaused 0", "fullscreenSetting", "modeChange"};
    // Each row after the first changes one condition of the first, so a failure points at the
    // condition that was ignored.
    const sCase cases[] = {
        {"windowed game", false, false, true, true, switchMode},
        {"limited to a window", true, false, true, true, unpause},
        {"already full screen", false, true, true, true, unpause},
        {"no graphics device", false, false, false, true, unpause},
        {"no settings", false, false, true, false, unpause},
    };
    for (const sCase& c : cases)
    {
        windowtest::cEventLog log;
        // The answers must be in place before the event is applied. Asking for them isn't
        // recorded, so the expected lists hold only the resulting actions.
        log.graphicsDevice = c.graphicsDevice;
        log.settings = c.settings;
        log.fullscreen = c.fullscreenBefore;
        log.onlyWindowed = c.onlyWindowed;
        Engine::applyWindowEvent(event(eKind::kMaximized), log);
        EXPECT_EQ(log.calls, c.expected) << c.name;
    }
}
