// The tournament selector on the real selection screen with the default layout: the way in, the
// standings rows, the ranks and rewards, the time left, play with and without a mission save, the
// back key, and the selector without a manager or without one of the parts it needs.
#include "../quietdelegate.h"
#include "tournamentselectorkit.h"

#include "common/gamestate.h"
#include "common/missionsave.h"
#include "gfx/gfxsprite.h"
#include "common/worldtable.h"
#include "controls/dialog.h"
#include "common/xmlrelease.h"
#include "gfx/gfxanimation.h"
#include "ui/guilist.h"
#include "ui/guislider.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "social/facebookcomponent.h"
#include "social/facebookdelegate.h"
#include "social/userdata.h"
#include "tournament/friendrow.h"
#include "tournament/rewarditem.h"
#include "tournament/rewardsdialog.h"
#include "tournament/rewardsline.h"
#include "xml/xml.h"

#include <regex>

namespace
{
    using namespace tournamentselectortest;

    // Layout points of the default content (960 x 640).
    constexpr int kTournamentButton[2] = {680, 604};
    constexpr int kPlayButton[2] = {770, 540};
    constexpr int kRankButton[2] = {680, 242};
    constexpr int kRewardButton[2] = {860, 242};
    // The resume question's buttons (resume, a new battle), centred on the screen.
    constexpr int kResumeButton[2] = {370, 416};
    constexpr int kNewBattleButton[2] = {590, 416};

    std::wstring textOf(cTournamentSelector& selector, int id)
    {
        auto* text = dynamic_cast<guiText*>(selector.getGui()->getObject(id));
        return text ? text->getText() : L"<none>";
    }

    std::vector<int> rowIds(cTournamentSelector& selector)
    {
        std::vector<int> ids;
        guiList* list = selector.getList();
        for (size_t i = 0; list && i < list->getItemCount(); ++i)
            ids.push_back(static_cast<cFriend*>(list->getItem(static_cast<int>(i)))->getUserId());
        return ids;
    }

    bool rewardShown(cTournamentSelector& selector, int id, int type)
    {
        auto* line = dynamic_cast<cRewardsLine*>(selector.getGui()->getObject(id));
        cRewardItem* item = line ? line->getItem(type) : nullptr;
        return item && item->isVisible();
    }

    using tournamenttest::cQuietDelegate;

    TEST_F(TournamentSelectorTest, TheTournamentButtonShowsOnlyWithAManagerAndOpensTheSelectorOnline)
    {
        // Without a manager (no services address) the button is hidden and takes no click.
        enter(cSelectionManager::kModeWorlds);
        frame();
        EXPECT_FALSE(m_screen->getButtons()->getObject(cSelectionManager::kCommandTournament)->isVisible());
        click(kTournamentButton[0], kTournamentButton[1]);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);

