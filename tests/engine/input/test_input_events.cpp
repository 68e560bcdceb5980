// SDL events pushed through the window's pump reach the input device's handlers once, with the
// game's codes, in order and only inside the input step; focus changes; a virtual joystick.
#include "inputtestkit.h"

#include "platform/inputcodes.h"

#include <SDL.h>

#include <algorithm>
#include <array>

using namespace inputtest;
namespace code = Engine::input;

// Checks which handlers the input device calls, with which codes and in which order, when SDL
// events go through it. Each test registers probes that log their name when called, queues SDL
// events with push, and compares the log that frame() returns for one pump and input step. Key,
// mouse and joystick button codes share one handler space, where a press and a release have
// different codes, while text, key-down and axis handlers have sets of their own. Handlers are
// registered with the address of a probe, so a probe has to outlive its registration or be cleared
// first.
TEST_F(InputTest, KeysArriveAsTheirScanCodePressedThenReleasedFollowedByTheCatchAll)
{
    struct sCase
    {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode key;
        int32_t scanCode;
    };
    const sCase cases[] = {
        {"A", SDL_SCANCODE_A, SDLK_a, 30},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, code::kScanLeftAlt},
        {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, code::kScanRightAlt},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 156},
        {"up arrow", SDL_SCANCODE_UP, SDLK_UP, 200},
        {"ISO key beside Enter", SDL_SCANCODE_NONUSHASH, SDLK_BACKSLASH, 43},
    };
    for (const sCase& c : cases)
    {
        sProbe pressed = probe("pressed"), released = probe("released"), any = probe("any");
        // For A, scan code 30, the press arrives as 30 + 256 = 286 and the release as plain 30.
        // The catch-all is called after the specific handler, once for each event.
        m_input->addKeyHandler(c.scanCode + code::kKeyPressed, onKey, &pressed);
        m_input->addKeyHandler(c.scanCode, onKey, &released);
        m_input->addKeyHandler(code::kAnyCode, onKey, &any);
        push({keyEvent(c.scancode, c.key, true), keyEvent(c.scancode, c.key, false)});
        EXPECT_EQ(frame(), (Calls{"pressed", "any", "released", "any"})) << c.name;
        EXPECT_EQ(frame(), Calls{}) << c.name << ": delivered twice";
        // The handlers point at probes local to this iteration, so they have to go before the next
        // case makes its own.
        m_input->clearAllKeyHandlers();
    }
}

TEST_F(InputTest, TheAltKeysPressedAreTheirScanCodesPlus256)
{
    sProbe left = probe("left"), right = probe("right");
    m_input->addKeyHandler(312, onKey, &left);
    m_input->addKeyHandler(440, onKey, &right);
    // Right goes before left although its code is higher (184 + 256 = 440 against 56 + 256 = 312),
    // so the expected log shows order of arrival, not order of codes.
    push({keyEvent(SDL_SCANCODE_RALT, SDLK_RALT, true), keyEvent(SDL_SCANCODE_LALT, SDLK_LALT, true)});
    EXPECT_EQ(frame(), (Calls{"right", "left"}));
}

