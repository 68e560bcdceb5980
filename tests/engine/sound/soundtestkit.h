// Sound test helpers: the sound files of soundfiles.h, waiting for the audio library, and a game
// folder with the real file, resource and settings services.
#pragma once

#include "soundfiles.h"
#include "testsupport.h"

#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace soundtest
{
    // Polls until the condition holds or thirty seconds passed (far beyond a loaded machine's
    // need). The audio library mixes in real time on its own thread, so a sound ending can only
    // be waited for.
    inline bool waitFor(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A game folder with the file manager, the resource registry and the user settings over
    // it. Sound files go into the data folder before start.
    class cSoundFolder
    {
    public:
        cSoundFolder() : m_app(qmtest::caseDir() + "/app/")
        {
            writeData("sys/constants.xml", "<constants><game app_directory=\"qm-sound\"/></constants>");
        }
        ~cSoundFolder() { stop(); }

        void writeData(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(m_app + "data/" + relative, bytes); }
        void removeData(const std::string& relative) const { std::filesystem::remove(m_app + "data/" + relative); }

        void start()
        {
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        }
        // Resources go first: their audio buffers belong to the device the sound manager holds.
        void stopResources() { m_resources.reset(); }
        void stop()
        {
            m_resources.reset();
            m_settings.reset();
            m_files.reset();
        }

        Engine::cResourceManager& resources() { return *m_resources; }
        Engine::cSettings& settings() { return *m_settings; }

    private:
        std::string m_app;
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
        std::unique_ptr<Engine::cSettings> m_settings;
    };
}
