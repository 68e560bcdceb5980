// SDL key positions (USB usage numbers) to the game's keyboard scan codes, the numbering its key
// handlers and key names use. Keys the game's numbering lacks map to 0 and are never reported.
#include "sdlinput.h"

namespace Engine::platform
{
    // Goes by the key's place, not its letter, so bindings keep their position on every layout:
    // the key marked Z on a German keyboard is SDL_SCANCODE_Y and gives 21. feedKey uses the
    // result as an index and as the event's object, so changing a number here changes both.
    uint16_t scanCodeOf(SDL_Scancode scancode)
    {
        switch (scancode)
        {
        // From here to 83 the codes run without a gap along the rows of the keyboard, which is why
        // the order differs from SDL's alphabetical one.
        case SDL_SCANCODE_ESCAPE: return 1;
        case SDL_SCANCODE_1: return 2;
        case SDL_SCANCODE_2: return 3;
        case SDL_SCANCODE_3: return 4;
        case SDL_SCANCODE_4: return 5;
        case SDL_SCANCODE_5: return 6;
        case SDL_SCANCODE_6: return 7;
        case SDL_SCANCODE_7: return 8;
        case SDL_SCANCODE_8: return 9;
        case SDL_SCANCODE_9: return 10;
        // Zero follows nine as on the keyboard, so the digits 1 to 9 are their value plus one, but
        // 0 is 11 rather than 1.
        case SDL_SCANCODE_0: return 11;
        case SDL_SCANCODE_MINUS: return 12;
        case SDL_SCANCODE_EQUALS: return 13;
        case SDL_SCANCODE_BACKSPACE: return 14;
        case SDL_SCANCODE_TAB: return 15;
        case SDL_SCANCODE_Q: return 16;
        case SDL_SCANCODE_W: return 17;
        case SDL_SCANCODE_E: return 18;
        case SDL_SCANCODE_R: return 19;
        case SDL_SCANCODE_T: return 20;
        case SDL_SCANCODE_Y: return 21;
        case SDL_SCANCODE_U: return 22;
        case SDL_SCANCODE_I: return 23;
        case SDL_SCANCODE_O: return 24;
        case SDL_SCANCODE_P: return 25;
        case SDL_SCANCODE_LEFTBRACKET: return 26;
        case SDL_SCANCODE_RIGHTBRACKET: return 27;
        case SDL_SCANCODE_RETURN: return 28;
        // Left and right modifiers have separate codes, so a handler that wants either Ctrl must
        // test both 29 and 157.
        case SDL_SCANCODE_LCTRL: return 29;
        case SDL_SCANCODE_A: return 30;
        case SDL_SCANCODE_S: return 31;
        case SDL_SCANCODE_D: return 32;
        case SDL_SCANCODE_F: return 33;
        case SDL_SCANCODE_G: return 34;
        case SDL_SCANCODE_H: return 35;
        case SDL_SCANCODE_J: return 36;
        case SDL_SCANCODE_K: return 37;
        case SDL_SCANCODE_L: return 38;
        case SDL_SCANCODE_SEMICOLON: return 39;
        case SDL_SCANCODE_APOSTROPHE: return 40;
        case SDL_SCANCODE_GRAVE: return 41;
        case SDL_SCANCODE_LSHIFT: return 42;
        // The ISO key beside Enter sits where the US backslash key does.
        case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSHASH: return 43;
        case SDL_SCANCODE_Z: return 44;
        case SDL_SCANCODE_X: return 45;
        case SDL_SCANCODE_C: return 46;
        case SDL_SCANCODE_V: return 47;
        case SDL_SCANCODE_B: return 48;
        case SDL_SCANCODE_N: return 49;
        case SDL_SCANCODE_M: return 50;
        case SDL_SCANCODE_COMMA: return 51;
        case SDL_SCANCODE_PERIOD: return 52;
        case SDL_SCANCODE_SLASH: return 53;
        case SDL_SCANCODE_RSHIFT: return 54;
        case SDL_SCANCODE_KP_MULTIPLY: return 55;
        case SDL_SCANCODE_LALT: return 56;
        case SDL_SCANCODE_SPACE: return 57;
        case SDL_SCANCODE_CAPSLOCK: return 58;
        case SDL_SCANCODE_F1: return 59;
        case SDL_SCANCODE_F2: return 60;
        case SDL_SCANCODE_F3: return 61;
        case SDL_SCANCODE_F4: return 62;
        case SDL_SCANCODE_F5: return 63;
        case SDL_SCANCODE_F6: return 64;
        case SDL_SCANCODE_F7: return 65;
        case SDL_SCANCODE_F8: return 66;
        case SDL_SCANCODE_F9: return 67;
        case SDL_SCANCODE_F10: return 68;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 69;
        case SDL_SCANCODE_SCROLLLOCK: return 70;
        // The keypad by rows, with minus and plus closing the upper two. SDL's positions do not
        // depend on Num Lock, so keypad 8 is 72 in either state and never turns into the arrow's
        // 200.
        case SDL_SCANCODE_KP_7: return 71;
        case SDL_SCANCODE_KP_8: return 72;
        case SDL_SCANCODE_KP_9: return 73;
        case SDL_SCANCODE_KP_MINUS: return 74;
        case SDL_SCANCODE_KP_4: return 75;
        case SDL_SCANCODE_KP_5: return 76;
        case SDL_SCANCODE_KP_6: return 77;
        case SDL_SCANCODE_KP_PLUS: return 78;
        case SDL_SCANCODE_KP_1: return 79;
        case SDL_SCANCODE_KP_2: return 80;
        case SDL_SCANCODE_KP_3: return 81;
        case SDL_SCANCODE_KP_0: return 82;
        case SDL_SCANCODE_KP_PERIOD: return 83;
        // The additional key of ISO keyboards next to the left Shift, kept apart from the
        // backslash at 43.
        case SDL_SCANCODE_NONUSBACKSLASH: return 86;
        // F11 does not follow F10's 68, as 69 and 70 belong to the lock keys. A function key's
        // code therefore cannot be worked out from its number.
        case SDL_SCANCODE_F11: return 87;
        case SDL_SCANCODE_F12: return 88;
        case SDL_SCANCODE_F13: return 100;
        case SDL_SCANCODE_F14: return 101;
        case SDL_SCANCODE_F15: return 102;
        // SDL's numbers for these keys do not follow the order of the codes, so each is paired by
        // hand.
        case SDL_SCANCODE_INTERNATIONAL2: return 112; // Kana
        case SDL_SCANCODE_INTERNATIONAL1: return 115; // Ro, Abnt C1
        case SDL_SCANCODE_INTERNATIONAL4: return 121; // Convert
        case SDL_SCANCODE_INTERNATIONAL5: return 123; // No Convert
        case SDL_SCANCODE_INTERNATIONAL3: return 125; // Yen
        case SDL_SCANCODE_KP_EQUALS: return 141;
        case SDL_SCANCODE_AUDIOPREV: return 144;
        case SDL_SCANCODE_AUDIONEXT: return 153;
        // Many keys that have a twin in the main block or on the keypad take the twin's code plus
        // 128: Enter is 28 and keypad Enter 156, left Ctrl 29 and right Ctrl 157.
        case SDL_SCANCODE_KP_ENTER: return 156;
        case SDL_SCANCODE_RCTRL: return 157;
        // Two SDL positions share one code and so one entry in the key state: releasing either
        // marks it as up, even if the other were still held.
        case SDL_SCANCODE_MUTE: case SDL_SCANCODE_AUDIOMUTE: return 160;
        case SDL_SCANCODE_CALCULATOR: return 161;
        case SDL_SCANCODE_AUDIOPLAY: return 162;
        case SDL_SCANCODE_AUDIOSTOP: return 164;
        case SDL_SCANCODE_VOLUMEDOWN: return 174;
        case SDL_SCANCODE_VOLUMEUP: return 176;
        case SDL_SCANCODE_AC_HOME: return 178;
        case SDL_SCANCODE_KP_COMMA: return 179;
        // The twin of the main slash: 53 + 128 = 181.
        case SDL_SCANCODE_KP_DIVIDE: return 181;
        case SDL_SCANCODE_PRINTSCREEN: case SDL_SCANCODE_SYSREQ: return 183;
        case SDL_SCANCODE_RALT: return 184;
        case SDL_SCANCODE_PAUSE: return 197;
        // From Home to Delete each code is its keypad partner's plus 128: Home goes with keypad 7,
        // 71 + 128 = 199, and Delete with the keypad period, 83 + 128 = 211. The gaps at 202, 204
        // and 206 fall where minus, 5 and plus have no partner.
        case SDL_SCANCODE_HOME: return 199;
        case SDL_SCANCODE_UP: return 200;
        case SDL_SCANCODE_PAGEUP: return 201;
        case SDL_SCANCODE_LEFT: return 203;
        case SDL_SCANCODE_RIGHT: return 205;
        case SDL_SCANCODE_END: return 207;
        case SDL_SCANCODE_DOWN: return 208;
        case SDL_SCANCODE_PAGEDOWN: return 209;
        case SDL_SCANCODE_INSERT: return 210;
        case SDL_SCANCODE_DELETE: return 211;
        case SDL_SCANCODE_LGUI: return 219;
        case SDL_SCANCODE_RGUI: return 220;
        case SDL_SCANCODE_APPLICATION: return 221;
        case SDL_SCANCODE_POWER: return 222;
        case SDL_SCANCODE_SLEEP: return 223;
        case SDL_SCANCODE_AC_SEARCH: return 229;
        case SDL_SCANCODE_AC_BOOKMARKS: return 230;
        case SDL_SCANCODE_AC_REFRESH: return 231;
        case SDL_SCANCODE_AC_STOP: return 232;
        case SDL_SCANCODE_AC_FORWARD: return 233;
        case SDL_SCANCODE_AC_BACK: return 234;
        case SDL_SCANCODE_COMPUTER: return 235;
        case SDL_SCANCODE_MAIL: return 236;
        // The highest code given out; a higher one would need the keyboard state array checked for
        // room.
        case SDL_SCANCODE_MEDIASELECT: return 237;
        // No key has code 0, the lowest being 1, so callers can take it as unmapped. F16, for
        // example, ends here and feedKey drops it.
        default: return 0;
        }
    }
}
