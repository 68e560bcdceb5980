// The main menu tests' set-up: the dialogs' fixture on the default content the build made, the
// real profile store and a global game state in the case's folders, and the typing and clicking
// of a player.
#pragma once

#include "dialogtestkit.h"

#include "../common/gamestatekit.h"

#include "common/achievementids.h"
#include "common/gamestate.h"
#include "config/stringmanager.h"
#include "controls/dialog.h"
#include "logic/achievements.h"
#include "logic/profile.h"

#include <list>
#include <memory>
#include <string>

namespace mainmenutest
{
    using namespace dialogtest;

    // The profiles dialog's controls on the 960 x 640 screen: the dialog (560 x 460) is centred,
    // its origin at (200, 90). The delete question (440 x 240) has its origin at (260, 200); yes
    // is its left button.
    constexpr int kProfilesDeleteX = 200 + 400 + 60, kProfilesDeleteY = 90 + 150 + 22;
    constexpr int kProfilesOkX = 200 + 190 + 90, kProfilesOkY = 90 + 370 + 28;
    constexpr int kDeleteYesX = 260 + 80 + 60, kDeleteYesY = 200 + 166 + 22;

    class MainMenuTest : public DialogTest
    {
    protected:
        void TearDown() override
        {
            gamestatetest::endGameState(m_state);
            m_strings.reset();
            DialogTest::TearDown();
        }

        // The content (without the file left out, when one is named), the scene, the dialog
        // manager and the strings; no game state yet.
        void startContent(const char* leftOut = nullptr)
        {
            for (const char* folder : {"common", "game", "mainmenu", "fonts", "gui", "sounds", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
            if (leftOut)
                std::filesystem::remove(dataFolder() + leftOut);
            startDialogs();
            m_strings = std::make_unique<Engine::cStringManager>();
        }

        // The game state over the current profile (the placeholder on a fresh user folder).
        void startState()
        {
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            m_state->load();
        }

        // The achievements system over every achievement name the game registers, as the shell
        // starts it; the case sets it back to none.
        static void startAchievements()
        {
            registerAchievements();
            auto* achievements = new Engine::cAchievementsSystem;
            for (const auto& [id, name] : getAchievementNames())
                achievements->addName(name);
            achievements->synchronize();
            Engine::setAchievementsSystem(achievements);
        }

        // Makes a listed profile of that name current (the store's way of adding one).
        void addProfile(const std::string& name)
        {
            delete Engine::cProfile::getInstance();
            new Engine::cProfile(name.c_str());
        }

        static std::list<std::string> profileNames()
        {
            std::list<std::string> names;
            if (const Engine::cProfile* profile = Engine::cProfile::getInstance())
                profile->getProfileNames(names);
            return names;
        }

        // Typed text through the input device, one frame of the owner.
        void typeInto(cDialog& dialog, const char* text)
        {
            push(inputtest::textEvent(text));
            ownerFrame(dialog);
        }

        // A click at a game point over two frames of the owner; whether either frame finished it.
        bool clickOwner(cDialog& dialog, int x, int y)
        {
            bool finished = false;
            clickWith(x, y, [&] { finished = dialog.processInput(1.0f / 60.0f) || finished; dialog.draw(); m_renderer->flush(); });
            return finished;
        }

        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<Engine::cStringManager> m_strings;
    };
}
