// A game folder for the progress tests: the default content of data/ (or a test's own files),
// the real file manager, resource manager and constants over it, a manual clock, and the game
// state made global. Everything is put back when the case ends.
#pragma once

#include "common/appsettings.h"
#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/hierarchies.h"
#include "common/worldtable.h"
#include "gamestatekit.h"

#include "testsupport.h"

#include "clock.h"
#include "config/constants.h"
#include "file/filemanagerimpl.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace progresstest
{
    // 2026-03-01 12:00:00 UTC: day 20513 since 1970.
    constexpr int64_t kWallSeconds = 1772366400;

    class ProgressTest : public ::testing::Test
    {
    protected:
        ProgressTest() : m_app(qmtest::caseDir() + "/app/")
        {
            qmtest::writeFile(m_app + "data/sys/constants.xml",
                              "<constants><game app_directory=\"qm-progress\" profiles=\"profiles\"/></constants>");
            for (const char* file : {"common/app_settings.xml", "game/complexity.xml", "game/mission_score_ranges.xml",
                                     "game/game_configs.xml", "game/worlds.xml", "game/towers_hierarchy.xml", "common/bots.xml"})
                qmtest::writeFile(m_app + "data/" + file, qmtest::readFile(qmtest::sourcePath(std::string("../data/") + file)));
            m_clock.setWallSeconds(kWallSeconds);
            Engine::setClock(&m_clock);
        }
        ~ProgressTest() override
        {
            stopState();
            stopServices();
            Engine::setClock(nullptr);
            resetAppSettings();
        }

        // Replaces (or, with empty bytes, removes) a data file; call before startServices.
        void dataFile(const std::string& name, const std::string& bytes)
        {
            if (bytes.empty())
                std::filesystem::remove(m_app + "data/" + name);
            else
                qmtest::writeFile(m_app + "data/" + name, bytes);
        }
        void startServices()
        {
            m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(m_app), "pack",
                                                             Engine::readApplicationDirectory);
            m_resources = std::make_unique<Engine::cResourceManager>();
            m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
            readAppSettings();
        }
        void stopServices()
        {
            m_constants.reset();
            m_resources.reset();
            m_files.reset();
        }
        // A new global game state (the services must run).
        cGameState& makeState()
        {
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            return *m_state;
        }
        // Starts the services and loads a game state from the current profile.
        cGameState& loadState()
        {
            if (!m_files)
                startServices();
            cGameState& state = makeState();
            state.load();
            return state;
        }
        // Ends the game state and closes the profile without writing it, as a new run would find it.
        void stopState() { gamestatetest::endGameState(m_state); }
        // What a new run of the program finds: the state and the services rebuilt.
        cGameState& restart()
        {
            stopState();
            stopServices();
            return loadState();
        }
        std::string userPath(const std::string& name) const
        {
            return std::string(std::getenv("XDG_DATA_HOME")) + "/qm-progress/" + name;
        }

        std::string m_app;
        Engine::cManualClock m_clock;
        std::unique_ptr<Engine::cFileManager> m_files;
        std::unique_ptr<Engine::cResourceManager> m_resources;
        std::unique_ptr<Engine::cConstants> m_constants;
        std::unique_ptr<cGameState> m_state;
    };
}
