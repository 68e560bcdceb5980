// The mission goals view on the default content: the goals record and its starting supplies,
// the captions, the two-step accept against the collection, the deck and the bought collection
// slots, close and the back key, and the hero hint.
#include "goalstestkit.h"

#include "common/appsettings.h"
#include "common/profilekeys.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "controls/suppliescontrol.h"
#include "gui/glow.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "missionselector/missionenemiestypes.h"
#include "missionselector/missiongoals.h"
#include "missionselector/missionheroes.h"
#include "shop/collection/listslots.h"

namespace
{
    using namespace goalstest;

    // Adds nothing to GoalsTest: it only gives the plain tests a suite name of their own, apart
    // from the parameterized suites below.
    class GoalsViewTest : public GoalsTest
    {
    };

    // Building an sMissionGoals is itself the act that pays: it adds the supplies to the state and
    // sets the replay flag. A second record for the same mission finds that flag, so the test
    // builds one before and one after a restart and compares them.
    TEST_F(GoalsViewTest, TheFirstOpeningPaysTheStartingSuppliesOnceAndIsSaved)
    {
        startGoals();
        {
            // The inner scope destroys this record before the game state it was built on is ended
            // further down.
            const sMissionGoals goals(0, 0);
            EXPECT_EQ(goals.m_worldNumber, 0);
            EXPECT_EQ(goals.m_title, L"WORLD_0_TITLE");
            EXPECT_EQ(goals.m_moneyFinish[0], 30u);
            EXPECT_EQ(goals.m_suppliesStart[0], 2u);
            // Soldiers, a fighter and motorcycles: the kinds whose icons the goals show.
            const unsigned kinds[4] = {5, 0, 1, 2};
            for (int kind = 0; kind < 4; ++kind)
                EXPECT_EQ(goals.m_enemiesCountByType[kind], kinds[kind]) << kind;
            EXPECT_NE(goals.m_startViewImages, nullptr);
        }
        // This flag tells a later opening that the supplies were paid already; it has to reach the
        // save, or each restart would pay again.
        EXPECT_EQ(getInt("world_0_mission_0_replay"), 1);
        EXPECT_EQ(getInt("new_packs_already_shown"), 1);
        const int paid[6] = {2, 1, 1, 0, 0, 0};
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_EQ(getSupplyCount(kind), paid[kind]) << kind;
        // A kind handed out nothing keeps no counter (it would show as available).
        EXPECT_FALSE(m_state->hasInt(getProfileKeyName(suppliesType2Const(3))));

        // What the profile holds after a restart; reopening pays nothing and reads no supplies.
        gamestatetest::endGameState(m_state);
        // A new state has to load its values from what the ended one saved, so the checks from
        // here on cover the save and not just memory.
        startState();
        EXPECT_EQ(getInt("world_0_mission_0_replay"), 1);
        EXPECT_EQ(getSupplyCount(0), 2);
        const sMissionGoals again(0, 0);
        // Zero shows that the supplies were skipped on reopening, while the enemy counts are still
        // filled in. The counter therefore stays at 2 instead of rising to 4.
        EXPECT_EQ(again.m_suppliesStart[0], 0u);
        EXPECT_EQ(again.m_enemiesCountByType[0], 5u);
        EXPECT_EQ(getSupplyCount(0), 2);
    }

    // A lookup can fail at the world, at its map or at the mission. In each case the record must
    // stay at its defaults and the profile must stay untouched.
    TEST_F(GoalsViewTest, AMissingWorldMapOrMissionKeepsTheDefaultsAndPaysNothing)
    {
        startSelectionContent();
        // World 1's map document is missing.
        std::string worlds = qmtest::readFile(dataFolder() + "game/worlds.xml");
        const std::string path = "path=\"game/world_1.xml\"";
        // Stops the test if the default content changes, since replace() with npos as its position
        // would throw.
        ASSERT_NE(worlds.find(path), std::string::npos);
        writeData("game/worlds.xml", worlds.replace(worlds.find(path), path.size(), "path=\"game/no_such_map.xml\""));
        startState();
        struct sCase
        {
            int world;
            int mission;
            bool titled;
        };
        // World 7 does not exist, world 1 has lost its map, and world 0 has a map but no mission
        // with index 9. Only the last gets as far as a title.
        for (const sCase& c : {sCase{7, 0, false}, sCase{1, 0, false}, sCase{0, 9, true}})
        {
            const sMissionGoals goals(c.world, c.mission);
            for (int kind = 0; kind < 6; ++kind)
                EXPECT_EQ(goals.m_suppliesStart[kind], 0u) << c.world << " " << c.mission;
            for (int type = 0; type < 4; ++type)
                EXPECT_EQ(goals.m_enemiesCountByType[type], 0u) << c.world << " " << c.mission;
            EXPECT_EQ(goals.m_moneyFinish[0], 0u);
            EXPECT_EQ(goals.m_startViewImages, nullptr);
            // The world's title is read whenever the world's map exists.
            EXPECT_EQ(goals.m_title.empty(), !c.titled);
        }
        // Checked once after all three records, so a payment by any one of them would show here.
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_EQ(getSupplyCount(kind), 0);
        // A failed lookup must not set the replay flag either, as that would mark the mission as
        // already paid.
        EXPECT_EQ(getInt("world_0_mission_9_replay"), 0);
        EXPECT_EQ(getInt("world_1_mission_0_replay"), 0);
    }

