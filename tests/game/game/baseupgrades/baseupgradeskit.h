// The base upgrades on the units' harness: a fixture world whose road forks into a satellite, the
// base-upgrade tree, the constructions and allied units of the base upgrades written beside it,
// and the manager driven in the battle's update order after the constructions.
#pragma once

#include "../towers/towerstestkit.h"

#include "common/baseupgradeshierarchy.h"
#include "common/hierarchies.h"
#include "game/baseupgrades/alliedunits.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "game/constructions/constructionsmanager.h"
#include "game/enemies/enemymanager.h"
#include "motion/path.h"

#include <memory>
#include <string>
#include <vector>

namespace baseupgradestest
{
    // A road every 10 units from x = x0 to x1 along y = 300.
    inline std::string roadPoints(int x0, int x1)
    {
        std::vector<Engine::cVector2> points;
        for (int x = x0; x <= x1; x += 10)
            points.push_back(Engine::cVector2(static_cast<float>(x), 300.0f));
        return unitstest::roadPoints(points);
    }

    // Branch A: a chain of mine (3 items), energy wire (2) and dome (1); branch B: a chain of
    // four unit kinds with 3, 2, 1, 1 units.
    inline const char* const kTree =
        "<base_upgrades_hierarchy><worlds><world world_number=\"0\"><base_upgrades>"
        "<a sub_levels=\"1\"><a1 items_count=\"3,4,5\" distance=\"250\" sub_levels=\"3\">"
        "<a2 items_count=\"2\" distance=\"200\" sub_levels=\"3\"><a3 items_count=\"1\" distance=\"150\" sub_levels=\"3\"/>"
        "</a2></a1></a>"
        "<b sub_levels=\"1\"><b1 units_count=\"3\" sub_levels=\"3\"><b2 units_count=\"2\" sub_levels=\"3\"/></b1></b>"
        "<c/><d/></base_upgrades></world></worlds></base_upgrades_hierarchy>";

    // The mine: trigger 10, damage 50 within 60 (level 0), a reload of 1 s.
    inline const char* const kConstructions =
        "<w><common><base_upgrades><base_upgrade_a>"
        "<level_1><construction size=\"20,20\" self_radius=\"10\" damage_sec=\"50,60,70\" damage_radius=\"60,70,80\" "
        "reload_time=\"1\" explosion_effect=\"mine_blast\" explosion_sound=\"mine_sound\"/></level_1>"
        "<level_2><sublevel_1><construction size=\"80,20\" hp=\"50,80,120\"/></sublevel_1></level_2>"
        "<level_3><construction size=\"100,100\" self_radius=\"60\" hp=\"100,150,200\"/></level_3>"
        "</base_upgrade_a></base_upgrades></common></w>";

    // Allied units: a standing soldier (level 1), a fast motorcycle (level 2) and a gunner soldier
    // (level 3) whose cannon reaches 150.
    inline const char* const kAllied =
        "<u><units>"
        "<soldier_lvl_1 kind=\"0\" speed=\"0\" health=\"100\" self_radius=\"8\" path_deviation=\"0\"/>"
        "<moto_lvl_2 kind=\"3\" speed=\"3000\" health=\"100\" self_radius=\"8\"/>"
        "<soldier_lvl_3 kind=\"0\" speed=\"60\" health=\"100\" self_radius=\"8\" path_deviation=\"0\">"
        "<cannons><cannon aiming_type=\"radius\" rotation_speed=\"3600\" attack_radius=\"150\" attack_speed=\"2\" "
        "bullet_name=\"shell\"/></cannons></soldier_lvl_3>"
        "</units></u>";

