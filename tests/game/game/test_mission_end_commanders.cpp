// Heroes and commanders at the ends of a battle on the default content: in the collection a hero
// dragged out of its slot stands on the field, and goes back when the focus is lost mid-drag; a
// hero left standing leaves the deck and its
// commander goes to the collection once; a mission start keeps one commander per owner; a replay
// pays the commanders by the medal this battle won.
#include "missionscreenkit.h"

#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "game/panzoom.h"
#include "game/towers/floatedtower.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"

#include <cstdio>
#include <string>

namespace
{
    using namespace missionscreentest;

    cCommander commanderOf(const char* fuid, float experience)
    {
        cFriendInfo owner;
        owner.m_fuid = fuid;
        cCommander commander(&owner);
        commander.m_experience = experience;
        return commander;
    }

    // A hero of the first kind led by the commander.
    cHeroTowerProperties heroWith(const cCommander& commander)
    {
        return cHeroTowerProperties(0, 0.0f, 0, 1, &commander);
    }

    class MissionEndCommandersTest : public MissionScreenTest
    {
    protected:
        // The hero of deck slot 1 placed on the field as the battle places it: the slot empties.
        cTowerBase* placeHeroOfSlot1()
        {
            loadTowersHierarchies(true);
            Engine::cVector2 at(330.0f, 340.0f);
            m_screen->getWorld()->snapToTowerPlace(at);
            cTowerBase* tower = getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false);
            tower->setHeroProperties(m_state->getSlotHeroTower(1));
            m_state->setSlotHeroTower(1, cHeroTowerProperties());
            getTowersManager()->addTower(tower);
            return tower;
        }
        // The commanders of an owner in the stored collection.
        int storedCommandersOf(const std::string& fuid, float* experience = nullptr) const
        {
            int found = 0;
            for (int i = 0; i < m_state->getInt("commanders_count", 0); ++i)
            {
                cCommander commander;
                char key[64];
                std::snprintf(key, sizeof(key), "commander_%d", i);
                if (commander.fromText(m_state->getString(key, nullptr)) && commander.m_owner.m_fuid == fuid)
                {
                    ++found;
                    if (experience)
                        *experience = commander.m_experience;
                }
            }
            return found;
        }
        // The deck slot's hero as the profile keeps it.
        cHeroTowerProperties storedSlot(int index) const
        {
            char key[64];
            std::snprintf(key, sizeof(key), "hero_tower_%d_slot", index);
            cHeroTowerProperties hero;
            hero.fromString(m_state->getString(key, nullptr));
            return hero;
        }
        // A victory in the first mission with Alice's hero in deck slot 1, a second into its hero
        // collection; place is the tower place the tests drop on.
        void startCollectionWithAlice(Engine::cVector2& place)
        {
            start(0, 0, [](cGameState& state) { state.setSlotHeroTower(1, heroWith(commanderOf("fb_alice", 40.0f))); });
            m_screen->endBattle(8);
            ASSERT_TRUE(m_state->isHeroCollection());
            stepFor(1.0f - kFrame);
            frame();
            place = Engine::cVector2(330.0f, 340.0f);
            m_screen->getWorld()->snapToTowerPlace(place);
            ASSERT_GE(m_screen->getWorld()->getCellValue(place), 1);
        }
        // In the collection: the pointer goes down on deck slot 1 and moves up off it until the
        // hero floats after it (the pointer stays down). Whether it floats.
        bool dragHeroOutOfSlot1()
        {
            cTowerHeroSlot* slot = m_screen->getTowersBar()->getHeroSlots()->getSlotView(1);
            if (!slot)
                return false;
            Engine::cVector2 from;
            slot->getScreenPoint(from);
            from = from + Engine::cVector2(40.0f, 16.0f);
            EXPECT_TRUE(slot->isInside(from));
            cTowersManager* towers = getTowersManager();
            press(static_cast<int>(from.x), static_cast<int>(from.y));
            frame();
            move(static_cast<int>(from.x), static_cast<int>(from.y) - 30);
            for (int i = 0; i < 4 && !towers->isFloating(); ++i)
                frame();
            return towers->isFloating();
        }
        // The held pointer moves to a point of the logical screen and is let go there, two
        // frames each.
        void dropAt(const Engine::cVector2& at)
        {
            move(static_cast<int>(at.x), static_cast<int>(at.y));
            frame();
            frame();
            release(static_cast<int>(at.x), static_cast<int>(at.y));
            frame();
            frame();
        }
        // A click at a point of the logical screen over two frames.
        void clickAt(int x, int y)
        {
            press(x, y);
            frame();
            release(x, y);
            frame();
        }
    };
}

