// The input device's frame step: queued characters and key-down codes, then the buffered key,
// mouse-button and joystick-button events, then the mouse and joystick axes, each to its handlers.
#include "input/input.h"

#include "debug.h"
#include "platform/inputdevices.h"

#include <algorithm>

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
        // change, and "input: pointer held" once a later frame still finds the press: program
        // tests release a press only after the line, for a press and its release within one frame
        // reach no screen, and a strip counts a tap only when the press outlasts its own frame
        // (on a loaded machine a fixed hold does not cover a frame).
        void tracePrimaryButton(bool down)
        {
            if (down != tracedPrimaryDown)
            {
                tracedPrimaryDown = down;
                tracedPrimaryHeld = false;
                debugLog(down ? "input: pointer down" : "input: pointer up");
                return;
            }
            if (down && !tracedPrimaryHeld)
            {
                tracedPrimaryHeld = true;
                debugLog("input: pointer held");
            }
        }

        template <class Handler>
        bool isRegistered(const std::set<Handler>& handlers, const Handler& handler)
        {
            return handlers.find(handler) != handlers.end();
        }
    }

    void cInput::update()
    {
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
        if (count == 0 || m_textHandlers.empty())
            return;
        // Characters a handler queues meanwhile wait for the next frame.
        std::array<uint32_t, kBufferSize> characters;
        std::copy_n(m_charQueue.begin(), count, characters.begin());
        for (uint32_t i = 0; i < count; ++i)
        {
            // Each character goes to the handlers registered when its turn comes.
            const std::vector<sTextHandler> handlers(m_textHandlers.begin(), m_textHandlers.end());
            for (const sTextHandler& handler : handlers)
                if (isRegistered(m_textHandlers, handler))
                    handler.m_callback(characters[i], handler.m_instance);
        }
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
        {
            const std::vector<sKeyDownHandler> handlers(m_keyDownHandlers.begin(), m_keyDownHandlers.end());
            for (const sKeyDownHandler& handler : handlers)
                if (isRegistered(m_keyDownHandlers, handler))
                    handler.m_callback(codes[i], handler.m_instance);
        }
    }

    void cInput::appendKeyHandlers(int32_t code, std::vector<sPendingKeyHandler>& pending) const
    {
        for (const int32_t set : {code, input::kAnyCode})
            for (const sKeyHandler& handler : m_keyHandlers[set])
                pending.push_back({set, handler});
    }

    void cInput::collectKeyboardEvents(std::vector<sPendingKeyHandler>& pending)
    {
        uint32_t count = kBufferSize;
        if (!delivered(m_devices->readEvents(eInputDevice::kKeyboard, m_keyboardBuffer.data(), count)))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            const sInputEvent& event = m_keyboardBuffer[i];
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