    // Enemies: a standing soldier (id 0), a tank with a cannon reaching 150 (id 2), a standing
    // carrier whose wreck lets out 3 fast planes 5 s apart (id 3), units of the aircraft ids 6 and
    // 7 walking as infantry, a fast plane (id 5).
    inline const char* const kEnemies =
        "<soldier internal_id=\"0\" kind=\"0\" speed=\"0\" health=\"1000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>"
        "<truck internal_id=\"3\" kind=\"1\" speed=\"0\" health=\"100\" money=\"1\" self_radius=\"10\" path_deviation=\"0\">"
        "<troop_carrier count=\"3\" delta_time=\"5\" contain_id=\"plane\"/></truck>"
        "<tank internal_id=\"2\" kind=\"1\" speed=\"60\" health=\"100000\" money=\"1\" self_radius=\"10\" path_deviation=\"0\">"
        "<cannons><cannon aiming_type=\"radius\" rotation_speed=\"3600\" attack_radius=\"150\" attack_speed=\"1\" "
        "construction_attack_speed=\"1\" bullet_name=\"shell\"/></cannons></tank>"
        "<six internal_id=\"6\" kind=\"0\" speed=\"0\" health=\"1000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>"
        "<seven internal_id=\"7\" kind=\"0\" speed=\"0\" health=\"1000\" money=\"1\" self_radius=\"8\" path_deviation=\"0\"/>"
        "<plane internal_id=\"5\" kind=\"2\" speed=\"3000\" health=\"1000\" money=\"1\" self_radius=\"10\" "
        "path_deviation=\"0\" dist_between=\"20\" scale_min=\"0.5\" scale_max=\"1\"/>";

    class BaseUpgradesTest : public towerstest::TowersTest
    {
    protected:
        void TearDown() override
        {
            if (m_game)
                m_game->setBaseUpgradesManager(nullptr);
            m_upgrades.reset();
            TowersTest::TearDown();
        }

        // The fixture world with the main road 0 from x0 to x1 forking into its satellite 10 (the
        // same line), the tree with the A node at that depth bought (0: none), and the manager.
        void begin(int depth, int x0 = -40, int x1 = 960, const std::string& towers = "")
        {
            writeData("game/base_upgrades_hierarchy.xml", kTree);
            writeData("game/baseupgrades_world_0.xml", kConstructions);
            writeData("game/worlds/baseupgrades_units.xml", kAllied);
            unitstest::sFixture fixture;
            fixture.units = kEnemies;
            fixture.paths = "<path id=\"0\" base_index=\"0\">" + roadPoints(x0, x1) + "</path>";
            fixture.backgroundChildren =
                "<satellite_pathes><path id=\"10\" satellite_of=\"0\">" + roadPoints(x0, x1) + "</path></satellite_pathes>";
            fixture.sounds = "<s name=\"mine_sound\"/><s name=\"sell_tower\"/><s name=\"throw\"/>";
            fixture.effects = {"mine_blast", "enemy_hadgehog", "hit_tower", "box_hit"};
            startTowers(fixture, "<shell power=\"10\" speed=\"400\"><bullet/></shell>", towers);
            loadBaseUpgradesHierarchies(true);
            buy(depth);
            m_upgrades = std::make_unique<cBaseUpgradesManager>(m_game->getWorld());
            m_game->setBaseUpgradesManager(m_upgrades.get());
            clearLog();
        }

        // Branch A bought down to that depth (each node at level 1), deeper nodes not.
        void buy(int depth)
        {
            cBaseUpgradesHierarchy* tree = getBaseUpgradesHierarchy(0);
            ASSERT_NE(tree, nullptr);
            int at = 0;
            for (cBaseUpgradeNode* node = tree->getRoot(0); node; node = node->getChild(0), ++at)
                node->setLevel(at <= depth ? 1 : 0);
        }

        // Battle frames: the units, the constructions, the base upgrades.
        void battle(int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                frame();
                constructions().update(kStep);
                m_upgrades->update(kStep);
                collect();
            }
        }

        cPath* road() { return enemies().getPaths()->front().get(); }

        std::unique_ptr<cBaseUpgradesManager> m_upgrades;
    };
}
