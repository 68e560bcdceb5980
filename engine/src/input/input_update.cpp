// The input device's frame step: queued characters and key-down codes, then the buffered key,
// mouse-button and joystick-button events, then the mouse and joystick axes, each to its handlers.
#include "input/input.h"

#include "debug.h"
#include "graphics/graphics.h"
#include "platform/inputdevices.h"

#include <algorithm>
#include <type_traits>

namespace Engine
{
    // Handlers are called from copies of their sets, and only while still registered: one may
    // add or remove handlers, its own or others', without the walk going wrong or reaching a
    // handler (and perhaps an object) already gone. Additions count from the next walk.
    namespace
    {
        using platform::eInputDevice;
        using platform::eInputRead;

        bool delivered(eInputRead result)
        {
            return result == eInputRead::kOk || result == eInputRead::kOverflow;
        }

        bool tracedPrimaryDown = false;
        bool tracedPrimaryHeld = false;

        // "input: pointer down" and "input: pointer up" on the trace once a frame has taken the
        // change: program tests release a press only after the line, for a press and its release
        // within one frame reach no screen (on a loaded machine a fixed hold does not cover a frame).
        // "input: pointer held" once the next frame has seen the press still down: what counts a
        // tap only after a press held past its own frame (the selectors' strips) has seen one.
        void tracePrimaryButton(bool down)
        {
            if (down == tracedPrimaryDown)
            {
                if (down && !tracedPrimaryHeld)
                    debugLog("input: pointer held");
                tracedPrimaryHeld = down;
                return;
            }
            tracedPrimaryDown = down;
            tracedPrimaryHeld = false;
            debugLog(down ? "input: pointer down" : "input: pointer up");
        }

        template <class Handler>
        bool isRegistered(const std::set<Handler>& handlers, const Handler& handler)
        {
            return handlers.find(handler) != handlers.end();
        }

        // Hands one character or key-down code to the handlers of a set, those still registered
        // when their turn comes (characters and key-down codes have handlers of one signature).
        static_assert(std::is_same_v<TextCallback, KeyDownCallback>);
        void deliverTo(const std::set<sInputHandler<TextCallback>>& handlers, uint32_t code)
        {
            const std::vector<sInputHandler<TextCallback>> copy(handlers.begin(), handlers.end());
            for (const auto& handler : copy)
                if (isRegistered(handlers, handler))
                    handler.m_callback(code, handler.m_instance);
        }
    }

    void cInput::update()
    {
        // A display-mode switch or a resized drawable moves the client area under a pointer
        // that may stay still: its place is taken again before this frame's clicks and wheel
        // turns read it.
        if (const iGraphics* graphics = iGraphics::getInstance())
            m_devices->followDisplayResets(graphics->getResetCount());
        deliverCharacters();
        deliverKeyDowns();

        std::vector<sPendingKeyHandler> pending;
        collectKeyboardEvents(pending);
        collectMouseEvents(pending);
        collectJoystickEvents(pending);
        if (m_clickRequested)
        {
            // A primary press and its release, after the devices' own events.
            m_clickRequested = false;
            for (const int32_t code : {input::kPrimaryButtonPressed, input::kPrimaryButtonReleased})
                for (const sKeyHandler& handler : m_keyHandlers[code])
                    pending.push_back({code, handler});
        }
        callKeyHandlers(pending);
        tracePrimaryButton(m_primaryDown);

        if (m_wheelResetRequested)
        {
            m_wheelResetRequested = false;
            resetWheel();
        }
        deliverMouseMovement();
        deliverJoystickState();
        m_keyboardStateValid = false;
    }

    void cInput::deliverCharacters()
    {
        const uint32_t count = m_charCount;
        m_charCount = 0;
        if (count == 0)
            return;
        // Characters a handler queues meanwhile wait for the next frame.
        std::array<sQueuedChar, kBufferSize> characters;
        std::copy_n(m_charQueue.begin(), count, characters.begin());
        for (uint32_t i = 0; i < count; ++i)
        {
            const sQueuedChar& queued = characters[i];
            traceRepeats(queued.m_repeated ? &queued : nullptr);
            // Each character goes to the handlers registered when its turn comes: text entry
            // takes every one, the other handlers only those of a press.
            deliverTo(m_textEntryHandlers, queued.m_character);
            if (!queued.m_repeated)
                deliverTo(m_textHandlers, queued.m_character);
        }
    }

    // "input: a held key repeats character N" at a hold's first repeat, and "input: the held
    // key's repeats ended after N" at the next key press or release: program tests hold a key
    // until the first line and wait for the second after its release.
    void cInput::traceRepeats(const sQueuedChar* repeat)
    {
        if (!repeat)
        {
            if (m_repeatsOfHeldKey != 0)
                debugLog("input: the held key's repeats ended after %u", m_repeatsOfHeldKey);
            m_repeatsOfHeldKey = 0;
            return;
        }
        if (m_repeatsOfHeldKey++ == 0)
            debugLog("input: a held key repeats character %u (to text entry only)", repeat->m_character);
    }

