// The input devices on SDL: the events the window's pump takes are buffered per device and build
// the keyboard, mouse and joystick state (SDL's own state misses events pushed by the program).
#include "platform/inputdevices.h"
#include "sdlinput.h"

#include "debug.h"

#include <algorithm>

namespace Engine::platform
{
    namespace
    {
        // A device's buffered events, as many as one read takes at most.
        struct sBufferedDevice
        {
            // Set once during construction and never cleared. An unplugged joystick stays present
            // and is marked by joystickLost instead.
            bool present = false;
            bool acquired = false;
            // Oldest event first. Only the first count entries are valid; what lies beyond them is
            // left over from earlier events.
            std::array<sInputEvent, kInputEventBufferSize> events{};
            uint32_t count = 0;
            // Stays set after a loss until readEvents reports it or discard drops it, so the
            // caller learns of lost events even if the buffer has been partly emptied since.
            bool overflow = false;

            // Appends one change for readEvents to hand out later. Callers need no check of their
            // own: an unacquired device ignores the event here.
            void push(uint16_t object, bool pressed)
            {
                if (!acquired)
                    return;
                // When full, the newest event is dropped and the older ones keep their order, so a
                // release can be lost although its press was kept. The overflow flag is the only
                // trace of it.
                if (count == events.size())
                {
                    overflow = true;
                    return;
                }
                events[count++] = {object, pressed};
            }

            // Resetting the count is enough to empty the buffer, as nothing reads past it. The
            // overflow goes too, since it spoke of events that no longer matter.
            void discard()
            {
                count = 0;
                overflow = false;
            }
        };
    }

    struct sInputDevicesState
    {
        sBufferedDevice keyboard;
        sBufferedDevice mouse;
        sBufferedDevice joystick;
        // Devices can be acquired only while the window is in front.
        bool foreground = true;
        // Bit 7 for every scan code that is down, kept whether acquired or not, so the state is
        // right again as soon as the keyboard is.
        std::array<uint8_t, input::kKeyCount> keys{};
        // Sum of the motion and wheel steps since the last read or discard; it grows only while
        // the mouse is acquired.
        sMouseMovement movement;
        // False until a motion, a button event or refreshPointerPosition has supplied a place.
        // Until then 0, 0 would be mistaken for a real position.
        bool pointerKnown = false;
        // The graphics device's reset count when the pointer's place was last taken again.
        uint32_t displayResets = 0;
        int pointerX = 0;
        int pointerY = 0;
        // Whether the joystick subsystem was started here, so that the destructor gives back only
        // what the constructor took. It can be true with no joystick open.
        bool joystickSystem = false;
        SDL_Joystick* joystickHandle = nullptr;
        // The id SDL puts into joystick events. SDL's instance ids are not negative, so -1 matches
        // no event.
        SDL_JoystickID joystickId = -1;
        // The joystick was unplugged: its reads fail from then on.
        bool joystickLost = false;
        sJoystickState joystickState;
    };

    namespace
    {
        // The open devices the event pump feeds.
        struct sOpenDevices
        {
            // Not owned. The most recently constructed cInputDevices puts its state here and its
            // destructor takes it out again, so one object at a time receives events.
            sInputDevicesState* state = nullptr;
        };

        sOpenDevices s_open;

        // The joystick leaves the switch and is returned below it, which gives every path a return
        // value.
        sBufferedDevice& deviceOf(sInputDevicesState& state, eInputDevice device)
        {
            switch (device)
            {
            case eInputDevice::kKeyboard: return state.keyboard;
            case eInputDevice::kMouse: return state.mouse;
            case eInputDevice::kJoystick: break;
            }
            return state.joystick;
        }

