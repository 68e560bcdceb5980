// The engine tests' set-up: a runtime folder and user folder of the case's own, constants
// written into the user folder (they win over the data folder's), and the services' makers
// wrapped so that their construction and destruction are logged.
#pragma once

#include "testsupport.h"

#include "engine/engineimpl.h"
#include "engine/instancelock.h"

#include "config/constants.h"
#include "config/settings.h"
#include "config/stringmanager.h"
#include "engine/framelogic.h"
#include "engine/reportsystem.h"
#include "engine/store.h"
#include "engine/timer.h"
#include "file/filemanagerimpl.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "logic/achievements.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace enginetest
{
    using namespace Engine;

    // What the makers logged: "+name" when a service was made, "-name" when it went.
    inline std::vector<std::string>& serviceLog()
    {
        static std::vector<std::string> s_log;
        return s_log;
    }

    template <class tBase>
    class cLogged : public tBase
    {
    public:
        template <class... tArgs>
        explicit cLogged(const char* name, tArgs&&... args) : tBase(std::forward<tArgs>(args)...), m_name(name)
        {
            serviceLog().push_back(std::string("+") + m_name);
        }
        ~cLogged() override { serviceLog().push_back(std::string("-") + m_name); }

    private:
        std::string m_name;
    };

    // The real game window, logged, with its raise and restore requests counted.
    class cLoggedWindow : public iWindow
    {
    public:
        explicit cLoggedWindow(std::unique_ptr<iWindow> inner) : m_inner(std::move(inner)) { serviceLog().push_back("+window"); }
        ~cLoggedWindow() override
        {
            m_inner.reset();
            serviceLog().push_back("-window");
        }

        void setTitle(const std::wstring& title) override { m_inner->setTitle(title); }
        bool setIcon(const std::string& path) override { return m_inner->setIcon(path); }
        void setClientSize(int width, int height) override { m_inner->setClientSize(width, height); }
        void setPosition(int x, int y) override { m_inner->setPosition(x, y); }
        bool setFullscreenDesktop(bool fullscreen) override { return m_inner->setFullscreenDesktop(fullscreen); }
        void show() override { m_inner->show(); }
        void restore() override
        {
            ++s_restores;
            m_inner->restore();
        }
        void raise() override
        {
            ++s_raises;
            m_inner->raise();
        }
        bool isMinimized() const override { return m_inner->isMinimized(); }
        bool isFullscreen() const override { return m_inner->isFullscreen(); }
        bool getClientRect(sWindowRect& rect) const override { return m_inner->getClientRect(rect); }
        bool getWindowRect(sWindowRect& rect) const override { return m_inner->getWindowRect(rect); }
        bool getFrameSize(sWindowRect& frame) const override { return m_inner->getFrameSize(frame); }
        void getDrawableSize(int& width, int& height) const override { m_inner->getDrawableSize(width, height); }
        void* getNativeHandle() const override { return m_inner->getNativeHandle(); }

        static inline int s_raises = 0;
        static inline int s_restores = 0;

    private:
        std::unique_ptr<iWindow> m_inner;
    };

    // The services in the order the engine makes them.
    inline const std::vector<std::string>& serviceNames()
    {
        static const std::vector<std::string> s_names = {"files", "resources", "constants", "settings", "window",
                                                         "graphics", "input", "timer", "sound", "logic",
                                                         "strings", "store", "achievements", "report"};
        return s_names;
    }

    // The lock file of this test program.
    inline std::string ownLockPath()
    {
        return cInstanceLock::pathFor(makeWindowClassName(readProgramFile()));
    }

    // True when some other open file description holds the lock on the file.
    inline bool isLockHeld(const std::string& path)
    {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return held;
    }

    // Makers of the real services, logged; the one named failAt throws instead of making its
    // service. The file manager's maker notes whether the single-instance lock is held by then.
    inline sServiceMakers loggedMakers(const std::string& failAt = std::string())
    {
        auto fail = [failAt](const char* name) {
            if (failAt == name)
                throw cString<char>(std::string(name) + " could not start");
        };
        sServiceMakers m;
        m.fileManager = [fail](const std::wstring& appFolder, const PackFilter& filter) -> std::unique_ptr<iFileManager> {
            if (isLockHeld(ownLockPath()))
                serviceLog().push_back("lock held");
            fail("files");
            return std::make_unique<cLogged<cFileManager>>("files", appFolder, "pack",
                                                           readApplicationDirectory, filter);
        };
        m.resourceManager = [fail]() -> std::unique_ptr<iResourceManager> {
            fail("resources");
            return std::make_unique<cLogged<cResourceManager>>("resources");
        };
        m.constants = [fail]() -> std::unique_ptr<iConstants> {
            fail("constants");
            return std::make_unique<cLogged<cConstants>>("constants", "sys/constants.xml");
        };
        m.settings = [fail]() -> std::unique_ptr<iSettings> {
            fail("settings");
            return std::make_unique<cLogged<cSettings>>("settings", "sys/settings.xml");
        };
        m.window = [fail](const std::wstring& appFolder) -> std::unique_ptr<iWindow> {
            fail("window");
            return std::make_unique<cLoggedWindow>(defaultServiceMakers().window(appFolder));
        };
        m.graphics = [fail](iWindow& window) -> std::unique_ptr<iGraphics> {
            fail("graphics");
            return std::make_unique<cLogged<cGraphics>>("graphics", window);
        };
        m.input = [fail](iWindow& window) -> std::unique_ptr<cInput> {
            fail("input");
            return std::make_unique<cLogged<cInput>>("input", &window);
        };
        m.timer = [fail]() -> std::unique_ptr<iTime> {
            fail("timer");
            return std::make_unique<cLogged<cTimer>>("timer");
        };
        m.soundManager = [fail]() -> std::unique_ptr<cSoundManager> {
            fail("sound");
            return std::make_unique<cLogged<cSoundManager>>("sound");
        };
        m.logic = [fail]() -> std::unique_ptr<iLogic> {
            fail("logic");
            return std::make_unique<cLogged<cLogic>>("logic");
        };
        m.stringManager = [fail]() -> std::unique_ptr<iStringManager> {
            fail("strings");
            return std::make_unique<cLogged<cStringManager>>("strings");
        };
        m.store = [fail]() -> cInAppPurchase* {
            fail("store");
            return new cLogged<cDummyInAppPurchase>("store");
        };
        m.achievements = [fail]() -> cAchievementsSystem* {
            fail("achievements");
            return new cLogged<cAchievementsSystem>("achievements");
        };
        m.reportSystem = [fail]() -> iReportSystem* {
            fail("report");
            return new cLogged<cReportSystem>("report");
        };
        return m;
    }

    // Names of the services that are alive now, read through their instance pointers.
    inline std::vector<std::string> liveServices()
    {
        std::vector<std::string> live;
        auto note = [&live](bool alive, const char* name) {
            if (alive)
                live.push_back(name);
        };
        note(iEngine::getInstance(), "engine");
        note(iFileManager::getInstance(), "files");
        note(iResourceManager::getInstance(), "resources");
        note(iConstants::getInstance(), "constants");
        note(iSettings::getInstance(), "settings");
        note(iGraphics::getInstance(), "graphics");
        note(iInput::getInstance(), "input");
        note(iTime::getInstance(), "timer");
        note(cSoundManager::getInstance(), "sound");
        note(iLogic::getInstance(), "logic");
        note(iStringManager::getInstance(), "strings");
        note(getStore(), "store");
        note(getAchievementsSystem(), "achievements");
        note(getReportSystem(), "report");
        return live;
    }

    class EngineTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The single-instance lock goes to a folder of the case's own.
            const std::string runtime = qmtest::caseDir() + "/run";
            std::filesystem::create_directories(runtime);
            if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
                m_oldRuntime = old;
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            serviceLog().clear();
        }

        void TearDown() override
        {
            m_engine.reset();
            platform::setPlatform(nullptr);
            if (m_oldRuntime.empty())
                unsetenv("XDG_RUNTIME_DIR");
            else
                setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        }

        // Constants in the user folder, in place of the data folder's: the game section, the
        // Time section and these extra sections.
        static void writeUserConstants(const std::string& sections)
        {
            qmtest::writeFile(std::string(std::getenv("XDG_DATA_HOME")) + "/quillmarch/sys/constants.xml",
                              "<constants><game app_directory=\"quillmarch\" window_title=\"Quillmarch\"/>"
                              "<Time MinFps=\"15\" MaxFps=\"60\"/>"
                                  + sections + "</constants>");
        }

        ApplicationDesc m_desc;
        std::unique_ptr<iEngine> m_engine;

    private:
        std::string m_oldRuntime;
    };
}
