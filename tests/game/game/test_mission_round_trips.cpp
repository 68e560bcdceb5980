// Every way out of the battle and back, as the shell meets it: the in-game menu's buttons (its
// questions answered yes, no or by the back key), a focus loss over them, the menu over the
// defeat's banner, the mission-over dialog's buttons after a defeat and after a victory, and the
// collection's done. After each the screen has handed the shell what the player chose exactly
// once (the shop and the options open over the battle and come back to one that asks nothing
// more), the battle or the screen the way leads to stands as the player left it, and nothing was
// paid, built or lost. The shop between missions leaves the next mission's deck as the player set
// it there. Once a defeat is settled no press on the HUD spends a supply or asks for the shop. A
// restart gives back every ability button a running ability held, and "next" pressed during the
// mission-over count records the result of the world played.
#include "missionscreenkit.h"

#include "common/herotowerproperties.h"
#include "common/missionsave.h"
#include "game/mission/missionover.h"
#include "game/towersbar/towersbar.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using namespace missionscreentest;

    struct sPoint
    {
        int x;
        int y;
    };
    // The middles of the buttons of the menu (480 x 400), a question (480 x 288) and the
    // mission-over dialog (600 x 420), each centred on the 960 x 640 screen.
    constexpr sPoint kRestart{240 + 130, 120 + 161}, kMap{240 + 350, 120 + 161}, kShop{240 + 130, 120 + 229},
        kOptions{240 + 350, 120 + 229}, kMainMenu{240 + 130, 120 + 341}, kResume{240 + 350, 120 + 341};
    constexpr sPoint kYes{240 + 130, 176 + 237}, kNo{240 + 350, 176 + 237};
    constexpr sPoint kOverRestart{180 + 130, 110 + 358}, kOverNext{180 + 470, 110 + 358}, kOverMap{180 + 300, 110 + 358};

    // One thing the player does: a click, the back key, or a focus loss (the window deactivated).
    struct sInput
    {
        enum eKind
        {
            kClick,
            kBack,
            kFocusLoss,
        } kind;
        sPoint at{};
    };
    constexpr sInput tapAt(sPoint at) { return {sInput::kClick, at}; }
    constexpr sInput kBackKey{sInput::kBack};
    constexpr sInput kFocusLost{sInput::kFocusLoss};

    // What the player holds: the profile's and the battle's. A way out and back changes none.
    struct sHoldings
    {
        int stars = 0;
        int coins = 0;
        std::vector<int> supplies;
        int money = 0;
        int lives = 0;
        int wave = 0;
        size_t towers = 0;
        bool operator==(const sHoldings&) const = default;
    };
    std::ostream& operator<<(std::ostream& out, const sHoldings& h)
    {
        out << "stars " << h.stars << ", coins " << h.coins << ", supplies";
        for (int count : h.supplies)
            out << " " << count;
        return out << ", money " << h.money << ", lives " << h.lives << ", wave " << h.wave << ", towers " << h.towers;
    }

    class RoundTripTest : public MissionScreenTest
    {
    protected:
        // The second mission of the first world (its supply buttons shown) from its start, with
        // that stock of each supply and no defeat counted; on the running screen the shell leaves
        // and enters it again.
        void startBattle(int stock = 2)
        {
            auto prepare = [stock](cGameState& state) {
                state.setInt("new_packs_already_shown", 1);
                state.setInt("continuos_defeat_count", 0);
                for (const char* counter : kSupplies)
                    state.setInt(counter, stock);
            };
            if (!m_screen)
            {
                start(0, 1, prepare);
                return;
            }
            deleteMissionSave();
            prepare(*m_state);
            m_state->setCurrentWorld(0);
            m_state->setCurrentMission(1);
            reenter();
        }
        sHoldings holdings() const
        {
            sHoldings h;
            h.stars = m_state->getStars();
            h.coins = m_state->getCoins();
            for (const char* counter : kSupplies)
                h.supplies.push_back(m_state->getInt(counter, -1));
            h.money = m_state->getGameMoney();
            h.lives = m_state->getLives();
            h.wave = m_screen->getWorld()->getCurrentWaveIndex();
            h.towers = getTowersManager() ? getTowersManager()->getTowers().size() : 0;
            return h;
        }
        // The inputs, each over two logic steps, then the steps of a while longer in which the
        // shell, had it opened a screen over the battle, would have closed it and come back: the
        // codes the screen handed over, in order.
        std::vector<int> play(const std::vector<sInput>& inputs)
        {
            std::vector<int> codes;
            auto take = [&codes](int code) {
                if (code != cMissionScreen::kCodeNone)
                    codes.push_back(code);
            };
            for (const sInput& input : inputs)
            {
                if (input.kind == sInput::kClick)
                {
                    press(input.at.x, input.at.y);
                    take(step());
                    release(input.at.x, input.at.y);
                    take(step());
                    continue;
                }
                if (input.kind == sInput::kBack)
                    typeEscape();
                else
                    m_screen->onPause(true);
                take(step());
                take(step());
            }
            for (int i = 0; i < 20; ++i)
                take(step());
            return codes;
        }
        // The base falls and the defeat is settled: its banner shows.
        void lose()
        {
            m_screen->setPaused(false);
            m_state->setLives(0);
            ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat; }, 60.0f)) << m_screen->getState();
        }
        // The defeat's mission-over dialog, its show just begun.
        void loseToTheDialog()
        {
            ASSERT_NO_FATAL_FAILURE(lose());
            ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kMissionOver; }, 30.0f));
            ASSERT_TRUE(m_screen->getMissionOverDialog(false)->isShown());
        }
        // A victory with no hero on the field, collected (the bar's done): its mission-over dialog.
        void winToTheDialog()
        {
            ASSERT_NO_FATAL_FAILURE(winWith(12));
            ASSERT_NO_FATAL_FAILURE(play({kBackKey}));
            ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
            ASSERT_TRUE(m_screen->getMissionOverDialog(false)->isShown());
        }
        int defeatsInARow() const { return m_state->getInt("continuos_defeat_count", 0); }

        static constexpr const char* kSupplies[] = {"autorepairs", "securitystrikes", "godhands", "freeze"};
    };

    // A way out of the running battle: what the player does, what the shell is asked, the state
    // the screen is then in.
    struct sBattleExit
    {
        const char* name;
        std::vector<sInput> inputs;
        std::vector<int> codes;
        int state;
    };
}

