// A window-event listener that writes down every call it gets, as short texts in call order,
// and the configuration a window test stands on: a game folder with its constants and settings.
#pragma once

#include "testsupport.h"

#include "config/constants.h"
#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "platform/windowevents.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <memory>
#include <string>
#include <vector>

namespace windowtest
{
    class cEventLog : public Engine::iWindowEvents
    {
    public:
        std::vector<std::string> calls;
        bool graphicsDevice = true;
        // What getDisplayMode answers: settings false is a game without settings.
        bool settings = true;
        bool fullscreen = false;
        bool onlyWindowed = false;

        void onCloseRequest() override { calls.push_back("close"); }
        void onAcquireInput(bool acquire) override { add("acquire", acquire); }
        void onAppPaused(bool paused) override { add("appPaused", paused); }
        void onLogicPaused(bool paused) override { add("logicPaused", paused); }
        void onSoundPaused(bool paused) override { add("soundPaused", paused); }
        void onToggleFullscreen() override { calls.push_back("toggleFullscreen"); }
        bool hasGraphicsDevice() override { return graphicsDevice; }
        bool getDisplayMode(bool& isFullscreen, bool& isOnlyWindowed) override
        {
            isFullscreen = fullscreen;
            isOnlyWindowed = onlyWindowed;
            return settings;
        }
        void onFullscreenSetting() override { calls.push_back("fullscreenSetting"); }
        void onModeChangePending() override { calls.push_back("modeChange"); }
        void onKeyDown(uint32_t key) override { calls.push_back("key " + std::to_string(key)); }
        void onChar(uint32_t c) override { calls.push_back("char " + std::to_string(c)); }
        void onRepeatedChar(uint32_t c) override { calls.push_back("repeated char " + std::to_string(c)); }

    private:
        void add(const char* name, bool value) { calls.push_back(std::string(name) + (value ? " 1" : " 0")); }
    };

    // A program folder under the test case's folder whose data folder holds the constants
    // given, with the engine's file index, resource manager, constants and settings on it.
    class cGameConfig
    {
    public:
        explicit cGameConfig(const std::string& graphicsAttributes, const std::string& title = "Quillmarch")
        {
            const std::string app = qmtest::caseDir() + "/app/";
            qmtest::writeFile(app + "data/sys/constants.xml",
                              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<constants>\n"
                              "  <game app_directory=\"qmwindow\" window_title=\"" + title + "\"/>\n"
                              "  <graphics " + graphicsAttributes + "/>\n</constants>\n");
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        }

        Engine::cSettings& settings() { return *m_settings; }

        // Takes the settings away, as before the engine has made them.
        void dropSettings() { m_settings.reset(); }

    private:
        // Declared in the engine's order of construction, so they go in the reverse one.
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
        std::unique_ptr<Engine::cConstants> m_constants;
        std::unique_ptr<Engine::cSettings> m_settings;
    };
}
