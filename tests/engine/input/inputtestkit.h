// The input tests' set-up: the window and the input device, the window's pump forwarding to it
// as the engine does, SDL events to push, and handlers that log every call in call order.
#pragma once

#include "testsupport.h"

#include "input/input.h"
#include "platform/window.h"
#include "platform/windowevents.h"

// SDL's events alone: its whole header brings the processor intrinsics, tens of thousands of
// lines in every test that includes a kit.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace inputtest
{
    using Calls = std::vector<std::string>;

    // The window's effects on the input device, as the engine forwards them; the rest is ignored.
    class cInputForwarder : public Engine::iWindowEvents
    {
    public:
        Engine::cInput* input = nullptr;

        void onCloseRequest() override {}
        void onAcquireInput(bool acquire) override
        {
            if (input)
                acquire ? input->acquireDevices() : input->unacquireDevices();
        }
        void onAppPaused(bool) override {}
        void onLogicPaused(bool) override {}
        void onSoundPaused(bool) override {}
        void onToggleFullscreen() override {}
        bool hasGraphicsDevice() override { return false; }
        bool getDisplayMode(bool&, bool&) override { return false; }
        void onFullscreenSetting() override {}
        void onModeChangePending() override {}
        void onKeyDown(uint32_t virtualKey) override
        {
            if (input)
                input->queueKeyDown(virtualKey);
        }
        void onChar(uint32_t character) override
        {
            if (input)
                input->queueChar(character);
        }
        void onRepeatedChar(uint32_t character) override
        {
            if (input)
                input->queueRepeatedChar(character);
        }
    };

    // A handler's instance: the name it writes into the log, and what else it does when called.
    struct sProbe
    {
        Calls* log = nullptr;
        std::string name;
        std::function<void()> action;
    };

    inline void run(sProbe& probe, const std::string& text)
    {
        probe.log->push_back(text);
        if (probe.action)
            probe.action();
    }

    inline void onKey(void* instance)
    {
        sProbe& probe = *static_cast<sProbe*>(instance);
        run(probe, probe.name);
    }

    inline void onText(uint32_t character, void* instance)
    {
        sProbe& probe = *static_cast<sProbe*>(instance);
        run(probe, probe.name + " " + std::to_string(character));
    }

    inline void onAxis(int32_t code, int32_t value, void* instance)
    {
        sProbe& probe = *static_cast<sProbe*>(instance);
        run(probe, probe.name + " " + std::to_string(code) + " " + std::to_string(value));
    }

    inline SDL_Event keyEvent(SDL_Scancode scancode, SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = key;
        return e;
    }

    inline SDL_Event textEvent(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
        return e;
    }

    inline SDL_Event buttonEvent(Uint8 button, bool down, int x = 0, int y = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    inline SDL_Event motionEvent(int x, int y, int dx, int dy)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }

    inline SDL_Event wheelEvent(int notches, bool flipped = false)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.preciseY = static_cast<float>(notches);
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }

    inline SDL_Event windowEvent(Uint32 windowId, Uint8 kind)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = kind;
        return e;
    }

    inline std::unique_ptr<Engine::iWindow> openWindow(int width = 640, int height = 480)
    {
        Engine::sEngineWindowDesc desc;
        desc.iconPath = qmtest::sourcePath("../data/sys/icon.bmp");
        desc.width = width;
        desc.height = height;
        return Engine::createEngineWindow(desc);
    }

    // The game window (unless a test goes without), then the input device on it.
    class InputTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_window = openWindow();
            pump();
            startInput();
        }

        void TearDown() override
        {
            m_input.reset();
            m_window.reset();
        }

        void startInput()
        {
            m_input = std::make_unique<Engine::cInput>(m_window.get());
            m_forwarder.input = m_input.get();
        }

        // Pushes events onto SDL's queue.
        void push(std::initializer_list<SDL_Event> events)
        {
            for (SDL_Event e : events)
                ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }

        // Takes every waiting event through the window's pump, as the run loop does before a
        // frame.
        void pump()
        {
            while (Engine::processNextWindowEvent(m_forwarder) == Engine::eWindowEventResult::kHandled)
            {
            }
        }

        // Pumps, then runs one input step; returns what the handlers wrote meanwhile.
        Calls frame()
        {
            pump();
            EXPECT_TRUE(m_log.empty()) << "a handler ran outside the input step";
            m_input->update();
            Calls calls;
            calls.swap(m_log);
            return calls;
        }

        // A probe writing into this test's log.
        sProbe probe(const std::string& name, std::function<void()> action = nullptr)
        {
            return sProbe{&m_log, name, std::move(action)};
        }

        Uint32 windowId() const { return SDL_GetWindowID(static_cast<SDL_Window*>(m_window->getNativeHandle())); }

        Calls m_log;
        std::unique_ptr<Engine::iWindow> m_window;
        std::unique_ptr<Engine::cInput> m_input;
        cInputForwarder m_forwarder;
    };
}
