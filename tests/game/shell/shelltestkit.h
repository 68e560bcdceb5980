// The shell tests' set-up: the real engine with its services (SDL's offscreen driver, OpenAL's
// null driver) over a copy of the build's default content in the case's own folder, a user
// folder of the case, an input device whose primary pointer the test holds down or lets go,
// and frames run as the frame logic runs them (input step, updateFrame, renderFrame) with a
// fixed step. A test installs test screens in place of the game's own where it follows the
// calls a screen receives.
#pragma once

#include "scopedenv.h"
#include "testsupport.h"

#include "common/appsettings.h"
#include "common/backrequest.h"
#include "common/gamestate.h"
#include "common/loader/screen.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "common/shellstate.h"
#include "shell/appcallbacks.h"
#include "shell/appmodes.h"
#include "shell/framedispatch.h"
#include "shell/initsteps.h"
#include "shell/render.h"
#include "controls/fadeeffect.h"
#include "engine/engineimpl.h"
#include "file/filemanagerimpl.h"
#include "file/wholefile.h"
#include "input/input.h"
#include "logic/properties.h"
#include "platform/window.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace shelltest
{
    // A profile list naming "Tester" (ID 1), and that profile's property file: 4321 coins and 55
    // stars.
    const std::string kTesterProfiles = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"Tester\" NowPlaying=\"0\" >\n"
                                        "<Profile Name=\"Tester\" ID=\"1\" />\n</Profiles>";
    const std::string kTesterProperties = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n<p n=\"coins\" v=\"4321\" t=\"Int\" />\n"
                                          "<p n=\"stars\" v=\"55\" t=\"Int\" />\n</props>";

    // A user file of the running engine as the game reads it (unmasked); empty when it does not open.
    inline std::string readUserFile(const std::string& name)
    {
        std::vector<uint8_t> bytes;
        Engine::readWholeFile(name, bytes);
        return std::string(bytes.begin(), bytes.end());
    }

    // Whether a screen's record of calls holds an entry.
    inline bool contains(const std::vector<std::string>& log, const std::string& entry)
    {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    // The input device with a primary pointer the test controls.
    class cTestInput : public Engine::cInput
    {
    public:
        explicit cTestInput(Engine::iWindow* window) : Engine::cInput(window) {}
        bool queryPointer(int32_t index, Engine::cVector2* position) override
        {
            if (position)
                *position = s_position;
            return index == 0 && s_down;
        }
        static inline bool s_down = false;
        // Where the primary pointer is (the centre of the game area unless a test moves it).
        static inline Engine::cVector2 s_position{480.0f, 320.0f};
    };

    // A screen that records what the shell asks of it and answers the code the test sets.
    class cTestScreen : public cScreen
    {
    public:
        explicit cTestScreen(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
        void enter() override { m_log.push_back(m_name + " enter"); }
        bool loadPending() override
        {
            m_log.push_back(m_name + " load");
            return true;
        }
        void unloadAll() override { m_log.push_back(m_name + " unload"); }
        int update(float) override
        {
            m_log.push_back(m_name + " update");
            const int code = m_code;
            m_code = 0;
            return code;
        }
        void draw() override {}
        void afterLoad() override { m_log.push_back(m_name + " afterLoad"); }
        void storeHeroSlots() override { m_log.push_back(m_name + " storeHeroSlots"); }
        void onPause(bool paused) override { m_log.push_back(m_name + (paused ? " pause" : " resume")); }

        // The code of the next update (then 0 again).
        int m_code = 0;

    private:
        std::vector<std::string>& m_log;
        std::string m_name;
    };

    class ShellTest : public ::testing::Test
    {
    protected:
        ShellTest()
            : m_dir(qmtest::caseDir()), m_app(m_dir + "/app/"), m_home("XDG_DATA_HOME", (m_dir + "/home").c_str()),
              m_runtime("XDG_RUNTIME_DIR", (m_dir + "/run").c_str())
        {
            std::filesystem::create_directories(m_dir + "/run");
            std::filesystem::create_directories(m_app);
            std::filesystem::copy(qmtest::pathFromEnvironment("QM_GAME_DATA"), m_app + "data",
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        }

        ~ShellTest() override { stopEngine(); }

        // Replaces (or, with empty bytes, removes) a data file; call before startEngine.
        void dataFile(const std::string& name, const std::string& bytes)
        {
            if (bytes.empty())
                std::filesystem::remove(m_app + "data/" + name);
            else
                qmtest::writeFile(m_app + "data/" + name, bytes);
        }

        // The engine and its services, then the shell's start callback.
        void startEngine()
        {
            Engine::sServiceMakers makers = Engine::defaultServiceMakers();
            const std::string app = m_app;
            makers.fileManager = [app](const std::wstring&, const Engine::PackFilter& filter) -> std::unique_ptr<Engine::iFileManager> {
                return std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(app), "pack",
                                                              Engine::readApplicationDirectory, filter);
            };
            const Engine::sServiceMakers defaults = makers;
            makers.window = [app, defaults](const std::wstring&) { return defaults.window(Engine::utf8ToWide(app)); };
            makers.input = [](Engine::iWindow& window) -> std::unique_ptr<Engine::cInput> { return std::make_unique<cTestInput>(&window); };
            m_desc = Engine::ApplicationDesc();
            try
            {
                m_engine = std::make_unique<Engine::cEngine>(m_desc, makers);
            }
            catch (const Engine::cString<char>& message)
            {
                FAIL() << "the engine did not start: " << std::string(message);
            }
            ASSERT_TRUE(onInit());
        }

        // The shell's finish callback, then the engine; every process-wide value goes back.
        void stopEngine()
        {
            if (!m_engine)
                return;
            onDeinit();
            m_engine.reset();
            resetShellState();
            resetInitStepCounter();
            resetAppSettings();
            resetPointers();
            resetFade();
            typedChars.clear();
            backPressed = false;
            cTestInput::s_down = false;
            cTestInput::s_position = Engine::cVector2(480.0f, 320.0f);
            Engine::cProperties::clearAllValues();
        }

        // One frame as the frame logic runs it.
        void frame(float dt = 1.0f / 60.0f)
        {
            Engine::iInput::getInstance()->update();
            updateFrame(dt);
            renderFrame();
        }

        // A click of the primary pointer over two frames (held in the first, let go in the
        // second) at a point given from an origin (a dialog's corner).
        void clickAt(const Engine::cVector2& origin, int x, int y)
        {
            x += static_cast<int>(origin.x);
            y += static_cast<int>(origin.y);
            cTestInput::s_position = Engine::cVector2(static_cast<float>(x), static_cast<float>(y));
            cTestInput::s_down = true;
            frame();
            cTestInput::s_down = false;
            frame();
        }

        // Frames until the mode is entered and loaded (at most the limit).
        bool runUntilLoaded(int mode, int limit = 600)
        {
            for (int i = 0; i < limit; ++i)
            {
                if (appMode == mode && modeLoadState == kLoadReady)
                    return true;
                frame();
            }
            return appMode == mode && modeLoadState == kLoadReady;
        }

        // A test screen installed for the mode; the shell owns it.
        cTestScreen* installScreen(int mode, const char* name)
        {
            auto* screen = new cTestScreen(m_log, name);
            // The staged initialisation may have installed the game's own screen already.
            delete getModeScreen(mode);
            setModeScreen(mode, screen);
            return screen;
        }

        // Starts the engine and clicks through the splash pictures until the main-menu mode is
        // loaded.
        void startToMainMenu()
        {
            ASSERT_NO_FATAL_FAILURE(startEngine());
            ASSERT_TRUE(runUntilLoaded(kModeSplash));
            for (int i = 0; i < 600 && !(appMode == kModeMainMenu && modeLoadState == kLoadReady); ++i)
            {
                cTestInput::s_down = !cTestInput::s_down;
                frame();
            }
            cTestInput::s_down = false;
            frame();
            ASSERT_TRUE(appMode == kModeMainMenu && modeLoadState == kLoadReady);
        }

        const std::string m_dir;
        const std::string m_app;
        windowtest::cScopedEnv m_home;
        windowtest::cScopedEnv m_runtime;
        Engine::ApplicationDesc m_desc;
        std::unique_ptr<Engine::cEngine> m_engine;
        std::vector<std::string> m_log;
    };
}