TEST_F(RoundTripTest, EveryWayOutOfTheBattleAsksTheShellOnceAndLeavesTheBattleAsItWas)
{
    using C = cMissionScreen;
    const sInput menu = kBackKey;
    const sBattleExit exits[] = {
        {"the menu's resume", {menu, tapAt(kResume)}, {}, cGame::kRunning},
        {"the back key on the menu", {menu, kBackKey}, {}, cGame::kRunning},
        {"restart, no", {menu, tapAt(kRestart), tapAt(kNo)}, {}, cGame::kRunning},
        {"restart, the back key", {menu, tapAt(kRestart), kBackKey}, {}, cGame::kRunning},
        {"restart, yes", {menu, tapAt(kRestart), tapAt(kYes)}, {}, cGame::kRunning},
        {"the map, no", {menu, tapAt(kMap), tapAt(kNo)}, {}, cGame::kRunning},
        {"the map, the back key", {menu, tapAt(kMap), kBackKey}, {}, cGame::kRunning},
        {"the map, yes", {menu, tapAt(kMap), tapAt(kYes)}, {C::kCodeSelection}, cGame::kRunning},
        {"the shop, the menu stays", {menu, tapAt(kShop)}, {C::kCodeShop}, cGame::kMenuOpen},
        {"the shop, then resume", {menu, tapAt(kShop), tapAt(kResume)}, {C::kCodeShop}, cGame::kRunning},
        {"the options, the menu stays", {menu, tapAt(kOptions)}, {C::kCodeOptions}, cGame::kMenuOpen},
        {"the options, then the back key", {menu, tapAt(kOptions), kBackKey}, {C::kCodeOptions}, cGame::kRunning},
        {"the main menu, no", {menu, tapAt(kMainMenu), tapAt(kNo)}, {}, cGame::kRunning},
        {"the main menu, the back key", {menu, tapAt(kMainMenu), kBackKey}, {}, cGame::kRunning},
        {"the main menu, yes", {menu, tapAt(kMainMenu), tapAt(kYes)}, {C::kCodeMainMenu}, cGame::kRunning},
        {"a focus loss in the battle", {kFocusLost}, {}, cGame::kRunning},
        {"a focus loss over the menu, then resume", {menu, kFocusLost, tapAt(kResume)}, {}, cGame::kRunning},
        {"a focus loss over a question, then no", {menu, tapAt(kMap), kFocusLost, tapAt(kNo)}, {}, cGame::kRunning},
        {"a focus loss after the shop, then the back key", {menu, tapAt(kShop), kFocusLost, kBackKey}, {C::kCodeShop}, cGame::kRunning},
    };
    startBattle();
    m_screen->setPaused(false);
    stepFor(1.0f);
    for (const sBattleExit& exit : exits)
    {
        SCOPED_TRACE(exit.name);
        // The battle stands still under the menu; paused, it stands still around it too.
        m_screen->setPaused(true);
        const sHoldings before = holdings();
        EXPECT_EQ(play(exit.inputs), exit.codes);
        EXPECT_EQ(m_screen->getState(), exit.state);
        EXPECT_EQ(m_screen->getInGameMenu()->isShown(), exit.state == cGame::kMenuOpen);
        EXPECT_FALSE(m_screen->getConfirmation()->isOpen());
        EXPECT_EQ(holdings(), before);
        // A battle left for the map or the main menu waits at the start of its wave, as the
        // question promised (also the first battle after the program's start).
        EXPECT_TRUE(isMissionSaveOf(0, 1));
        if (m_screen->getState() == cGame::kMenuOpen)
            play({tapAt(kResume)});
    }
}