    void cInput::deliverKeyDowns()
    {
        const uint32_t count = m_keyCount;
        m_keyCount = 0;
        m_keyPressed = m_keyPressPending;
        m_keyPressPending = false;
        if (count == 0 || m_keyDownHandlers.empty())
            return;
        std::array<uint32_t, kBufferSize> codes;
        std::copy_n(m_keyQueue.begin(), count, codes.begin());
        for (uint32_t i = 0; i < count; ++i)
            deliverTo(m_keyDownHandlers, codes[i]);
    }

    void cInput::appendKeyHandlers(int32_t code, std::vector<sPendingKeyHandler>& pending) const
    {
        for (const int32_t set : {code, input::kAnyCode})
            for (const sKeyHandler& handler : m_keyHandlers[set])
                pending.push_back({set, handler});
    }

    void cInput::collectKeyboardEvents(std::vector<sPendingKeyHandler>& pending)
    {
        m_pressedInFrame.fill(0);
        uint32_t count = kBufferSize;
        if (!delivered(m_devices->readEvents(eInputDevice::kKeyboard, m_keyboardBuffer.data(), count)))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            const sInputEvent& event = m_keyboardBuffer[i];
            if (event.m_pressed && event.m_object < m_pressedInFrame.size())
                m_pressedInFrame[event.m_object] = 0x80;
            traceRepeats(nullptr);
            // Program tests and scripts know from "input: key N down" that a frame has taken a
            // key's press (and what it typed), as from the pointer lines for a click.
            debugLog("input: key %u %s", static_cast<unsigned>(event.m_object), event.m_pressed ? "down" : "up");
            appendKeyHandlers(event.m_object + (event.m_pressed ? input::kKeyPressed : 0), pending);
        }
    }

    void cInput::collectMouseEvents(std::vector<sPendingKeyHandler>& pending)
    {
        uint32_t count = kBufferSize;
        if (!delivered(m_devices->readEvents(eInputDevice::kMouse, m_mouseBuffer.data(), count)))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            const sInputEvent& event = m_mouseBuffer[i];
            const int32_t code = (event.m_pressed ? input::kMouseButtonPressed : input::kMouseButtonReleased) + event.m_object;
            m_primaryDown = code == input::kPrimaryButtonPressed;
            appendKeyHandlers(code, pending);
        }
    }

    void cInput::collectJoystickEvents(std::vector<sPendingKeyHandler>& pending)
    {
        if (!hasJoystick())
            return;
        uint32_t count = kBufferSize;
        if (!delivered(m_devices->readEvents(eInputDevice::kJoystick, m_joystickBuffer.data(), count)))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            const sInputEvent& event = m_joystickBuffer[i];
            appendKeyHandlers((event.m_pressed ? input::kJoystickButtonPressed : input::kJoystickButtonReleased) + event.m_object, pending);
        }
    }

    void cInput::callKeyHandlers(const std::vector<sPendingKeyHandler>& pending)
    {
        for (const sPendingKeyHandler& entry : pending)
            if (isRegistered(m_keyHandlers[entry.m_code], entry.m_handler))
                entry.m_handler.m_callback(entry.m_handler.m_instance);
    }

    void cInput::resetWheel()
    {
        const std::vector<sAxisHandler> handlers(m_mouseHandlers.begin(), m_mouseHandlers.end());
        for (const sAxisHandler& handler : handlers)
            if (isRegistered(m_mouseHandlers, handler))
                handler.m_callback(input::kMouseWheel, 0, handler.m_instance);
    }

    void cInput::deliverMouseMovement()
    {
        platform::sMouseMovement movement;
        if (!delivered(m_devices->readMouseMovement(movement)))
            return;
        const std::pair<int32_t, int32_t> axes[] = {
            {input::kMouseX, movement.m_x},
            {input::kMouseY, movement.m_y},
            {input::kMouseWheel, movement.m_wheel},
        };
        const std::vector<sAxisHandler> handlers(m_mouseHandlers.begin(), m_mouseHandlers.end());
        for (const sAxisHandler& handler : handlers)
            for (const auto& [code, value] : axes)
                if (value != 0 && isRegistered(m_mouseHandlers, handler))
                    handler.m_callback(code, value, handler.m_instance);
    }

    void cInput::deliverJoystickState()
    {
        if (!hasJoystick())
            return;
        platform::sJoystickState state;
        if (!delivered(m_devices->readJoystickState(state)))
            return;
        const std::vector<sAxisHandler> handlers(m_joystickHandlers.begin(), m_joystickHandlers.end());
        for (const sAxisHandler& handler : handlers)
        {
            for (int32_t i = 0; i < input::kJoystickAxisCount; ++i)
                if (isRegistered(m_joystickHandlers, handler))
                    handler.m_callback(input::kJoystickX + i, state.m_axes[i], handler.m_instance);
            for (int32_t i = 0; i < input::kJoystickPovCount; ++i)
                if (state.m_povs[i] != input::kPovCentred && isRegistered(m_joystickHandlers, handler))
                    handler.m_callback(input::kJoystickPov0 + i, static_cast<int32_t>(state.m_povs[i]), handler.m_instance);
        }
    }
}
