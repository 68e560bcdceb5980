// Heroes and commanders at the ends of a battle on the default content: a hero placed in battle,
// in the collection or found again by a resume stands as a tower of its node and level built
// whole; in the collection a hero dragged out of its slot stands on the field, and goes back when
// the focus is lost mid-drag; one picked up from the field stands again when the back key ends the
// collection under the drag; a drag held over a deck slot and cut off leaves neither the slot's
// preview nor a hidden floating tower behind; a hero left standing leaves the deck and its commander goes to the
// collection once; a mission start keeps one commander per owner; a replay pays the commanders by
// the medal this battle won.
#include "missionscreenkit.h"

#include "common/commandersstore.h"
#include "common/herotowerproperties.h"
#include "common/missionsave.h"
#include "common/towershierarchy.h"
#include "game/mission/missionsave_records.h"
#include "game/panzoom.h"
#include "game/towers/gun.h"
#include "game/towers/floatedtower.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar/heroslots.h"
#include "game/towersbar/towerheroslot.h"
#include "game/towersbar/towersbar.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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

    // A hero of the first kind's first branch ("tower_a_1") at its second level, with experience
    // and led by the commander: its node has a platform, a gun and figures of its own.
    cHeroTowerProperties branchHeroWith(const cCommander& commander)
    {
        cHeroTowerProperties hero(0, 120.0f, 1, 1, &commander);
        hero.m_path = "0";
        return hero;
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
        // A victory in the first mission with Alice's hero (the root's, unless another is given) in
        // deck slot 1, a second into its hero collection; place is the tower place the tests drop
        // on.
        void startCollectionWithAlice(Engine::cVector2& place, const cHeroTowerProperties* hero = nullptr)
        {
            const cHeroTowerProperties alice = hero ? *hero : heroWith(commanderOf("fb_alice", 40.0f));
            start(0, 0, [&](cGameState& state) { state.setSlotHeroTower(1, alice); });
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
        // A click on the hero confirmation's left (finish) or right (back to the collection)
        // button.
        void answerHeroConfirmation(bool finish)
        {
            const Engine::cVector2 corner = const_cast<cDialog*>(m_screen->getConfirmation()->getDialog())->getPosition();
            clickAt(static_cast<int>(corner.x) + (finish ? 130 : 350), static_cast<int>(corner.y) + 240);
        }
        // The hero stands as a tower of the first kind at the node and level, built whole: the
        // node's platform and guns, and the level's full health, reload, range and speed.
        void expectBuiltWhole(cTowerBase& hero, cNode* node, int level, const char* name)
        {
            std::unique_ptr<cTowerBase> whole(getTowersManager()->createTower(0, node, 0, &hero.getPosition(), false));
            ASSERT_TRUE(whole) << name;
            whole->setLevel(level);
            EXPECT_EQ(hero.getNode(), node) << name;
            EXPECT_EQ(hero.getLevel(), level) << name;
            ASSERT_NE(hero.getPlatform(), nullptr) << name;
            EXPECT_EQ(hero.getPlatform()->getTexture(), whole->getPlatform()->getTexture()) << name << ": the platform";
            Engine::cRect drawn, expected;
            hero.getPlatform()->getRect(drawn);
            whole->getPlatform()->getRect(expected);
            EXPECT_EQ(drawn, expected) << name << ": the platform's picture";
            ASSERT_EQ(hero.getGuns().size(), whole->getGuns().size()) << name;
            for (size_t i = 0; i < hero.getGuns().size(); ++i)
            {
                EXPECT_EQ(hero.getGuns()[i]->getBulletName(), whole->getGuns()[i]->getBulletName()) << name << ": the gun";
                EXPECT_FLOAT_EQ(hero.getGuns()[i]->getReloadTime(), whole->getGuns()[i]->getReloadTime()) << name << ": the reload";
            }
            EXPECT_FLOAT_EQ(hero.getMaxHealth(), whole->getMaxHealth()) << name;
            EXPECT_FLOAT_EQ(hero.getHealth(), whole->getMaxHealth()) << name << ": the health";
            EXPECT_FLOAT_EQ(hero.getAttackRadius(), whole->getAttackRadius()) << name << ": the range";
            EXPECT_FLOAT_EQ(hero.getAttackSpeed(), whole->getAttackSpeed()) << name << ": the speed";
        }
    };
}