// A held key, through SDL's events as the window's pump takes them: its press, auto-repeats
// (SDL marks them on the key event; the letter's text follows it) and release. Whatever acts on
// keys sees one press; only text entry takes the repeats, so holding a letter or Backspace goes
// on typing or deleting while a held Escape is one back request.
TEST_F(InputTest, AHeldKeyIsOnePressAndItsRepeatsReachOnlyTextEntry)
{
    struct sCase
    {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode key;
        const char* text; // what text input delivers with each key event, or null
        int32_t scanCode;
        // The decimal code as the text probes log it after their name: "119" for w gives "entry
        // 119".
        std::string character;
    };
    const sCase cases[] = {
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, nullptr, 1, "27"},
        {"a letter", SDL_SCANCODE_W, SDLK_w, "w", 17, "119"},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, nullptr, 14, "8"},
    };
    for (const sCase& c : cases)
    {
        sProbe entry = probe("entry"), command = probe("command"), keyDown = probe("keydown"), pressed = probe("pressed"),
               released = probe("released");
        m_input->addTextEntryHandler(onText, &entry);
        m_input->addTextHandler(onText, &command);
        m_input->addKeyDownHandler(onText, &keyDown);
        m_input->addKeyHandler(c.scanCode + code::kKeyPressed, onKey, &pressed);
        m_input->addKeyHandler(c.scanCode, onKey, &released);
        // Queues one key-down and, for keys that type, the text event after it, the order SDL
        // delivers them in. Escape and Backspace have no text event; their characters come from
        // the key event itself.
        auto keyDownEvents = [&](bool repeat) {
            push({keyEvent(c.scancode, c.key, true, repeat)});
            if (c.text)
                push({textEvent(c.text)});
        };

        keyDownEvents(false);
        const Calls press = frame();
        // Entry, command, key-down and pressed make at least four calls. The assertion also guards
        // the indexing below, which would read past a shorter log.
        ASSERT_GE(press.size(), 4u) << c.name;
        EXPECT_EQ(press[0], "entry " + c.character) << c.name;
        // The same character goes to the text entry handler first and the text handler second.
        EXPECT_EQ(press[1], "command " + c.character) << c.name;
        EXPECT_EQ(press.back(), "pressed") << c.name;
        EXPECT_TRUE(m_input->hadKeyPress()) << c.name;
        EXPECT_TRUE(m_input->isKeyDown(c.scanCode)) << c.name;

        // Three repeats in one frame, two in the next: text entry alone, once each.
        for (int i = 0; i < 3; ++i)
            keyDownEvents(true);
        EXPECT_EQ(frame(), Calls(3, "entry " + c.character)) << c.name;
        // hadKeyPress tells of a new press in the latest step, while isKeyDown tells the held
        // state, so during repeats the first is false and the second true.
        EXPECT_FALSE(m_input->hadKeyPress()) << c.name << ": a repeat is no key press";
        EXPECT_TRUE(m_input->isKeyDown(c.scanCode)) << c.name;
        keyDownEvents(true);
        keyDownEvents(true);
        EXPECT_EQ(frame(), Calls(2, "entry " + c.character)) << c.name;

        push({keyEvent(c.scancode, c.key, false)});
        EXPECT_EQ(frame(), Calls{"released"}) << c.name;
        EXPECT_FALSE(m_input->isKeyDown(c.scanCode)) << c.name;
        // The next press acts again.
        keyDownEvents(false);
        // Press and release share one step here. Counting two names is enough, since the entry,
        // key-down and release calls around them are not in question.
        push({keyEvent(c.scancode, c.key, false)});
        const Calls again = frame();
        EXPECT_EQ(std::count(again.begin(), again.end(), "command " + c.character), 1) << c.name;
        EXPECT_EQ(std::count(again.begin(), again.end(), "pressed"), 1) << c.name;

        // These sets hold pointers to this iteration's probes and have to be emptied before the
        // next case.
        m_input->clearTextHandlers();
        m_input->clearKeyDownHandlers();
        m_input->clearAllKeyHandlers();
    }
}

TEST_F(InputTest, KeysWithoutANumberReachNoKeyHandler)
{
    sProbe any = probe("any"), keyDown = probe("keydown");
    m_input->addKeyHandler(code::kAnyCode, onKey, &any);
    m_input->addKeyDownHandler(onText, &keyDown);
    push({keyEvent(SDL_SCANCODE_F20, SDLK_F20, true)});
    // F20 has no scan code in the game's numbering, so not even the catch-all hears of it.
    // Key-down codes travel separately, and 131 still arrives.
    EXPECT_EQ(frame(), (Calls{"keydown 131"}));
}

TEST_F(InputTest, CharactersThenKeyDownCodesReachTheirHandlersInArrivalOrder)
{
    sProbe text = probe("char"), keyDown = probe("keydown");
    m_input->addTextHandler(onText, &text);
    m_input->addKeyDownHandler(onText, &keyDown);
    // Enter and Back type their control characters from the key; text input never does.
    push({keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true), textEvent("h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
          keyEvent(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true)});
    // All characters of the step come before all key-down codes: "char 8" precedes "keydown 13"
    // although Return was pressed first. The ten bytes of UTF-8 text become four calls, one per
    // code point, and the last, 128512, is not split in two.
    EXPECT_EQ(frame(), (Calls{"char 13", "char 104", "char 233", "char 8364", "char 128512", "char 8",
                              "keydown 13", "keydown 8"}));
    EXPECT_TRUE(m_input->hadKeyPress());
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(m_input->hadKeyPress());
}

