// The towers of a running mission on the default content: a tower selected on the base's own
// place when the mission is lost (the defeat takes the towers off that place while the panel
// shows one), the battle money a player pays for towers counted in the checkpoint, the engineer
// that throws only while the battle is fought and the one the shipped tree upgrades into, the panel let go as the result settles, and the
// next world's managers replacing the battle's.
#include "missionscreenkit.h"

#include "bytefile.h"
#include "common/missionsave.h"
#include "common/profilekeys.h"
#include "file/filemanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/mission/missionsave_records.h"
#include "game/panzoom.h"
#include "game/towers/engineer.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar/towersbar.h"
#include "game/waveunits.h"
#include "motion/path.h"
#include "xml/xml.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
    using namespace missionscreentest;
    using namespace dialogtest;

    class MissionTowersTest : public MissionScreenTest
    {
    protected:
        // A tower of the first kind dragged out of the bar and dropped at the battlefield point,
        // paid in battle money; the tower that stands there.
        cTowerBase* build(const Engine::cVector2& at)
        {
            cTowersManager* towers = getTowersManager();
            towers->createFloatingTower(0, cTowersManager::kFloatingBought, 0);
            EXPECT_TRUE(towers->isFloating());
            towers->placeFloatingTower(true, at, kFrame);
            towers->placeFloatingTower(false, at, kFrame);
            for (cTowerBase* tower : towers->getTowers())
                if (tower->getPosition().x == at.x && tower->getPosition().y == at.y)
                    return tower;
            return nullptr;
        }
        // A tower of the first kind built beside the first road's bend with battle money, then
        // clicked: its panel shows it. Null when none could be built.
        cTowerBase* buildSelected()
        {
            loadTowersHierarchies(true);
            m_state->setGameMoney(1000);
            Engine::cVector2 place(330.0f, 340.0f);
            m_screen->getWorld()->snapToTowerPlace(place);
            cTowerBase* tower = build(place);
            if (!tower)
                return nullptr;
            frame();
            clickTower(*tower);
            return tower;
        }
        // A press and release on the tower where the screen shows it.
        void clickTower(cTowerBase& tower)
        {
            Engine::cVector2 screen = tower.getPosition();
            m_screen->getPanZoom()->worldToScreen(screen);
            press(static_cast<int>(screen.x), static_cast<int>(screen.y));
            frame();
            release(static_cast<int>(screen.x), static_cast<int>(screen.y));
            frame();
        }
        // The default content's engineer, reaching the whole field, standing at the point.
        cEngineer* buildEngineer(const Engine::cVector2& at)
        {
            const std::string text = "<node tower_name=\"tower_a_engineer\" attack_radius=\"5000\" attack_speed=\"10,10,10\" "
                                     "health=\"100,100,100\" sub_levels=\"3\"/>";
            m_engineerXml = std::make_unique<Engine::cXML>(text.data(), text.size());
            m_engineerNode = std::make_unique<cNode>(m_engineerXml.get(), nullptr, 0, 1.0f, 1.0f);
            cTowerBase* tower = getTowersManager()->createTower(kTowerA, m_engineerNode.get(), 0, &at, false);
            getTowersManager()->addTower(tower);
            return dynamic_cast<cEngineer*>(tower);
        }

        // Outlive the screen and its towers.
        std::unique_ptr<Engine::cXML> m_engineerXml;
        std::unique_ptr<cNode> m_engineerNode;
    };
}

// The base's place holds a tower like any other; the lost mission takes it away while its panel
// is open, and the frames after still draw the panel: it must have let the tower go.
TEST_F(MissionTowersTest, ATowerSelectedOnTheBasesPlaceLetsThePanelGoWhenTheMissionIsLost)
{
    start();
    loadTowersHierarchies(true);
    cTowersManager* towers = getTowersManager();
    ASSERT_FALSE(m_screen->getWorld()->getExtraTowerPlaces().empty());
    const Engine::cVector2 basePlace = m_screen->getWorld()->getExtraTowerPlaces().front();
    m_state->setGameMoney(1000);
    cTowerBase* tower = build(basePlace);
    ASSERT_NE(tower, nullptr) << "the base's place takes a tower of the first kind";
    frame();
    clickTower(*tower);
    ASSERT_EQ(towers->getSelectedTower(), tower) << "a click on the tower opens its panel";

    // The last life goes while the battle runs.
    m_screen->setPaused(false);
    m_state->setLives(0);
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat; }, 60.0f));
    EXPECT_TRUE(towers->getTowers().empty()) << "the defeat clears the base's place";
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "the panel shows no tower that is gone";
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(towers->getSelectedTower(), nullptr);
}

