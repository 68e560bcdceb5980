// The battle's base-upgrade panels on the default content: the toggles folding out the D and B
// items, each item's state from the world-0 hierarchy's reloads on the manual clock, a ready item
// started by a click, a tap elsewhere folding the panels, an item in use at the checkpoint taken
// again by the resume, the base's construction standing on the paused field from the start; and
// the panel button itself: its faces under the pointer, its clicks,
// hint 8 and its item count.
#include "missionscreenkit.h"

#include "common/baseupgradeshierarchy.h"
#include "game/mission/missionsave_records.h"
#include "common/profilekeys.h"
#include "common/tutorialmanager.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "controls/radialprogressbar.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "shop/baseupgradebutton.h"
#include "xml/xml.h"

#include <algorithm>
#include <functional>
#include <string>

namespace
{
    using namespace missionscreentest;

    // The default layout's toggles and first items (their faces' middles), 72 apart downwards.
    constexpr int kPanelX = 44, kToggleDY = 320, kToggleBY = 400, kFirstItemY = 320, kItemStep = 72;
    constexpr int64_t kNow = 1772366400;

    class MissionBaseUpgradesTest : public MissionScreenTest
    {
    protected:
        // The second mission of the first world; D's first item and B's chain bought at level 1.
        void startWithItems()
        {
            useManualClock();
            start(0, 1, [](cGameState&) {
                cBaseUpgradesHierarchy* world0 = getBaseUpgradesHierarchy(0);
                ASSERT_NE(world0, nullptr);
                world0->getRoot(3)->getChild(0)->setLevel(1);
            });
        }
        // The reloads run on the fixture's clock (TearDown puts the system clock back).
        void useManualClock()
        {
            m_clock.setWallSeconds(kNow);
            Engine::setClock(&m_clock);
        }
        cBaseUpgradeButton* button(int id) const { return dynamic_cast<cBaseUpgradeButton*>(m_screen->getHud()->getObject(id)); }
        int itemState(int keyIndex) const { return m_state->getInt(getProfileKeyName(keyIndex), -1); }
    };

    // A button built from a layout text (the element "b").
    std::unique_ptr<cBaseUpgradeButton> panelButton(const std::string& inner)
    {
        const std::string text = "<layout><b>" + inner + "</b></layout>";
        Engine::cXML document(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return std::make_unique<cBaseUpgradeButton>(5, &document, "b");
    }
}

TEST_F(MissionBaseUpgradesTest, TheTogglesFoldOutTheirItemsAndATapElsewhereFoldsThem)
{
    startWithItems();
    // The default layout has no acceleration buttons: the battle never shows them.
    for (int id : {cMissionScreen::kHudBaseUpgradesD, cMissionScreen::kHudBaseUpgradesB})
        ASSERT_NE(button(id), nullptr) << id;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(button(cMissionScreen::kHudBaseUpgradeD1 + i), nullptr) << i;
        ASSERT_NE(button(cMissionScreen::kHudBaseUpgradeB1 + i), nullptr) << i;
    }
    EXPECT_TRUE(button(cMissionScreen::kHudBaseUpgradesD)->isVisible());
    EXPECT_FALSE(button(cMissionScreen::kHudBaseUpgradeD1)->isVisible());

    click(kPanelX, kToggleDY);
    EXPECT_TRUE(m_screen->isBasePanelOpen(0));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(button(cMissionScreen::kHudBaseUpgradeD1 + i)->isVisible()) << i;
        EXPECT_FALSE(button(cMissionScreen::kHudBaseUpgradeB1 + i)->isVisible()) << i;
    }
    EXPECT_FALSE(button(cMissionScreen::kHudBaseUpgradesD)->isVisible());
    EXPECT_FALSE(button(cMissionScreen::kHudBaseUpgradesB)->isVisible());

    // A tap on the battlefield folds both panels and brings the toggles back.
    click(480, 320);
    EXPECT_FALSE(m_screen->isBasePanelOpen(0));
    EXPECT_FALSE(button(cMissionScreen::kHudBaseUpgradeD1)->isVisible());
    EXPECT_TRUE(button(cMissionScreen::kHudBaseUpgradesB)->isVisible());

    click(kPanelX, kToggleBY);
    EXPECT_TRUE(m_screen->isBasePanelOpen(1));
    EXPECT_FALSE(m_screen->isBasePanelOpen(0));
    EXPECT_TRUE(button(cMissionScreen::kHudBaseUpgradeB1)->isVisible());
}