namespace
{
    // A way out of a settled result: from the defeat's banner (through the in-game menu), or
    // from the mission-over dialog after a defeat or a victory.
    struct sSettledExit
    {
        const char* name;
        enum eFrom
        {
            kBanner,
            kDefeatDialog,
            kVictoryDialog,
        } from;
        std::vector<sInput> inputs;
        std::vector<int> codes;
        int state;
        // Whether the defeat is recorded (counted in a row) by this way out.
        bool recorded;
    };
}

TEST_F(RoundTripTest, EveryWayOutOfASettledResultAsksTheShellOnceAndRecordsTheResultTheSameWay)
{
    using C = cMissionScreen;
    using E = sSettledExit;
    const sSettledExit exits[] = {
        {"the banner: the menu's map, yes", E::kBanner, {kBackKey, tapAt(kMap), tapAt(kYes)}, {C::kCodeSelection}, cGame::kMissionOver, true},
        {"the banner: the menu's main menu, yes", E::kBanner, {kBackKey, tapAt(kMainMenu), tapAt(kYes)}, {C::kCodeMainMenu}, cGame::kMissionOver, true},
        {"the banner: the menu's restart, yes", E::kBanner, {kBackKey, tapAt(kRestart), tapAt(kYes)}, {}, cGame::kRunning, true},
        {"the banner: the menu's map, no", E::kBanner, {kBackKey, tapAt(kMap), tapAt(kNo)}, {}, cGame::kDefeat, false},
        {"the banner: the menu's shop, then resume", E::kBanner, {kBackKey, tapAt(kShop), tapAt(kResume)}, {C::kCodeShop}, cGame::kDefeat, false},
        {"the banner: the menu's options, then the back key", E::kBanner, {kBackKey, tapAt(kOptions), kBackKey}, {C::kCodeOptions}, cGame::kDefeat, false},
        {"the banner: a focus loss over the menu", E::kBanner, {kBackKey, kFocusLost, kBackKey}, {}, cGame::kDefeat, false},
        {"the defeat's dialog: the map", E::kDefeatDialog, {tapAt(kOverMap)}, {C::kCodeSelection}, cGame::kMissionOver, true},
        {"the defeat's dialog: restart", E::kDefeatDialog, {tapAt(kOverRestart)}, {}, cGame::kRunning, true},
        {"the defeat's dialog: next", E::kDefeatDialog, {tapAt(kOverNext)}, {C::kCodeShopBeforeNext}, cGame::kRunning, true},
        {"the defeat's dialog: the back key", E::kDefeatDialog, {kBackKey}, {C::kCodeShopBeforeNext}, cGame::kRunning, true},
        {"the defeat's dialog: a focus loss", E::kDefeatDialog, {kFocusLost}, {}, cGame::kMissionOver, false},
        {"the victory's dialog: restart", E::kVictoryDialog, {tapAt(kOverRestart)}, {}, cGame::kRunning, false},
        {"the victory's dialog: next", E::kVictoryDialog, {tapAt(kOverNext)}, {C::kCodeShopBeforeNext}, cGame::kRunning, false},
        {"the victory's dialog: the back key", E::kVictoryDialog, {kBackKey}, {C::kCodeShopBeforeNext}, cGame::kRunning, false},
    };
    for (const sSettledExit& exit : exits)
    {
        SCOPED_TRACE(exit.name);
        ASSERT_NO_FATAL_FAILURE(startBattle());
        if (exit.from == E::kBanner)
            ASSERT_NO_FATAL_FAILURE(lose());
        else if (exit.from == E::kDefeatDialog)
            ASSERT_NO_FATAL_FAILURE(loseToTheDialog());
        else
            ASSERT_NO_FATAL_FAILURE(winToTheDialog());
        // The result is paid as it settles; the way out pays, builds and spends nothing more.
        const sHoldings before = holdings();
        EXPECT_EQ(play(exit.inputs), exit.codes);
        EXPECT_EQ(m_screen->getState(), exit.state);
        EXPECT_EQ(defeatsInARow(), exit.recorded ? 1 : 0);
        cMissionOver* dialog = m_screen->getMissionOverDialog(false);
        EXPECT_EQ(dialog && dialog->isShown(), exit.state == cGame::kMissionOver && exit.codes.empty());
        sHoldings after = holdings();
        if (exit.state == cGame::kRunning)
        {
            // A battle begun again (or the next one, prepared for the shop) has its own money,
            // lives and wave.
            after.money = before.money;
            after.lives = before.lives;
            after.wave = before.wave;
        }
        EXPECT_EQ(after, before);
        if (!exit.codes.empty() && exit.codes.front() == C::kCodeShopBeforeNext)
        {
            EXPECT_FALSE(hasMissionSave()) << "the next mission is not played before the shop";
        }
    }
}

