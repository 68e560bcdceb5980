// The main menu screen on the default content over the real profile store: the first profile it
// forces, the play command's table, the exit button and the views over the menu.
#include "mainmenutestkit.h"

#include "common/backrequest.h"
#include "common/missionsave.h"
#include "common/savefailures.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "gui/guibutton.h"
#include "gui/guieditbox.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/mainmenuhooks.h"
#include "mainmenu/profiles.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    using namespace mainmenutest;

    // The menu's buttons on the 960 x 640 screen.
    constexpr int kPlayX = 480, kPlayY = 364;
    constexpr int kProfilesX = 480, kProfilesY = 454;
    // The first-profile form (520 x 340, origin (220, 150)).
    constexpr int kMenuOkX = 480, kMenuOkY = 150 + 250 + 28;
    constexpr int kMenuHardX = 220 + 290 + 20, kMenuHardY = 150 + 150 + 20;
    // The resume question (480 x 288, origin (240, 176)).
    constexpr int kResumeX = 240 + 40 + 90, kDropX = 240 + 260 + 90, kQuestionY = 176 + 212 + 28;

    int s_missionsStarted = 0;
    int s_exitQuestions = 0;
    void countMission() { ++s_missionsStarted; }
    void countExit() { ++s_exitQuestions; }

    class MainMenuScreenTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            startState();
            s_missionsStarted = 0;
            s_exitQuestions = 0;
            sMainMenuHooks hooks;
            hooks.startMission = &countMission;
            hooks.showExitConfirmation = &countExit;
            setMainMenuHooks(hooks);
        }

        void TearDown() override
        {
            m_menu.reset();
            setMainMenuHooks(sMainMenuHooks());
            MainMenuTest::TearDown();
        }

        // The menu made, entered and loaded the way the shell does it.
        cMainMenu& enterMenu()
        {
            m_menu = std::make_unique<cMainMenu>();
            m_menu->enter();
            for (int step = 0; step < 1000 && !m_menu->loadPending(); ++step)
            {
            }
            m_menu->afterLoad();
            return *m_menu;
        }

        // One frame of the shell in mode 1: the menu's update, its drawing and the dialogs.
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

        // A click over two menu frames; the first code other than 0.
        int clickMenu(int x, int y)
        {
            int code = 0;
            clickWith(x, y, [&] {
                const int frameCode = m_menu->update(1.0f / 60.0f);
                code = code ? code : frameCode;
                m_menu->draw();
                m_renderer->flush();
            });
            return code;
        }

        void typeMenu(const char* text)
        {
            push(inputtest::textEvent(text));
            menuFrame();
        }

        std::wstring profileButtonText()
        {
            auto* button = dynamic_cast<guiButton*>(m_menu->getButtons()->getObject(cMainMenu::kProfiles));
            return button && button->getCaption(0) ? button->getCaption(0)->getText() : L"?";
        }

        void writeSave(uint32_t world, uint32_t mission)
        {
            std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
            ASSERT_NE(file, nullptr);
            const uint32_t words[3] = {3, world, mission};
            ASSERT_EQ(file->write(words, sizeof words), sizeof words);
        }

        // A profile past its first mission (the first launch over).
        void makeVeteran(const char* name)
        {
            addProfile(name);
            m_state->load();
            m_state->setInt("is_first_launch", 0);
            m_state->setInt("not_first_time_game_started", 1);
            m_state->save();
        }

        std::unique_ptr<cMainMenu> m_menu;
    };

    TEST_F(MainMenuScreenTest, TheFirstStartAsksForAProfileThatNothingDismisses)
    {
        enterMenu();
        cCreateProfile* form = m_menu->getCreateProfile();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->getCloseButton()->isVisible());
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        typeEscape();
        EXPECT_EQ(menuFrame(), 0);
        ASSERT_EQ(m_menu->getCreateProfile(), form);
        EXPECT_EQ(s_missionsStarted, 0);

        typeMenu("Alice");
        clickMenu(kMenuHardX, kMenuHardY);
        clickMenu(kMenuOkX, kMenuOkY);
        EXPECT_EQ(m_menu->getCreateProfile(), nullptr);
        EXPECT_EQ(profileNames(), std::list<std::string>{"Alice"});
        EXPECT_EQ(m_state->getComplexityLevel(), 1);
        EXPECT_EQ(profileButtonText(), L"Alice");

        // Play on the first launch goes straight into the first mission.
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        EXPECT_EQ(s_missionsStarted, 1);
        EXPECT_EQ(m_state->getInt("is_first_launch", -1), 0);
        EXPECT_EQ(m_state->getCurrentWorld(), 0);
        EXPECT_EQ(m_state->getCurrentMission(), 0);
    }

    TEST_F(MainMenuScreenTest, ThePlaceholderLeftAtTheFirstProfileFormBringsItBack)
    {
        // The first start was left at the form; shut-down cleared the first-launch mark.
        m_state->setInt("is_first_launch", 0);
        m_state->save();
        enterMenu();
        EXPECT_NE(m_menu->getCreateProfile(), nullptr);
    }

    // Restart Game made the player's profile anew (its first launch again): the menu entered
    // next opens on it with no first-profile form, and Play begins the first mission.
    TEST_F(MainMenuScreenTest, AProfileStartedOverIsThePlayersOwnAtTheMenu)
    {
        makeVeteran("Dan");
        ASSERT_TRUE(m_state->resetProfile());
        m_state->load();
        ASSERT_EQ(m_state->getInt("is_first_launch", 0), 1);
        enterMenu();
        EXPECT_EQ(m_menu->getCreateProfile(), nullptr);
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        EXPECT_EQ(s_missionsStarted, 1);
        EXPECT_EQ(Engine::cProfile::getInstance()->getName(), "Dan");
    }

    TEST_F(MainMenuScreenTest, PlayWithoutASaveGoesToTheSelectionAndASaveIsAskedAboutWhichTheBackKeyKeeps)
    {
        makeVeteran("Bob");
        enterMenu();
        ASSERT_EQ(m_menu->getCreateProfile(), nullptr);
        EXPECT_EQ(profileButtonText(), L"Bob");
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 2);

        // Resume keeps the save; the shell then resumes it. (Its mission is open: the one
        // before it won.)
        m_state->setInt("world_0_mission_1_state", 2);
        writeSave(0, 2);
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        ASSERT_NE(m_menu->getResumeDialog(), nullptr);
        EXPECT_EQ(clickMenu(kResumeX, kQuestionY), 2);
        EXPECT_EQ(m_menu->getResumeDialog(), nullptr);
        EXPECT_TRUE(isMissionSaveOf(0, 2));

        // The back key cancels the question: the menu stays, the save too, and the key does not
        // go on to ask about leaving the game.
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        ASSERT_NE(m_menu->getResumeDialog(), nullptr);
        backPressed = true;
        EXPECT_EQ(menuFrame(), 0);
        EXPECT_FALSE(backPressed);
        EXPECT_EQ(m_menu->getResumeDialog(), nullptr);
        EXPECT_TRUE(isMissionSaveOf(0, 2));

        // Dropping it deletes the save before the selection opens.
        EXPECT_EQ(clickMenu(kPlayX, kPlayY), 0);
        EXPECT_EQ(clickMenu(kDropX, kQuestionY), 2);
        EXPECT_FALSE(hasMissionSave());

        // A save the player cannot resume offers no "Resume": a locked mission, a world the
        // campaign lacks, a mission outside the world, a file too short for its header. It is
        // damaged and goes.
        const std::vector<std::vector<uint32_t>> damaged = {{3, 0, 5}, {3, 77, 0}, {3, 0, 0x7FFFFFFF}, {3, 0, 0xFFFFFFFB}, {3, 0}};
        for (const std::vector<uint32_t>& words : damaged)
        {
            {
                std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->createFile(getMissionSavePath(), true));
                ASSERT_NE(file, nullptr);
                file->write(words.data(), static_cast<uint32_t>(words.size() * 4 - (words.size() == 2 ? 2 : 0)));
            }
            ASSERT_TRUE(hasMissionSave());
            EXPECT_EQ(clickMenu(kPlayX, kPlayY), 2) << words.size() << " " << words.back();
            EXPECT_EQ(m_menu->getResumeDialog(), nullptr);
            EXPECT_FALSE(hasMissionSave());
        }
    }

    TEST_F(MainMenuScreenTest, TheExitButtonShowsOnlyInFullScreen)
    {
        makeVeteran("Cat");
        enterMenu();
        for (bool fullscreen : {false, true})
        {
            m_settings->setBool("graphics", "fullscreen", fullscreen);
            menuFrame();
            EXPECT_EQ(m_menu->getButtons()->getObject(cMainMenu::kExit)->isVisible(), fullscreen);
        }
        clickMenu(810, 584);
        EXPECT_EQ(s_exitQuestions, 1);
    }

    // A profile deleted in the profiles dialog, the open one or another, and the dialog left with
    // the back key: what the player earns next is in the profile then current at the next start.
    TEST_F(MainMenuScreenTest, AfterADeleteLeftWithTheBackKeyTheNextProgressIsSaved)
    {
        for (const char* deleted : {"Bob", "Ann"})
        {
            SCOPED_TRACE(deleted);
            makeVeteran("Ann");
            makeVeteran("Bob");
            enterMenu();
            clickMenu(kProfilesX, kProfilesY);
            cProfiles* profiles = m_menu->getProfiles();
            ASSERT_NE(profiles, nullptr);
            const auto at = std::find(profiles->getNames().begin(), profiles->getNames().end(), deleted);
            ASSERT_NE(at, profiles->getNames().end());
            profiles->getList()->setSelection(static_cast<int>(at - profiles->getNames().begin()));
            clickMenu(kProfilesDeleteX, kProfilesDeleteY);
            clickMenu(kDeleteYesX, kDeleteYesY);
            typeEscape();
            menuFrame();
            ASSERT_EQ(m_menu->getProfiles(), nullptr) << "the back key left the dialog";
            const std::string current = Engine::cProfile::getInstance()->getName();
            EXPECT_NE(current, deleted);
            EXPECT_EQ(profileButtonText(), Engine::utf8ToWide(current));

            const int coins = m_state->getCoins();
            ASSERT_TRUE(cGameState::addCoins(25));
            EXPECT_FALSE(m_state->getSaveFailures().isFailing());
            // The next start.
            m_menu.reset();
            gamestatetest::endGameState(m_state);
            startState();
            EXPECT_EQ(Engine::cProfile::getInstance()->getName(), current);
            EXPECT_EQ(m_state->getCoins(), coins + 25);
        }
    }

    TEST_F(MainMenuScreenTest, ProfilesClosedWithoutAnyProfileMakeTheDefaultOne)
    {
        makeVeteran("Dan");
        enterMenu();
        clickMenu(kProfilesX, kProfilesY);
        cProfiles* profiles = m_menu->getProfiles();
        ASSERT_NE(profiles, nullptr);
        for (const std::string& name : profileNames())
            Engine::cProfile::getInstance()->deleteProfile(name.c_str());
        profiles->fillList();
        m_menu->onProfilesClosed();
        EXPECT_EQ(profileNames(), std::list<std::string>{"Player"});
    }
}
