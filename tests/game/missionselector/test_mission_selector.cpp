// The mission selector on the default content (two worlds of five missions) and on a longer
// world: which missions open, taps on locked and open missions, the resume question against the
// mission save, the goals view, the grid's page, the not-open-all-levels notice and the star
// locks.
#include "selectiontestkit.h"

#include "common/gamestate.h"
#include "controls/pagedslider.h"
#include "gfx/gfxanimation.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "missionselector/missionbutton.h"
#include "missionselector/missiongoalsview.h"
#include "missionselector/missionselector.h"
#include "missionselector/notopenalllevelsdialog.h"

namespace
{
    using namespace selectiontest;

    // Mission buttons of the default grid: 4 x 3 cells 150 x 130 apart from (255, 200).
    constexpr int missionX(int mission) { return 255 + 150 * (mission % 4); }
    constexpr int missionY(int mission) { return 200 + 130 * ((mission / 4) % 3); }
    // The resume question (480 x 288 centred on 960 x 640): its buttons' middles.
    constexpr int kResumeX = 240 + 40 + 90, kNewGameX = 240 + 260 + 90, kButtonsY = 176 + 212 + 28;
    // The goals view's accept button (960 x 640 layout): its middle.
    constexpr int kAcceptX = 540 + 90, kAcceptY = 516 + 28;

    class MissionSelectorTest : public SelectionTest
    {
    protected:
        // The selector over the default screen file.
        std::unique_ptr<cMissionSelector> makeSelector()
        {
            m_layout = m_resources->getXML("missionselector/selectionmanager.xml");
            return std::make_unique<cMissionSelector>(m_layout);
        }

        std::vector<int> states(cMissionSelector& selector)
        {
            std::vector<int> out;
            for (guiObject* widget : selector.getButtons()->getObjects())
                out.push_back(static_cast<cMissionButton*>(widget)->getState());
            return out;
        }

        // One frame: the update, then the drawing. What the update returned.
        int frame(cMissionSelector& selector)
        {
            const int result = selector.update(1.0f / 60.0f);
            selector.draw();
            m_renderer->flush();
            return result;
        }

        // A click on the goals view's accept; whether any frame reported 1.
        bool acceptGoals(cMissionSelector& selector)
        {
            bool confirmed = false;
            clickWith(kAcceptX, kAcceptY, [&] { confirmed = frame(selector) == 1 || confirmed; });
            return confirmed;
        }

        // A tap on a mission's button; whether any frame reported 1.
        bool tapMission(cMissionSelector& selector, int mission)
        {
            bool confirmed = false;
            tap(missionX(mission), missionY(mission), [&] { confirmed = frame(selector) == 1 || confirmed; });
            return confirmed;
        }

        Engine::iXML* m_layout = nullptr;
    };

    TEST_F(MissionSelectorTest, MissionsOpenAfterACompletedPreviousOne)
    {
        startSelectionContent();
        startState();
        struct Case
        {
            int firstState;
            std::vector<int> expected;
        };
        const Case cases[] = {
            {0, {1, 0, 0, 0, 0}},
            {1, {1, 0, 0, 0, 0}},
            {2, {2, 1, 0, 0, 0}},
            {3, {3, 1, 0, 0, 0}},
            {4, {4, 1, 0, 0, 0}},
            {5, {5, 1, 0, 0, 0}},
        };
        auto selector = makeSelector();
        for (const Case& c : cases)
        {
            setState(0, 0, c.firstState);
            selector->show(0);
            EXPECT_EQ(states(*selector), c.expected) << c.firstState;
            EXPECT_FALSE(selector->isNotOpenAllLevelsPending());
        }
        // The second world opens nothing by itself.
        selector->show(1);
        EXPECT_EQ(states(*selector), (std::vector<int>{0, 0, 0, 0, 0}));
        // The texts: title, stars of the capacity (the first three "money_finish" values of each
        // of the second world's five missions in the default content: 650), score.
        ASSERT_EQ(selector->getTexts()->getObjects().size(), 3u);
        EXPECT_EQ(static_cast<guiText*>(selector->getTexts()->getObjects()[1])->getText(), L"0/650");
        EXPECT_EQ(cMissionSelector::countWorldMapMissions(1), 5);
    }

