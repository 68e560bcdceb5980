// The engine's input device: keyboard, mouse, joystick, typed characters and key-down codes,
// handed once per frame to the handlers other parts registered. No platform types here.
#pragma once

#include "platform/inputcodes.h"
#include "singleton.h"
#include "vector2.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine
{
    class iWindow;

    namespace platform
    {
        class cInputDevices;
    }

    // Handler signatures; the instance is handed back as it was registered.
    using KeyCallback = void (*)(void* instance);
    using TextCallback = void (*)(uint32_t character, void* instance);
    using KeyDownCallback = void (*)(uint32_t virtualKey, void* instance);
    using AxisCallback = void (*)(int32_t code, int32_t value, void* instance);

    // One registration: ordered by the callback's address, then the instance's.
    template <class Callback>
    struct sInputHandler
    {
        Callback m_callback = nullptr;
        void* m_instance = nullptr;

        friend bool operator<(const sInputHandler& a, const sInputHandler& b)
        {
            const auto fa = reinterpret_cast<uintptr_t>(a.m_callback);
            const auto fb = reinterpret_cast<uintptr_t>(b.m_callback);
            if (fa != fb)
                return fa < fb;
            return reinterpret_cast<uintptr_t>(a.m_instance) < reinterpret_cast<uintptr_t>(b.m_instance);
        }
    };

    class iInput : public cSingleton<iInput>
    {
    public:
        ~iInput() override = default;

        // Adds the pair to the handlers of a code; a null callback or a code outside 0..1100
        // changes nothing, nor does a pair already there.
        virtual void addKeyHandler(int32_t code, KeyCallback callback, void* instance) = 0;
        // Removes the pair from the handlers of a code.
        virtual void removeKeyHandler(int32_t code, KeyCallback callback, void* instance) = 0;
        // Removes every handler of a code.
        virtual void clearKeyHandlers(int32_t code) = 0;
        // Removes the handlers of all codes.
        virtual void clearAllKeyHandlers() = 0;
        // Adds a handler of the characters that key presses type. A held key's auto-repeats do
        // not reach it: what it does on a character (the back key, a command letter) happens once
        // per press, however long the key is held.
        virtual void addTextHandler(TextCallback callback, void* instance) = 0;
        // Removes every character handler, text entry's too.
        virtual void clearTextHandlers() = 0;
        // Removes a character handler.
        virtual void removeTextHandler(TextCallback callback, void* instance) = 0;
        // Adds a handler of text entry (an edit box): every typed character, a held key's
        // repeats included, so that holding a letter or Backspace goes on typing or deleting.
        virtual void addTextEntryHandler(TextCallback callback, void* instance) = 0;
        // Removes a text-entry handler.
        virtual void removeTextEntryHandler(TextCallback callback, void* instance) = 0;
        // Sets the cursor image, then shows or hides it; returns what showCursor returns.
        virtual bool setCursorShape(int32_t a, int32_t b, int32_t c, int32_t show);
        // Does nothing on this platform.
        virtual void setCursorImage(int32_t a, int32_t b, int32_t c) = 0;
        // Always the same empty text.
        virtual const std::wstring& getInputText() = 0;
        // Does nothing on this platform; false.
        virtual bool showCursor(int32_t show) = 0;
        // Adds a handler of the mouse axes (codes 528..530 with their movement).
        virtual void addMouseHandler(AxisCallback callback, void* instance) = 0;
        // Removes a mouse-axis handler.
        virtual void removeMouseHandler(AxisCallback callback, void* instance) = 0;
        // Adds a handler of the window's key-down codes.
        virtual void addKeyDownHandler(KeyDownCallback callback, void* instance) = 0;
        // Removes a key-down handler.
        virtual void removeKeyDownHandler(KeyDownCallback callback, void* instance) = 0;
        // Removes every key-down handler.
        virtual void clearKeyDownHandlers() = 0;
        // Adds a handler of the joystick axes (codes 1088..1099 with their values).
        virtual void addJoystickHandler(AxisCallback callback, void* instance) = 0;
        // Removes a joystick-axis handler.
        virtual void removeJoystickHandler(AxisCallback callback, void* instance) = 0;
        // Queues a character typed by a key press (a Unicode code point) for the next update;
        // the 1025th of a frame is dropped.
        virtual void queueChar(uint32_t character) = 0;
        // Queues a character a held key types again by its auto-repeat, for the text-entry
        // handlers only; it shares queueChar's queue and limit.
        virtual void queueRepeatedChar(uint32_t character) = 0;
        // Queues a window key-down code for the next update and notes the key press; the
        // 1025th of a frame is dropped.
        virtual void queueKeyDown(uint32_t virtualKey) = 0;
        // Makes the next update deliver a primary-button press and release after the devices'
        // own events.
        virtual void requestClick() = 0;
        // Makes the next update hand (530, 0) to every mouse-axis handler first.
        virtual void requestWheelReset() = 0;
        // The frame's input step: every queued character and key-down code, every device event
        // and the axes go to their handlers, in that order.
        virtual void update() = 0;
        // True while the key of that scan code is down, and in the frame after a press that was
        // released before the frame began (a tap shorter than a frame is seen once); false
        // outside 0..255 and while the keyboard is not acquired. Read once per frame.
        virtual bool isKeyDown(int32_t scanCode) = 0;
        // True when a key-down code arrived between the last two updates.
        virtual bool hadKeyPress();
        // The name of a key; a code without one gets an empty name added.
        virtual std::string& getKeyName(int32_t scanCode) = 0;
        // True while the mouse is held exclusively.
        virtual bool isMouseExclusive() const = 0;
        // Holds the mouse exclusively (hidden, confined) or shares it again.
        virtual void setMouseExclusive(bool exclusive) = 0;
        // True when a joystick was found at construction.
        virtual bool hasJoystick() const = 0;
        // True when the latest mouse-button event pressed the primary button.
        virtual bool isPrimaryButtonDown() const = 0;
        // Forgets the primary-button press.
        virtual void resetPrimaryButton() = 0;
        // Shows this cursor when it is not the current one.
        virtual void setCursor(CursorHandle cursor) = 0;
        // Shows the cursor that was current at construction again.
        virtual void restoreCursor() = 0;
        // The cursor last set.
        virtual CursorHandle getCursor() const = 0;
    };

    class cInput : public iInput
    {
    public:
        // Opens the keyboard and mouse (when the platform has them) and the first joystick
        // (when one is attached) for the game window, which may be null; they are acquired at
        // once, since the window counts as active from its creation. Throws cString<char>
        // "Object already exist." for a second device.
        explicit cInput(iWindow* window);
        ~cInput() override;

        cInput(const cInput&) = delete;
        cInput& operator=(const cInput&) = delete;

        void addKeyHandler(int32_t code, KeyCallback callback, void* instance) override;
        void removeKeyHandler(int32_t code, KeyCallback callback, void* instance) override;
        void clearKeyHandlers(int32_t code) override;
        void clearAllKeyHandlers() override;
        void addTextHandler(TextCallback callback, void* instance) override;
        void clearTextHandlers() override;
        void removeTextHandler(TextCallback callback, void* instance) override;
        void addTextEntryHandler(TextCallback callback, void* instance) override;
        void removeTextEntryHandler(TextCallback callback, void* instance) override;
        void setCursorImage(int32_t, int32_t, int32_t) override {}
        const std::wstring& getInputText() override;
        bool showCursor(int32_t) override { return false; }
        void addMouseHandler(AxisCallback callback, void* instance) override;
        void removeMouseHandler(AxisCallback callback, void* instance) override;
        void addKeyDownHandler(KeyDownCallback callback, void* instance) override;
        void removeKeyDownHandler(KeyDownCallback callback, void* instance) override;
        void clearKeyDownHandlers() override;
        void addJoystickHandler(AxisCallback callback, void* instance) override;
        void removeJoystickHandler(AxisCallback callback, void* instance) override;
        void queueChar(uint32_t character) override;
        void queueRepeatedChar(uint32_t character) override;
        void queueKeyDown(uint32_t virtualKey) override;
        void requestClick() override { m_clickRequested = true; }
        void requestWheelReset() override { m_wheelResetRequested = true; }
        void update() override;
        bool isKeyDown(int32_t scanCode) override;
        bool hadKeyPress() override { return m_keyPressed; }
        std::string& getKeyName(int32_t scanCode) override;
        bool isMouseExclusive() const override { return m_mouseExclusive; }
        void setMouseExclusive(bool exclusive) override;
        bool hasJoystick() const override;
        bool isPrimaryButtonDown() const override { return m_primaryDown; }
        // The pending-click state the game's shell asks for: the primary button's latest event
        // was a press (resetPrimaryButton clears it).
        bool hasPendingClick() const { return m_primaryDown; }
        void resetPrimaryButton() override { m_primaryDown = false; }
        void setCursor(CursorHandle cursor) override;
        void restoreCursor() override;
        CursorHandle getCursor() const override { return m_cursor; }

        // True while the joystick is held exclusively.
        virtual bool isJoystickExclusive() const { return m_joystickExclusive; }
        // Holds the joystick exclusively or shares it again; nothing without a joystick.
        virtual void setJoystickExclusive(bool exclusive);
        // Pointer 0 (the mouse) while the primary button is down: true, with its position in
        // game units when position is not null. False for any other pointer or while the button
        // is up.
        virtual bool queryPointer(int32_t index, cVector2* position);
        // Pointer 0's last known place in game units, whatever its buttons, mapped as
        // queryPointer maps it; false (and the corner) while the mouse has not been seen over
        // the window.
        virtual bool getPointerPosition(cVector2& position);
        // Does nothing on this platform.
        virtual void platformHook38(int32_t, int32_t, int32_t) {}
        // Does nothing on this platform.
        virtual void platformHook39(int32_t, int32_t, int32_t) {}

        // Acquires the keyboard, the mouse and the joystick (those present) and drops what the
        // mouse buffered; false when one of them could not be acquired. The window calls it when
        // it gains the focus.
        bool acquireDevices();
        // Releases the devices: their events are no longer buffered and the keyboard state reads
        // as all keys up. The window calls it when it loses the focus.
        bool unacquireDevices();
        // Returns the mouse to shared use with a fresh buffer; the exclusive flag stays.
        void resetMouseMode();
        // Returns the joystick to shared use with a fresh buffer; the exclusive flag stays.
        void resetJoystickMode();
        // Reads the keyboard state for this frame, as isKeyDown does on its first call.
        void readKeyboardState();
        // Fills the key-name table (again).
        void initKeyNames();

        // Buffered events taken from a device in one read, and queued characters and codes in
        // one frame, at most.
        static constexpr uint32_t kBufferSize = kInputEventBufferSize;

    private:
        using sKeyHandler = sInputHandler<KeyCallback>;
        using sTextHandler = sInputHandler<TextCallback>;
        using sKeyDownHandler = sInputHandler<KeyDownCallback>;
        using sAxisHandler = sInputHandler<AxisCallback>;

        // A character waiting for the next update: repeated ones go to text entry only.
        struct sQueuedChar
        {
            uint32_t m_character = 0;
            bool m_repeated = false;
        };

        // A key handler due in this frame, with the code whose set it was found in.
        struct sPendingKeyHandler
        {
            int32_t m_code = 0;
            sKeyHandler m_handler;
        };

        // The steps of update (input_update.cpp).
        void deliverCharacters();
        void pushChar(uint32_t character, bool repeated);
        void traceRepeats(const sQueuedChar* repeat);
        void deliverKeyDowns();
        void collectKeyboardEvents(std::vector<sPendingKeyHandler>& pending);
        void collectMouseEvents(std::vector<sPendingKeyHandler>& pending);
        void collectJoystickEvents(std::vector<sPendingKeyHandler>& pending);
        void appendKeyHandlers(int32_t code, std::vector<sPendingKeyHandler>& pending) const;
        void callKeyHandlers(const std::vector<sPendingKeyHandler>& pending);
        void resetWheel();
        void deliverMouseMovement();
        void deliverJoystickState();

        bool m_keyPressed = false;
        bool m_keyPressPending = false;
        iWindow* m_window = nullptr;
        std::unique_ptr<platform::cInputDevices> m_devices;
        std::array<sInputEvent, kBufferSize> m_keyboardBuffer{};
        std::array<sInputEvent, kBufferSize> m_mouseBuffer{};
        std::array<sInputEvent, kBufferSize> m_joystickBuffer{};
        // Whole code points: a 16-bit queue would cut characters beyond the first plane.
        std::array<sQueuedChar, kBufferSize> m_charQueue{};
        uint32_t m_charCount = 0;
        std::array<uint32_t, kBufferSize> m_keyQueue{};
        uint32_t m_keyCount = 0;
        std::vector<std::set<sKeyHandler>> m_keyHandlers;
        std::set<sAxisHandler> m_mouseHandlers;
        std::set<sTextHandler> m_textHandlers;
        std::set<sTextHandler> m_textEntryHandlers;
        std::set<sKeyDownHandler> m_keyDownHandlers;
        std::set<sAxisHandler> m_joystickHandlers;
        std::array<uint8_t, input::kKeyCount> m_keyboardState{};
        bool m_keyboardStateValid = false;
        // Bit 7 for each key the last update took a press of: a key pressed and released
        // between two frames still reads as down in one.
        std::array<uint8_t, input::kKeyCount> m_pressedInFrame{};
        // Repeated characters delivered since the last key press or release (for the trace).
        uint32_t m_repeatsOfHeldKey = 0;
        std::map<int32_t, std::string> m_keyNames;
        bool m_mouseExclusive = false;
        bool m_joystickExclusive = false;
        bool m_primaryDown = false;
        CursorHandle m_cursor = nullptr;
        CursorHandle m_defaultCursor = nullptr;
        bool m_clickRequested = false;
        bool m_wheelResetRequested = false;
    };

    // Replaces every occurrence of one character in the text, in place.
    void replaceChar(std::wstring& text, wchar_t from, wchar_t to);
}