// A hero placed from the bar in battle, paid in battle money or in stars, stands as a tower of
// its node and level built whole with its record's experience and commander; so it stands again
// when the battle is resumed from its checkpoint.
TEST_F(MissionEndCommandersTest, AHeroPlacedFromTheBarStandsAsATowerOfItsNodeAndLevelBuiltWholeAlsoAfterAResume)
{
    start(0, 0, [](cGameState& state) {
        state.setSlotHeroTower(1, branchHeroWith(commanderOf("fb_alice", 40.0f)));
        state.setSlotHeroTower(2, branchHeroWith(commanderOf("fb_bob", 40.0f)));
    });
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    cNode* node = getTowersHierarchy(0)->getRootNode(0)->getChild(0);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getTowerName(), "tower_a_1");
    std::vector<Engine::cVector2> places;
    m_screen->getWorld()->collectCellCentres(1, places);
    ASSERT_GE(places.size(), 2u);

    struct sRow
    {
        const char* name;
        int slot;
        bool inStars;
        const char* fuid;
    };
    const sRow rows[] = {{"paid in battle money", 1, false, "fb_alice"}, {"paid in stars", 2, true, "fb_bob"}};
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const sRow& row = rows[i];
        m_state->setGameMoney(row.inStars ? 0 : 1000);
        m_state->setStars(1000);
        m_state->setSelectedSlot(-row.slot);
        towers->createFloatingTower(0, cTowersManager::kFloatingHero, 0);
        ASSERT_TRUE(towers->isFloating()) << row.name;
        towers->placeFloatingTower(true, places[i], kFrame);
        towers->placeFloatingTower(false, places[i], kFrame);
        if (row.inStars)
        {
            ASSERT_NE(towers->getPendingPurchase(), nullptr) << row.name;
            towers->buildTowerForStars();
        }
        ASSERT_EQ(towers->getTowers().size(), i + 1) << row.name;
        EXPECT_EQ(m_state->getSlotHeroTower(row.slot).m_kind, -1) << row.name << ": its slot is empty";
    }
    // The towers stand in the order placed, on the battle's field or after the resume.
    auto expectHeroes = [&](const char* when) {
        ASSERT_EQ(towers->getTowers().size(), std::size(rows)) << when;
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            cTowerBase* hero = towers->getTowers()[i];
            const std::string name = std::string(rows[i].name) + ", " + when;
            expectBuiltWhole(*hero, node, 1, name.c_str());
            EXPECT_FLOAT_EQ(hero->getExperience(), 120.0f) << name;
            EXPECT_EQ(hero->getHeroProperties().m_commander.m_owner.m_fuid, rows[i].fuid) << name;
        }
    };
    expectHeroes("in battle");

    ASSERT_TRUE(saveMissionSave());
    m_screen->unloadAll();
    m_screen->enter();
    for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
    {
    }
    ASSERT_TRUE(m_screen->isLoaded());
    towers = getTowersManager();
    expectHeroes("after a resume");
}