TEST_F(MissionBaseUpgradesTest, AReadyItemStartsItsReloadAndAnUnboughtOneStaysLocked)
{
    startWithItems();
    frame();
    cBaseUpgradeButton* damage = button(cMissionScreen::kHudBaseUpgradeD1);
    cBaseUpgradeButton* attackSpeed = button(cMissionScreen::kHudBaseUpgradeD1 + 1);
    // "base upgrade 4_1" and "4_2": ready and not bought (level 0: no time left, not ready).
    EXPECT_EQ(itemState(109), 1);
    EXPECT_TRUE(damage->isEnabled());
    EXPECT_FALSE(damage->isShowingLock());
    EXPECT_EQ(itemState(110), 0);
    EXPECT_FALSE(attackSpeed->isEnabled());
    EXPECT_TRUE(attackSpeed->isShowingLock());

    click(kPanelX, kToggleDY);
    click(kPanelX, kFirstItemY);
    const cBaseUpgradesHierarchy* world0 = getBaseUpgradesHierarchy(0);
    int64_t left = 0;
    EXPECT_FALSE(world0->getReloadTimeLeftD(0, &left));
    EXPECT_GT(left, 0);
    frame();
    EXPECT_FALSE(damage->isEnabled());
    EXPECT_TRUE(damage->isShowingEffects());
    EXPECT_EQ(itemState(109), 0);
    // A click on the reloading item starts nothing more.
    const int64_t before = m_state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeD, 0), 0);
    click(kPanelX, kFirstItemY);
    EXPECT_EQ(m_state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeD, 0), 0), before);
}

TEST_F(MissionBaseUpgradesTest, AReadyBItemSendsOutItsUnitsAndRunsTillTheMissionRestarts)
{
    startWithItems();
    cBaseUpgradesManager* manager = getBaseUpgradesManager();
    ASSERT_NE(manager, nullptr);
    const size_t before = manager->getQueue().size() + manager->getUnits().size();
    click(kPanelX, kToggleBY);
    click(kPanelX, kFirstItemY);
    // B's first item on a new profile: level 1, its "units_count" 3.
    EXPECT_EQ(manager->getQueue().size() + manager->getUnits().size(), before + 3);
    EXPECT_TRUE(m_screen->isBaseUpgradeRunning(1, 0));
    int64_t left = 0;
    EXPECT_FALSE(getBaseUpgradesHierarchy(0)->getReloadTimeLeftB(0, &left));
    m_screen->restartMission();
    EXPECT_FALSE(m_screen->isBaseUpgradeRunning(1, 0));
}

// Units queued in one attempt never walk out in the next: neither after a restart nor in the
// next mission after a victory.
TEST_F(MissionBaseUpgradesTest, UnitsQueuedInOneAttemptStayOutOfTheRestartedAndTheNextMission)
{
    startWithItems();
    cBaseUpgradesManager* manager = getBaseUpgradesManager();
    ASSERT_NE(manager, nullptr);
    struct sCase
    {
        const char* name;
        std::function<void()> nextAttempt;
    };
    const sCase cases[] = {
        {"restart", [&] { m_screen->restartMission(); }},
        {"next mission after a victory",
         [&] {
             winWith(10);
             m_screen->goToNextMission();
             ASSERT_EQ(m_state->getCurrentMission(), 2);
         }},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // B's first item (its reload long over): three soldiers, one of them out after a second.
        m_clock.advanceMicroseconds(24ull * 3600ull * 1000000ull);
        frame();
        click(kPanelX, kToggleBY);
        click(kPanelX, kFirstItemY);
        ASSERT_TRUE(m_screen->isBaseUpgradeRunning(1, 0));
        m_screen->setPaused(false);
        stepFor(1.0f);
        ASSERT_EQ(manager->getUnits().size(), 1u);
        ASSERT_EQ(manager->getQueue().size(), 2u);

        c.nextAttempt();
        ASSERT_EQ(getBaseUpgradesManager(), manager);
        EXPECT_TRUE(manager->getQueue().empty());
        m_screen->setPaused(false);
        size_t walkedOut = 0;
        for (int i = 0; i < static_cast<int>(6.0f / kFrame); ++i)
        {
            step();
            walkedOut = std::max(walkedOut, manager->getUnits().size());
        }
        EXPECT_EQ(walkedOut, 0u);
        click(480, 320);
    }
}