// The deck the player sets in the shop between missions is the next mission's: nothing of the
// next mission is written before the shop (the map offers no mission to resume that was never
// played), and the battle that begins after it takes the deck and the collection as the shop left
// them and writes its first checkpoint.
TEST_F(RoundTripTest, TheDeckSetInTheShopBetweenMissionsIsTheNextMissionsDeck)
{
    const cHeroTowerProperties hero(0, 0.0f, 0, 1, nullptr);
    start(0, 0, [&hero](cGameState& state) { state.setSlotHeroTower(1, hero); });
    ASSERT_EQ(m_screen->getTowersBar()->countFilledHeroSlots(), 1);
    ASSERT_NO_FATAL_FAILURE(winToTheDialog());
    EXPECT_EQ(play({tapAt(kOverNext)}), std::vector<int>{cMissionScreen::kCodeShopBeforeNext});
    EXPECT_EQ(m_state->getCurrentMission(), 1);
    EXPECT_FALSE(hasMissionSave());
    EXPECT_FALSE(isMissionSaveOf(0, 1));

    // In the shop the hero goes from the deck into the collection; its continue enters the battle.
    m_state->setSlotHeroTower(1, cHeroTowerProperties());
    m_state->insertCollectionHeroTower(0, hero);
    ASSERT_NO_FATAL_FAILURE(reenter());
    EXPECT_EQ(m_state->getSlotHeroTowersCount(), 0);
    EXPECT_EQ(m_state->getCollectionHeroTowersCount(), 1);
    EXPECT_EQ(m_screen->getTowersBar()->countFilledHeroSlots(), 0) << "no slot shows the hero the shop took out";
    EXPECT_TRUE(isMissionSaveOf(0, 1)) << "the battle's first checkpoint";
}

// Once the defeat is settled the HUD is inert: a press on a supply (with stock, or without the
// stock that would send the player to the shop) or on a base-upgrade panel spends nothing, opens
// nothing and asks the shell for nothing.
TEST_F(RoundTripTest, AfterADefeatNoPressOnTheHudSpendsOrAsks)
{
    struct sPress
    {
        const char* name;
        sPoint at;
    };
    // The supply buttons along the top, the base-upgrade toggles down the left edge.
    const sPress presses[] = {
        {"repair", {568, 40}},       {"security strike", {640, 40}}, {"god hand", {712, 40}}, {"freeze", {784, 40}},
        {"upgrades D", {44, 320}},   {"upgrades B", {44, 400}},
    };
    for (const int stock : {2, 0})
    {
        SCOPED_TRACE(stock);
        ASSERT_NO_FATAL_FAILURE(startBattle(stock));
        ASSERT_NO_FATAL_FAILURE(lose());
        const sHoldings before = holdings();
        for (const sPress& press : presses)
        {
            SCOPED_TRACE(press.name);
            ASSERT_EQ(m_screen->getState(), cGame::kDefeat) << "the banner still shows";
            EXPECT_EQ(click(press.at.x, press.at.y), cMissionScreen::kCodeNone);
            EXPECT_EQ(holdings(), before);
            EXPECT_FALSE(m_screen->isBasePanelOpen(0));
            EXPECT_FALSE(m_screen->isBasePanelOpen(1));
            EXPECT_FALSE(m_screen->isStrikeActive());
        }
    }
}