    TEST_F(MissionSelectorTest, AMissionWithItsOwnIconShowsItsOwnMedalsTheOthersTheSharedOnes)
    {
        startSelectionContent();
        startState();
        auto selector = makeSelector();
        selector->show(0);
        const auto& buttons = selector->getButtons()->getObjects();
        ASSERT_EQ(buttons.size(), 5u);
        auto medalsOf = [&](size_t i) { return static_cast<cMissionButton*>(buttons[i])->getMedals(); };
        // The default first mission has medals of its own; the rest share the selector's.
        ASSERT_NE(medalsOf(0), nullptr);
        EXPECT_NE(medalsOf(0), medalsOf(1));
        EXPECT_EQ(medalsOf(1), medalsOf(4));
        EXPECT_EQ(medalsOf(0)->getFramesCount(), 4);
        EXPECT_TRUE(medalsOf(0)->hasDeviceTexture());
        EXPECT_TRUE(static_cast<cMissionButton*>(buttons[0])->hasNumber()) << "its icon asks for the number";
        setState(0, 0, 2);
        frame(*selector);
        // Showing the second world drops the first one's own medals with its buttons.
        selector->show(1);
        EXPECT_EQ(static_cast<cMissionButton*>(selector->getButtons()->getObjects()[0])->getMedals(),
                  static_cast<cMissionButton*>(selector->getButtons()->getObjects()[1])->getMedals());
    }

    TEST_F(MissionSelectorTest, LockedMissionsAnswerTapsWithANoticeAndAnOpenOneOpensTheGoalsView)
    {
        startSelectionContent();
        cToolTip* tips = startToolTip();
        startState();
        auto selector = makeSelector();
        selector->show(0);
        // The shop's lack-of-stars flag is cleared by the selector's frame.
        m_state->setLackOfStars(true);
        frame(*selector);
        EXPECT_FALSE(m_state->isLackOfStars());
        EXPECT_FALSE(tapMission(*selector, 1));
        EXPECT_FALSE(selector->hasOpenDialog());
        EXPECT_TRUE(tips->isQueued(25)) << "the locked mission says why it stays shut";
        tips->clearQueue();

        // The tap opens the goals view; its accept confirms the mission.
        m_state->setCurrentMission(3);
        m_state->setLevelType(7);
        EXPECT_FALSE(tapMission(*selector, 0));
        EXPECT_EQ(m_state->getCurrentMission(), 0);
        EXPECT_EQ(m_state->getLevelType(), 0u);
        ASSERT_NE(selector->getGoalsView(), nullptr);
        EXPECT_FALSE(tips->isQueued(25));
        EXPECT_TRUE(acceptGoals(*selector));
        EXPECT_FALSE(selector->hasOpenDialog());
    }

    TEST_F(MissionSelectorTest, TheBackKeyClosesTheGoalsViewAndKeepsTheSelector)
    {
        startSelectionContent();
        startState();
        auto selector = makeSelector();
        selector->show(0);
        selector->showGoalsView();
        ASSERT_TRUE(selector->hasOpenDialog());
        backPressed = true;
        EXPECT_EQ(frame(*selector), 0);
        EXPECT_FALSE(selector->hasOpenDialog());
        EXPECT_TRUE(selector->isShown());
    }

    TEST_F(MissionSelectorTest, TheSameMissionsSaveAsksToResumeTheBackKeyKeepsItAnotherMissionsSaveIsDeleted)
    {
        startSelectionContent();
        startState();
        auto selector = makeSelector();
        selector->show(0);
        frame(*selector);

        // Another mission's save goes without a question.
        writeSave(0, 3);
        EXPECT_FALSE(tapMission(*selector, 0));
        EXPECT_FALSE(hasMissionSave());
        EXPECT_TRUE(acceptGoals(*selector));

        // The same mission's save: the question; resume answers 1 without a goals view and
        // keeps the save.
        writeSave(0, 0);
        EXPECT_FALSE(tapMission(*selector, 0));
        ASSERT_NE(selector->getResumeDialog(), nullptr);
        bool confirmed = false;
        tap(kResumeX, kButtonsY, [&] { confirmed = frame(*selector) == 1 || confirmed; });
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(selector->getGoalsView(), nullptr);
        EXPECT_EQ(selector->getResumeDialog(), nullptr);
        EXPECT_TRUE(hasMissionSave());

        // The back key cancels the question: it closes, the save stays and no goals view opens
        // (nor does the key go on to leave the map).
        EXPECT_FALSE(tapMission(*selector, 0));
        ASSERT_NE(selector->getResumeDialog(), nullptr);
        backPressed = true;
        EXPECT_EQ(frame(*selector), 0);
        EXPECT_FALSE(backPressed);
        EXPECT_EQ(selector->getResumeDialog(), nullptr);
        EXPECT_EQ(selector->getGoalsView(), nullptr);
        EXPECT_TRUE(hasMissionSave());

        // New game: the save goes and the goals view opens; its accept confirms.
        EXPECT_FALSE(tapMission(*selector, 0));
        ASSERT_NE(selector->getResumeDialog(), nullptr);
        clickWith(kNewGameX, kButtonsY, [&] { frame(*selector); });
        EXPECT_FALSE(hasMissionSave());
        EXPECT_EQ(selector->getResumeDialog(), nullptr);
        EXPECT_NE(selector->getGoalsView(), nullptr);
        EXPECT_TRUE(acceptGoals(*selector));
    }

