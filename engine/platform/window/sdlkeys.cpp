// SDL key codes to the virtual-key codes that the window's key-down events carry.
#include "sdlwindow.h"

#include "platform/virtualkeys.h"

namespace Engine::platform
{
    // Turns an SDL key code into a virtual-key code in two stages. Runs of keys that are
    // consecutive in both numberings are shifted by their distance from the first key of the run,
    // and the remaining keys go through a switch. A key found by neither gives 0.
    // translateSdlEvent puts the result into the key-down event, where the window's rules compare
    // it with their own virtual-key constants.
    uint32_t virtualKeyOf(SDL_Keycode key)
    {
        // SDL names a letter key by its lower-case character whether or not Shift is held, so
        // SDLK_c is 2 past SDLK_a and gives kLetterA + 2.
        if (key >= SDLK_a && key <= SDLK_z)
            return vk::kLetterA + static_cast<uint32_t>(key - SDLK_a);
        if (key >= SDLK_0 && key <= SDLK_9)
            return vk::kDigit0 + static_cast<uint32_t>(key - SDLK_0);
        if (key >= SDLK_F1 && key <= SDLK_F12)
            return vk::kF1 + static_cast<uint32_t>(key - SDLK_F1);
        // SDL numbers F13 to F24 apart from F1 to F12, while the result continues one run: F13
        // gives kF1 + 12 and F24 gives kF1 + 23.
        if (key >= SDLK_F13 && key <= SDLK_F24)
            return vk::kF1 + 12 + static_cast<uint32_t>(key - SDLK_F13);
        // SDL places keypad 0 after keypad 9, so only 1 to 9 fit the arithmetic (keypad 5 gives
        // kNumpad0 + 5) and 0 has its own case below.
        if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
            return vk::kNumpad0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
        switch (key)
        {
        case SDLK_BACKSPACE: return vk::kBack;
        case SDLK_TAB: return vk::kTab;
        // All Enter keys share one code, so Alt with the keypad's Enter toggles full screen too.
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return vk::kReturn;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::kShift;
        case SDLK_LCTRL: case SDLK_RCTRL: return vk::kControl;
        case SDLK_LALT: case SDLK_RALT: return vk::kMenu;
        case SDLK_PAUSE: return vk::kPause;
        case SDLK_CAPSLOCK: return vk::kCapital;
        case SDLK_ESCAPE: return vk::kEscape;
        case SDLK_SPACE: return vk::kSpace;
        case SDLK_PAGEUP: return vk::kPrior;
        case SDLK_PAGEDOWN: return vk::kNext;
        case SDLK_END: return vk::kEnd;
        case SDLK_HOME: return vk::kHome;
        case SDLK_LEFT: return vk::kLeft;
        case SDLK_UP: return vk::kUp;
        case SDLK_RIGHT: return vk::kRight;
        case SDLK_DOWN: return vk::kDown;
        case SDLK_PRINTSCREEN: return vk::kSnapshot;
        case SDLK_INSERT: return vk::kInsert;
        case SDLK_DELETE: return vk::kDelete;
        case SDLK_LGUI: return vk::kLeftWin;
        case SDLK_RGUI: return vk::kRightWin;
        case SDLK_APPLICATION: return vk::kApps;
        case SDLK_KP_0: return vk::kNumpad0;
        case SDLK_KP_MULTIPLY: return vk::kMultiply;
        case SDLK_KP_PLUS: return vk::kAdd;
        case SDLK_KP_MINUS: return vk::kSubtract;
        case SDLK_KP_PERIOD: return vk::kDecimal;
        case SDLK_KP_DIVIDE: return vk::kDivide;
        case SDLK_NUMLOCKCLEAR: return vk::kNumLock;
        case SDLK_SCROLLLOCK: return vk::kScroll;
        case SDLK_SEMICOLON: return vk::kOemSemicolon;
        case SDLK_EQUALS: return vk::kOemPlus;
        case SDLK_COMMA: return vk::kOemComma;
        case SDLK_MINUS: return vk::kOemMinus;
        case SDLK_PERIOD: return vk::kOemPeriod;
        case SDLK_SLASH: return vk::kOemSlash;
        case SDLK_BACKQUOTE: return vk::kOemBackquote;
        case SDLK_LEFTBRACKET: return vk::kOemOpenBracket;
        case SDLK_BACKSLASH: return vk::kOemBackslash;
        case SDLK_RIGHTBRACKET: return vk::kOemCloseBracket;
        case SDLK_QUOTE: return vk::kOemQuote;
        // The key-down rules drop code 0, but any text the key types still arrives through its own
        // text event.
        default: return 0;
        }
    }
}