// An ability running when the battle is begun again from the in-game menu (the strike within its
// first second, paused) has its button back in the restarted mission: enabled, and a press after
// a few seconds of the new battle spends the supply and fires it.
TEST_F(RoundTripTest, ARestartGivesBackTheButtonOfEveryAbilityInUse)
{
    struct sAbility
    {
        const char* counter;
        sPoint at;
        int id;
    };
    const sAbility abilities[] = {
        {"autorepairs", {568, 40}, cMissionScreen::kHudRepair},
        {"securitystrikes", {640, 40}, cMissionScreen::kHudSecurityStrike},
        {"godhands", {712, 40}, cMissionScreen::kHudGodHand},
        {"freeze", {784, 40}, cMissionScreen::kHudFreeze},
    };
    for (const sAbility& ability : abilities)
    {
        SCOPED_TRACE(ability.counter);
        ASSERT_NO_FATAL_FAILURE(startBattle(2));
        guiObject* button = m_screen->getHud()->getObject(ability.id);
        ASSERT_NE(button, nullptr);
        m_screen->setPaused(false);
        click(ability.at.x, ability.at.y);
        ASSERT_EQ(m_state->getInt(ability.counter, -1), 1);
        ASSERT_FALSE(button->isEnabled());
        stepFor(0.25f);
        m_screen->setPaused(true);

        EXPECT_EQ(play({kBackKey, tapAt(kRestart), tapAt(kYes)}), std::vector<int>{});
        ASSERT_EQ(m_screen->getState(), cGame::kRunning);
        EXPECT_TRUE(button->isEnabled()) << "the restarted mission gives the button back";
        EXPECT_FALSE(m_screen->isStrikeActive());

        m_screen->setPaused(false);
        stepFor(3.0f);
        click(ability.at.x, ability.at.y);
        EXPECT_EQ(m_state->getInt(ability.counter, -1), 0) << "a press fires it";
        EXPECT_FALSE(button->isEnabled());
        if (ability.id == cMissionScreen::kHudSecurityStrike)
        {
            EXPECT_TRUE(m_screen->isStrikeActive());
        }
    }
}

// "Next" pressed on the mission-over dialog while its count still runs, on the last mission of
// the first world: the next world is loaded at once, and the result recorded is the one of the
// world played (its defeats in a row go on, the next world's start at none).
TEST_F(RoundTripTest, NextDuringTheCountIntoTheNextWorldRecordsTheWorldPlayed)
{
    struct sCase
    {
        const char* name;
        bool defeat;
        int defeatsInARow;
    };
    const sCase cases[] = {{"a second defeat", true, 2}, {"a victory", false, 0}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A defeat in this mission before.
        start(0, 4, [](cGameState& state) {
            state.setInt("new_packs_already_shown", 1);
            state.setInt("prev_mission", 5);
            state.setInt("prev_world", 0);
            state.setInt("continuos_defeat_count", 1);
        });
        if (c.defeat)
            ASSERT_NO_FATAL_FAILURE(loseToTheDialog());
        else
            ASSERT_NO_FATAL_FAILURE(winToTheDialog());
        ASSERT_FALSE(m_screen->getMissionOverDialog(false)->isResultRecorded()) << "the count still runs";

        EXPECT_EQ(play({tapAt(kOverNext)}), std::vector<int>{cMissionScreen::kCodeShopBeforeNext});
        EXPECT_EQ(m_state->getCurrentWorld(), 1);
        EXPECT_EQ(m_state->getCurrentMission(), 0);
        EXPECT_EQ(m_state->getInt("prev_world", -1), 0);
        EXPECT_EQ(m_state->getInt("prev_mission", -1), 5);
        EXPECT_EQ(defeatsInARow(), c.defeatsInARow);
        TearDown();
        SetUp();
    }
}