    // A question that cannot be shown must not throw the save away: it answers resume.
    TEST_F(MissionSelectorTest, AResumeQuestionWithoutItsLayoutResumesAndKeepsTheSave)
    {
        startSelectionContent(true, "game/resume_saved_game_confirmation.xml");
        startState();
        auto selector = makeSelector();
        selector->show(0);
        frame(*selector);

        writeSave(0, 0);
        EXPECT_TRUE(tapMission(*selector, 0) || frame(*selector) == 1);
        EXPECT_EQ(selector->getResumeDialog(), nullptr);
        EXPECT_EQ(selector->getGoalsView(), nullptr);
        EXPECT_TRUE(hasMissionSave());
    }

    TEST_F(MissionSelectorTest, LastPlayedMissionChoosesTheGridsPage)
    {
        startSelectionContent();
        writeWorlds(2, 20);
        startState();
        m_state->setInt("last_played_mission_in_world_0", 13);
        auto selector = makeSelector();
        selector->show(0);
        ASSERT_NE(selector->getSlider(), nullptr);
        EXPECT_EQ(selector->getSlider()->getCurrentPage(), 1);
        m_state->setInt("last_played_mission_in_world_0", 11);
        selector->show(0);
        EXPECT_EQ(selector->getSlider()->getCurrentPage(), 0);
    }

    TEST_F(MissionSelectorTest, AWorldWithoutAnOpenMissionShowsTheNoticeWhichDoesNotBlock)
    {
        startSelectionContent();
        startState();
        auto selector = makeSelector();
        selector->show(1);
        EXPECT_TRUE(selector->isNotOpenAllLevelsPending());
        ASSERT_NE(selector->getNotOpenAllLevels(), nullptr);
        frame(*selector);
        EXPECT_FALSE(selector->isNotOpenAllLevelsPending());
        EXPECT_TRUE(selector->getNotOpenAllLevels()->isVisible());
        EXPECT_FALSE(selector->hasOpenDialog());
        // An open mission of the world removes the reason.
        setState(1, 2, 1);
        selector->show(1);
        EXPECT_FALSE(selector->isNotOpenAllLevelsPending());
    }

    TEST_F(MissionSelectorTest, StarLocksComeFromTheirFileAndMissingEntriesAreOpen)
    {
        // Written before the content starts: the file manager lists the data folder then.
        writeData("game/stars_to_open_mission.xml",
                  "<stars><world><mission stars_to_open=\"0\"/><mission stars_to_open=\"5\"/></world></stars>");
        startSelectionContent();
        startState();
        EXPECT_FALSE(cMissionSelector::isMissionStarLocked(0, 0));
        EXPECT_TRUE(cMissionSelector::isMissionStarLocked(1, 0));
        EXPECT_FALSE(cMissionSelector::isMissionStarLocked(2, 0));
        EXPECT_FALSE(cMissionSelector::isMissionStarLocked(1, 1));
        m_state->setCurrentMission(1);
        EXPECT_TRUE(cMissionSelector::isCurrentMissionStarLocked());
    }

    TEST_F(MissionSelectorTest, WithoutItsNodeTheGridIsEmpty)
    {
        startSelectionContent();
        startState();
        cMissionSelector selector(node("<selectionmanager/>"));
        selector.show(0);
        EXPECT_TRUE(selector.getButtons()->getObjects().empty());
        EXPECT_EQ(frame(selector), 0);
    }
}