// A resurrection resumes the checkpoint: the units it holds (on the field and waiting) leave
// once, not on top of what was still queued when the base fell.
TEST_F(MissionBaseUpgradesTest, AResurrectionSendsTheCheckpointsUnitsOutOnce)
{
    startWithItems();
    cBaseUpgradesManager* manager = getBaseUpgradesManager();
    ASSERT_NE(manager, nullptr);
    click(kPanelX, kToggleBY);
    click(kPanelX, kFirstItemY);
    m_screen->setPaused(false);
    stepFor(1.0f);
    ASSERT_EQ(manager->getUnits().size(), 1u);
    ASSERT_EQ(manager->getQueue().size(), 2u);
    ASSERT_TRUE(saveMissionSave());

    stepFor(1.0f);
    m_state->setLives(1);
    m_screen->resurrect(5);
    EXPECT_TRUE(manager->getUnits().empty());
    EXPECT_EQ(manager->getQueue().size(), 3u) << "the field's unit and the two waiting, once";
    m_screen->setPaused(false);
    size_t released = 0;
    for (int i = 0; i < static_cast<int>(8.0f / kFrame); ++i)
    {
        const size_t waiting = manager->getQueue().size();
        step();
        if (manager->getQueue().size() < waiting)
            released += waiting - manager->getQueue().size();
    }
    EXPECT_EQ(released, 3u);
    EXPECT_TRUE(manager->getQueue().empty());
}

TEST_F(MissionBaseUpgradesTest, AnItemInUseAtTheCheckpointIsTakenAgainByTheResumeEvenOnceItsReloadIsOver)
{
    startWithItems();
    struct sCase
    {
        const char* side;
        int toggleY;
        int item;
        int timeKey;
    };
    const sCase cases[] = {
        {"D", kToggleDY, cMissionScreen::kHudBaseUpgradeD1, kKeyBaseUpgradeTimeD},
        {"B", kToggleBY, cMissionScreen::kHudBaseUpgradeB1, kKeyBaseUpgradeTimeB},
    };
    for (const sCase& c : cases)
    {
        click(kPanelX, c.toggleY);
        click(kPanelX, kFirstItemY);
        click(480, 320);
    }
    ASSERT_TRUE(m_screen->isBaseUpgradeRunning(3, 0));
    ASSERT_TRUE(m_screen->isBaseUpgradeRunning(1, 0));
    ASSERT_TRUE(saveMissionSave());

    // The player comes back a day later: both reloads are over.
    m_clock.advanceMicroseconds(24ull * 3600ull * 1000000ull);
    m_screen->unloadAll();
    m_screen->enter();
    for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
    {
    }
    ASSERT_TRUE(m_screen->isLoaded());
    frame();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.side);
        const int64_t started = m_state->getLongLong(formatProfileKey1(c.timeKey, 0), 0);
        ASSERT_NE(started, 0);
        EXPECT_FALSE(button(c.item)->isEnabled()) << "in use for the rest of the mission";
        EXPECT_TRUE(button(c.item)->isShowingEffects());
        click(kPanelX, c.toggleY);
        click(kPanelX, kFirstItemY);
        EXPECT_EQ(m_state->getLongLong(formatProfileKey1(c.timeKey, 0), 0), started) << "not started a second time";
        click(480, 320);
    }
}

TEST_F(MissionBaseUpgradesTest, BsSecondItemBoughtInTheShopIsOfferedWithItsReload)
{
    useManualClock();
    start(0, 1, [](cGameState& state) {
        // What the shop writes for the motorcycles at level 1 (branch 1, pre-order index 2).
        state.setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, 1, 2), 1);
        getBaseUpgradesHierarchy(0)->loadLevels(0);
    });
    frame();
    cBaseUpgradeButton* motorcycles = button(cMissionScreen::kHudBaseUpgradeB1 + 1);
    EXPECT_TRUE(motorcycles->isEnabled());
    EXPECT_EQ(itemState(101), 1);
    click(kPanelX, kToggleBY);
    click(kPanelX, kFirstItemY + kItemStep);
    // Its reload: 12 minutes at level 1; a minute later the bar has a twelfth done.
    m_clock.advanceMicroseconds(60ull * 1000000ull);
    frame();
    EXPECT_FALSE(motorcycles->isEnabled());
    EXPECT_EQ(itemState(101), 0);
    ASSERT_NE(motorcycles->getProgressBar(), nullptr);
    EXPECT_NEAR(motorcycles->getProgressBar()->getProgress(), 11.0f / 12.0f, 0.01f);
}