TEST_F(InputTest, CharactersWithoutAHandlerAreDiscardedAtTheNextStep)
{
    push({textEvent("ab")});
    EXPECT_EQ(frame(), Calls{});
    sProbe text = probe("char");
    m_input->addTextHandler(onText, &text);
    push({textEvent("c")});
    // Only c (99) arrives. Had "ab" stayed queued while no handler existed, 97 and 98 would come
    // first.
    EXPECT_EQ(frame(), Calls{"char 99"});
}

TEST_F(InputTest, MouseButtonsArriveInTheGameOrderAndTheLatestPressDrivesThePrimaryFlag)
{
    // Slots 0 to 7 take the releases and 8 to 15 the presses. The array has a fixed size, so the
    // addresses given to the handlers stay valid.
    std::array<sProbe, 16> buttons;
    for (int i = 0; i < 8; ++i)
    {
        buttons[i] = probe("up " + std::to_string(i));
        buttons[8 + i] = probe("down " + std::to_string(i));
        m_input->addKeyHandler(code::kMouseButtonReleased + i, onKey, &buttons[i]);
        m_input->addKeyHandler(code::kMouseButtonPressed + i, onKey, &buttons[8 + i]);
    }
    push({buttonEvent(SDL_BUTTON_LEFT, true, 5, 6)});
    EXPECT_EQ(frame(), Calls{"down 0"});
    EXPECT_TRUE(m_input->isPrimaryButtonDown());
    // A null position is allowed and asks only whether that button counts as held.
    EXPECT_TRUE(m_input->queryPointer(0, nullptr));
    EXPECT_FALSE(m_input->queryPointer(1, nullptr));
    Engine::cVector2 position;
    EXPECT_TRUE(m_input->queryPointer(0, &position));
    EXPECT_EQ(position.x, 5.0f);
    EXPECT_EQ(position.y, 6.0f);

    // The right press is the latest button event, though the left is still held.
    push({buttonEvent(SDL_BUTTON_RIGHT, true)});
    EXPECT_EQ(frame(), Calls{"down 1"});
    // The flag follows the latest button event instead of tracking the left button, so any other
    // press turns it off, and queryPointer(0) with it.
    EXPECT_FALSE(m_input->isPrimaryButtonDown());
    EXPECT_FALSE(m_input->queryPointer(0, nullptr));

    push({buttonEvent(SDL_BUTTON_LEFT, false), buttonEvent(SDL_BUTTON_RIGHT, false), buttonEvent(SDL_BUTTON_MIDDLE, true),
          buttonEvent(SDL_BUTTON_X1, true), buttonEvent(SDL_BUTTON_X2, false), buttonEvent(8, true), buttonEvent(9, true)});
    // SDL numbers middle 2 and right 3; the game has right as 1 and middle as 2. X1, X2 and SDL
    // button 8 become 3, 4 and 7, and button 9 falls outside the eight and is dropped. "up 4"
    // shows that a release needs no earlier press.
    EXPECT_EQ(frame(), (Calls{"up 0", "up 1", "down 2", "down 3", "up 4", "down 7"}));
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameReachTheHandlersInOrderOverTwoSteps)
{
    sProbe down = probe("down 0"), up = probe("up 0"), right = probe("down 1");
    m_input->addKeyHandler(code::kPrimaryButtonPressed, onKey, &down);
    m_input->addKeyHandler(code::kPrimaryButtonReleased, onKey, &up);
    m_input->addKeyHandler(code::kMouseButtonPressed + 1, onKey, &right);
    // A double tap and a right press, all between two frames: each step sees one change of a
    // button, so the primary flag is seen down, then up, twice.
    push({buttonEvent(SDL_BUTTON_LEFT, true, 5, 6), buttonEvent(SDL_BUTTON_RIGHT, true), buttonEvent(SDL_BUTTON_LEFT, false, 5, 6),
          buttonEvent(SDL_BUTTON_LEFT, true, 5, 6), buttonEvent(SDL_BUTTON_LEFT, false, 5, 6)});
    // Step one takes the left and right presses and leaves the left release, since left has
    // already changed; the flag is false because right came last. The release, the second press
    // and the second release then take one step each, and the fifth step finds nothing.
    const std::pair<Calls, bool> steps[] = {
        {{"down 0", "down 1"}, false}, {{"up 0"}, false}, {{"down 0"}, true}, {{"up 0"}, false}, {{}, false}};
    // Nothing is pushed inside the loop: the later calls come from events held over from the first
    // pump.
    for (const auto& [calls, primaryDown] : steps)
    {
        EXPECT_EQ(frame(), calls);
        EXPECT_EQ(m_input->isPrimaryButtonDown(), primaryDown);
    }
}