        // How many of the mouse's buffered events one read hands out: up to the first that
        // changes a button already changed in this read. The game sees a button's state once
        // per frame, so a press and its release that came within one frame (a tap, a fast click)
        // reach it in two reads, in order, instead of cancelling out unseen.
        uint32_t oneChangePerButton(const sBufferedDevice& mouse)
        {
            // One bit per button already met. With the buffer left down, right down, left up, the
            // bits go 0, 1, 3, and the third event finds bit 0 set, so 2 is returned. The first
            // event can never collide, so a filled buffer always yields at least one event and the
            // rest cannot get stuck.
            uint32_t changed = 0;
            for (uint32_t i = 0; i < mouse.count; ++i)
            {
                // The mask keeps the shift below the width of the type. mouseButtonOf gives 0 to
                // 7, so no two buttons share a bit.
                const uint32_t bit = 1u << (mouse.events[i].m_object & 31u);
                if (changed & bit)
                    return i;
                changed |= bit;
            }
            return mouse.count;
        }

        // Absent is tested first because acquire reports success for an absent device without
        // marking it acquired; the caller should hear that there is no device, not that it must
        // acquire it. An unplugged joystick still passes here, so the joystick reads test
        // joystickLost themselves.
        eInputRead readable(const sBufferedDevice& device)
        {
            if (!device.present)
                return eInputRead::kAbsent;
            return device.acquired ? eInputRead::kOk : eInputRead::kNotAcquired;
        }

        // A hat's direction in hundredths of a degree clockwise from straight up.
        uint32_t povOf(Uint8 hat)
        {
            // Each eighth of a turn is 4500, so right and down together give 3 * 4500 = 13500. The
            // centred hat takes the default, as 0 already means up.
            switch (hat)
            {
            case SDL_HAT_UP: return 0;
            case SDL_HAT_RIGHTUP: return 4500;
            case SDL_HAT_RIGHT: return 9000;
            case SDL_HAT_RIGHTDOWN: return 13500;
            case SDL_HAT_DOWN: return 18000;
            case SDL_HAT_LEFTDOWN: return 22500;
            case SDL_HAT_LEFT: return 27000;
            case SDL_HAT_LEFTUP: return 31500;
            default: return input::kPovCentred;
            }
        }

        // SDL numbers the buttons left, middle, right, back, forward; the game's order is left,
        // right, middle, back, forward. -1 for buttons past the eighth.
        int mouseButtonOf(Uint8 button)
        {
            switch (button)
            {
            case SDL_BUTTON_LEFT: return 0;
            case SDL_BUTTON_RIGHT: return 1;
            case SDL_BUTTON_MIDDLE: return 2;
            // Above the middle button SDL's numbers are one higher than the game's: SDL_BUTTON_X1
            // is 4 and gives 3, and 8 gives 7.
            default: return button >= SDL_BUTTON_X1 && button <= 8 ? button - 1 : -1;
            }
        }

        // Opens the first joystick and takes its starting state. Every early return leaves present
        // false, which keeps the joystick out of feeding and reading alike.
        void openJoystick(sInputDevicesState& state)
        {
            if (SDL_NumJoysticks() < 1)
                return;
            state.joystickHandle = SDL_JoystickOpen(0);
            if (!state.joystickHandle)
            {
                debugLog("(WW) input: the joystick could not be opened: %s", SDL_GetError());
                return;
            }
            // Opening takes a device index, but later events name the stick by its instance id, so
            // the id has to be kept for comparison.
            state.joystickId = SDL_JoystickInstanceID(state.joystickHandle);
            state.joystick.present = true;
            // Motion events tell only of changes, so the resting place of each axis and hat has to
            // be asked for once. The smaller count bounds the loop: a stick with more axes than
            // the game's state holds loses the extra ones, and one with fewer leaves the remaining
            // entries as they were.
            const int axes = std::min(SDL_JoystickNumAxes(state.joystickHandle), input::kJoystickAxisCount);
            for (int i = 0; i < axes; ++i)
                state.joystickState.m_axes[i] = SDL_JoystickGetAxis(state.joystickHandle, i);
            const int hats = std::min(SDL_JoystickNumHats(state.joystickHandle), input::kJoystickPovCount);
            for (int i = 0; i < hats; ++i)
                state.joystickState.m_povs[i] = povOf(SDL_JoystickGetHat(state.joystickHandle, i));
        }

