// Damaged numbers in the battle's data files, each read by the game's own readers in a mission of
// the default content: prices and rates that never go below 0 or wrap, a camera that stays
// finite, abilities, a strike and a wave's waits that end within a bound, a world size and a
// tower's radius within their ranges.
#include "missionscreenkit.h"

#include "common/hierarchies.h"
#include "common/towershierarchy.h"
#include "game/smartmovegenerator.h"
#include "game/towers/towerbase.h"
#include "game/towers/towersmanager.h"
#include "game/world.h"
#include "gui/guimanager.h"
#include "gui/guiobject.h"
#include "xml/xml.h"

#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    using namespace missionscreentest;

    // One attribute of the first element of that name in a data file, set to the value.
    struct sEdit
    {
        const char* file;
        const char* element;
        const char* attribute;
        const char* value;
    };

    // What the case's outcome is checked on.
    enum class eOutcome
    {
        kRates,
        kCamera,
        kGodHand,
        kFreeze,
        kStrike,
        kWaveEnd,
        kMoveWindow,
        kWorldSize,
        kPlatform,
    };

    struct sBoundCase
    {
        const char* name;
        std::vector<sEdit> edits;
        eOutcome outcome;
    };
    std::ostream& operator<<(std::ostream& out, const sBoundCase& c)
    {
        return out << c.name;
    }

    // The longest any of the cases' waits may last, in seconds of game time (the longest time
    // the layout may set is an hour).
    constexpr float kLongestWait = 3600.0f;
    // Where the default layout puts the strike, god hand and freeze buttons (their faces' middles).
    constexpr int kGodHandX = 712;
    constexpr int kFreezeX = 784;
    constexpr int kStrikeX = 640;
    constexpr int kButtonsY = 40;

    bool finite(const Engine::cVector2& point)
    {
        return std::isfinite(point.x) && std::isfinite(point.y);
    }

    class MissionDataBoundsTest : public MissionScreenTest, public ::testing::WithParamInterface<sBoundCase>
    {
    protected:
        // The attribute set in the case's copy of the file: replaced where the element has it,
        // added otherwise.
        void edit(const sEdit& e)
        {
            const std::string path = dataFolder() + e.file;
            std::string text = qmtest::readFile(path);
            const std::string open = std::string("<") + e.element;
            size_t at = text.find(open + " ");
            if (at == std::string::npos)
                at = text.find(open + ">");
            ASSERT_NE(at, std::string::npos) << e.file << " has no " << e.element;
            const size_t end = text.find('>', at);
            const std::string key = std::string(" ") + e.attribute + "=\"";
            const size_t found = text.find(key, at);
            if (found != std::string::npos && found < end)
            {
                const size_t from = found + key.size();
                text.replace(from, text.find('"', from) - from, e.value);
            }
            else
            {
                const size_t before = text[end - 1] == '/' ? end - 1 : end;
                text.insert(before, key + e.value + "\"");
            }
            writeData(e.file, text);
        }
        // The ability's button pressed; whether it was idle again (its effect over) within the
        // longest wait.
        bool abilityEnds(int x, bool godHand)
        {
            click(x, kButtonsY);
            guiObject* button = m_screen->getHud()->getObject(godHand ? cMissionScreen::kHudGodHand : cMissionScreen::kHudFreeze);
            cEnemyManager* enemies = getEnemyManager();
            EXPECT_TRUE(button && enemies);
            if (!button || !enemies)
                return false;
            EXPECT_EQ(m_state->getInt(godHand ? "godhands" : "freeze", -1), 0) << "the ability was used";
            return stepUntil([&] { return button->isEnabled() && !(godHand ? enemies->m_godHandArmed : enemies->m_frozen); },
                             kLongestWait);
        }
    };
}