TEST_F(MissionEndCommandersTest, InTheCollectionAHeroDraggedOutOfItsSlotStandsWhereItIsDropped)
{
    Engine::cVector2 place;
    ASSERT_NO_FATAL_FAILURE(startCollectionWithAlice(place));
    Engine::cVector2 drop = place;
    m_screen->getPanZoom()->worldToScreen(drop);

    cTowersManager* towers = getTowersManager();
    ASSERT_TRUE(dragHeroOutOfSlot1()) << "the hero follows the pointer out of its slot";
    dropAt(drop);
    EXPECT_FALSE(towers->isFloating());
    ASSERT_EQ(towers->getTowers().size(), 1u) << "the hero stands on the field";
    cTowerBase* hero = towers->getTowers().front();
    EXPECT_FLOAT_EQ(hero->getPosition().x, place.x);
    EXPECT_FLOAT_EQ(hero->getPosition().y, place.y);
    EXPECT_EQ(hero->getHeroProperties().m_commander.m_owner.m_fuid, "fb_alice");
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1) << "its slot is empty";
    EXPECT_TRUE(m_state->isHeroCollection()) << "the collection goes on";
}

// The window loses the focus in the middle of a drag of the collection: the dragged tower goes
// back where it came from, a hero dragged out of its slot to the slot (which never let it go, so
// no copy of it with its commander stands anywhere), a hero picked up from the field to its place.
TEST_F(MissionEndCommandersTest, InTheCollectionALostFocusPutsADraggedHeroBackWhereItCameFrom)
{
    Engine::cVector2 place;
    ASSERT_NO_FATAL_FAILURE(startCollectionWithAlice(place));
    cTowersManager* towers = getTowersManager();
    Engine::cVector2 drop = place;
    m_screen->getPanZoom()->worldToScreen(drop);

    // Out of the slot.
    ASSERT_TRUE(dragHeroOutOfSlot1());
    m_screen->onPause(true);
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_FALSE(towers->isFloating());
    EXPECT_TRUE(towers->getTowers().empty()) << "nothing stands on the field";
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_commander.m_owner.m_fuid, "fb_alice") << "the slot holds its hero";
    EXPECT_FLOAT_EQ(m_state->getSlotHeroTower(1).m_commander.m_experience, 40.0f);
    const cHeroTowerProperties* shown = m_screen->getTowersBar()->getHeroSlots()->getSlotView(1)->getTower();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_commander.m_owner.m_fuid, "fb_alice");
    EXPECT_TRUE(m_state->isHeroCollection()) << "the collection goes on";

    // The same hero dragged again and dropped stands once; picked up from the field, it goes back
    // to its place.
    // The bar's panes settle back after the drag (game time on the manual clock).
    stepFor(1.0f);
    ASSERT_TRUE(dragHeroOutOfSlot1());
    dropAt(drop);
    ASSERT_EQ(towers->getTowers().size(), 1u);
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1);
    cTowerBase* hero = towers->getTowers().front();
    press(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    ASSERT_TRUE(towers->isFloating());
    ASSERT_EQ(towers->getFloatedTower()->getSource(), cTowersManager::kFloatingPickedUp);
    m_screen->onPause(true);
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    EXPECT_FALSE(towers->isFloating());
    ASSERT_EQ(towers->getTowers().size(), 1u);
    EXPECT_EQ(towers->getTowers().front(), hero) << "the hero stands again";
    EXPECT_FLOAT_EQ(hero->getPosition().x, place.x);
    EXPECT_FLOAT_EQ(hero->getPosition().y, place.y);
    EXPECT_EQ(hero->getHeroProperties().m_commander.m_owner.m_fuid, "fb_alice");
}

