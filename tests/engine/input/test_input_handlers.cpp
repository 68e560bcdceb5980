// The input device's handler sets and queues: order, limits, handlers that change the sets during
// the input step, the cap of 1024 a frame; the key names and the character replacement.
#include "inputtestkit.h"

#include "platform/inputcodes.h"

#include <array>

using namespace inputtest;
namespace code = Engine::input;

TEST_F(InputTest, HandlersRunOncePerEventOrderedByCallbackThenInstance)
{
    // Instances at rising addresses, registered in the opposite order.
    std::array<sProbe, 2> probes = {probe("first"), probe("second")};
    m_input->addKeyHandler(286, onKey, &probes[1]);
    m_input->addKeyHandler(286, onKey, &probes[0]);
    m_input->addKeyHandler(286, onKey, &probes[0]);
    // Ignored: no callback, codes outside the space.
    m_input->addKeyHandler(286, nullptr, &probes[0]);
    m_input->addKeyHandler(-1, onKey, &probes[0]);
    m_input->addKeyHandler(code::kCodeCount, onKey, &probes[0]);
    m_input->removeKeyHandler(code::kCodeCount, onKey, &probes[0]);
    m_input->clearKeyHandlers(-1);
    m_input->addTextHandler(nullptr, &probes[0]);
    m_input->addMouseHandler(nullptr, &probes[0]);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true), keyEvent(SDL_SCANCODE_A, SDLK_a, false), keyEvent(SDL_SCANCODE_A, SDLK_a, true),
          textEvent("x"), motionEvent(0, 0, 1, 1)});
    EXPECT_EQ(frame(), (Calls{"first", "second", "first", "second"}));

    m_input->removeKeyHandler(286, onKey, &probes[0]);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true)});
    EXPECT_EQ(frame(), Calls{"second"});
    m_input->clearKeyHandlers(286);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true)});
    EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputTest, KeyHandlersThatChangeTheSetsDuringTheStepNeverReachARemovedHandler)
{
    // The first handler in the set's order removes the second and adds a third; the fourth
    // removes itself. The third runs from the next step on.
    std::array<sProbe, 4> probes;
    probes[1] = probe("removed");
    probes[2] = probe("added");
    probes[3] = probe("once", [&] { m_input->removeKeyHandler(286, onKey, &probes[3]); });
    probes[0] = probe("changer", [&] {
        m_input->removeKeyHandler(286, onKey, &probes[1]);
        m_input->addKeyHandler(286, onKey, &probes[2]);
    });
    m_input->addKeyHandler(286, onKey, &probes[0]);
    m_input->addKeyHandler(286, onKey, &probes[1]);
    m_input->addKeyHandler(286, onKey, &probes[3]);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true), keyEvent(SDL_SCANCODE_A, SDLK_a, true)});
    EXPECT_EQ(frame(), (Calls{"changer", "once", "changer"}));
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true)});
    EXPECT_EQ(frame(), (Calls{"changer", "added"}));

    // A handler that empties every set stops the rest of the step's key calls.
    sProbe clearer = probe("clearer", [&] { m_input->clearAllKeyHandlers(); });
    sProbe later = probe("later");
    m_input->addKeyHandler(code::kAnyCode, onKey, &clearer);
    m_input->addKeyHandler(287, onKey, &later);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true), keyEvent(SDL_SCANCODE_S, SDLK_s, true)});
    EXPECT_EQ(frame(), (Calls{"changer", "added", "clearer"}));
}

TEST_F(InputTest, TextAndKeyDownHandlersMayChangeTheirSetsWhileCharactersAreDelivered)
{
    // The first text handler registers a second one, which takes the characters after the one
    // being delivered; the first key-down handler removes the others before their turn.
    std::array<sProbe, 2> boxes;
    boxes[1] = probe("second");
    boxes[0] = probe("first", [&] { m_input->addTextHandler(onText, &boxes[1]); });
    m_input->addTextHandler(onText, &boxes[0]);
    std::array<sProbe, 2> keyDowns;
    keyDowns[1] = probe("dropped");
    keyDowns[0] = probe("clear", [&] { m_input->clearKeyDownHandlers(); });
    m_input->addKeyDownHandler(onText, &keyDowns[0]);
    m_input->addKeyDownHandler(onText, &keyDowns[1]);
    push({textEvent("abc"), keyEvent(SDL_SCANCODE_Q, SDLK_q, true), keyEvent(SDL_SCANCODE_W, SDLK_w, true)});
    EXPECT_EQ(frame(), (Calls{"first 97", "first 98", "second 98", "first 99", "second 99", "clear 81"}));
}

