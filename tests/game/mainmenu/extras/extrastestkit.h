// The menu extras' set-up: the main menu made, entered and loaded the way the shell does it over
// the default content and the real profile store, with a veteran profile, its frames and clicks.
#pragma once

#include "../mainmenutestkit.h"

#include "mainmenu/mainmenu.h"

#include <memory>
#include <string>

namespace extrastest
{
    using namespace mainmenutest;

    class MenuExtrasTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            writeFixtures();
            startContent();
            startState();
            makeVeteran("Gia");
        }

        void TearDown() override
        {
            m_menu.reset();
            MainMenuTest::TearDown();
        }

        // Data files of the case's own, written before the content is indexed.
        virtual void writeFixtures() {}

        // A profile past its first mission.
        void makeVeteran(const char* name)
        {
            addProfile(name);
            m_state->load();
            m_state->setInt("is_first_launch", 0);
            m_state->setInt("not_first_time_game_started", 1);
            m_state->save();
        }

        // The profile closed without writing and opened again from its file, and the game state
        // read from it: what a restart finds.
        void reopenProfile()
        {
            const std::string name = Engine::cProfile::getInstance()->getName();
            Engine::cProfile::getInstance()->setReadOnly(true);
            delete Engine::cProfile::getInstance();
            new Engine::cProfile(name.c_str());
            m_state->load();
        }

        cMainMenu& enterMenu()
        {
            if (!m_menu)
                m_menu = std::make_unique<cMainMenu>();
            m_menu->enter();
            for (int step = 0; step < 1000 && !m_menu->loadPending(); ++step)
            {
            }
            m_menu->afterLoad();
            return *m_menu;
        }

        // One frame of the shell in mode 1: the menu's update and drawing, then the dialogs.
        int menuFrame()
        {
            beginFrame();
            const int code = m_menu->update(1.0f / 60.0f);
            m_menu->draw();
            g_dialogsManager->update(1.0f / 60.0f);
            g_dialogsManager->render();
            m_renderer->flush();
            return code;
        }

        // A click over two menu frames.
        void clickMenu(int x, int y)
        {
            clickWith(x, y, [&] {
                m_menu->update(1.0f / 60.0f);
                m_menu->draw();
                m_renderer->flush();
            });
        }

        std::unique_ptr<cMainMenu> m_menu;
    };
}