TEST_F(MissionEndCommandersTest, AHeroLeftStandingLeavesTheDeckAndItsCommanderIsStoredOnce)
{
    start(0, 0, [](cGameState& state) { state.setSlotHeroTower(1, heroWith(commanderOf("fb_alice", 40.0f))); });
    cTowerBase* tower = placeHeroOfSlot1();
    // A copy of the same commander found its way into the collection meanwhile.
    const cCommander stale = commanderOf("fb_alice", 10.0f);
    const unsigned end = m_state->getCommandersStore().getCommanderCount();
    m_state->getCommandersStore().insertCommander(&end, stale);
    winWith(12);
    const float paid = tower->getHeroProperties().m_commander.m_experience;
    ASSERT_GT(paid, 40.0f) << "the victory paid the commander";

    // The player leaves the collection with the hero on the field and confirms.
    m_state->setHeroCollection(false);
    frame();
    ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
    const Engine::cVector2 corner = const_cast<cDialog*>(m_screen->getConfirmation()->getDialog())->getPosition();
    clickAt(static_cast<int>(corner.x) + 130, static_cast<int>(corner.y) + 240);
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);

    EXPECT_EQ(storedSlot(0).m_kind, -1) << "the hero left on the field is not in the deck any more";
    EXPECT_EQ(m_screen->getTowersBar()->getHeroSlots()->getDeck().front().m_kind, -1);
    float experience = 0.0f;
    EXPECT_EQ(storedCommandersOf("fb_alice", &experience), 1) << "one commander per owner";
    EXPECT_FLOAT_EQ(experience, paid) << "the better copy stays";
    // Back to the map: the deck stored again still has no hero.
    m_screen->storeHeroSlots();
    m_state->save();
    EXPECT_EQ(storedSlot(0).m_kind, -1);
    EXPECT_EQ(storedCommandersOf("fb_alice"), 1);
}

TEST_F(MissionEndCommandersTest, AMissionStartKeepsTheBestCommanderOfEachOwner)
{
    start(0, 0, [](cGameState& state) {
        state.setSlotHeroTower(1, heroWith(commanderOf("fb_alice", 80.0f)));
        const unsigned end = state.getCommandersStore().getCommanderCount();
        state.getCommandersStore().insertCommander(&end, commanderOf("fb_alice", 50.0f));
    });
    EXPECT_EQ(storedCommandersOf("fb_alice"), 0) << "the deck's hero has the better copy";
    for (const cCommander& commander : m_state->getCommandersStore().getCommanders())
        EXPECT_NE(commander.m_owner.m_fuid, "fb_alice") << "nor does the held collection bring it back";
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_commander.m_owner.m_fuid, "fb_alice");
    EXPECT_FLOAT_EQ(m_state->getSlotHeroTower(1).m_commander.m_experience, 80.0f);
    // The bar's slot views were made before the roster's rebuild: they still show the held
    // records, not freed ones.
    cHeroSlots* heroes = m_screen->getTowersBar()->getHeroSlots();
    ASSERT_NE(heroes, nullptr);
    for (int slot = 1; slot <= heroes->getCount(); ++slot)
    {
        cTowerHeroSlot* view = heroes->getSlotView(slot);
        if (view && view->getTower())
        {
            EXPECT_EQ(view->getTower(), &m_state->getSlotHeroTower(slot)) << "slot " << slot;
        }
    }
    m_state->save();
    EXPECT_EQ(storedCommandersOf("fb_alice"), 0);
}

TEST_F(MissionEndCommandersTest, AReplayPaysTheCommandersByTheMedalThisBattleWon)
{
    // Three medals held; this battle wins two (12 lives): silver, not the gold kept.
    start(0, 0, [](cGameState& state) {
        state.setInt("world_0_mission_0_state", 4);
        state.setSlotHeroTower(1, heroWith(commanderOf("fb_alice", 0.0f)));
    });
    cTowerBase* tower = placeHeroOfSlot1();
    tower->getHeroProperties().m_commander.m_kills = 2;
    winWith(12);
    EXPECT_EQ(m_state->getInt("world_0_mission_0_state", 0), 4) << "the replay keeps the better state";
    // Three waves counted (two before, the last one now), 10 experience each, silver factor 2.
    EXPECT_FLOAT_EQ(tower->getHeroProperties().m_commander.m_experience, 3 * 10.0f * 2.0f);
    EXPECT_EQ(tower->getHeroProperties().m_commander.m_kills, 0);
}