TEST_F(InputTest, AxisHandlersRemovedByAnotherAreNotCalledAgain)
{
    std::array<sProbe, 2> probes;
    probes[1] = probe("removed");
    probes[0] = probe("remover", [&] { m_input->removeMouseHandler(onAxis, &probes[1]); });
    m_input->addMouseHandler(onAxis, &probes[0]);
    m_input->addMouseHandler(onAxis, &probes[1]);
    push({motionEvent(0, 0, 2, 3)});
    EXPECT_EQ(frame(), (Calls{"remover 528 2", "remover 529 3"}));
}

TEST_F(InputTest, TheQueuesTakeAt1024EntriesAFrame)
{
    sProbe text = probe("char"), keyDown = probe("keydown");
    m_input->addTextHandler(onText, &text);
    m_input->addKeyDownHandler(onText, &keyDown);
    for (uint32_t i = 0; i < 1030; ++i)
    {
        m_input->queueChar(0x10000 + i);
        m_input->queueKeyDown(i);
    }
    m_input->update();
    ASSERT_EQ(m_log.size(), 2048u);
    EXPECT_EQ(m_log.front(), "char 65536");
    EXPECT_EQ(m_log[1023], "char " + std::to_string(0x10000 + 1023));
    EXPECT_EQ(m_log[1024], "keydown 0");
    EXPECT_EQ(m_log.back(), "keydown 1023");
    m_log.clear();
    // The next frame starts empty and takes entries again.
    m_input->queueChar('z');
    EXPECT_EQ(frame(), Calls{"char 122"});
}

TEST_F(InputTest, ADeviceKeeps1024EventsAFrameAndLosesTheRest)
{
    sProbe any = probe("any");
    m_input->addKeyHandler(code::kAnyCode, onKey, &any);
    for (int i = 0; i < 515; ++i)
        push({keyEvent(SDL_SCANCODE_A, SDLK_a, true), keyEvent(SDL_SCANCODE_A, SDLK_a, false)});
    EXPECT_EQ(frame().size(), 1024u);
    EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputTest, KeyNamesFollowTheScanCodes)
{
    const std::pair<int32_t, const char*> names[] = {
        {1, "Esc"}, {2, "1"}, {14, "Back"}, {29, "L Ctr"}, {41, "`"}, {43, "\\"}, {56, "L Menu"}, {59, "F1"},
        {83, "NumPad ."}, {112, "KANA"}, {179, "NumPad ."}, {184, "R Alt"}, {237, "MediaSelect"},
        {84, ""}, {99, ""}, {255, ""}, {312, ""},
    };
    for (const auto& [scanCode, name] : names)
        EXPECT_EQ(m_input->getKeyName(scanCode), name) << scanCode;
    // A code without a name keeps the empty entry it was given.
    m_input->getKeyName(84) = "kept";
    m_input->initKeyNames();
    EXPECT_EQ(m_input->getKeyName(84), "kept");
    EXPECT_EQ(m_input->getKeyName(1), "Esc");
}

TEST(InputText, ReplaceCharReplacesEveryOccurrence)
{
    const struct
    {
        std::wstring text;
        wchar_t from, to;
        std::wstring expected;
    } cases[] = {
        {L"a_b_c", L'_', L' ', L"a b c"},
        {L"", L'_', L' ', L""},
        {L"abc", L'x', L'y', L"abc"},
        {L"\u00e9\u00e9", L'\u00e9', L'e', L"ee"},
    };
    for (const auto& c : cases)
    {
        std::wstring text = c.text;
        Engine::replaceChar(text, c.from, c.to);
        EXPECT_EQ(text, c.expected);
    }
}