// Building, upgrading and repairing pay battle money; the checkpoint's statistic record keeps
// their sum as the money spent on towers.
TEST_F(MissionTowersTest, BuildingUpgradingAndRepairingAddUpInTheCheckpointsMoneySpent)
{
    start();
    loadTowersHierarchies(true);
    // The shop has unlocked the first kind's levels.
    m_state->setInt("world_0_tower_0_level_0_max_sublevel", 3);
    getTowersHierarchy(0)->loadMaxSubLevels(0);
    cTowersManager* towers = getTowersManager();
    cNode* root = getTowersHierarchy(0)->getRootNode(0);
    ASSERT_EQ(m_state->getMissionCounter(0), 0) << "a new mission has spent nothing";
    m_state->setGameMoney(1000);

    Engine::cVector2 place(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(place);
    cTowerBase* tower = build(place);
    ASSERT_NE(tower, nullptr);
    const int built = root->m_price[0];
    tower->fillExperience();
    towers->upgradeTower(tower, true);
    ASSERT_EQ(tower->getLevel(), 1);
    const int upgraded = root->m_price[1];
    tower->setHealth(tower->getMaxHealth() * 0.5f);
    const int repair = tower->getRepairPrice();
    ASSERT_GT(repair, 0);
    towers->repairTower(tower);
    const int spent = built + upgraded + repair;
    ASSERT_EQ(m_state->getGameMoney(), 1000 - spent) << "each was paid in battle money";

    // The statistic record lies just before the towers bar's, the last of the file.
    ASSERT_TRUE(saveMissionSave());
    std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->openFile(getMissionSavePath()));
    ASSERT_TRUE(file);
    std::string bytes(file->getSize(), '\0');
    file->read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    qmtest::cByteFile bar;
    m_screen->getTowersBar()->save(&bar);
    ASSERT_GE(bytes.size(), bar.bytes().size() + 16);
    const size_t statistic = bytes.size() - bar.bytes().size() - 16;
    int32_t record[4] = {0, 0, 0, 0};
    std::memcpy(record, bytes.data() + statistic, sizeof(record));
    EXPECT_EQ(record[0], 1000 - spent) << "the battle money";
    EXPECT_EQ(record[1], spent) << "the money spent on towers";
}

// The engineer throws onto the road while the battle runs; once the mission is won and the
// heroes are collected, the road is empty and it throws nothing more.
TEST_F(MissionTowersTest, AnEngineerThrowsDuringTheBattleAndNothingDuringTheHeroCollection)
{
    start();
    loadTowersHierarchies(true);
    cEngineer* engineer = buildEngineer(Engine::cVector2(330.0f, 340.0f));
    ASSERT_NE(engineer, nullptr);
    cConstructionsManager* constructions = getConstructionsManager();
    m_screen->setPaused(false);
    ASSERT_TRUE(stepUntil([&] { return !constructions->getThrownConstructions().empty(); }, 30.0f))
        << "it throws while the battle runs";

    winWith(20);
    ASSERT_TRUE(m_state->isHeroCollection());
    ASSERT_TRUE(constructions->getThrownConstructions().empty()) << "the battle's end cleared the road";
    ASSERT_EQ(engineer->getPlacedCount(), 0u);
    stepFor(20.0f);
    ASSERT_EQ(m_screen->getState(), cGame::kCollectingHeroes);
    EXPECT_TRUE(constructions->getThrownConstructions().empty());
    EXPECT_EQ(engineer->getPlacedCount(), 0u);
}

