// The default campaign stays winnable: every default mission, played headless at the fixed step
// with speed-up from its start, is won by towers placed on the tower places nearest to the roads
// (the same placement for every run: the places closest to the roads' points, one tower of each
// kind in turn): towers of the first level in the first world; in the second, towers upgraded as
// far as the shop's purchases (the profile's "world_%d_tower_%d_level_%d_max_sublevel" of the
// world's shop number) allow. Units or waves that change keep this table green. And each mission
// after the first asks for more than the first: the two basic towers that win the first without
// a life lost lose lives in every later one.
#include "dialogtestkit.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/profilekeys.h"
#include "common/hierarchies.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "common/worldtable.h"
#include "controls/notification.h"
#include "effects/emitters/explodingmanager.h"
#include "events/eventsstore.h"
#include "actions/newyear2014view.h"
#include "game/mission/missionscreen.h"
#include "ui/dialogsmanager.h"
#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "common/gamesoundmanager.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gamestatekit.h"
#include "motion/path.h"
#include "random.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
    using namespace dialogtest;

    constexpr float kBalanceFrame = 1.0f / 60.0f;
    constexpr int kTowersPerMission = 6;

    struct sMission
    {
        int world;
        int mission;
    };

    class MissionBalanceTest : public DialogTest, public ::testing::WithParamInterface<sMission>
    {
    protected:
        void SetUp() override
        {
            DialogTest::SetUp();
            for (const char* folder : {"common", "game", "fonts", "gui", "sounds", "particles", "help", "sys/strings.xml", "atlases.xml", "textures.xml"})
                copyGameData(folder);
        }
        void TearDown() override
        {
            m_screen.reset();
            clearHierarchies();
            cEnemyManager::resetUnitTables();
            setGameSoundManager(nullptr);
            m_sounds.reset();
            setEventsStore(nullptr);
            m_events.reset();
            setNotification(nullptr);
            m_notification.reset();
            gamestatetest::endGameState(m_state);
            setExplodingManager(nullptr);
            m_exploding.reset();
            clearWorldTable();
            resetWorldSize();
            resetAppSettings();
            DialogTest::TearDown();
        }

        void start(const sMission& mission)
        {
            startDialogs();
            readAppSettings();
            cEnemyManager::resetUnitTables();
            m_exploding = std::make_unique<cExplodingManager>();
            setExplodingManager(m_exploding.get());
            m_state = std::make_unique<cGameState>();
            setGameState(m_state.get());
            m_state->load();
            loadWorldTable(m_state.get());
            // The second world is played with towers bought up to their last sub-level.
            if (mission.world > 0)
                unlockTowerUpgrades(getWorldShopNumber(mission.world));
            loadTowersHierarchies(true);
            m_notification = std::make_unique<cNotification>();
            setNotification(m_notification.get());
            m_sounds = std::make_unique<cGameSoundManager>();
            setGameSoundManager(m_sounds.get());
            m_events = std::make_unique<cEventsStore>();
            setEventsStore(m_events.get());
            if (cTutorialManager* tutorials = getTutorialManager())
                for (int id = 0; id < 32; ++id)
                    tutorials->setEnabled(id, false);
            m_state->setCurrentWorld(mission.world);
            m_state->setCurrentMission(mission.mission);
            Engine::srand15(4321);
            m_screen = std::make_unique<cMissionScreen>();
            m_screen->enter();
            for (int i = 0; i < 10000 && !m_screen->loadPending(); ++i)
            {
            }
            ASSERT_TRUE(m_screen->isLoaded());
        }

        // What buying every sub-level of the first branch of each tower family in the shop
        // stores: the root (node 0) and its first child (node 1) at sub-level 3.
        void unlockTowerUpgrades(int shopNumber)
        {
            for (int kind = 0; kind < 4; ++kind)
                for (int node = 0; node < 2; ++node)
                    m_state->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, shopNumber, kind, node), 3);
        }

        // The tower places nearest to the roads' points, each taken once.
        std::vector<Engine::cVector2> placesByTheRoads() const
        {
            const cWorld& world = *m_screen->getWorld();
            std::vector<Engine::cVector2> places;
            world.collectCellCentres(1, places);
            auto distanceToRoads = [&](const Engine::cVector2& p) {
                float best = 1e9f;
                for (const auto& path : world.getPaths())
                    for (unsigned i = 0; i < path->getPointsCount(); i += 4)
                    {
                        Engine::cVector2 q;
                        path->getPoint(i, q);
                        best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
                    }
                return best;
            };
            std::stable_sort(places.begin(), places.end(),
                             [&](const Engine::cVector2& a, const Engine::cVector2& b) { return distanceToRoads(a) < distanceToRoads(b); });
            // Spread along the road: skip places right beside one already taken.
            std::vector<Engine::cVector2> chosen;
            for (const Engine::cVector2& p : places)
            {
                bool near = false;
                for (const Engine::cVector2& c : chosen)
                    near = near || (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) < 120.0f * 120.0f;
                if (!near)
                    chosen.push_back(p);
                if (chosen.size() == kTowersPerMission)
                    break;
            }
            return chosen;
        }

        // Towers on the places by the roads, one of each kind in turn, built by the world's shop
        // number as the towers bar builds them: the deepest node of the first branch that the
        // purchases unlock, at its last bought sub-level (a root without purchases: level 0).
        // The hierarchy they come from, or null.
        cTowersHierarchy* buildTowersByTheRoads()
        {
            const int shopNumber = getWorldShopNumber(m_screen->getWorld()->getWorldIndex());
            cTowersHierarchy* hierarchy = getTowersHierarchy(static_cast<unsigned>(shopNumber));
            if (!hierarchy)
                return nullptr;
            int kind = 0;
            for (const Engine::cVector2& at : placesByTheRoads())
            {
                cNode* node = hierarchy->getRootNode(kind);
                while (node && node->getChild(0) && node->getChild(0)->getMaxSubLevel() > 0)
                    node = node->getChild(0);
                cTowerBase* tower = node ? getTowersManager()->createTower(kind, node, shopNumber, &at, false) : nullptr;
                if (!tower)
                    return nullptr;
                tower->setLevel(std::max(0, std::min(node->getMaxSubLevel(), node->getTopLevel() + 1) - 1));
                getTowersManager()->addTower(tower);
                kind = (kind + 1) % 4;
            }
            return hierarchy;
        }

        // The New Year view a stopped sleigh opens (the battle waits under it), or null.
        static cNewYear2014View* openNewYearView()
        {
            if (!g_dialogsManager)
                return nullptr;
            for (const auto& layer : g_dialogsManager->getLayers())
                for (cTemplateDialog* dialog : layer)
                    if (auto* view = dynamic_cast<cNewYear2014View*>(dialog))
                        return view;
            return nullptr;
        }

        // Plays from the first wave at speed-up until the last wave is cleared or the base
        // falls (at most ten minutes of battle); the battle's state then. A New Year view is
        // answered at once, as a player goes on from it.
        int play()
        {
            m_screen->setPaused(false);
            m_screen->setSpeedUp(true);
            const int lastIndex = m_screen->getWorld()->getWavesCount() - 1;
            for (int i = 0; i < 60 * 600; ++i)
            {
                if (cNewYear2014View* view = openNewYearView(); view && view != m_answeredView)
                {
                    ++m_newYearViews;
                    m_answeredView = view;
                    view->apply();
                }
                g_dialogsManager->update(kFrame);
                m_exploding->updateAll(kFrame);
                m_screen->update(kFrame);
                for (const cEnemyBase* unit : m_screen->getEnemyManager()->getEnemies())
                    m_seenUnits.insert(unit->getType());
                if ((m_screen->getState() == cGame::kWaveCleared && m_screen->getWorld()->getCurrentWaveIndex() == lastIndex) ||
                    m_screen->getState() == cGame::kDefeat)
                    break;
            }
            return m_screen->getState();
        }

        std::unique_ptr<cExplodingManager> m_exploding;
        std::unique_ptr<cGameState> m_state;
        std::unique_ptr<cNotification> m_notification;
        std::unique_ptr<cGameSoundManager> m_sounds;
        std::unique_ptr<cEventsStore> m_events;
        std::unique_ptr<cMissionScreen> m_screen;
        int m_newYearViews = 0;
        const cNewYear2014View* m_answeredView = nullptr;
        std::set<int> m_seenUnits;
    };
}

