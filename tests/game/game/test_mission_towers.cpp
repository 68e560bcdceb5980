// The towers of a running mission on the default content: a tower selected on the base's own
// place when the mission is lost (the defeat takes the towers off that place while the panel
// shows one), and the battle money a player pays for towers counted in the checkpoint.
#include "missionscreenkit.h"

#include "bytefile.h"
#include "common/missionsave.h"
#include "file/filemanager.h"
#include "game/mission/missionsave_records.h"
#include "game/towers/towerinfo.h"
#include "game/towersbar/towersbar.h"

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