// The basic tower's shipped tree leads through its fortified branch to the engineer: a tower
// bought from the bar and upgraded along it becomes an engineer, which throws a hedgehog onto a
// road while the battle runs.
TEST_F(MissionTowersTest, TheShippedTreeUpgradesTheFortifiedTowerIntoAnEngineerThatThrowsOntoARoad)
{
    start();
    loadTowersHierarchies(true);
    // The shop has sold the whole tree of the first kind (its nodes numbered in document order).
    for (int node = 0; node < 4; ++node)
        m_state->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, node), 3);
    getTowersHierarchy(0)->loadMaxSubLevels(0);
    cNode* fortified = getTowersHierarchy(0)->getRootNode(0)->getChild(1);
    ASSERT_NE(fortified, nullptr);
    ASSERT_NE(fortified->getChild(0), nullptr) << "the fortified branch leads on";
    EXPECT_EQ(fortified->getChild(0)->getTowerName(), "tower_a_engineer");

    m_state->setGameMoney(100000);
    Engine::cVector2 place(330.0f, 340.0f);
    m_screen->getWorld()->snapToTowerPlace(place);
    cTowerBase* tower = build(place);
    ASSERT_NE(tower, nullptr);
    // The root's levels, the second branch at its end, that branch's levels, then its first.
    cTowersManager* towers = getTowersManager();
    for (int step = 0; step < 6; ++step)
    {
        tower->fillExperience();
        towers->upgradeTower(tower, tower->getNode()->getDepth() == 1);
        ASSERT_EQ(towers->getTowers().size(), 1u);
        tower = towers->getTowers().front();
    }
    auto* engineer = dynamic_cast<cEngineer*>(tower);
    ASSERT_NE(engineer, nullptr) << tower->getNode()->getTowerName();
    EXPECT_EQ(engineer->getConstructionKind(), cEngineer::kThrowHedgehog);
    ASSERT_FALSE(engineer->getCoverage().empty()) << "the road passes within its reach";

    cConstructionsManager* constructions = getConstructionsManager();
    m_screen->setPaused(false);
    ASSERT_TRUE(stepUntil([&] { return !constructions->getThrownConstructions().empty(); }, 120.0f))
        << "it throws while the battle runs";
    cEngineeringConstruction* thrown = constructions->getThrownConstructions().front();
    bool onRoad = false;
    for (const auto& path : *getEnemyManager()->getPaths())
    {
        Engine::cVector2 nearest;
        if (path->getPoint(path->findNearestPoint(thrown->getPosition()), nearest))
            onRoad = onRoad || (nearest - thrown->getPosition()).length() < 1.0f;
    }
    EXPECT_TRUE(onRoad) << "the hedgehog lies on a road";
}

// A tower whose panel is open when the result settles lets the panel go: neither its panel nor
// its range ring shows under the defeat's banner, nor later under the mission-over dialog.
TEST_F(MissionTowersTest, ATowerSelectedWhenTheMissionIsLostIsLetGoUnderTheBannerAndTheDialog)
{
    start();
    cTowersManager* towers = getTowersManager();
    cTowerBase* tower = buildSelected();
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(towers->getSelectedTower(), tower);

    m_screen->setPaused(false);
    m_state->setLives(0);
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kDefeat; }, 60.0f));
    ASSERT_EQ(towers->getTowers().size(), 1u) << "the tower stands on";
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "under the banner";
    ASSERT_TRUE(stepUntil([&] { return m_screen->getState() == cGame::kMissionOver; }, 60.0f));
    frame();
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "under the mission-over dialog";
}

// The same after a victory: the panel goes as the collection begins, and a tower picked up and
// put back in the collection (which shows it in the panel) is let go when the collection's
// question opens and when the mission-over dialog follows.
TEST_F(MissionTowersTest, ATowerSelectedWhenTheMissionIsWonIsLetGoUnderTheQuestionAndTheDialog)
{
    start();
    cTowersManager* towers = getTowersManager();
    cTowerBase* tower = buildSelected();
    ASSERT_NE(tower, nullptr);
    ASSERT_EQ(towers->getSelectedTower(), tower);

    winWith(20);
    ASSERT_TRUE(m_state->isHeroCollection());
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "as the collection begins";
    stepFor(1.0f);
    clickTower(*tower);
    ASSERT_EQ(towers->getTowers().size(), 1u) << "put back on its place";
    ASSERT_EQ(towers->getSelectedTower(), tower) << "the pick-up showed it in the panel";

    // The collection's done, then its question's finish.
    m_state->setHeroCollection(false);
    frame();
    ASSERT_TRUE(m_screen->getConfirmation()->isOpen());
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "under the question";
    m_screen->getConfirmation()->close();
    m_screen->finishHeroCollection();
    ASSERT_EQ(m_screen->getState(), cGame::kMissionOver);
    frame();
    EXPECT_EQ(towers->getSelectedTower(), nullptr) << "under the mission-over dialog";
}

// The next world's managers replace the running battle's: each old one goes while the managers
// its units reach still stand (a tank leaves the constructions' collisions as it goes), so the
// sanitizer build finds no manager reaching a freed one; the mission then runs on the new ones.
TEST_F(MissionTowersTest, AWorldsManagersAreReplacedWithoutOneReachingAFreedOne)
{
    start();
    const cPath* path = m_screen->getWorld()->getPaths().front().get();
    cEnemyBase* tank = getEnemyManager()->spawnUnit(getWaveUnits()->findUnitId("tank_light"), 0xFFFFFFFF, path->getId(),
                                                    static_cast<float>(path->getPointsCount() / 2));
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(tank->getUnitClass(), kUnitHeavyVehicle);

    ASSERT_TRUE(m_screen->loadWorld(0, 0));
    EXPECT_NE(getConstructionsManager(), nullptr);
    EXPECT_EQ(enemyCount(), 0u);
    m_screen->setPaused(false);
    EXPECT_TRUE(stepUntil([&] { return enemyCount() > 0; }, 200.0f)) << "the new wave walks";
}
