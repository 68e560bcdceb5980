// The input device's set-up and everything but the frame step: handler registration, the queues,
// acquiring, the keyboard state, the pointer, exclusive use and the cursor.
#include "input/input.h"

#include "graphics/graphics.h"
#include "platform/inputdevices.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        using platform::eInputDevice;

        // The key handler methods test a code here before indexing m_keyHandlers, which the
        // constructor builds with kCodeCount sets; a code outside 0 to kCodeCount - 1 is silently
        // ignored by them.
        bool isCode(int32_t code)
        {
            return code >= 0 && code < input::kCodeCount;
        }

        // A null callback is dropped here because the frame step calls m_callback without testing
        // it. The handlers live in a std::set, so adding an equal pair again changes nothing and
        // it is still called once.
        template <class Callback>
        void addHandler(std::set<sInputHandler<Callback>>& handlers, Callback callback, void* instance)
        {
            if (callback)
                handlers.insert({callback, instance});
        }

        // Builds an entry from the pair to find the stored one, so the caller passes the same
        // callback and instance as when adding. A pair that is not in the set is no error.
        template <class Callback>
        void removeHandler(std::set<sInputHandler<Callback>>& handlers, Callback callback, void* instance)
        {
            handlers.erase({callback, instance});
        }
    }

    // The image is set before the cursor is shown, and the result is that of showCursor alone.
    bool iInput::setCursorShape(int32_t a, int32_t b, int32_t c, int32_t show)
    {
        setCursorImage(a, b, c);
        return showCursor(show);
    }

    bool iInput::hadKeyPress()
    {
        return false;
    }

    cInput::cInput(iWindow* window) : m_window(window), m_keyHandlers(input::kCodeCount)
    {
        initKeyNames();
        clearAllKeyHandlers();
        m_devices = std::make_unique<platform::cInputDevices>();
        // Kept so that restoreCursor() and the destructor can put back the cursor found at
        // creation.
        m_defaultCursor = m_devices->currentCursor();
    }

    // The body runs before the members are destroyed, so m_devices can still be used to show the
    // first cursor again.
    cInput::~cInput()
    {
        m_devices->showCursor(m_defaultCursor);
    }

    void cInput::addKeyHandler(int32_t code, KeyCallback callback, void* instance)
    {
        if (isCode(code))
            addHandler(m_keyHandlers[code], callback, instance);
    }

    void cInput::removeKeyHandler(int32_t code, KeyCallback callback, void* instance)
    {
        if (isCode(code) && callback)
            removeHandler(m_keyHandlers[code], callback, instance);
    }

    void cInput::clearKeyHandlers(int32_t code)
    {
        if (isCode(code))
            m_keyHandlers[code].clear();
    }

    // Empties each set but keeps the vector's length, since codes that pass isCode() must stay
    // valid indexes.
    void cInput::clearAllKeyHandlers()
    {
        for (auto& handlers : m_keyHandlers)
            handlers.clear();
    }

    void cInput::addTextHandler(TextCallback callback, void* instance)
    {
        addHandler(m_textHandlers, callback, instance);
    }

    // Clears both kinds of text handler, while removeTextHandler() touches only m_textHandlers.
    // Called from a handler, it also ends the delivery under way, as deliverTo() looks each
    // handler up again before calling it.
    void cInput::clearTextHandlers()
    {
        m_textHandlers.clear();
        m_textEntryHandlers.clear();
    }

    void cInput::removeTextHandler(TextCallback callback, void* instance)
    {
        removeHandler(m_textHandlers, callback, instance);
    }

    // Text entry handlers get repeated characters too, and get each character before the plain
    // text handlers. A callback added to both sets is called twice for a character that is not a
    // repeat.
    void cInput::addTextEntryHandler(TextCallback callback, void* instance)
    {
        addHandler(m_textEntryHandlers, callback, instance);
    }

    void cInput::removeTextEntryHandler(TextCallback callback, void* instance)
    {
        removeHandler(m_textEntryHandlers, callback, instance);
    }

    // The text is always empty here; typed characters reach the game through the handlers. The
    // string is static so that the returned reference stays valid.
    const std::wstring& cInput::getInputText()
    {
        static const std::wstring empty;
        return empty;
    }

    void cInput::addMouseHandler(AxisCallback callback, void* instance)
    {
        addHandler(m_mouseHandlers, callback, instance);
    }

    void cInput::removeMouseHandler(AxisCallback callback, void* instance)
    {
        removeHandler(m_mouseHandlers, callback, instance);
    }

    void cInput::addKeyDownHandler(KeyDownCallback callback, void* instance)
    {
        addHandler(m_keyDownHandlers, callback, instance);
    }

    void cInput::removeKeyDownHandler(KeyDownCallback callback, void* instance)
    {
        removeHandler(m_keyDownHandlers, callback, instance);
    }

    void cInput::clearKeyDownHandlers()
    {
        m_keyDownHandlers.clear();
    }

    void cInput::addJoystickHandler(AxisCallback callback, void* instance)
    {
        addHandler(m_joystickHandlers, callback, instance);
    }

    void cInput::removeJoystickHandler(AxisCallback callback, void* instance)
    {
        removeHandler(m_joystickHandlers, callback, instance);
    }

    void cInput::queueChar(uint32_t character)
    {
        pushChar(character, false);
    }

    void cInput::queueRepeatedChar(uint32_t character)
    {
        pushChar(character, true);
    }

    // A full queue keeps its oldest kBufferSize characters and drops the new one.
    // deliverCharacters() empties it once a frame, and the repeated flag decides there which
    // handlers get the character.
    void cInput::pushChar(uint32_t character, bool repeated)
    {
        if (m_charCount < kBufferSize)
            m_charQueue[m_charCount++] = {character, repeated};
    }

    void cInput::queueKeyDown(uint32_t virtualKey)
    {
        // Set even when the queue is full, so the press still counts when its code is dropped;
        // deliverKeyDowns() moves the flag to m_keyPressed for the frame.
        m_keyPressPending = true;
        if (m_keyCount < kBufferSize)
            m_keyQueue[m_keyCount++] = virtualKey;
    }

    bool cInput::acquireDevices()
    {
        m_devices->setForeground(true);
        bool acquired = m_devices->acquire(eInputDevice::kKeyboard);
        // The call stands before "&& acquired" so that a failure does not skip the next device:
        // with the keyboard refused, the mouse is still acquired and the result is false.
        acquired = m_devices->acquire(eInputDevice::kMouse) && acquired;
        // An absent joystick does not count as a failure.
        if (hasJoystick())
            acquired = m_devices->acquire(eInputDevice::kJoystick) && acquired;
        // Button events buffered before this point would otherwise reach the key handlers at the
        // next update().
        m_devices->discardBuffered(eInputDevice::kMouse);
        return acquired;
    }

    bool cInput::unacquireDevices()
    {
        m_devices->setForeground(false);
        bool released = m_devices->unacquire(eInputDevice::kKeyboard);
        released = m_devices->unacquire(eInputDevice::kMouse) && released;
        if (hasJoystick())
            released = m_devices->unacquire(eInputDevice::kJoystick) && released;
        // The button's release goes unseen from here on; a press kept over it would hold the
        // pointer down until the next click. Keys read as up from here on, taps included.
        m_primaryDown = false;
        m_pressedInFrame.fill(0);
        return released;
    }

    // The mode is changed while the mouse is released, the same order as in setMouseExclusive().
    void cInput::resetMouseMode()
    {
        m_devices->unacquire(eInputDevice::kMouse);
        m_devices->setMouseExclusive(false);
        m_devices->acquire(eInputDevice::kMouse);
    }

    void cInput::resetJoystickMode()
    {
        if (!hasJoystick())
            return;
        m_devices->unacquire(eInputDevice::kJoystick);
        m_devices->acquire(eInputDevice::kJoystick);
    }

    void cInput::readKeyboardState()
    {
        // A keyboard that is released or absent reads as all keys up.
        m_keyboardState.fill(0);
        // A key tapped between two frames is already up when the device is read. Its mark from
        // collectKeyboardEvents() makes it read as down for this frame: 0x00 | 0x80 gives 0x80.
        if (m_devices->readKeyboardState(m_keyboardState) == platform::eInputRead::kOk)
            for (size_t i = 0; i < m_keyboardState.size(); ++i)
                m_keyboardState[i] |= m_pressedInFrame[i];
        // Set after a failed read too, so later queries use the same state without asking the
        // device again, until update() clears the flag at its end.
        m_keyboardStateValid = true;
    }

    bool cInput::isKeyDown(int32_t scanCode)
    {
        if (scanCode < 0 || scanCode >= input::kKeyCount)
            return false;
        if (!m_keyboardStateValid)
            readKeyboardState();
        // The high bit means down, the same bit collectKeyboardEvents() sets for a tap.
        return (m_keyboardState[scanCode] & 0x80) != 0;
    }

    void cInput::setMouseExclusive(bool exclusive)
    {
        if (exclusive == m_mouseExclusive)
            return;
        m_mouseExclusive = exclusive;
        m_devices->unacquire(eInputDevice::kMouse);
        m_devices->setMouseExclusive(exclusive);
        m_devices->acquire(eInputDevice::kMouse);
    }

    // Without a joystick the request is not remembered, as the return comes before
    // m_joystickExclusive is set.
    void cInput::setJoystickExclusive(bool exclusive)
    {
        if (!hasJoystick() || exclusive == m_joystickExclusive)
            return;
        m_joystickExclusive = exclusive;
        // SDL shares a joystick with nobody else anyway: the mode change is a fresh start.
        m_devices->unacquire(eInputDevice::kJoystick);
        m_devices->acquire(eInputDevice::kJoystick);
    }

    bool cInput::hasJoystick() const
    {
        return m_devices->hasDevice(eInputDevice::kJoystick);
    }

    // Only pointer 0 exists, and it counts only while the primary button is held. The position may
    // be null when the caller just wants to know about the press.
    bool cInput::queryPointer(int32_t index, cVector2* position)
    {
        if (index != 0 || !m_primaryDown)
            return false;
        if (position)
            getPointerPosition(*position);
        return true;
    }

    bool cInput::getPointerPosition(cVector2& position)
    {
        // The window's point goes to game units the way the picture is drawn: from the
        // drawable's corner at the device's scale (a resized window and full screen included).
        int x = 0, y = 0;
        const bool known = m_devices->getPointerPosition(x, y);
        float scale = 1.0f;
        if (const iGraphics* graphics = iGraphics::getInstance())
            scale = graphics->getScale();
        // Written as a negated test so that NaN is caught along with zero and negative scales,
        // before the division below.
        if (!(scale > 0.0f))
            scale = 1.0f;
        const float factor = 1.0f / scale;
        // The cast drops the fraction towards zero: x = 101 at scale 2 gives 50.5, then 50.
        position.x = static_cast<float>(static_cast<int32_t>(static_cast<float>(x) * factor));
        position.y = static_cast<float>(static_cast<int32_t>(static_cast<float>(y) * factor));
        return known;
    }

    void cInput::setCursor(CursorHandle cursor)
    {
        if (cursor == m_cursor)
            return;
        m_cursor = cursor;
        m_devices->showCursor(cursor);
    }

    void cInput::restoreCursor()
    {
        // m_cursor must follow what is shown, or setCursor() would compare against a stale handle
        // and could skip a needed change.
        m_cursor = m_defaultCursor;
        m_devices->showCursor(m_cursor);
    }

    // Changes every match in place; the length stays the same.
    void replaceChar(std::wstring& text, wchar_t from, wchar_t to)
    {
        std::replace(text.begin(), text.end(), from, to);
    }
}