TEST_F(MissionEndCommandersTest, InTheCollectionAHeroDraggedOutOfItsSlotStandsWhereItIsDropped)
{
    Engine::cVector2 place;
    const cHeroTowerProperties alice = branchHeroWith(commanderOf("fb_alice", 40.0f));
    ASSERT_NO_FATAL_FAILURE(startCollectionWithAlice(place, &alice));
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
    EXPECT_FLOAT_EQ(hero->getExperience(), 120.0f);
    expectBuiltWhole(*hero, getTowersHierarchy(0)->getRootNode(0)->getChild(0), 1, "in the collection");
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

// In the collection the hero on the field is picked up and the back key pressed with the button
// held: the drag ends with the collection, the hero standing again on its place, and the
// collection asks whether to finish. Going back keeps the hero there with its experience and
// commander; a focus loss while the question is open changes nothing; finishing gives its
// commander to the collection once, and the deck does not hold the hero.
TEST_F(MissionEndCommandersTest, TheBackKeyUnderADragOfAHeroFromTheFieldPutsItBackBeforeTheCollectionEnds)
{
    Engine::cVector2 place;
    ASSERT_NO_FATAL_FAILURE(startCollectionWithAlice(place));
    cTowersManager* towers = getTowersManager();
    Engine::cVector2 drop = place;
    m_screen->getPanZoom()->worldToScreen(drop);
    const int x = static_cast<int>(drop.x);
    const int y = static_cast<int>(drop.y);
    ASSERT_TRUE(dragHeroOutOfSlot1());
    dropAt(drop);
    ASSERT_EQ(towers->getTowers().size(), 1u);
    cTowerBase* hero = towers->getTowers().front();
    const float experience = hero->getExperience();
    const float commanderExperience = hero->getHeroProperties().m_commander.m_experience;
    stepFor(1.0f);

    auto escapeUnderADrag = [&] {
        press(x, y);
        frame();
        frame();
        ASSERT_TRUE(towers->isFloating());
        ASSERT_EQ(towers->getFloatedTower()->getSource(), cTowersManager::kFloatingPickedUp);
        typeEscape();
        frame();
        frame();
        EXPECT_FALSE(towers->isFloating());
        release(x, y);
        frame();
        ASSERT_TRUE(m_screen->getConfirmation()->isOpen()) << "the collection asks whether to finish";
    };
    auto commandersInStore = [&] {
        int found = 0;
        for (const cCommander& commander : m_state->getCommandersStore().getCommanders())
            found += commander.m_owner.m_fuid == "fb_alice" ? 1 : 0;
        return found;
    };
    auto expectStandingOnItsPlace = [&](const char* when) {
        ASSERT_EQ(towers->getTowers().size(), 1u) << when;
        EXPECT_EQ(towers->getTowers().front(), hero) << when;
        EXPECT_FLOAT_EQ(hero->getPosition().x, place.x) << when;
        EXPECT_FLOAT_EQ(hero->getPosition().y, place.y) << when;
        EXPECT_FLOAT_EQ(hero->getExperience(), experience) << when;
        EXPECT_EQ(hero->getHeroProperties().m_commander.m_owner.m_fuid, "fb_alice") << when;
        EXPECT_FLOAT_EQ(hero->getHeroProperties().m_commander.m_experience, commanderExperience) << when;
        EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1) << when << ": the deck does not hold it";
    };

    // Back to the collection: the hero stands with its commander.
    ASSERT_NO_FATAL_FAILURE(escapeUnderADrag());
    expectStandingOnItsPlace("the back key under the drag");
    answerHeroConfirmation(false);
    EXPECT_FALSE(m_screen->getConfirmation()->isOpen());
    EXPECT_TRUE(m_state->isHeroCollection()) << "the collection goes on";
    expectStandingOnItsPlace("back to the collection");

    // Again, and the focus is lost while the question is open; then the player finishes.
    ASSERT_NO_FATAL_FAILURE(escapeUnderADrag());
    m_screen->onPause(true);
    frame();
    expectStandingOnItsPlace("the focus lost under the question");
    answerHeroConfirmation(true);
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
    EXPECT_EQ(commandersInStore(), 1) << "the commander goes to the collection once";
    float stored = 0.0f;
    EXPECT_EQ(storedCommandersOf("fb_alice", &stored), 1);
    EXPECT_FLOAT_EQ(stored, commanderExperience);
    EXPECT_EQ(storedSlot(0).m_kind, -1) << "the deck does not hold the hero left on the field";
    EXPECT_EQ(m_screen->getTowersBar()->getHeroSlots()->getDeck().front().m_kind, -1);
}

