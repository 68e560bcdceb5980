// The tournament result dialogs' set-up: the main menu tests' content, dialogs and game state,
// an online engine, a desktop that records what reaches the browser, the manual clock, and a
// tournament manager over the default settings with three participants (the player first).
#pragma once

#include "mainmenutestkit.h"
#include "recordingdesktop.h"

#include "engine/engine.h"
#include "tournament/tournamenteventmanager.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace resultdialogstest
{
    using namespace mainmenutest;

    // An engine that is always online (the browser calls ask it).
    class cOnlineEngine : public Engine::iEngine
    {
    public:
        Engine::iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return true; }
    };

    // The text with its first occurrence of from replaced by to (the text as it was without one).
    inline std::string replaced(std::string text, const std::string& from, const std::string& to)
    {
        const size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }

    class ResultDialogsTest : public MainMenuTest
    {
    protected:
        void TearDown() override
        {
            m_manager.reset();
            m_browser.reset();
            Engine::platform::setPlatform(&m_desktop);
            m_engine.reset();
            Engine::setClock(nullptr);
            MainMenuTest::TearDown();
        }

        // The content (without the missing data files), the game state and the tournament; the
        // player (id 1) leads with 900.
        void start(std::initializer_list<const char*> missing = {})
        {
            copyGameData("particles");
            copyGameData("bank");
            copyGameData("tournament");
            for (const char* folder : {"common", "game", "mainmenu", "fonts", "gui", "sounds", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
            for (const char* name : missing)
                std::filesystem::remove(dataFolder() + name);
            startDialogs();
            m_strings = std::make_unique<Engine::cStringManager>();
            startState();
            Engine::setClock(&m_clock);
            m_engine = std::make_unique<cOnlineEngine>();
            m_browser = std::make_unique<qmtest::cRecordingDesktop>();
            m_manager = std::make_unique<cTournamentEventManager>();
            m_manager->m_player.id = 1;
            m_manager->m_player.score = 900;
            m_manager->m_users[1] = m_manager->m_player;
            m_manager->m_users[7] = participant(7, 500, "Ann");
            m_manager->m_users[9] = participant(9, 100, "Bob");
        }

        static sTournamentParticipant participant(int id, int score, const std::string& name)
        {
            sTournamentParticipant entry;
            entry.id = id;
            entry.score = score;
            entry.rank = 15;
            entry.user.name = name;
            return entry;
        }

        std::unique_ptr<cOnlineEngine> m_engine;
        // Takes the platform's place while it lives.
        std::unique_ptr<qmtest::cRecordingDesktop> m_browser;
        std::unique_ptr<cTournamentEventManager> m_manager;
    };
}