    TEST_F(GoalsViewTest, CaptionsNameTheWorldAndTheMissionNumber)
    {
        startGoals();
        // Mission indices start at 0 and the caption counts from 1, so index 4 reads "Mission 5".
        // The world caption is the localized text, not the key that sMissionGoals holds in
        // m_title.
        cMissionGoalsView& view = open(0, 4);
        EXPECT_EQ(static_cast<guiText*>(view.getChild("caption1"))->getText(), L"The Border Hills");
        EXPECT_EQ(static_cast<guiText*>(view.getChild("caption2"))->getText(), L"Mission 5");
        auto* accept = static_cast<guiButton*>(view.getChild("accept"));
        // Caption 0 is the normal one and caption 1 replaces it while the view asks for a second
        // press. The count is asserted first because both are used right after.
        ASSERT_EQ(accept->getCaptionCount(), 2u);
        EXPECT_TRUE(accept->getCaption(0)->isVisible());
        EXPECT_FALSE(accept->getCaption(1)->isVisible());
    }

    TEST_F(GoalsViewTest, TheHolidayWorldHasItsOwnLayout)
    {
        // The holiday layout is the default one with its own mission caption.
        std::string holiday = qmtest::readFile(qmtest::pathFromEnvironment("QM_GAME_DATA") + "/game/mission_goals_view.xml");
        // Only this string differs between the two layouts, so caption2 tells which file was
        // loaded. The %d takes the mission number: index 0 gives "Holiday 1".
        const std::string mission = "string=\"GOALS_MISSION\"";
        writeData("game/mission_halloween_view.xml", holiday.replace(holiday.find(mission), mission.size(), "string=\"Holiday %d\""));
        startGoals();
        // World 0 is opened both times. With the setting at 1 it is an ordinary world and with 0
        // it is the holiday one, so the setting alone picks the layout.
        for (const char* world : {"1", "0"})
        {
            readAppSettingsFrom(node(std::string("<s><worlds_settings APP_SETTINGS_HOLIDAY_3_WORLD=\"") + world + "\"/></s>"));
            cMissionGoalsView& view = open(0, 0);
            auto* caption = dynamic_cast<guiText*>(view.getChild("caption2"));
            ASSERT_NE(caption, nullptr) << world;
            EXPECT_EQ(caption->getText(), world[0] == '0' ? L"Holiday 1" : L"Mission 1") << world;
        }
        // The settings are not part of the fixture's state, so they are put back here for the
        // tests that follow.
        resetAppSettings();
    }