// A hero picked up from the field is held over deck slot 1: the slot previews it and the
// floating tower hides. Cut off there (a focus loss, the back key), the drag ends whole: the hero
// stands again, the slot shows what it holds and the floating slot is visible again, so that
// after a restart a tower dragged out of the bar floats in sight with its range ring.
TEST_F(MissionEndCommandersTest, ADragCutOffOverADeckSlotEndsWithItsPreviewAndTheFloatingTowersLooksUndone)
{
    Engine::cVector2 place;
    ASSERT_NO_FATAL_FAILURE(startCollectionWithAlice(place));
    cTowersManager* towers = getTowersManager();
    cHeroSlots* heroes = m_screen->getTowersBar()->getHeroSlots();
    Engine::cVector2 field = place;
    m_screen->getPanZoom()->worldToScreen(field);
    const int x = static_cast<int>(field.x);
    const int y = static_cast<int>(field.y);
    ASSERT_TRUE(dragHeroOutOfSlot1());
    dropAt(field);
    ASSERT_EQ(towers->getTowers().size(), 1u);
    cTowerBase* hero = towers->getTowers().front();
    stepFor(1.0f);
    Engine::cVector2 overSlot;
    heroes->getSlotView(1)->getScreenPoint(overSlot);
    overSlot = overSlot + Engine::cVector2(40.0f, 16.0f);

    const struct
    {
        const char* name;
        std::function<void()> cut;
    } cuts[] = {
        {"a focus loss", [&] { m_screen->onPause(true); }},
        {"the back key", [&] {
             typeEscape();
             frame();
             frame();
         }},
    };
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.name);
        press(x, y);
        frame();
        frame();
        ASSERT_TRUE(towers->isFloating());
        ASSERT_EQ(towers->getFloatedTower()->getSource(), cTowersManager::kFloatingPickedUp);
        move(static_cast<int>(overSlot.x), static_cast<int>(overSlot.y));
        frame();
        frame();
        ASSERT_NE(heroes->getSlotView(1)->getPreviewButton(), nullptr) << "the slot previews the hero";
        ASSERT_FALSE(towers->getFloatedTower()->isVisible());

        cut.cut();
        EXPECT_FALSE(towers->isFloating());
        EXPECT_TRUE(towers->getFloatedTower()->isVisible()) << "the floating slot shows again";
        EXPECT_EQ(heroes->getSlotView(1)->getPreviewButton(), nullptr) << "the slot shows what it holds";
        release(static_cast<int>(overSlot.x), static_cast<int>(overSlot.y));
        frame();
        frame();
        ASSERT_EQ(towers->getTowers().size(), 1u);
        EXPECT_EQ(towers->getTowers().front(), hero) << "the hero stands again on its place";
        EXPECT_EQ(m_state->getSlotHeroTower(1).m_kind, -1) << "the slot stays empty";
        if (m_screen->getConfirmation()->isOpen())
            answerHeroConfirmation(false);
        ASSERT_TRUE(m_state->isHeroCollection()) << "the collection goes on";
        stepFor(1.0f);
    }

    // The mission starts again; a tower dragged out of the bar floats in sight, the panel on it
    // (its range ring drawn with it).
    m_screen->restartMission();
    ASSERT_FALSE(m_state->isHeroCollection());
    m_state->setGameMoney(1000);
    frame();
    ASSERT_TRUE(holdTowerFromBarAt(freePlaceOnScreen()));
    EXPECT_TRUE(towers->getFloatedTower()->isVisible());
    EXPECT_EQ(towers->getSelectedTower(), towers->getFloatedTower()->getTower());
    const Engine::cVector2 drop = freePlaceOnScreen();
    release(static_cast<int>(drop.x), static_cast<int>(drop.y));
    frame();
    frame();
    EXPECT_EQ(towers->getTowersBuilt(), 1) << "and it is built where it is dropped";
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
