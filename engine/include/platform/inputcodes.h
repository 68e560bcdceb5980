// The input code space, 0..1100, as the platform's devices deliver it: keyboard scan codes released
// and pressed, mouse buttons and axes, joystick buttons and axes, and the catch-all code; and one
// buffered event of a device.
#pragma once

#include <cstdint>

namespace Engine::input
{
    // Codes 0..1100; a key handler set exists for each.
    constexpr int32_t kCodeCount = 1101;

    // Keyboard: the scan code when the key goes up, the scan code plus this when it goes down.
    constexpr int32_t kKeyCount = 256;
    constexpr int32_t kKeyPressed = 256;

    // Mouse buttons 0..7 (0 primary, 1 secondary, 2 middle) going up and going down.
    constexpr int32_t kMouseButtonReleased = 512;
    constexpr int32_t kMouseButtonPressed = 520;
    constexpr int32_t kMouseButtonCount = 8;
    constexpr int32_t kPrimaryButtonPressed = kMouseButtonPressed;
    constexpr int32_t kPrimaryButtonReleased = kMouseButtonReleased;

    // Mouse axes, as relative counts since the previous frame.
    constexpr int32_t kMouseX = 528;
    constexpr int32_t kMouseY = 529;
    constexpr int32_t kMouseWheel = 530;
    // Wheel units of one notch.
    constexpr int32_t kWheelStep = 120;

    // Joystick buttons 0..31 going up and going down.
    constexpr int32_t kJoystickButtonReleased = 1024;
    constexpr int32_t kJoystickButtonPressed = 1056;
    constexpr int32_t kJoystickButtonCount = 32;

    // Joystick axes: x, y, z position, x, y, z rotation, two sliders (-32768..32768), then the
    // point-of-view hats 0..3 in hundredths of a degree clockwise from straight up.
    constexpr int32_t kJoystickX = 1088;
    constexpr int32_t kJoystickY = 1089;
    constexpr int32_t kJoystickZ = 1090;
    constexpr int32_t kJoystickRotationX = 1091;
    constexpr int32_t kJoystickRotationY = 1092;
    constexpr int32_t kJoystickRotationZ = 1093;
    constexpr int32_t kJoystickSlider0 = 1094;
    constexpr int32_t kJoystickSlider1 = 1095;
    constexpr int32_t kJoystickPov0 = 1096;
    constexpr int32_t kJoystickAxisCount = 8;
    constexpr int32_t kJoystickPovCount = 4;
    // A hat that is not pushed; never delivered.
    constexpr uint32_t kPovCentred = 0xFFFFFFFFu;

    // Handlers of this code run after those of every key, mouse-button and joystick-button code.
    constexpr int32_t kAnyCode = 1100;

    // Scan codes named by the engine: the left and right Alt keys.
    constexpr int32_t kScanLeftAlt = 56;
    constexpr int32_t kScanRightAlt = 184;
}

namespace Engine
{
    // A mouse cursor of the platform (an SDL cursor); null is the system's own.
    using CursorHandle = void*;

    // The most events one read of a device takes, and the input's queues hold.
    inline constexpr uint32_t kInputEventBufferSize = 1024;

    // One buffered event of a device: the key's scan code, the mouse button (0..7) or the
    // joystick button (0..31), and whether it went down.
    struct sInputEvent
    {
        uint16_t m_object = 0;
        bool m_pressed = false;
    };
}
