// The cheats dialog on the default content with the real game state: its eight buttons, the
// commands run by clicks through the dialogs manager, the table's edge cases, and F12 with and
// without the developer setting.
#include "mainmenutestkit.h"

#include "cheats/cheats.h"
#include "cheats/cheatskey.h"
#include "controls/pagedslider.h"
#include "gui/guitext.h"
#include "shell/appcallbacks.h"
#include "ui/guibuttonex.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    using namespace mainmenutest;

    // Holds the dialog that openCheats makes, which clickChild then works on, so openCheats has to
    // come first. The F12 case uses the global dialog of getCheats instead and leaves m_cheats
    // empty.
    class CheatsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
        }

        void TearDown() override
        {
            // Both possible dialogs, the fixture's own and the global one, go before the base
            // TearDown; left to the member's destructor, m_cheats would outlive it. Default hooks
            // then replace what installCheatsKey may have set.
            m_cheats.reset();
            destroyCheats();
            setDeveloperHooks(sDeveloperHooks());
            MainMenuTest::TearDown();
        }

        // A dialog shown and settled through the manager.
        cCheats& openCheats()
        {
            // Counted before the dialog exists, so a case can check that closing it brings the
            // manager back to this number.
            m_layersBefore = g_dialogsManager->getLayers().size();
            m_cheats = std::make_unique<cCheats>();
            m_cheats->show();
            for (int frame = 0; frame < 30; ++frame)
                managerFrame();
            return *m_cheats;
        }

        // A click in the middle of the named child (the first of that name).
        void clickChild(const std::string& name)
        {
            // A failed assertion here leaves only this helper; the calling case goes on to its
            // next line.
            guiObject* child = m_cheats->getChild(name);
            ASSERT_NE(child, nullptr) << name;
            Engine::cVector2 corner;
            m_cheats->getScreenPosition(corner);
            const Engine::cVector2 at = child->getPosition();
            // The offset is half of a 240 x 68 button: a child at (100, 50) is clicked at (220,
            // 84).
            clickAt(static_cast<int>(at.x) + 120, static_cast<int>(at.y) + 34);
        }

        void clickAt(int x, int y)
        {
            clickWith(x, y, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
        }

        // The stars and coins of the saved profile: the game state reads it again.
        std::pair<int, int> savedBalances()
        {
            // Loading replaces the values in memory, so changes that were not saved are lost after
            // this call.
            m_state->load();
            return {m_state->getStars(), m_state->getCoins()};
        }

        std::unique_ptr<cCheats> m_cheats;
        size_t m_layersBefore = 0;
    };

    TEST_F(CheatsTest, EveryCommandHasItsButtonOnTheSlider)
    {
        cCheats& cheats = openCheats();
        ASSERT_NE(cheats.getSlider(), nullptr);
        EXPECT_EQ(cheats.getSlider()->getItems().size(), 8u);
        std::vector<std::wstring> captions;
        for (guiObject* item : cheats.getSlider()->getItems())
        {
            auto* button = dynamic_cast<guiButtonEx*>(item);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->getCaption(0), nullptr);
            captions.push_back(button->getCaption(0)->getText());
        }
        // The captions are compared in slider order, so moving a command in the table fails this
        // check as well as renaming it.
        EXPECT_EQ(captions, (std::vector<std::wstring>{L"add_20000_stars", L"add_100_stars", L"remove_100_stars", L"remove_all_stars",
                                                       L"add_200_coins", L"test_dialog", L"open_notenabled_ads", L"start_1_level"}));
        // Each button sits on its own cell of the one page.
        std::vector<std::pair<float, float>> cells;
        for (guiObject* item : cheats.getSlider()->getItems())
            cells.emplace_back(item->getPosition().x, item->getPosition().y);
        std::sort(cells.begin(), cells.end());
        // Sorting puts equal positions side by side, and std::unique returns the end only when it
        // finds no such pair.
        EXPECT_EQ(std::unique(cells.begin(), cells.end()), cells.end());
        for (const auto& cell : cells)
        {
            EXPECT_GE(cell.first, 0.0f);
            EXPECT_LE(cell.first + 240.0f, 960.0f);
            EXPECT_LE(cell.second + 68.0f, 640.0f);
        }
    }

    TEST_F(CheatsTest, StarAndCoinButtonsChangeTheBalancesAndOnlyCoinsSave)
    {
        startState();
        m_state->setStars(40);
        // Puts a known 40 stars in the profile, to tell saved changes from unsaved ones later.
        m_state->save();
        openCheats();
        const int coins = m_state->getCoins();
        struct Step
        {
            const char* command;
            int stars;
        };
        // Each step starts from the result of the one before: 40 less 100 stops at 0, then 100,
        // then 0, then 20000.
        for (const Step& step : {Step{"remove_100_stars", 0}, Step{"add_100_stars", 100}, Step{"remove_all_stars", 0},
                                 Step{"add_20000_stars", 20000}})
        {
            SCOPED_TRACE(step.command);
            clickChild(step.command);
            EXPECT_EQ(m_state->getStars(), step.stars);
            EXPECT_EQ(m_state->getCoins(), coins);
        }
        // Memory held 20000 stars, yet the profile still gives 40: the star commands did not save.
        EXPECT_EQ(savedBalances(), std::make_pair(40, coins));
        // Set without saving. The coin command saves the stars along with the coins, so the 7 is
        // read back too.
        m_state->setStars(7);
        clickChild("add_200_coins");
        EXPECT_EQ(m_state->getCoins(), coins + 200);
        EXPECT_EQ(savedBalances(), std::make_pair(7, coins + 200));
    }

    TEST_F(CheatsTest, CloseHidesAndTheTestDialogDeletesItselfWhenClosed)
    {
        cCheats& cheats = openCheats();
        // Counted with the cheats dialog already open, unlike m_layersBefore, so the one extra
        // layer is the test dialog.
        const size_t layers = g_dialogsManager->getLayers().size();
        clickChild("test_dialog");
        ASSERT_EQ(g_dialogsManager->getLayers().size(), layers + 1);
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        clickAt(240 + 150 + 40, 176 + 212 + 20);
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        EXPECT_EQ(g_dialogsManager->getLayers().size(), layers);
        // Without a bank and a game state these do nothing.
        clickChild("open_notenabled_ads");
        clickChild("start_1_level");
        EXPECT_EQ(g_dialogsManager->getLayers().size(), layers);
        clickChild("close");
        for (int frame = 0; frame < 30; ++frame)
            managerFrame();
        // The manager has let go of the layer, but m_cheats still owns the dialog, so it can be
        // asked about its visibility.
        EXPECT_EQ(g_dialogsManager->getLayers().size(), m_layersBefore);
        EXPECT_FALSE(cheats.isVisible());
    }

    TEST_F(CheatsTest, RepeatedUnknownAndEmptyCommands)
    {
        startState();
        cCheats& cheats = openCheats();
        // A repeated name: a second button, and both run the new action.
        int runs = 0;
        // The action refers to the local counter, so it must not run after the case ends. The
        // slider goes from 8 buttons to 9.
        cheats.addCommand("add_100_stars", [&] { ++runs; });
        EXPECT_EQ(cheats.getSlider()->getItems().size(), 9u);
        const int stars = m_state->getStars();
        // This clicks the older button, the first of the name. One run and unchanged stars show
        // that the new action replaced the old one.
        clickChild("add_100_stars");
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(m_state->getStars(), stars);
        // A button without a command and a command without an action are skipped.
        cheats.addCheatButton("ghost");
        cheats.addCommand("empty", std::function<void()>());
        clickChild("ghost");
        clickChild("empty");
        EXPECT_EQ(m_state->getStars(), stars);
        // Removing takes every button of the name; an unknown name does nothing.
        cheats.removeCommand("add_100_stars");
        cheats.removeCommand("no_such_command");
        EXPECT_FALSE(cheats.hasChild("add_100_stars"));
        EXPECT_FALSE(cheats.hasCommand("add_100_stars"));
        // The 9 buttons became 11 with ghost and empty, and removing both of the repeated name
        // leaves 9.
        EXPECT_EQ(cheats.getSlider()->getItems().size(), 9u);
        clickChild("add_20000_stars");
        EXPECT_EQ(m_state->getStars(), stars + 20000);
    }

    // A damaged or missing "game/cheats.xml" (empty text: no file) in place of the default one.
    class CheatsLayoutTest : public MainMenuTest, public ::testing::WithParamInterface<const char*>
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            // The content is copied piece by piece, without startContent, so that the layout can
            // be swapped before the dialogs start.
            for (const char* folder : {"common", "game", "fonts", "gui", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
            const std::filesystem::path layout = std::filesystem::path(dataFolder()) / "game/cheats.xml";
            std::filesystem::remove(layout);
            // Tests the first character: an empty text writes nothing, and the file removed above
            // stays missing.
            if (*GetParam())
                qmtest::writeFile(layout.string(), GetParam());
            startDialogs();
        }
    };

    TEST_P(CheatsLayoutTest, WithoutItsLayoutTheDialogIsEmpty)
    {
        cCheats cheats;
        EXPECT_EQ(cheats.getSlider(), nullptr);
        EXPECT_FALSE(cheats.hasChild("add_200_coins"));
        EXPECT_FALSE(cheats.hasChild("close"));
        // The command table does not depend on the layout: commands exist without buttons, and
        // removing one works without a slider.
        EXPECT_TRUE(cheats.hasCommand("add_200_coins"));
        cheats.show();
        managerFrame();
        cheats.removeCommand("add_200_coins");
        EXPECT_FALSE(cheats.hasCommand("add_200_coins"));
    }

    // No file, a well-formed layout without a slider, and a cut-off tag. In the second even its
    // close button is not kept.
    INSTANTIATE_TEST_SUITE_P(Layouts, CheatsLayoutTest,
                             ::testing::Values("", "<cheats size=\"960,640\"><button tag=\"close\"/></cheats>", "<cheats"));

    TEST_F(CheatsTest, F12OpensTheDialogOnlyWithTheDeveloperSetting)
    {
        installCheatsKey();
        m_input->addKeyDownHandler(onKeyDown, nullptr);
        // Press and release are both queued before the one frame that follows.
        auto pressKey = [&](SDL_Scancode scancode, SDL_Keycode key) {
            push(inputtest::keyEvent(scancode, key, true));
            push(inputtest::keyEvent(scancode, key, false));
            managerFrame();
        };
        const size_t layers = g_dialogsManager->getLayers().size();
        pressKey(SDL_SCANCODE_F12, SDLK_F12);
        EXPECT_EQ(getCheats(), nullptr);
        // Set after the key was installed and still obeyed, so the setting is looked up later than
        // installCheatsKey. F11 then shows that the setting alone opens nothing.
        m_settings->setInt("developer", "cheats", 1);
        pressKey(SDL_SCANCODE_F11, SDLK_F11);
        EXPECT_EQ(getCheats(), nullptr);
        pressKey(SDL_SCANCODE_F12, SDLK_F12);
        ASSERT_NE(getCheats(), nullptr);
        EXPECT_EQ(g_dialogsManager->getLayers().size(), layers + 1);
        EXPECT_TRUE(getCheats()->isVisible());
        EXPECT_EQ(getCheats()->getSlider()->getItems().size(), 8u);
    }
}