// The base's own branch bought to its first construction (the mine, laid where the third
// mission's road forks into its satellite): it stands on the field from the mission's start,
// while the battle waits paused, and again from a restart's.
TEST_F(MissionBaseUpgradesTest, TheBasesConstructionStandsOnThePausedFieldFromTheStart)
{
    start(0, 2, [](cGameState&) {
        cBaseUpgradesHierarchy* world0 = getBaseUpgradesHierarchy(0);
        ASSERT_NE(world0, nullptr);
        world0->getRoot(0)->setLevel(1);
        world0->getRoot(0)->getChild(0)->setLevel(1);
    });
    ASSERT_TRUE(paused());
    const cConstructionsManager* constructions = getConstructionsManager();
    EXPECT_EQ(constructions->getBaseConstructions().size(), 1u) << "before the battle runs";
    stepFor(2.0f);
    ASSERT_TRUE(paused());
    EXPECT_EQ(constructions->getBaseConstructions().size(), 1u);
    m_screen->restartMission();
    ASSERT_TRUE(paused());
    EXPECT_EQ(constructions->getBaseConstructions().size(), 1u) << "after a restart";
}

TEST_F(MissionBaseUpgradesTest, WithoutAHierarchyThePanelsDoNothing)
{
    startWithItems();
    clearHierarchies();
    click(kPanelX, kToggleDY);
    click(kPanelX, kFirstItemY);
    EXPECT_EQ(m_state->getLongLong(formatProfileKey1(kKeyBaseUpgradeTimeD, 0), 0), 0);
}

TEST_F(MissionBaseUpgradesTest, ThePanelButtonTracksThePointerAndCountsItsItems)
{
    startWithItems();
    const std::string faces = "<button><out texture=\"icon_star\" position=\"100,100\"/>"
                              "<disabled texture=\"icon_lock\" position=\"100,100\"/></button>";
    auto plain = panelButton(faces + "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"0\" size=\"32,20\"/>");
    // No "pressed" face: the out face while pressed; hovering alone changes nothing.
    gfxSprite* out = plain->getOutSprite();
    ASSERT_NE(out, nullptr);
    plain->setMouseOver(true);
    EXPECT_EQ(plain->getCurrentSprite(), out);
    EXPECT_FALSE(plain->setPressed(true));
    EXPECT_EQ(plain->getCurrentSprite(), out);
    // Pressed, moved off, released: no click. Pressed and released over it: a click.
    plain->setMouseOver(false);
    EXPECT_FALSE(plain->setPressed(false));
    plain->setMouseOver(true);
    plain->setPressed(true);
    EXPECT_TRUE(plain->setPressed(false));

    // Hint 8 starts for a count above 0 only.
    cTutorialManager* tutorials = getTutorialManager();
    tutorials->setEnabled(8, true);
    m_state->setInt("base upgrades", 0);
    plain->showItemCount(108);
    plain->update(kFrame);
    EXPECT_EQ(tutorials->getTutorial(8), nullptr);
    m_state->setInt("base upgrades", 3);
    plain->showItemCount(108);
    EXPECT_EQ(plain->getCaption(0)->getText(), L"3");
    plain->update(kFrame);
    EXPECT_NE(tutorials->getTutorial(8), nullptr);

    // With two captions the count is not shown anywhere.
    auto two = panelButton(faces + "<caption font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"7\" size=\"32,20\">"
                                   "<second font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" string=\"8\" size=\"32,20\"/></caption>");
    ASSERT_EQ(two->getCaptionCount(), 2u);
    two->showItemCount(108);
    EXPECT_EQ(two->getCaption(0)->getText(), L"7");
    EXPECT_EQ(two->getCaption(1)->getText(), L"8");

    // Disabled, it shows its disabled face.
    plain->setEnabled(false);
    plain->chooseStateSprite();
    EXPECT_EQ(plain->getCurrentSprite(), plain->getDisabledSprite());
}
