// The devices behind the input device as the platform layer offers them: buffered events, the
// mouse's movement, the joystick's axes, the keyboard's state and the pointer. No SDL types here.
#pragma once

#include "platform/inputcodes.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Engine::platform
{
    enum class eInputDevice
    {
        kKeyboard,
        kMouse,
        kJoystick,
    };

    // How a read went.
    enum class eInputRead
    {
        kOk,
        kOverflow,    // events were lost since the last read; those returned are good
        kNotAcquired, // the device is released: nothing is returned
        kAbsent,      // the device does not exist
    };

    // The mouse's relative movement since the last read; the wheel in steps of 120 a notch.
    struct sMouseMovement
    {
        int32_t m_x = 0;
        int32_t m_y = 0;
        int32_t m_wheel = 0;
    };

    // The joystick's position: x, y, z, x, y, z rotation and two sliders, then the hats in
    // hundredths of a degree (kPovCentred when not pushed).
    struct sJoystickState
    {
        std::array<int32_t, input::kJoystickAxisCount> m_axes{};
        std::array<uint32_t, input::kJoystickPovCount> m_povs{input::kPovCentred, input::kPovCentred, input::kPovCentred, input::kPovCentred};
    };

    struct sInputDevicesState;

    class cInputDevices
    {
    public:
        // Opens the keyboard and the mouse when the platform's video system runs (they come
        // with it) and the first joystick when one is attached; the present ones start acquired.
        cInputDevices();
        ~cInputDevices();

        cInputDevices(const cInputDevices&) = delete;
        cInputDevices& operator=(const cInputDevices&) = delete;

        // True when the device exists.
        bool hasDevice(eInputDevice device) const;
        // Marks the window as in front (devices may be acquired) or behind (they may not).
        void setForeground(bool foreground);
        // Starts buffering the device's events; false while the window is behind. An absent
        // device is left alone (true).
        bool acquire(eInputDevice device);
        // Stops buffering and drops what the device buffered; true.
        bool unacquire(eInputDevice device);
        // Drops what the device buffered (events, and the mouse's movement).
        void discardBuffered(eInputDevice device);
        // Moves up to `count` buffered events, oldest first, into `events`; `count` becomes the
        // number moved. A mouse read stops before a second change of the same button: the rest
        // waits for the next read.
        eInputRead readEvents(eInputDevice device, sInputEvent* events, uint32_t& count);
        // The mouse's movement since the last read, which it resets.
        eInputRead readMouseMovement(sMouseMovement& movement);
        // The joystick's current position.
        eInputRead readJoystickState(sJoystickState& state);
        // The keyboard's state: bit 7 set for each scan code that is down.
        eInputRead readKeyboardState(std::array<uint8_t, input::kKeyCount>& state);
        // The pointer's last position in the window's client coordinates; false before the
        // mouse has reported one or without a mouse.
        bool getPointerPosition(int& x, int& y) const;
        // Takes the pointer's place again from the system while the pointer is over the game
        // window: a window moved, resized or switched to full screen under a still mouse gets
        // no motion, and the last place would be in the old client area. Without a pointer
        // over the window the last place stays.
        void refreshPointerPosition();
        // refreshPointerPosition when the graphics device's reset count (a display-mode switch
        // or a resized drawable) differs from the one given last time.
        void followDisplayResets(uint32_t resetCount);
        // Hides and confines the mouse, reporting only its movement (true), or frees it.
        void setMouseExclusive(bool exclusive);
        // The cursor shown now.
        CursorHandle currentCursor() const;
        // Shows a cursor.
        void showCursor(CursorHandle cursor);

    private:
        std::unique_ptr<sInputDevicesState> m_state;
    };
}