// Choosing a mission on the map takes the commanders' snapshot; the start of its battle settles
// it, so it does not outlive the battle: what a commander earned there stays when the
// collection page later puts back the snapshot of a battle left unresolved.
TEST_F(MissionEndCommandersTest, TheBattlesStartSettlesTheCommandersSnapshotSoTheirPayStays)
{
    start(0, 0, [](cGameState& state) {
        cCommandersStore& store = state.getCommandersStore();
        const unsigned end = store.getCommanderCount();
        store.insertCommander(&end, commanderOf("fb_bob", 0.0f));
        state.setSlotHeroTower(1, heroWith(cCommander()));
        // The mission goals view's start.
        store.startBattle();
    });
    EXPECT_EQ(m_state->getInt("commanders_assigned_in_battle_save", -1), 0) << "the battle's start settled the snapshot";
    // Bob leads the hero tower, wins and stays on the field; the collection ends with him paid.
    cTowerBase* tower = placeHeroOfSlot1();
    getTowersManager()->assignCommander(tower);
    ASSERT_EQ(tower->getHeroProperties().m_commander.m_owner.m_fuid, "fb_bob");
    winWith(12);
    const float paid = tower->getHeroProperties().m_commander.m_experience;
    ASSERT_GT(paid, 0.0f) << "the victory paid the commander";
    m_screen->finishHeroCollection();
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);

    // The hero towers collection page is shown.
    m_state->getCommandersStore().restoreAssignedInBattle();
    float experience = -1.0f;
    EXPECT_EQ(storedCommandersOf("fb_bob", &experience), 1);
    EXPECT_FLOAT_EQ(experience, paid) << "the pay stays";
}

// A restart abandons the attempt with what it recorded of its commanders: a hero sold or lost in
// it is back in its slot, and the next victory puts no stale copy of its commander back, neither
// over the deck hero's own (kept in its slot) nor over the experience this victory paid.
TEST_F(MissionEndCommandersTest, ARestartForgetsTheCommandersSoldOrDestroyedInTheAbandonedAttempt)
{
    start(0, 0, [](cGameState& state) { state.setSlotHeroTower(1, heroWith(commanderOf("fb_alice", 40.0f))); });
    enum eLoss
    {
        kSold,
        kDestroyed
    };
    // The attempt in which the hero goes, then the restart.
    auto loseHeroAndRestart = [&](eLoss loss) {
        cTowerBase* tower = placeHeroOfSlot1();
        if (loss == kSold)
        {
            getTowersManager()->getTowerInfo()->select(tower);
            getTowersManager()->sellSelectedTower();
        }
        else
        {
            tower->setHealth(-1.0f);
            step();
            ASSERT_EQ(getTowersManager()->getDestroyedTowers().size(), 1u);
        }
        ASSERT_EQ(m_state->getInt(loss == kSold ? "commanders_sold_in_battle_count" : "commanders_destroyed_in_battle_count", 0), 1);
        m_screen->restartMission();
        EXPECT_EQ(m_state->getInt("commanders_sold_in_battle_count", -1), 0);
        EXPECT_EQ(m_state->getInt("commanders_destroyed_in_battle_count", -1), 0);
        ASSERT_EQ(m_state->getSlotHeroTower(1).m_commander.m_owner.m_fuid, "fb_alice") << "the hero is back in its slot";
    };

    // Sold, then a victory with the hero kept in its slot (a plain tower holds the field).
    loseHeroAndRestart(kSold);
    Engine::cVector2 at(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(at);
    getTowersManager()->addTower(getTowersManager()->createTower(0, getTowersHierarchy(0)->getRootNode(0), 0, &at, false));
    winWith(12);
    m_screen->finishHeroCollection();
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
    EXPECT_EQ(m_state->getSlotHeroTower(1).m_commander.m_owner.m_fuid, "fb_alice") << "the deck hero keeps its commander";
    EXPECT_EQ(storedCommandersOf("fb_alice"), 0) << "no copy in the collection";
    EXPECT_EQ(storedSlot(0).m_commander.m_owner.m_fuid, "fb_alice");

    // The mission-over dialog's restart; the hero is destroyed, the attempt restarted, and a
    // victory follows with the hero standing.
    m_screen->restartMission();
    ASSERT_EQ(m_screen->getState(), cGame::kRunning);
    loseHeroAndRestart(kDestroyed);
    cTowerBase* hero = placeHeroOfSlot1();
    winWith(12);
    const float paid = hero->getHeroProperties().m_commander.m_experience;
    ASSERT_GT(paid, 40.0f) << "the victory paid the commander";
    m_screen->finishHeroCollection();
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
    float experience = 0.0f;
    EXPECT_EQ(storedCommandersOf("fb_alice", &experience), 1);
    EXPECT_FLOAT_EQ(experience, paid) << "the victory's experience is kept";
}
