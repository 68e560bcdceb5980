// The mission's ability buttons on the default content: the stock checks that send the player to
// the shop, the buttons hidden in the very first mission, the security strike's ring and its
// victims (spreading on under a dialog, held by a pause), god hand and freeze at the battle's
// speed, the repair's two waves, and the supplies' names in the reports.
#include "missionscreenkit.h"

#include "../common/recordingreports.h"
#include "common/profilekeys.h"
#include "common/shoptabs.h"
#include "game/box.h"
#include "game/enemies/enemybase.h"
#include "game/missionmanager.h"
#include "game/world.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxfont.h"
#include "game/panzoom.h"
#include "game/healthsinfo.h"
#include "game/statistic.h"
#include "game/waveinfo.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "gui/guitext.h"
#include "motion/path.h"

#include <ostream>
#include <utility>
#include <string>
#include <vector>

namespace
{
    using namespace missionscreentest;

    // Where the default layout puts each ability button (its face's middle).
    struct sButton
    {
        // The HUD object's id, as button() looks it up.
        int id;
        // The profile counter that holds this ability's stock; startWithStock() writes it and
        // stock() reads it.
        const char* counter;
        // The screen point the tests click. It is written by hand, so a button moved in the layout
        // has to be moved here too.
        int x;
        int y;
    };
    // The four faces share one row, 72 units apart: 568, 640, 712, 784.
    constexpr sButton kRepair{cMissionScreen::kHudRepair, "autorepairs", 568, 40};
    constexpr sButton kStrike{cMissionScreen::kHudSecurityStrike, "securitystrikes", 640, 40};
    constexpr sButton kGodHand{cMissionScreen::kHudGodHand, "godhands", 712, 40};
    constexpr sButton kFreeze{cMissionScreen::kHudFreeze, "freeze", 784, 40};

    // Helpers shared by the ability tests below. A test loads a mission with a known stock,
    // unpauses it, clicks a button at its screen point and reads the outcome from the button, the
    // counter and the screen.
    class MissionAbilitiesTest : public MissionScreenTest
    {
    protected:
        // The second mission of the first world with the packs seen and that stock of each.
        void startWithStock(int stock)
        {
            // Both indexes count from zero. Mission 0 of world 0 would not do, as its ability
            // buttons stay hidden.
            start(0, 1, [stock](cGameState& state) {
                // With 0 here the buttons stay hidden even in this mission.
                state.setInt("new_packs_already_shown", 1);
                for (const sButton& button : {kRepair, kStrike, kGodHand, kFreeze})
                    state.setInt(button.counter, stock);
            });
        }
        guiObject* button(int id) const { return m_screen->getHud()->getObject(id); }
        // The fallback is -1, so a missing counter cannot pass for a stock of 0.
        int stock(const sButton& button) const { return m_state->getInt(button.counter, -1); }
        // "2": the battle runs at its fast speed.
        void runFast()
        {
            // Press and release each get a frame of their own, so the key is up again when the
            // test goes on.
            push(inputtest::keyEvent(SDL_SCANCODE_2, SDLK_2, true));
            frame();
            push(inputtest::keyEvent(SDL_SCANCODE_2, SDLK_2, false));
            frame();
            ASSERT_TRUE(m_state->isSpeedUp());
        }
    };
}

TEST_F(MissionAbilitiesTest, WithoutStockEachButtonOpensTheShopOnItsSuppliesTabAndSpendsNothing)
{
    startWithStock(0);
    // The mission opens paused, and a click must reach a running battle to count.
    m_screen->setPaused(false);
    for (const sButton& b : {kRepair, kStrike, kGodHand, kFreeze})
    {
        SCOPED_TRACE(b.counter);
        // Reset in each round, so the tab name read below was written by this click and not by the
        // one before.
        m_state->setString(getProfileKeyName(kKeyShopLastOpenedPage), "");
        ASSERT_TRUE(button(b.id) && button(b.id)->isVisible());
        EXPECT_EQ(click(b.x, b.y), cMissionScreen::kCodeShop);
        EXPECT_EQ(std::string(m_state->getString(getProfileKeyName(kKeyShopLastOpenedPage), "")), getShopTabName(1));
        EXPECT_EQ(stock(b), 0);
        EXPECT_FALSE(m_screen->isStrikeActive());
        // The request must not linger into the next frame, or the next button's round would begin
        // with it.
        EXPECT_EQ(frame(), cMissionScreen::kCodeNone) << "the shop is asked for once";
    }
}