TEST_P(MissionBalanceTest, TowersByTheRoadsWinTheMission)
{
    const sMission mission = GetParam();
    start(mission);
    cTowersHierarchy* hierarchy = buildTowersByTheRoads();
    ASSERT_NE(hierarchy, nullptr);
    if (mission.world == 0)
    {
        EXPECT_EQ(getTowersManager()->getTowers().front()->getNode(), hierarchy->getRootNode(0)) << "the first world is won with first-level towers";
    }
    else
    {
        const cTowerBase* first = getTowersManager()->getTowers().front();
        EXPECT_EQ(first->getNode(), hierarchy->getRootNode(0)->getChild(0)) << "the second world is played with upgraded towers";
        EXPECT_EQ(first->getLevel(), 2);
    }
    EXPECT_EQ(play(), cGame::kWaveCleared) << "world " << mission.world << " mission " << mission.mission;
    EXPECT_GT(m_state->getLives(), 0);
}

// The seasonal convoy of the default units file comes in the second world's last mission through
// the real wave reader: the deer cart (its end drops prize box 0 and sets its bit in the mask),
// then Santa's sleigh behind its hauler, which the towers stop (the New Year view opens once);
// the mission is still won.
class SeasonalConvoyTest : public MissionBalanceTest
{
};

TEST_F(SeasonalConvoyTest, TheSecondWorldsLastMissionBringsTheDeerCartAndSantasSleigh)
{
    start({1, 4});
    const struct
    {
        const char* name;
        int id;
        int kind;
    } units[] = {{"deer_cart", 8, 3}, {"santa_sleigh", 9, 3}, {"sleigh_hauler", 10, 1}};
    for (const auto& unit : units)
    {
        ASSERT_EQ(getUnitIdsByName().count(unit.name), 1u) << unit.name;
        EXPECT_EQ(getUnitIdsByName().at(unit.name), unit.id) << unit.name;
        EXPECT_EQ(getUnitKind(unit.id), unit.kind) << unit.name;
    }
    ASSERT_NE(buildTowersByTheRoads(), nullptr);
    EXPECT_EQ(play(), cGame::kWaveCleared);
    for (const auto& unit : units)
        EXPECT_EQ(m_seenUnits.count(unit.id), 1u) << unit.name << " never came";
    EXPECT_EQ(*m_state->getPrizeBoxWord(0), 1u) << "the cart's end drops prize box 0";
    EXPECT_EQ(m_newYearViews, 1) << "the stopped sleigh opens the New Year view";
}