TEST_F(InputTest, MovementAndWheelArriveOncePerStepAsSumsWithoutKeyHandlerCalls)
{
    sProbe axes = probe("axis"), any = probe("any");
    m_input->addMouseHandler(onAxis, &axes);
    m_input->addKeyHandler(code::kAnyCode, onKey, &any);
    push({motionEvent(10, 10, 3, -2), motionEvent(13, 8, 3, -2), wheelEvent(1)});
    // Two motions of 3, -2 add up to 6 and -4, and one wheel notch counts 120. Axes 528, 529 and
    // 530 are x, y and wheel; the catch-all stays silent for all three.
    EXPECT_EQ(frame(), (Calls{"axis 528 6", "axis 529 -4", "axis 530 120"}));

    // A flipped wheel reports its notches the other way round.
    push({wheelEvent(-2), wheelEvent(1, true)});
    // The flipped notch of 1 counts as -1, so (-2 - 1) * 120 = -360.
    EXPECT_EQ(frame(), Calls{"axis 530 -360"});
    push({motionEvent(13, 9, 0, 1)});
    // An axis whose sum is zero is left out, so x is not reported.
    EXPECT_EQ(frame(), Calls{"axis 529 1"});
    EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputTest, ARequestedClickFollowsTheDevicesEventsAndAWheelResetPrecedesTheMovement)
{
    sProbe pressed = probe("520"), released = probe("512"), secondary = probe("521"), any = probe("any");
    sProbe axes = probe("axis");
    m_input->addKeyHandler(520, onKey, &pressed);
    m_input->addKeyHandler(512, onKey, &released);
    m_input->addKeyHandler(521, onKey, &secondary);
    m_input->addKeyHandler(code::kAnyCode, onKey, &any);
    m_input->addMouseHandler(onAxis, &axes);
    m_input->requestClick();
    m_input->requestWheelReset();
    push({buttonEvent(SDL_BUTTON_RIGHT, true), motionEvent(1, 1, 1, 0)});
    // The real right press comes first with its catch-all, then the requested press and release,
    // which skip the catch-all. The wheel reset arrives as wheel value 0, ahead of the movement.
    EXPECT_EQ(frame(), (Calls{"521", "any", "520", "512", "axis 530 0", "axis 528 1"}));
    // Both requests are used up by one step.
    EXPECT_EQ(frame(), Calls{});
}

TEST_F(InputTest, TheKeyboardStateFollowsTheEventsAndIsReadOncePerStep)
{
    push({keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE, true)});
    pump();
    // No step has run since the pump: the first query reads the keyboard, and later queries in the
    // same frame reuse that reading, which is why the release below goes unseen until a step.
    EXPECT_TRUE(m_input->isKeyDown(57));
    EXPECT_FALSE(m_input->isKeyDown(30));
    push({keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE, false)});
    pump();
    EXPECT_TRUE(m_input->isKeyDown(57)) << "read again within the frame";
    m_input->update();
    EXPECT_TRUE(m_input->isKeyDown(57)) << "the step took the press with its release";
    m_input->update();
    EXPECT_FALSE(m_input->isKeyDown(57));
    // Only 0 to 255 are scan codes. 57 + 256 is the press code of Space and must not wrap round to
    // the held key.
    for (int32_t outside : {-1, 256, 57 + 256, code::kAnyCode})
        EXPECT_FALSE(m_input->isKeyDown(outside)) << outside;
}