namespace
{
    // World and mission are indexes from zero; packsSeen is stored as the profile's flag, and
    // shown is what all four buttons must report.
    struct sShownCase
    {
        int world;
        int mission;
        int packsSeen;
        bool shown;
    };
    // GoogleTest prints a failing case through this operator. It is found through its argument's
    // type, so it has to stay in the namespace of sShownCase.
    std::ostream& operator<<(std::ostream& out, const sShownCase& c)
    {
        return out << c.world << "/" << c.mission << " seen " << c.packsSeen;
    }

    // One case a mission load.
    class AbilityButtonsShownTest : public MissionAbilitiesTest, public ::testing::WithParamInterface<sShownCase>
    {
    };
}

TEST_P(AbilityButtonsShownTest, TheButtonsShowOnlyOutsideTheFirstMissionOfTheFirstWorldOnceThePacksWereSeen)
{
    const sShownCase c = GetParam();
    start(c.world, c.mission, [&c](cGameState& state) {
        state.setInt("new_packs_already_shown", c.packsSeen);
        // Only this counter gets a stock, yet all four buttons must agree: showing them depends on
        // the mission and the flag, not on how much is left.
        state.setInt("godhands", 3);
    });
    for (const sButton& b : {kRepair, kStrike, kGodHand, kFreeze})
        EXPECT_EQ(button(b.id)->isVisible(), c.shown) << b.counter;
}

// The first two cases differ only in the mission, the second and the last only in the flag. The
// third shows that a first mission hides the buttons in world 0 only.
INSTANTIATE_TEST_SUITE_P(Missions, AbilityButtonsShownTest,
                         ::testing::Values(sShownCase{0, 0, 1, false}, sShownCase{0, 1, 1, true}, sShownCase{1, 0, 1, true},
                                           sShownCase{0, 1, 0, false}));

TEST_F(MissionAbilitiesTest, TheStrikeGrowsToItsRadiusStrikingUnitsOnTheWayAndGivesSpeedUpBack)
{
    // Two in stock, so that one use leaves 1 and a single spend can be told from a cleared
    // counter.
    startWithStock(2);
    m_screen->setPaused(false);
    // Speed-up has to be on before the click, or there would be nothing for the strike to suspend
    // and give back.
    runFast();
    cEnemyManager* enemies = getEnemyManager();
    cWorld* world = m_screen->getWorld();
    // Also guards the front() calls below, which need lists that are not empty.
    ASSERT_TRUE(enemies && world && !world->getBoxExplodingPositions().empty() && !world->getPaths().empty());
    const Engine::cVector2 base = world->getBoxExplodingPositions().front();
    const int pathId = world->getPaths().front()->getId();
    cEnemyBase* near = enemies->spawnUnit(0, 0xFFFFFFFF, pathId, 0.0f);
    cEnemyBase* far = enemies->spawnUnit(0, 0xFFFFFFFF, pathId, 0.0f);
    ASSERT_TRUE(near && far);
    const float farHealth = far->getHealth();
    const float nearHealth = near->getHealth();

    ASSERT_EQ(click(kStrike.x, kStrike.y), cMissionScreen::kCodeNone);
    ASSERT_TRUE(m_screen->isStrikeActive());
    EXPECT_FALSE(m_state->isSpeedUp()) << "no speed-up during the strike";
    EXPECT_EQ(stock(kStrike), 1);
    EXPECT_EQ(m_state->getInt("security_strike_used_count", 0), 1);
    EXPECT_FALSE(button(kStrike.id)->isEnabled());

    // Radius 300 at 150 per second: enabled again after a second, over after two.
    float t = 2.0f * kFrame;
    // Negative until the button is first seen enabled; only that first time is kept.
    float enabledAt = -1.0f;
    bool nearHit = false;
    // The 5 second cap ends the loop if the strike never does; the check of t against 2 seconds
    // then fails instead of the test hanging.
    while (m_screen->isStrikeActive() && t < 5.0f)
    {
        // A unit killed by the strike leaves the manager, so near may be used only while
        // contains() still finds it.
        if (enemies->contains(near))
            near->setPosition(base + Engine::cVector2(100.0f, 0.0f));
        // Units are put back before every step, so walking cannot change the outcome: 100 lies
        // inside the radius of 300, 600 is twice as far as the ring reaches.
        far->setPosition(base + Engine::cVector2(0.0f, 600.0f));
        step();
        t += kFrame;
        // The order matters: once near was hit or is gone, the short circuit keeps getHealth()
        // from being called on it.
        nearHit = nearHit || !enemies->contains(near) || near->getHealth() < nearHealth;
        if (enabledAt < 0.0f && button(kStrike.id)->isEnabled())
            enabledAt = t;
    }
    // Time is counted in whole frames, hence a tolerance of two and a half. At 150 per second the
    // ring is at 150, half its radius, when the button returns.
    EXPECT_NEAR(enabledAt, 1.0f, 2.5f * kFrame);
    EXPECT_NEAR(t, 2.0f, 2.5f * kFrame);
    EXPECT_TRUE(nearHit);
    EXPECT_EQ(far->getHealth(), farHealth) << "outside the radius";
    EXPECT_TRUE(m_state->isSpeedUp()) << "speed-up is back";
}