// Two basic towers by the roads, all a player needs for the first mission: it stays easy (won
// without losing a life), and every later mission asks for more (more towers, an upgrade, a
// supply): the same two towers lose at least a life there, and with it the mission's top medal
// or more.
class TwoBasicTowersTest : public MissionBalanceTest
{
};

TEST_P(TwoBasicTowersTest, WinTheFirstMissionCleanlyAndCostALifeInEveryLaterOne)
{
    const sMission mission = GetParam();
    start(mission);
    const int shopNumber = getWorldShopNumber(m_screen->getWorld()->getWorldIndex());
    cTowersHierarchy* hierarchy = getTowersHierarchy(static_cast<unsigned>(shopNumber));
    ASSERT_NE(hierarchy, nullptr);
    const std::vector<Engine::cVector2> places = placesByTheRoads();
    ASSERT_GE(places.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        cTowerBase* tower = getTowersManager()->createTower(0, hierarchy->getRootNode(0), shopNumber, &places[i], false);
        ASSERT_NE(tower, nullptr);
        getTowersManager()->addTower(tower);
    }
    const int lives = m_state->getLives();
    ASSERT_GT(lives, 0);
    const int end = play();
    if (mission.world == 0 && mission.mission == 0)
    {
        EXPECT_EQ(end, cGame::kWaveCleared);
        EXPECT_EQ(m_state->getLives(), lives) << "the first mission is won without a life lost";
    }
    else
    {
        EXPECT_TRUE(end == cGame::kDefeat || m_state->getLives() < lives)
            << "world " << mission.world << " mission " << mission.mission << ": lives " << m_state->getLives() << " of " << lives;
    }
}

// Without a tower the first mission is still won (its eight enemies cost fewer lives than it has);
// from the third mission on the base falls.
class MissionWithoutTowersTest : public MissionBalanceTest
{
};

TEST_P(MissionWithoutTowersTest, OnlyTheFirstMissionIsWonWithoutTowers)
{
    const sMission mission = GetParam();
    start(mission);
    EXPECT_EQ(play(), mission.mission == 0 ? cGame::kWaveCleared : cGame::kDefeat) << "mission " << mission.mission;
}

INSTANTIATE_TEST_SUITE_P(DefaultCampaign, MissionWithoutTowersTest,
                         ::testing::Values(sMission{0, 0}, sMission{0, 2}, sMission{0, 3}, sMission{0, 4}));

INSTANTIATE_TEST_SUITE_P(DefaultCampaign, TwoBasicTowersTest,
                         ::testing::Values(sMission{0, 0}, sMission{0, 1}, sMission{0, 2}, sMission{0, 3}, sMission{0, 4}, sMission{1, 0},
                                           sMission{1, 1}, sMission{1, 2}, sMission{1, 3}, sMission{1, 4}));

INSTANTIATE_TEST_SUITE_P(DefaultCampaign, MissionBalanceTest,
                         ::testing::Values(sMission{0, 0}, sMission{0, 1}, sMission{0, 2}, sMission{0, 3}, sMission{0, 4}, sMission{1, 0},
                                           sMission{1, 1}, sMission{1, 2}, sMission{1, 3}, sMission{1, 4}));