// A slow frame may outlast a short press: the key went down and up before the step that takes
// both. The frame after that step still sees it down, once, so a key polled each frame (the
// battle's pause and speed keys) acts on every press.
TEST_F(InputTest, AKeyPressedAndReleasedBetweenTwoStepsReadsAsDownForOneFrame)
{
    push({keyEvent(SDL_SCANCODE_2, SDLK_2, true), keyEvent(SDL_SCANCODE_2, SDLK_2, false)});
    frame();
    // 3 is the scan code of the 2 key; 4 belongs to a key that was not touched.
    EXPECT_TRUE(m_input->isKeyDown(3));
    EXPECT_FALSE(m_input->isKeyDown(4));
    frame();
    EXPECT_FALSE(m_input->isKeyDown(3)) << "seen in one frame only";

    // Released devices read as all keys up, a tap of the frame included.
    push({keyEvent(SDL_SCANCODE_2, SDLK_2, true), keyEvent(SDL_SCANCODE_2, SDLK_2, false)});
    frame();
    m_input->unacquireDevices();
    EXPECT_FALSE(m_input->isKeyDown(3));
}

TEST_F(InputTest, AFocusLossReleasesTheDevicesAndARegainAcquiresThem)
{
    sProbe key = probe("key"), button = probe("button"), axes = probe("axis");
    m_input->addKeyHandler(code::kAnyCode, onKey, &key);
    m_input->addKeyHandler(520, onKey, &button);
    m_input->addMouseHandler(onAxis, &axes);
    push({keyEvent(SDL_SCANCODE_A, SDLK_a, true), buttonEvent(SDL_BUTTON_LEFT, true)});
    // The catch-all serves mouse buttons as well as keys, hence the second "key" after "button".
    EXPECT_EQ(frame(), (Calls{"key", "button", "key"}));
    EXPECT_TRUE(m_input->isPrimaryButtonDown());
    EXPECT_TRUE(m_input->isKeyDown(30));

    // Events buffered before the loss are dropped with it, and nothing is buffered after it.
    push({keyEvent(SDL_SCANCODE_B, SDLK_b, true), windowEvent(windowId(), SDL_WINDOWEVENT_FOCUS_LOST),
          keyEvent(SDL_SCANCODE_C, SDLK_c, true), buttonEvent(SDL_BUTTON_LEFT, false), motionEvent(1, 1, 4, 4), wheelEvent(1)});
    // B was pressed before the loss but no step had taken it, so it goes too. The motion and wheel
    // after the loss leave no sums behind for the next step.
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(m_input->isKeyDown(30));
    EXPECT_FALSE(m_input->isPrimaryButtonDown()) << "a press whose release went unseen";
    EXPECT_FALSE(m_input->queryPointer(0, nullptr));

    push({windowEvent(windowId(), SDL_WINDOWEVENT_FOCUS_GAINED), keyEvent(SDL_SCANCODE_D, SDLK_d, true), motionEvent(2, 2, 1, 0)});
    EXPECT_EQ(frame(), (Calls{"key", "axis 528 1"}));
    // Keys that went down meanwhile read as down again.
    EXPECT_TRUE(m_input->isKeyDown(30));
    // 46 is C, pressed while the devices were released. No handler heard of it, yet the key state
    // shows it after the regain.
    EXPECT_TRUE(m_input->isKeyDown(46));
}

TEST_F(InputTest, AcquiringAndReleasingDirectlyReportSuccess)
{
    EXPECT_TRUE(m_input->unacquireDevices());
    // Repeating a call that changes nothing still counts as success, and so does the second
    // acquire below.
    EXPECT_TRUE(m_input->unacquireDevices());
    EXPECT_TRUE(m_input->acquireDevices());
    EXPECT_TRUE(m_input->acquireDevices());
}