TEST_F(MissionAbilitiesTest, AStrikeClickedWhilePausedDoesNothing)
{
    // One strike in stock, so only the pause can be what stops it.
    startWithStock(1);
    ASSERT_TRUE(m_state->isPaused());
    click(kStrike.x, kStrike.y);
    EXPECT_FALSE(m_screen->isStrikeActive());
    EXPECT_EQ(stock(kStrike), 1);
    EXPECT_TRUE(button(kStrike.id)->isEnabled());
}

namespace
{
    // One case a dialog that takes the frame: "confirmation" or "all missions".
    class StrikeUnderDialogTest : public MissionAbilitiesTest, public ::testing::WithParamInterface<std::string>
    {
    };
}

TEST_P(StrikeUnderDialogTest, ARunningStrikeSpreadsOnUnderADialogThatHoldsTheBattleAndOnlyAPauseHoldsIt)
{
    // The campaign's last mission: the next one is the all-missions notice.
    start(1, 4, [](cGameState& state) {
        // startWithStock() always loads world 0, mission 1, so this test sets the flag and the
        // strike's counter itself.
        state.setInt("new_packs_already_shown", 1);
        state.setInt(kStrike.counter, 1);
    });
    m_screen->setPaused(false);
    ASSERT_EQ(click(kStrike.x, kStrike.y), cMissionScreen::kCodeNone);
    ASSERT_TRUE(m_screen->isStrikeActive());
    if (GetParam() == "confirmation")
        m_screen->getConfirmation()->open("game/confirmation_restart.xml", nullptr, nullptr);
    else
    {
        m_screen->goToNextMission();
        ASSERT_NE(m_screen->getAllMissionsDialog(), nullptr);
    }
    // If the dialog did not block, the battle would simply run on and the checks below would prove
    // nothing about dialogs.
    ASSERT_TRUE(m_screen->isUiBlocking());

    // Radius 300 at 150 per second: half a second spreads it by 75 while the battle waits.
    const float waveTime = m_screen->getWorld()->getWaveTime();
    // The ring has been spreading since the click, so growth is measured from here and not from
    // zero.
    const float before = m_screen->getStrikeProgress();
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(step(), cMissionScreen::kCodeNone);
    EXPECT_NEAR(m_screen->getStrikeProgress(), before + 75.0f, 0.5f);
    EXPECT_TRUE(m_screen->isStrikeActive());
    EXPECT_FLOAT_EQ(m_screen->getWorld()->getWaveTime(), waveTime) << "the battle itself waits";

    // The dialog is still open, so what stops the ring now is the pause alone; half a second would
    // otherwise add another 75.
    m_screen->setPaused(true);
    const float held = m_screen->getStrikeProgress();
    stepFor(0.5f);
    EXPECT_FLOAT_EQ(m_screen->getStrikeProgress(), held) << "paused, the strike holds";
}

// Only "confirmation" is compared by name; any other value takes the all-missions branch.
INSTANTIATE_TEST_SUITE_P(Dialogs, StrikeUnderDialogTest, ::testing::Values("confirmation", "all missions"));