        void feedKey(sInputDevicesState& state, const SDL_KeyboardEvent& key)
        {
            // Held keys repeat only as window key-downs; the device sees each change once.
            if (!state.keyboard.present || key.repeat)
                return;
            const uint16_t code = scanCodeOf(key.keysym.scancode);
            // Code 0 stands for no key. Going on would mark entry 0 as down and hand the game a
            // key it has no name for.
            if (code == 0)
                return;
            const bool pressed = key.type == SDL_KEYDOWN;
            // Indexed by the code itself, so kKeyCount must stay above the highest code scanCodeOf
            // returns, 237. Written before push, which may ignore the event: a key released while
            // the keyboard is unacquired is up here at once.
            state.keys[code] = pressed ? 0x80 : 0;
            state.keyboard.push(code, pressed);
        }

        // The pointer's place is followed whether the mouse is acquired or not; movement, wheel
        // and button events count only while it is.
        void feedMouse(sInputDevicesState& state, const SDL_Event& event)
        {
            if (!state.mouse.present)
                return;
            switch (event.type)
            {
            case SDL_MOUSEMOTION:
                state.pointerKnown = true;
                state.pointerX = event.motion.x;
                state.pointerY = event.motion.y;
                if (state.mouse.acquired)
                {
                    // Summed, because several motions can arrive between two reads: 3, 4 and -2
                    // are read as a single 5.
                    state.movement.m_x += event.motion.xrel;
                    state.movement.m_y += event.motion.yrel;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            {
                // A button event carries its place too, so the pointer is known after a click that
                // no motion came before.
                state.pointerKnown = true;
                state.pointerX = event.button.x;
                state.pointerY = event.button.y;
                const int button = mouseButtonOf(event.button.button);
                if (button >= 0)
                    state.mouse.push(static_cast<uint16_t>(button), event.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (state.mouse.acquired)
                {
                    // A flipped wheel reports the opposite sign, and turning it back gives the
                    // same physical turn the same result. Two notches away from the user add 2 *
                    // kWheelStep.
                    const int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                    state.movement.m_wheel += notches * input::kWheelStep;
                }
                break;
            default:
                break;
            }
        }

        // Axes and hats are kept current even while unacquired, like the keys, whereas button
        // changes pass through push and are then ignored. Each case compares the id, since SDL can
        // report events of other sticks as well.
        void feedJoystick(sInputDevicesState& state, const SDL_Event& event)
        {
            switch (event.type)
            {
            case SDL_JOYBUTTONDOWN:
            case SDL_JOYBUTTONUP:
                // The upper bound keeps button numbers the game has no place for out of the
                // buffer.
                if (event.jbutton.which == state.joystickId && event.jbutton.button < input::kJoystickButtonCount)
                    state.joystick.push(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
                break;
            case SDL_JOYAXISMOTION:
                if (event.jaxis.which == state.joystickId && event.jaxis.axis < input::kJoystickAxisCount)
                    state.joystickState.m_axes[event.jaxis.axis] = event.jaxis.value;
                break;
            case SDL_JOYHATMOTION:
                if (event.jhat.which == state.joystickId && event.jhat.hat < input::kJoystickPovCount)
                    state.joystickState.m_povs[event.jhat.hat] = povOf(event.jhat.value);
                break;
            case SDL_JOYDEVICEREMOVED:
                if (event.jdevice.which == state.joystickId)
                {
                    // Nothing resets this flag, so the loss lasts as long as the object. Buffered
                    // presses are dropped with it, as the reads no longer hand them out.
                    state.joystickLost = true;
                    state.joystick.discard();
                }
                break;
            default:
                break;
            }
        }
    }

    // Sorts by event type: keys, then mouse, then all the rest. feedKey and feedMouse check for
    // their device themselves; the joystick's check is made here.
    void feedInputEvent(const SDL_Event& event)
    {
        sInputDevicesState* state = s_open.state;
        if (!state)
            return;
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            feedKey(*state, event.key);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            feedMouse(*state, event);
            break;
        default:
            // Events that have nothing to do with input arrive here too; feedJoystick passes over
            // types it does not know.
            if (state->joystick.present)
                feedJoystick(*state, event);
            break;
        }
    }

    // The video system must be running before this is constructed, as presence of keyboard and
    // mouse is decided here once and not looked at again.
    cInputDevices::cInputDevices() : m_state(std::make_unique<sInputDevicesState>())
    {
        sInputDevicesState& state = *m_state;
        // SDL's keyboard and mouse belong to its video system: without it there are none, and
        // the device goes on with what it has.
        const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        state.keyboard.present = video;
        state.mouse.present = video;
        // SDL counts the starts of a subsystem, so this also succeeds when it is already running,
        // and each success needs its own quit.
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
        {
            state.joystickSystem = true;
            openJoystick(state);
        }
        else
        {
            debugLog("(WW) input: no joystick system: %s", SDL_GetError());
        }
        // The window counts as active from its creation.
        state.keyboard.acquired = state.keyboard.present;
        state.mouse.acquired = state.mouse.present;
        state.joystick.acquired = state.joystick.present;
        // Last, so that events reach the state only once the devices are set up. The state lives
        // on the heap, which keeps this pointer valid wherever the owner is.
        s_open.state = &state;
    }

    // The pump is cut off before the state goes away. The comparison leaves a newer object's
    // registration alone, and the joystick is closed before its subsystem is given up.
    cInputDevices::~cInputDevices()
    {
        if (s_open.state == m_state.get())
            s_open.state = nullptr;
        if (m_state->joystickHandle)
            SDL_JoystickClose(m_state->joystickHandle);
        if (m_state->joystickSystem)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool cInputDevices::hasDevice(eInputDevice device) const
    {
        return deviceOf(*m_state, device).present;
    }

    // Only decides whether a later acquire may succeed. Devices already acquired stay so until
    // unacquire is called.
    void cInputDevices::setForeground(bool foreground)
    {
        m_state->foreground = foreground;
    }

    bool cInputDevices::acquire(eInputDevice device)
    {
        sBufferedDevice& buffered = deviceOf(*m_state, device);
        // An absent device counts as success even in the background, so callers do not keep
        // retrying; a read then answers kAbsent.
        if (!buffered.present)
            return true;
        if (!m_state->foreground)
            return false;
        buffered.acquired = true;
        return true;
    }

    // Drops what was buffered, so old input does not turn up after the next acquire. The key, axis
    // and hat states stay, as they go on following the devices.
    bool cInputDevices::unacquire(eInputDevice device)
    {
        sBufferedDevice& buffered = deviceOf(*m_state, device);
        buffered.acquired = false;
        discardBuffered(device);
        return true;
    }

    void cInputDevices::discardBuffered(eInputDevice device)
    {
        deviceOf(*m_state, device).discard();
        // The mouse's movement is kept outside its event buffer and has to be cleared separately.
        if (device == eInputDevice::kMouse)
            m_state->movement = {};
    }

    // On entry count is the room in events, on return the number written. Events left over stay
    // buffered in order for the next read.
    eInputRead cInputDevices::readEvents(eInputDevice device, sInputEvent* events, uint32_t& count)
    {
        sBufferedDevice& buffered = deviceOf(*m_state, device);
        eInputRead result = readable(buffered);
        // An unplugged stick remains present and acquired in its flags, so the failure has to be
        // put in here.
        if (device == eInputDevice::kJoystick && result == eInputRead::kOk && m_state->joystickLost)
            result = eInputRead::kNotAcquired;
        if (result != eInputRead::kOk)
        {
            // Zeroed on failure, so a caller that goes by count alone handles no events.
            count = 0;
            return result;
        }
        uint32_t taken = std::min(count, buffered.count);
        if (device == eInputDevice::kMouse)
            taken = std::min(taken, oneChangePerButton(buffered));
        std::copy_n(buffered.events.begin(), taken, events);
        // Moves the remainder to the front; copying forward is right for this overlap, as the
        // target lies before the source. With 5 buffered and room for 3, entries 3 and 4 become 0
        // and 1 and the count drops to 2.
        std::copy(buffered.events.begin() + taken, buffered.events.begin() + buffered.count, buffered.events.begin());
        buffered.count -= taken;
        count = taken;
        // Reported once, and the events written by this call are valid all the same: kOverflow
        // means that later ones were lost, not that the read failed.
        if (buffered.overflow)
        {
            buffered.overflow = false;
            return eInputRead::kOverflow;
        }
        return eInputRead::kOk;
    }

    // Hands out the sum and starts it again from zero, so each step is counted once and a second
    // reader would find nothing. On failure the argument is left untouched.
    eInputRead cInputDevices::readMouseMovement(sMouseMovement& movement)
    {
        const eInputRead result = readable(m_state->mouse);
        if (result != eInputRead::kOk)
            return result;
        movement = m_state->movement;
        m_state->movement = {};
        return result;
    }

    // Reading changes nothing here, unlike with events and movement. The caller's state is written
    // only on kOk, so it must not be used after any other result.
    eInputRead cInputDevices::readJoystickState(sJoystickState& state)
    {
        eInputRead result = readable(m_state->joystick);
        if (result == eInputRead::kOk && m_state->joystickLost)
            result = eInputRead::kNotAcquired;
        if (result == eInputRead::kOk)
            state = m_state->joystickState;
        return result;
    }

    // Gives the keys as they are now. A key pressed and released between two calls shows only in
    // readEvents.
    eInputRead cInputDevices::readKeyboardState(std::array<uint8_t, input::kKeyCount>& state)
    {
        const eInputRead result = readable(m_state->keyboard);
        if (result == eInputRead::kOk)
            state = m_state->keys;
        return result;
    }

    // Works without the mouse being acquired. On false, x and y are not written.
    bool cInputDevices::getPointerPosition(int& x, int& y) const
    {
        if (!m_state->mouse.present || !m_state->pointerKnown)
            return false;
        x = m_state->pointerX;
        y = m_state->pointerY;
        return true;
    }

    // Takes the place from the system when no motion event has told it. Without a window under the
    // pointer the last known place stands.
    void cInputDevices::refreshPointerPosition()
    {
        SDL_Window* window = m_state->mouse.present && SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetMouseFocus() : nullptr;
        if (!window)
            return;
        // From the desktop position: the system's own record of the place in the window waits
        // for a motion too.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        m_state->pointerKnown = true;
        // Desktop position less the window's: a pointer at 500, 300 over a window at 400, 200 lies
        // at 100, 100.
        m_state->pointerX = globalX - windowX;
        m_state->pointerY = globalY - windowY;
    }

    void cInputDevices::followDisplayResets(uint32_t resetCount)
    {
        // Cheap enough to call often: only a changed count asks the system. The stored count
        // begins at 0, so a first call with 0 does nothing.
        if (resetCount == m_state->displayResets)
            return;
        m_state->displayResets = resetCount;
        refreshPointerPosition();
    }

    void cInputDevices::setMouseExclusive(bool exclusive)
    {
        if (!m_state->mouse.present)
            return;
        // Relative mode hides the cursor and holds it to the window while motion still arrives as
        // xrel and yrel, so movement does not end at the screen's edge.
        if (SDL_SetRelativeMouseMode(exclusive ? SDL_TRUE : SDL_FALSE) != 0)
            debugLog("(WW) input: the mouse mode could not be changed: %s", SDL_GetError());
    }

    CursorHandle cInputDevices::currentCursor() const
    {
        return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCursor() : nullptr;
    }

    void cInputDevices::showCursor(CursorHandle cursor)
    {
        // Cursors belong to the video system, so nothing is done once that is gone. To SDL a null
        // cursor means redrawing the current one, not hiding it.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    }
}