// The input device over a virtual joystick attached before it is made.
class InputJoystickTest : public InputTest
{
protected:
    void SetUp() override
    {
        // By default SDL drops joystick events while the application has no focus, which a test
        // window may not have.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // Eight axes, 32 buttons and four hats: button 31 and axis 7 used in the test are the last
        // of their kind.
        m_deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 32, 4);
        ASSERT_GE(m_deviceIndex, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(m_deviceIndex);
        ASSERT_NE(m_joystick, nullptr) << SDL_GetError();
        // Runs last, so that the joystick is already there when the input device is made.
        InputTest::SetUp();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the input device goes before the joystick under it. The checks
        // below cover a SetUp that stopped at a failed assertion, after which TearDown still runs.
        InputTest::TearDown();
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        if (m_deviceIndex >= 0)
            SDL_JoystickDetachVirtual(m_deviceIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void setAxes(const std::array<Sint16, 8>& values)
    {
        // The values stay set until changed, so later frames report the same numbers.
        for (int i = 0; i < 8; ++i)
            SDL_JoystickSetVirtualAxis(m_joystick, i, values[i]);
    }

    // SDL's device indexes start at 0, so -1 means nothing is attached.
    int m_deviceIndex = -1;
    SDL_Joystick* m_joystick = nullptr;
};

TEST_F(InputJoystickTest, ButtonsArriveAsKeyCodesAndTheAxesEveryStep)
{
    ASSERT_TRUE(m_input->hasJoystick());
    sProbe pressed = probe("pressed 3"), released = probe("released 3"), last = probe("pressed 31"), any = probe("any");
    sProbe axes = probe("joy");
    m_input->addKeyHandler(code::kJoystickButtonPressed + 3, onKey, &pressed);
    m_input->addKeyHandler(code::kJoystickButtonReleased + 3, onKey, &released);
    m_input->addKeyHandler(code::kJoystickButtonPressed + 31, onKey, &last);
    m_input->addKeyHandler(code::kAnyCode, onKey, &any);
    m_input->addJoystickHandler(onAxis, &axes);

    setAxes({100, -200, 300, -400, 500, -600, 700, -32768});
    SDL_JoystickSetVirtualButton(m_joystick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(m_joystick, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(m_joystick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualHat(m_joystick, 2, SDL_HAT_LEFT);
    const Calls axesCalls = {"joy 1088 100", "joy 1089 -200", "joy 1090 300", "joy 1091 -400",
                             "joy 1092 500", "joy 1093 -600", "joy 1094 700", "joy 1095 -32768"};
    Calls expected = {"pressed 3", "any", "pressed 31", "any"};
    expected.insert(expected.end(), axesCalls.begin(), axesCalls.end());
    // Hats are reported after the axes as 1096 plus the hat's index, in hundredths of a degree
    // clockwise from up: right-up is 45 degrees, 4500, and left is 270, 27000. Hats 1 and 3 are
    // centred and left out.
    expected.insert(expected.end(), {"joy 1096 4500", "joy 1098 27000"});
    EXPECT_EQ(frame(), expected);

    // Centred hats are never reported; the axes are, changed or not.
    SDL_JoystickSetVirtualButton(m_joystick, 3, SDL_RELEASED);
    SDL_JoystickSetVirtualHat(m_joystick, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualHat(m_joystick, 2, SDL_HAT_CENTERED);
    expected = {"released 3", "any"};
    expected.insert(expected.end(), axesCalls.begin(), axesCalls.end());
    EXPECT_EQ(frame(), expected);
    // Nothing changed since the last frame, yet all eight axes arrive again, unlike the buttons.
    EXPECT_EQ(frame(), axesCalls);
}

TEST_F(InputTest, WithoutAJoystickNoJoystickHandlerRuns)
{
    ASSERT_FALSE(m_input->hasJoystick());
    sProbe axes = probe("joy");
    m_input->addJoystickHandler(onAxis, &axes);
    m_input->setJoystickExclusive(true);
    // Without a joystick the request for exclusive use is not kept.
    EXPECT_FALSE(m_input->isJoystickExclusive());
    EXPECT_EQ(frame(), Calls{});
}