TEST_F(MissionAbilitiesTest, GodHandAndFreezeCountDownAtTheBattleSpeed)
{
    for (const sButton& b : {kGodHand, kFreeze})
    {
        SCOPED_TRACE(b.counter);
        startWithStock(1);
        m_screen->setPaused(false);
        runFast();
        const float factor = static_cast<float>(m_state->getSpeedUpFactor());
        const float duration = b.id == kGodHand.id ? m_screen->getGodHandDuration() : m_screen->getFreezeDuration();
        // With a factor of 1 the division below would not tell battle time from real time.
        ASSERT_GT(factor, 1.0f);
        click(b.x, b.y);
        EXPECT_EQ(stock(b), 0);
        cEnemyManager* enemies = getEnemyManager();
        EXPECT_TRUE(b.id == kGodHand.id ? enemies->m_godHandArmed : enemies->m_frozen);
        if (b.id == kGodHand.id)
        {
            EXPECT_FALSE(m_screen->getPanZoom()->getLastFlag());
        }

        // Paused time does not count.
        m_screen->setPaused(true);
        // Were paused time counted, these ten seconds would shorten the wait measured below.
        stepFor(10.0f);
        EXPECT_FALSE(button(b.id)->isEnabled());
        m_screen->setPaused(false);
        // Fast speed is asked for again after the pause, because the wait below is measured at
        // that speed.
        runFast();

        float t = 2.0f * kFrame;
        while (!button(b.id)->isEnabled() && t < 30.0f)
        {
            step();
            t += kFrame;
        }
        // The countdown runs in battle time: a duration of 10 at a factor of 2, say, would end
        // after 5 seconds of frames.
        EXPECT_NEAR(t, duration / factor, 2.5f * kFrame);
        EXPECT_FALSE(enemies->m_godHandArmed);
        EXPECT_FALSE(enemies->m_frozen);
        EXPECT_TRUE(m_screen->getPanZoom()->getLastFlag());
        // A negative time left means that no god hand is running; this holds after the freeze
        // round too.
        EXPECT_LT(m_screen->getGodHandTimeLeft(), 0.0f);
        // GoogleTest calls these once a test, so the loop renews the fixture by hand for the next
        // button. The last SetUp() leaves one for GoogleTest's own TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(MissionAbilitiesTest, RepairLastsForTheRestOfThisWaveAndTheNext)
{
    startWithStock(1);
    m_screen->setPaused(false);
    // Waves 1 and 2 are started below, so indexes up to 2 must exist.
    ASSERT_GE(m_screen->getWorld()->getWavesCount(), 3);
    click(kRepair.x, kRepair.y);
    EXPECT_EQ(stock(kRepair), 0);
    EXPECT_FALSE(button(kRepair.id)->isEnabled());
    // Used during wave 0, the repair still covers wave 1; the button returns only when wave 2
    // starts.
    m_screen->startWave(1);
    EXPECT_FALSE(button(kRepair.id)->isEnabled());
    m_screen->startWave(2);
    EXPECT_TRUE(button(kRepair.id)->isEnabled());
}

// A supply used in the battle is reported under the supply's own name, not under the name of
// the profile counter that holds its stock.
TEST_F(MissionAbilitiesTest, ASupplyUsedIsReportedUnderItsOwnName)
{
    startWithStock(1);
    progresstest::cScopedReports reports;
    // Each number is what useSupply() takes, beside the event name it must produce.
    const std::pair<int, const char*> cases[] = {{28, "use_supply_auto_repair"},   {29, "use_supply_resurrection"},
                                                 {30, "use_supply_security_strike"}, {31, "use_supply_god_hand"},
                                                 {32, "use_supply_freeze"},        {33, "use_supply_level_up_to_max"}};
    std::vector<std::string> expected;
    for (const auto& [counter, name] : cases)
    {
        m_screen->useSupply(counter, 1);
        expected.push_back(name);
    }
    // Spending a resurrection this way must give the same name as number 29, so that name is
    // expected twice, seven events in all.
    m_screen->spendResurrection();
    expected.push_back("use_supply_resurrection");

    std::vector<std::string> reported;
    // rfind() from position 0 can match only at the start, so this is a prefix test. Other events
    // are skipped, while order and repeats still count in the comparison.
    for (const progresstest::sReportedEvent& event : reports.events())
        if (event.name.rfind("use_supply_", 0) == 0)
            reported.push_back(event.name);
    EXPECT_EQ(reported, expected);
}

// Every mission of the two default worlds, with every ability button shown: the base as the
// camera first shows it, probed every 8 units, is pressable through no HUD button and lies under
// no HUD text (the money, lives and wave counters of the top-left corner). One case a mission.
class MissionBaseUncoveredTest : public MissionAbilitiesTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(MissionBaseUncoveredTest, NoHudButtonCoversTheBaseOfADefaultMissionAsTheBattleOpens)
{
    const auto [world, mission] = GetParam();
    start(world, mission, [](cGameState& state) {
        state.setInt("new_packs_already_shown", 1);
        for (const sButton& b : {kRepair, kStrike, kGodHand, kFreeze})
            state.setInt(b.counter, 3);
    });
    frame();
    cMissionManager* missions = m_screen->getWorld() ? m_screen->getWorld()->getMissionManager() : nullptr;
    // Each link is checked before it is followed, so a missing world or box ends in the assertion
    // below and not in a crash.
    gfxAnimation2* box = missions && missions->getBox() ? missions->getBox()->getBox() : nullptr;
    ASSERT_NE(box, nullptr);
    const Engine::cVector2& at = box->getPosition();
    // The position marks the hotspot, not a corner: at (400, 300) with hotspot (32, 40) the top
    // left is (368, 260).
    Engine::cVector2 topLeft(at.x - static_cast<float>(box->getHotspot().x), at.y - static_cast<float>(box->getHotspot().y));
    Engine::cVector2 bottomRight(topLeft.x + static_cast<float>(box->getDrawnWidth()), topLeft.y + static_cast<float>(box->getDrawnHeight()));
    // Converts in place, so both corners have to be worked out in world units first. HUD objects
    // are tested in screen units.
    getPanZoom()->worldToScreen(topLeft);
    getPanZoom()->worldToScreen(bottomRight);
    // A text covers its box: from its position (left end, baseline) up by its height and
    // across by its width.
    std::vector<guiObject*> covers(m_screen->getHud()->getObjects().begin(), m_screen->getHud()->getObjects().end());
    cStatistic* panel = m_screen->getStatistic();
    ASSERT_NE(panel, nullptr);
    // The casts give the list one element type, since the heart already comes as a guiText.
    for (guiText* text : {static_cast<guiText*>(panel->getMoneyCounter()), static_cast<guiText*>(panel->getLivesCounter()),
                          static_cast<guiText*>(panel->getWaveCounter()), panel->getLivesCounter()->getHeart()})
        covers.push_back(text);
    auto covering = [](guiObject* object, const Engine::cVector2& point) {
        auto* text = dynamic_cast<guiText*>(object);
        // Buttons, and texts without a font to measure, answer for themselves.
        if (!text || !text->getFont())
            return object->isInside(point);
        const Engine::cVector2 at = text->getOffset() + text->getPosition();
        // Left end and baseline count as covered, right end and top do not: a text at (10, 30), 40
        // wide and 12 high, covers x from 10 to below 50 and y from above 18 to 30.
        return point.x >= at.x && point.x < at.x + text->getTextWidth() && point.y <= at.y &&
               point.y > at.y - text->getFont()->getTextHeight(text->getText(), false);
    };
    for (float y = topLeft.y; y < bottomRight.y; y += 8.0f)
        for (float x = topLeft.x; x < bottomRight.x; x += 8.0f)
            for (guiObject* object : covers)
                if (object->isVisible() && covering(object, Engine::cVector2(x, y)))
                {
                    ADD_FAILURE() << "HUD object " << object->getId() << " covers the base at (" << x << ", " << y << ")";
                    // The break leaves only the innermost loop; moving x and y to the far corner
                    // ends the other two, so one failure is reported for a mission.
                    x = bottomRight.x, y = bottomRight.y;
                    break;
                }
}

// Two worlds of five missions, indexes from zero, each its own case so that a failure names the
// mission.
INSTANTIATE_TEST_SUITE_P(DefaultCampaign, MissionBaseUncoveredTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2}, std::pair{0, 3}, std::pair{0, 4}, std::pair{1, 0},
                                           std::pair{1, 1}, std::pair{1, 2}, std::pair{1, 3}, std::pair{1, 4}));