TEST_P(MissionDataBoundsTest, ADamagedNumberIsHeldWhereItIsRead)
{
    const sBoundCase& c = GetParam();
    for (const sEdit& e : c.edits)
        edit(e);
    // The second mission of the first world shows the ability buttons; one of each in stock.
    start(0, 1, [](cGameState& state) {
        state.setInt("new_packs_already_shown", 1);
        for (const char* counter : {"autorepairs", "securitystrikes", "godhands", "freeze"})
            state.setInt(counter, 1);
    });
    m_screen->setPaused(false);
    switch (c.outcome)
    {
    case eOutcome::kRates:
    {
        // A tower of 1000 money costs at least a star, a star is worth no negative money, and
        // no amount wraps.
        EXPECT_GE(convertCurrency(kCurrencyMoney, kCurrencyStars, 1000), 1);
        EXPECT_GE(convertCurrency(kCurrencyStars, kCurrencyMoney, 1), 0);
        EXPECT_GE(convertCurrency(kCurrencyStars, kCurrencyMoney, INT_MAX), 0);
        EXPECT_GE(convertCurrency(kCurrencyCoins, kCurrencyStars, 1), 0);
        EXPECT_GT(getStarsToMoneyRate(), 0.0f);
        EXPECT_GT(getCoinsToStarsRate(), 0.0f);
        break;
    }
    case eOutcome::kCamera:
    {
        frame();
        const cPanZoom* camera = m_screen->getPanZoom();
        ASSERT_TRUE(camera);
        EXPECT_GT(camera->getZoom(), 0.0f);
        EXPECT_TRUE(std::isfinite(camera->getZoom()));
        EXPECT_TRUE(finite(camera->getOffset()));
        const cWorld* world = m_screen->getWorld();
        Engine::cVector2 middle(static_cast<float>(world->getMapWidth()) * 0.5f, static_cast<float>(world->getMapHeight()) * 0.5f);
        camera->worldToScreen(middle);
        EXPECT_TRUE(finite(middle)) << middle.x << ", " << middle.y;
        break;
    }
    case eOutcome::kGodHand:
        EXPECT_LE(m_screen->getGodHandDuration(), kLongestWait);
        EXPECT_TRUE(abilityEnds(kGodHandX, true));
        break;
    case eOutcome::kFreeze:
        EXPECT_LE(m_screen->getFreezeDuration(), kLongestWait);
        EXPECT_TRUE(abilityEnds(kFreezeX, false));
        break;
    case eOutcome::kStrike:
    {
        EXPECT_GT(m_screen->getStrikeSpeed(), 0.0f);
        click(kStrikeX, kButtonsY);
        ASSERT_TRUE(m_screen->isStrikeActive());
        EXPECT_TRUE(stepUntil([&] { return !m_screen->isStrikeActive(); }, kLongestWait)) << "the strike ends";
        break;
    }
    case eOutcome::kWaveEnd:
    {
        // The victory waits this long after the last unit reached the base.
        const float wait = getEnemyManager()->getEndTimer().m_duration;
        EXPECT_TRUE(std::isfinite(wait));
        EXPECT_GE(wait, 0.0f);
        EXPECT_LE(wait, kLongestWait);
        break;
    }
    case eOutcome::kMoveWindow:
    {
        // Inside the damaged pause window a spawn waits at most the longest wait past its interval.
        const cSmartMoveGenerator* moves = m_screen->getSmartMoveGenerator();
        ASSERT_TRUE(moves && moves->hasTemplate("breather"));
        const float delay = moves->getDelay("breather", 13.0f, 1.0f);
        EXPECT_TRUE(std::isfinite(delay));
        EXPECT_LE(delay, 1.0f + kLongestWait);
        break;
    }
    case eOutcome::kWorldSize:
    {
        resetWorldSize();
        int width = -1;
        int height = -1;
        getWorldSize(width, height);
        EXPECT_GE(width, 0);
        EXPECT_GE(height, 0);
        EXPECT_LT(width, 1000000);
        EXPECT_LT(height, 1000000);
        break;
    }
    case eOutcome::kPlatform:
    {
        loadTowersHierarchies(true);
        const std::string text = "<node tower_name=\"tower_a\" attack_radius=\"100\" attack_speed=\"1,1,1\" health=\"100,100,100\" sub_levels=\"3\"/>";
        Engine::cXML xml(text.data(), text.size());
        cNode node(&xml, nullptr, 0, 1.0f, 1.0f);
        const Engine::cVector2 at(100.0f, 100.0f);
        cTowerBase* tower = getTowersManager()->createTower(kTowerA, &node, 0, &at, false);
        ASSERT_TRUE(tower);
        const float radius = tower->getRadius();
        delete tower;
        EXPECT_TRUE(std::isfinite(radius));
        EXPECT_GE(radius, 0.0f) << "the platform's width and height do not wrap";
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissionDataBoundsTest,
    ::testing::Values(
        sBoundCase{"StarsToMoneyZero", {{"game/game.xml", "game", "stars_to_money", "0"}}, eOutcome::kRates},
        sBoundCase{"StarsToMoneyNegative", {{"game/game.xml", "game", "stars_to_money", "-1"}}, eOutcome::kRates},
        sBoundCase{"StarsToMoneyHuge", {{"game/game.xml", "game", "stars_to_money", "1e30"}}, eOutcome::kRates},
        sBoundCase{"CoinsToStarsNegative", {{"game/game.xml", "game", "coins_to_stars", "-4"}}, eOutcome::kRates},
        sBoundCase{"ZoomInFactorZero", {{"game/game.xml", "zoom", "zoom_in_factor", "0"}}, eOutcome::kCamera},
        sBoundCase{"ZoomInFactorNegative", {{"game/game.xml", "zoom", "zoom_in_factor", "-1"}}, eOutcome::kCamera},
        sBoundCase{"GodHandTimeNegative", {{"game/game.xml", "btngodhand", "time", "-5"}}, eOutcome::kGodHand},
        sBoundCase{"FreezeTimeNegative", {{"game/game.xml", "btnfreeze", "time", "-5"}}, eOutcome::kFreeze},
        sBoundCase{"FreezeTimeHuge", {{"game/game.xml", "btnfreeze", "time", "1e30"}}, eOutcome::kFreeze},
        // Over a short radius: the slowest ring still ends the strike.
        sBoundCase{"StrikeSpeedZero",
                   {{"game/game.xml", "btnsecuritystrike", "speed", "0"}, {"game/game.xml", "btnsecuritystrike", "radius", "20"}},
                   eOutcome::kStrike},
        sBoundCase{"LastHitTimeoutHuge", {{"game/game.xml", "game", "time_out_after_last_enemy_hit_the_base", "1e30"}}, eOutcome::kWaveEnd},
        sBoundCase{"MoveWindowDurationHuge", {{"game/smart_move_generator.xml", "window", "duration", "1e30"}}, eOutcome::kMoveWindow},
        sBoundCase{"WorldSizeHuge", {{"game/worlds.xml", "worlds_description", "world_size", "1e30 1e30"}}, eOutcome::kWorldSize},
        sBoundCase{"WorldSizeNegative", {{"game/worlds.xml", "worlds_description", "world_size", "-5 -5"}}, eOutcome::kWorldSize},
        sBoundCase{"PlatformRectAtTheIntsEnd", {{"game/towers.xml", "platform", "rect", "0,0,2147483647,2147483647"}}, eOutcome::kPlatform}),
    [](const ::testing::TestParamInfo<sBoundCase>& info) { return std::string(info.param.name); });