        makeManager();
        enter(cSelectionManager::kModeWorlds);
        frame();
        EXPECT_TRUE(m_screen->getButtons()->getObject(cSelectionManager::kCommandTournament)->isVisible());
        // Offline the screen stays (the manager posts its no-network notice).
        m_engine->m_online = false;
        click(kTournamentButton[0], kTournamentButton[1]);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);
        EXPECT_EQ(cTournamentSelector::getCurrent(), nullptr);

        m_engine->m_online = true;
        click(kTournamentButton[0], kTournamentButton[1]);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
        EXPECT_EQ(cTournamentSelector::getCurrent(), &selector());
        EXPECT_FALSE(m_screen->getButtons()->getObject(cSelectionManager::kCommandTournament)->isVisible());

        // The back key: the selector leaves it to the screen, which goes back to the worlds and
        // closes the selector.
        backPressed = true;
        EXPECT_EQ(selector().update(1.0f / 60.0f), cTournamentSelector::kStay);
        EXPECT_EQ(frame(), cSelectionManager::kStay);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);
        EXPECT_EQ(cTournamentSelector::getCurrent(), nullptr);
        EXPECT_EQ(selector().getGui(), nullptr);
    }

    TEST_F(TournamentSelectorTest, WithoutAManagerTheSelectorDrawsNothingAndSendsThePlayerBack)
    {
        enter(cSelectionManager::kModeWorlds);
        m_screen->setMode(cSelectionManager::kModeTournament);
        EXPECT_EQ(cTournamentSelector::getCurrent(), nullptr);
        cTournamentSelector::refresh();
        selector().draw();
        EXPECT_EQ(selector().update(1.0f / 60.0f), cTournamentSelector::kBack);
        EXPECT_EQ(frame(), cSelectionManager::kStay);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeWorlds);
    }

    TEST_F(TournamentSelectorTest, StandingsRowsAreKeptUpdatedAndRemovedWithTheRankAndTheReward)
    {
        cTournamentEventManager& manager = makeManager();
        manager.setRank(15);
        enter(cSelectionManager::kModeTournament);
        frame();
        ASSERT_EQ(cTournamentSelector::getCurrent(), &selector());
        // No standings yet: the animation plays and every reward item is hidden.
        EXPECT_TRUE(selector().getProgressAnimation()->isPlaying());
        for (int type : {0, 2, 3})
            EXPECT_FALSE(rewardShown(selector(), cTournamentSelector::kRewardsLine, type)) << type;
        for (int type = 4; type <= 9; ++type)
            EXPECT_FALSE(rewardShown(selector(), cTournamentSelector::kRewardsTable, type)) << type;

        // The player (7) second behind 3, a bot last.
        setStandings({{7, 50}, {3, 80}, {-5, 20}});
        EXPECT_FALSE(selector().getProgressAnimation()->isPlaying());
        EXPECT_EQ(rowIds(selector()), (std::vector<int>{3, 7, -5}));
        guiList* list = selector().getList();
        auto* player = static_cast<cFriend*>(list->getItem(1));
        EXPECT_TRUE(player->isPlayer());
        EXPECT_FALSE(static_cast<cFriend*>(list->getItem(0))->isPlayer());
        EXPECT_EQ(player->getPlace(), 2);
        EXPECT_EQ(static_cast<cFriend*>(list->getItem(2))->getUser().name, "Guest 9005");
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kRankText), L"Rank 15");
        // The rank's name from the default settings.
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kRankNameText), L"Recruit");
        // Place 2 of rank 15 pays its stars and coins.
        const sTournamentReward reward = manager.getReward(manager.m_tournamentType, 15, 1);
        ASSERT_GT(reward.stars, 0);
        EXPECT_TRUE(rewardShown(selector(), cTournamentSelector::kRewardsLine, 0));
        EXPECT_EQ(rewardShown(selector(), cTournamentSelector::kRewardsLine, 2), reward.coins != 0);

        // The same participants with new scores keep their rows; the order follows the places.
        setStandings({{7, 90}, {3, 80}, {-5, 20}});
        EXPECT_EQ(rowIds(selector()), (std::vector<int>{7, 3, -5}));
        EXPECT_EQ(list->getItem(0), player);
        EXPECT_EQ(player->getScore(), 90);
        EXPECT_EQ(player->getPlace(), 1);

        // A participant who left loses his row.
        setStandings({{7, 90}, {-5, 20}});
        EXPECT_EQ(rowIds(selector()), (std::vector<int>{7, -5}));
        EXPECT_EQ(list->getItem(0), player);

        // A player who has not scored sees no reward.
        setStandings({{7, 0}, {-5, 20}});
        EXPECT_FALSE(rewardShown(selector(), cTournamentSelector::kRewardsLine, 0));
        EXPECT_FALSE(rewardShown(selector(), cTournamentSelector::kRewardsLine, 2));
        frame();
    }

    TEST_F(TournamentSelectorTest, MoreStandingsRowsThanFitScrollUpAndDownWithTheKnobOnTheirPanel)
    {
        makeManager();
        enter(cSelectionManager::kModeTournament);
        frame();
        std::vector<std::pair<int, int>> entries;
        for (int i = 0; i < 9; ++i)
            entries.push_back({i == 0 ? 7 : 100 + i, 900 - i * 50});
        setStandings(entries);
        frame();
        guiList* list = selector().getList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->getItemCount(), 9u) << "nine 66-unit rows do not fit the list's 430";
        guiSlider* slider = list->getSlider();
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(slider->isVisible());
        EXPECT_TRUE(slider->isVertical()) << "the knob runs along the vertical list";

        // A drag of 100 units over the rows (the list's corner is at 66, 110).
        auto drag = [&](int fromY, int toY) {
            const int x = 66 + 200;
            move(x, fromY);
            press(x, fromY);
            frame();
            for (int step = 1; step <= 10; ++step)
            {
                move(x, fromY + (toY - fromY) * step / 10);
                frame();
            }
            release(x, toY);
            frame();
            for (int i = 0; i < 600 && !slider->isIdle(); ++i)
                frame();
            ASSERT_TRUE(slider->isIdle());
        };
        ASSERT_EQ(list->getScroll(), 0.0f);
        ASSERT_NO_FATAL_FAILURE(drag(110 + 300, 110 + 200));
        const float scrolled = list->getScroll();
        EXPECT_GT(scrolled, 1.0f) << "a drag up shows the lower rows";
        ASSERT_NO_FATAL_FAILURE(drag(110 + 100, 110 + 200));
        EXPECT_LT(list->getScroll(), scrolled) << "a drag down brings the upper rows back";

        // At either end of its track the knob is on the standings' panel, (40, 90) to (540, 560).
        for (float value : {slider->getMin(), slider->getMax()})
        {
            slider->setValue(value);
            frame();
            ASSERT_NE(slider->getCurrentLayer(), nullptr);
            // The knob's drawn corner: its point less its hotspot (which centres it on the value).
            gfxSprite* layer = slider->getCurrentLayer();
            const Engine::cVector2 knob = layer->getPosition() + slider->getOffset() -
                                          Engine::cVector2(static_cast<float>(layer->getHotspot().x), static_cast<float>(layer->getHotspot().y));
            EXPECT_GE(knob.x, 40.0f) << value;
            EXPECT_LE(knob.x + 36.0f, 540.0f) << value;
            EXPECT_GE(knob.y, 90.0f) << value;
            EXPECT_LE(knob.y + 40.0f, 560.0f) << value;
        }
    }

    TEST_F(TournamentSelectorTest, TheRankRewardAndLoginButtons)
    {
        cTournamentEventManager& manager = makeManager();
        manager.setRank(15);
        enter(cSelectionManager::kModeTournament);
        setStandings({{3, 80}, {7, 50}});
        frame();

        EXPECT_EQ(click(kRankButton[0], kRankButton[1]), cSelectionManager::kStay);
        ASSERT_NE(selector().getRankDialog(), nullptr);
        EXPECT_TRUE(selector().getRankDialog()->isShown());
        // The back key answers the dialog, not the screen.
        backPressed = true;
        frame();
        EXPECT_FALSE(selector().getRankDialog()->isShown());
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);

        // The reward dialog shows the first place of the player's rank.
        EXPECT_EQ(click(kRewardButton[0], kRewardButton[1]), cSelectionManager::kStay);
        cRewardsDialog* rewards = selector().getRewardsDialog();
        ASSERT_NE(rewards, nullptr);
        EXPECT_TRUE(rewards->isShown());
        const sTournamentReward first = manager.getReward(manager.m_tournamentType, 15, 0);
        ASSERT_GT(first.stars, 0);
        ASSERT_NE(rewards->getLine(1000), nullptr);
        EXPECT_TRUE(rewards->getLine(1000)->getItem(0)->isVisible());
        backPressed = true;
        frame();
        EXPECT_FALSE(rewards->isShown());

        // Not logged in to the social network: the login button shows; a click asks the manager
        // to log in and disables it until the login is there.
        guiObject* login = selector().getGui()->getObject(cTournamentSelector::kLoginButton);
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(click(150, 52), cSelectionManager::kStay);
        EXPECT_FALSE(login->isEnabled());
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
        // Once the social network reports the login, the button goes.
        cFacebookComponent social(new cQuietDelegate());
        cFacebookComponent::login(0, 0);
        ASSERT_EQ(cFacebookComponent::getLoginState(), 2);
        frame();
        EXPECT_FALSE(login->isVisible());
        // A player logged in from the start never sees it.
        m_screen->setMode(cSelectionManager::kModeWorlds);
        m_screen->setMode(cSelectionManager::kModeTournament);
        frame();
        EXPECT_FALSE(selector().getGui()->getObject(cTournamentSelector::kLoginButton)->isVisible());

        // The shop.
        EXPECT_EQ(click(850, 604), cSelectionManager::kToShop);
    }

    TEST_F(TournamentSelectorTest, AScreenSizeChangeBuildsTheSelectorAgain)
    {
        makeManager().m_secondsToFinish = 100.0f;
        enter(cSelectionManager::kModeTournament);
        setStandings({{7, 10}, {3, 20}});
        frame();
        frame();
        ASSERT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"Ends in 00:01:40");
        m_renderer->endScene();
        m_renderer->init(20000, 500, -1);
        m_renderer->beginScene();
        ASSERT_TRUE(isScreenSizeChanged());
        selector().draw();
        // Built again: the texts wait for their next update, the rows are back.
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"");
        EXPECT_EQ(cTournamentSelector::getCurrent(), &selector());
        EXPECT_EQ(rowIds(selector()), (std::vector<int>{3, 7}));
        m_renderer->endScene();
        m_renderer->init(20000, 960, 640);
        m_renderer->beginScene();
        frame();
    }

    TEST_F(TournamentSelectorTest, RowsOfOnePlaceAreOrderedByNameThenById)
    {
        makeManager();
        enter(cSelectionManager::kModeWorlds);
        Engine::iXML* layout = getExistingXml("missionselector/selectionmanager.xml");
        ASSERT_NE(layout, nullptr);
        Engine::iXML* node = nullptr;
        Engine::iXML* row = nullptr;
        ASSERT_TRUE(layout->getChild("survival_selector", node));
        ASSERT_TRUE(node->getChild("friend", row));
        auto make = [&](int id, const char* name, int place) {
            sUserData user(sUserData::kUnknownUser);
            user.name = name;
            auto friendRow = std::make_unique<cFriend>(1, row, id, 15, 0, user, 0, false);
            friendRow->setPlace(place);
            return friendRow;
        };
        auto bea = make(4, "Bea", 2), ann = make(9, "Ann", 2), annLow = make(3, "Ann", 2), first = make(20, "Zed", 1);
        EXPECT_TRUE(cTournamentSelector::lessRow(first.get(), ann.get()));
        EXPECT_TRUE(cTournamentSelector::lessRow(ann.get(), bea.get()));
        EXPECT_FALSE(cTournamentSelector::lessRow(bea.get(), ann.get()));
        EXPECT_TRUE(cTournamentSelector::lessRow(annLow.get(), ann.get()));
        EXPECT_FALSE(cTournamentSelector::lessRow(ann.get(), annLow.get()));
        releaseXml(layout);
    }

    TEST_F(TournamentSelectorTest, TheTimeLeftShowsHoursModuloAHundredAndCountsDown)
    {
        cTournamentEventManager& manager = makeManager();
        manager.m_secondsToFinish = 4 * 86400 + 8 * 3600 + 5 * 60 + 9;
        enter(cSelectionManager::kModeTournament);
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"");
        frame();
        frame();
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"Ends in 04:05:09");
        m_clock.advanceMicroseconds(3600u * 1000000u + 2000000u);
        frame();
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"Ends in 03:05:07");
        // Run out: nothing left shows zero, and the countdown takes the manager's time again.
        manager.m_secondsToFinish = 0.0f;
        m_clock.advanceMicroseconds(400000ull * 1000000ull);
        frame();
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"Ends in 00:00:00");
        manager.m_secondsToFinish = 65.0f;
        frame();
        frame();
        EXPECT_EQ(textOf(selector(), cTournamentSelector::kTimeLeftText), L"Ends in 00:01:05");
    }

    // The campaign's two worlds and the tournament world 300 (index 2).
    class TournamentPlayTest : public TournamentSelectorTest
    {
    protected:
        void prepareContent() override
        {
            std::string configs = "<game_configs><worlds>";
            std::string worlds = "<worlds_description><worlds>";
            for (int number : {0, 1, 300})
            {
                const std::string n = std::to_string(number);
                configs += "<world world_number=\"" + n + "\" is_coming_soon=\"" + (number == 300 ? "1" : "0") +
                           "\"><range first_mission=\"0\" last_mission=\"3\"/></world>";
                worlds += "<world world_number=\"" + n + "\" shop_number=\"0\" path=\"game/world_" + n + ".xml\">"
                          "<title string=\"W" + n + "\"/><icon texture=\"world_icon_0\" hotspot=\"120,90\"/></world>";
                writeData("game/world_" + n + ".xml", "<world><mission/><mission/><mission/></world>");
            }
            writeData("game/game_configs.xml", configs + "</worlds></game_configs>");
            writeData("game/worlds.xml", worlds + "</worlds></worlds_description>");
        }

        // The selector on the player's standings; mission 4 of three is slot 1.
        void open()
        {
            cTournamentEventManager& manager = makeManager();
            manager.setMissionNumber(4);
            enter(cSelectionManager::kModeTournament);
            setStandings({{7, 10}});
            ASSERT_EQ(selector().getMissionSlot(), 1);
            m_state->setCurrentWorld(0);
            m_state->setCurrentMission(0);
        }

        void expectTournamentBattle()
        {
            EXPECT_TRUE(m_state->isTournamentBattle());
            EXPECT_EQ(m_state->getCurrentWorld(), 2);
            EXPECT_EQ(m_state->getCurrentMission(), 1);
        }
    };

    TEST_F(TournamentPlayTest, PlayStartsTheTournamentBattleAndDropsAnotherMissionsSave)
    {
        ASSERT_EQ(getWorldIndex(300), 2);
        open();
        writeSave(300, 0);
        EXPECT_EQ(click(kPlayButton[0], kPlayButton[1]), cSelectionManager::kStartMission);
        expectTournamentBattle();
        EXPECT_FALSE(hasMissionSave());
        EXPECT_EQ(selector().getResumeDialog(), nullptr);
    }

    TEST_F(TournamentPlayTest, ItsOwnSaveAsksEitherAnswerStartsTheMissionAndTheBackKeyKeepsTheSave)
    {
        open();
        // Resume keeps the save.
        writeSave(300, 1);
        EXPECT_EQ(click(kPlayButton[0], kPlayButton[1]), cSelectionManager::kStay);
        ASSERT_NE(selector().getResumeDialog(), nullptr);
        expectTournamentBattle();
        EXPECT_EQ(click(kResumeButton[0], kResumeButton[1]), cSelectionManager::kStartMission);
        EXPECT_TRUE(hasMissionSave());
        EXPECT_EQ(selector().getResumeDialog(), nullptr);

        // The back key cancels the question: it closes, the save stays, no battle starts and the
        // key does not go on to leave the selector.
        EXPECT_EQ(click(kPlayButton[0], kPlayButton[1]), cSelectionManager::kStay);
        ASSERT_NE(selector().getResumeDialog(), nullptr);
        backPressed = true;
        EXPECT_EQ(frame(), cSelectionManager::kStay);
        EXPECT_FALSE(backPressed);
        EXPECT_EQ(selector().getResumeDialog(), nullptr);
        EXPECT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
        EXPECT_TRUE(isMissionSaveOf(300, 1));

        // A new battle drops it.
        m_state->setTournamentBattle(false);
        EXPECT_EQ(click(kPlayButton[0], kPlayButton[1]), cSelectionManager::kStay);
        ASSERT_NE(selector().getResumeDialog(), nullptr);
        EXPECT_EQ(click(kNewBattleButton[0], kNewBattleButton[1]), cSelectionManager::kStartMission);
        EXPECT_FALSE(hasMissionSave());
        expectTournamentBattle();
    }

    // The default layout without one of the parts the selector works with.
    class TournamentSelectorMissingPartTest : public TournamentSelectorTest, public ::testing::WithParamInterface<const char*>
    {
    protected:
        void prepareContent() override
        {
            const std::string path = "missionselector/selectionmanager.xml";
            std::string text = qmtest::readFile(dataFolder() + path);
            const std::string name = GetParam();
            const size_t selector = text.find("<survival_selector>");
            const size_t from = text.find("<" + name, selector);
            ASSERT_NE(from, std::string::npos) << name;
            const size_t selfClosing = text.find("/>", from);
            const size_t closing = text.find("</" + name + ">", from);
            const size_t nextOpen = text.find("<", from + 1);
            // An element either closes itself before its first child or has a closing tag.
            const size_t to = selfClosing < nextOpen ? selfClosing + 2 : closing + name.size() + 3;
            text.erase(from, to - from);
            writeData(path, text);
        }
    };

    TEST_P(TournamentSelectorMissingPartTest, TheSelectorRunsWithoutIt)
    {
        // Without a player first (the login dialog), then as a guest with standings.
        cTournamentEventManager& manager = makeManager(false);
        enter(cSelectionManager::kModeTournament);
        for (int i = 0; i < 3; ++i)
            frame();
        manager.setGuestMode(true);
        setStandings({{7, 10}, {3, 20}});
        for (int i = 0; i < 3; ++i)
            frame();
        // No part is one the selector cannot do without: it stays on screen.
        ASSERT_EQ(m_screen->getMode(), cSelectionManager::kModeTournament);
        ASSERT_NE(cTournamentSelector::getCurrent(), nullptr);
        selector().reloadListItems();
        // Rank, reward and play.
        for (auto point : {std::pair{kRankButton[0], kRankButton[1]}, std::pair{kRewardButton[0], kRewardButton[1]}})
        {
            click(point.first, point.second);
            cTournamentSelector::hideRankDialog(&selector());
            cTournamentSelector::hideRewardsDialog(&selector());
            frame();
        }
        EXPECT_EQ(click(kPlayButton[0], kPlayButton[1]), cSelectionManager::kStartMission);
    }

    INSTANTIATE_TEST_SUITE_P(Parts, TournamentSelectorMissingPartTest,
                             ::testing::Values("login_dialog", "background", "list", "rewardsline", "rewardstable", "friend",
                                               "processed_dialog", "rank_dialog", "reward_dialog", "particlesontop"));
}