    // Here the setting names world 0, but no holiday layout is written, so the view has to fall
    // back to the default file instead of coming up empty.
    TEST_F(GoalsViewTest, TheHolidayWorldWithoutItsOwnLayoutTakesTheUsualOne)
    {
        startGoals();
        readAppSettingsFrom(node("<s><worlds_settings APP_SETTINGS_HOLIDAY_3_WORLD=\"0\"/></s>"));
        cMissionGoalsView& view = open(0, 0);
        auto* caption = dynamic_cast<guiText*>(view.getChild("caption2"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getText(), L"Mission 1");
        EXPECT_NE(view.getChild("accept"), nullptr) << "the mission can be started";
        resetAppSettings();
    }

    TEST_F(GoalsViewTest, CaptionsWithoutPlaceholdersStayAsTheyAre)
    {
        startGoals();
        // Both edits take the placeholder out of a caption, one with a literal text and one with a
        // localized key that has no number in it. Formatting must then leave the text alone and
        // drop the title or number.
        writeLayoutReplacing("localized=\"0\" string=\"%s\"", "localized=\"0\" string=\"Plain\"");
        writeLayoutReplacing("string=\"GOALS_MISSION\"", "string=\"GOALS_BACK\"");
        cMissionGoalsView& view = open(0, 2);
        EXPECT_EQ(static_cast<guiText*>(view.getChild("caption1"))->getText(), L"Plain");
        EXPECT_EQ(static_cast<guiText*>(view.getChild("caption2"))->getText(), L"Back");
    }

    // The collection, the deck and the bought collection slots ("hero_towers_in_collection_additional")
    // against the accept button: whether the first press asks instead of starting.
    struct sAcceptCase
    {
        bool inCollection;
        bool inDeck;
        int additional;
        // Expected outcome: true when the deck is empty and at least one collection slot was
        // bought. Whether the collection holds a hero does not matter.
        bool asks;
    };

    class GoalsAcceptTest : public GoalsTest, public testing::WithParamInterface<sAcceptCase>
    {
    };

    // The heroes and the slot count are set before the view opens, because the prompts are already
    // chosen when open() returns.
    TEST_P(GoalsAcceptTest, AcceptAsksOnceWhenNoDeckHeroAndCollectionSlotsWereBought)
    {
        const sAcceptCase c = GetParam();
        startGoals();
        if (c.inCollection)
            m_state->insertCollectionHeroTower(0, hero(1));
        if (c.inDeck)
            m_state->setSlotHeroTower(1, hero(2));
        m_state->setInt("hero_towers_in_collection_additional", c.additional);
        cMissionGoalsView& view = open(0, 0);
        // Prompt 1 while heroes wait in the collection only, prompt 2 with a deck hero.
        EXPECT_EQ(view.getChild("prompt_1")->isVisible(), c.inCollection && !c.inDeck);
        EXPECT_EQ(view.getChild("prompt_2")->isVisible(), c.inDeck);
        EXPECT_FALSE(view.getChild("prompt_3")->isVisible());
        viewFrame();

        clickView(kAcceptX, kButtonsY);
        auto* accept = static_cast<guiButton*>(view.getChild("accept"));
        if (c.asks)
        {
            // Result 0 means the view is still undecided, 1 that the mission was accepted and 2
            // that the player went back.
            EXPECT_EQ(view.getResult(), 0);
            EXPECT_TRUE(view.getChild("prompt_3")->isVisible());
            EXPECT_FALSE(view.getChild("prompt_1")->isVisible());
            EXPECT_FALSE(view.getChild("prompt_2")->isVisible());
            EXPECT_FALSE(accept->getCaption(0)->isVisible());
            EXPECT_TRUE(accept->getCaption(1)->isVisible());
            // The question alone must not take the snapshot; it belongs to the press that really
            // starts the mission.
            EXPECT_EQ(getInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave)), 0);
            clickView(kAcceptX, kButtonsY);
        }
        EXPECT_EQ(view.getResult(), 1);
        // The commanders' battle snapshot was taken.
        EXPECT_EQ(getInt(getProfileKeyName(kKeyCommandersAssignedInBattleSave)), 1);
    }

    // The first case asks. The second drops the bought slot and the third adds a deck hero, and
    // either change lets the first press start. The fourth shows that an empty collection still
    // asks.
    INSTANTIATE_TEST_SUITE_P(Cases, GoalsAcceptTest,
                             testing::Values(sAcceptCase{true, false, 1, true}, sAcceptCase{true, false, 0, false},
                                             sAcceptCase{true, true, 1, false}, sAcceptCase{false, false, 1, true}));

    TEST_F(GoalsViewTest, CloseAndTheBackKeyGoBack)
    {
        startGoals();
        open(0, 0);
        viewFrame();
        clickView(kCloseX, kButtonsY);
        EXPECT_EQ(m_view->getResult(), 2);
        EXPECT_FALSE(m_view->isVisible());

        open(0, 1);
        viewFrame();
        // The key is a shared flag that the view must clear once it has used it, otherwise
        // whatever looks at it next would act on the same press.
        backPressed = true;
        viewFrame();
        EXPECT_EQ(m_view->getResult(), 2);
        EXPECT_FALSE(backPressed);
        EXPECT_FALSE(m_view->isVisible());
    }

    TEST_F(GoalsViewTest, WithoutALayoutOnlyTheBackKeyEndsTheView)
    {
        startGoals();
        // Removed after the content has started but before open(), so the view is built without
        // any widgets. The click then lands where accept would have been and changes nothing.
        std::filesystem::remove(dataFolder() + "game/mission_goals_view.xml");
        open(0, 0);
        clickView(kAcceptX, kButtonsY);
        EXPECT_EQ(m_view->getResult(), 0);
        backPressed = true;
        viewFrame();
        EXPECT_EQ(m_view->getResult(), 2);
    }

    // The hero hint needs an "edit" button, which the default layout leaves out.
    class GoalsViewHintTest : public GoalsTest
    {
    protected:
        // Call this before open(), since the layout is edited on disk. The new button goes in
        // ahead of "close", whose opening text is repeated at the end of the replacement to keep
        // that button intact.
        void startWithEdit()
        {
            startGoals();
            writeLayoutReplacing("<button tag=\"close\"",
                                 "<button tag=\"edit\" deep=\"11\"><button><out texture=\"button_blue_m_out\" position=\"390,420\"/></button></button>\n"
                                 "  <button tag=\"close\"");
        }
        cTutorialManager& tutorials() { return *m_state->getTutorialManager(); }
        // The cast is unchecked, so this needs an open view whose layout came from
        // startWithEdit().
        bool editGlows() { return static_cast<guiButton*>(m_view->getChild("edit"))->getGlow()->isEnabled(); }
    };

    TEST_F(GoalsViewHintTest, ADeckHeroWithoutCommanderLightsEditAndAsksForTip11)
    {
        startWithEdit();
        // The no-hint cases set this count to 1 as well, so it is not what separates them from
        // this one.
        m_state->setInt(getProfileKeyName(kKeyHeroTowersCount), 1);
        m_state->setSlotHeroTower(1, hero(0));
        open(0, 0);
        viewFrame();
        cTutorial* hint = tutorials().getTutorial(14);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getStep(), 1);
        EXPECT_TRUE(m_toolTip->isQueued(11));
        EXPECT_TRUE(editGlows());
        // The tip points at the deck's first slot.
        EXPECT_NEAR(m_view->getHeroes().getItemCentre(0).x, 480.0f - 158.0f + 48.0f, 2.0f);

        // Edit (its handler bound here: the game binds none yet) moves the hint on and puts the
        // glow out.
        m_view->addActionListener("edit", "release", &cMissionGoalsView::onEdit, reinterpret_cast<intptr_t>(m_view.get()));
        // The middle of the added button: its position 390,420 plus half its size, giving 480,448.
        clickView(390 + 90, 420 + 28);
        EXPECT_EQ(hint->getStep(), 2);
        EXPECT_FALSE(editGlows());
    }

    // Hint 14 or 15 done, a deck hero with a commander, no deck hero: no hint.
    struct sNoHintCase
    {
        // Number of the hint marked as done beforehand, or -1 for none.
        int done;
        bool commander;
        bool hero;
    };

    class GoalsNoHintTest : public GoalsViewHintTest, public testing::WithParamInterface<sNoHintCase>
    {
    };

    TEST_P(GoalsNoHintTest, NoHintWhenDoneOrNoDeckHeroNeedsACommander)
    {
        const sNoHintCase c = GetParam();
        startWithEdit();
        if (c.done >= 0)
            tutorials().setDone(c.done, true);
        m_state->setInt(getProfileKeyName(kKeyHeroTowersCount), 1);
        // An empty commander name gives the same hero as leaving the argument out, so with hint 14
        // or 15 done the scene otherwise matches the one that does light the button.
        if (c.hero)
            m_state->setSlotHeroTower(1, hero(0, c.commander ? "friend" : ""));
        open(0, 0);
        viewFrame();
        const cTutorial* hint = tutorials().getTutorial(14);
        // The hint may be absent altogether or present but not started; both count as no hint.
        EXPECT_TRUE(!hint || hint->getStep() == 0);
        EXPECT_FALSE(m_toolTip->isQueued(11));
        EXPECT_FALSE(editGlows());
    }

    // Each case changes one thing from the situation that shows the hint: 14 done, 15 done, a
    // commander assigned, or no hero in the deck.
    INSTANTIATE_TEST_SUITE_P(Cases, GoalsNoHintTest,
                             testing::Values(sNoHintCase{14, false, true}, sNoHintCase{15, false, true}, sNoHintCase{-1, true, true},
                                             sNoHintCase{-1, false, false}));
}
