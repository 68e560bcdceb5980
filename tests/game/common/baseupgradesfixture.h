// The progress tests' game folder with a base-upgrades file: a small tree that shows every rule
// (or the default content), built through the application's world map.
#pragma once

#include "progressfixture.h"

#include "common/baseupgradeshierarchy.h"
#include "common/profilekeys.h"

#include <initializer_list>
#include <string>

namespace baseupgradestest
{
    // World 0: A a root and a chain of two; B a root and a chain of three timed items (the chain
    // ends before slot 3); C a root with five children; D a root with four timed items; a fifth
    // root. World 1 differs in D's bonuses. Node numbers in the profile keys are in comments.
    inline const char* const kTree =
        "<base_upgrades_hierarchy><worlds><world world_number=\"0\">"
        "<base_upgrades hero_base_upgrade_price_coefficient=\"1.5\">"
        "<a price=\"101\" sub_levels=\"1\">"                                                         // 0
        "<a1 price=\"10,20,30\" coin_price=\"1,2,4\" experience=\"5,6,7\" sub_levels=\"3\">"            // 1
        "<a2 price=\"100,200,300\" coin_price=\"8,16,32\" sub_levels=\"3\"/></a1></a>"                // 2
        "<b sub_levels=\"1\">"                                                                       // 0
        "<b1 reload_timeout=\"10,20,30\" acceleration_coin_cost=\"7,8,9\" units_count=\"3,4,5\" sub_levels=\"3\">" // 1
        "<b2 reload_timeout=\"5\"><b3/></b2></b1></b>"                                               // 2, 3
        "<c sub_levels=\"1\" slow_unit_id=\"0 1\" slow=\"0.5,0.6,0.7\" slow_time=\"2,3,4\" hit_coefficient_1=\"1 2 3\">"
        "<c0/><c1/><c2/><c3/><c4/></c>"
        "<d sub_levels=\"1\">"                                                                       // 0
        "<d0 reload_timeout=\"10,20,30\" bonus_damage_percent=\"0.1,0.2,0.3\" acceleration_coin_cost=\"4\"/>" // 1
        "<d1 sub_levels=\"1\" bonus_damage_percent=\"0.25\" bonus_aspd_percent=\"0.5\"/>"             // 2
        "<d2/><d3/></d>"
        "<e/></base_upgrades></world>"
        "<world world_number=\"1\"><base_upgrades><a/><b/><c/>"
        "<d><d0 bonus_damage_percent=\"0.9\"/></d></base_upgrades></world></worlds></base_upgrades_hierarchy>";

    class BaseUpgradesTest : public progresstest::ProgressTest
    {
    protected:
        // The fixture tree, or the default content with an empty text.
        void useTree(const std::string& text = kTree)
        {
            dataFile("game/base_upgrades_hierarchy.xml",
                     text.empty() ? qmtest::readFile(qmtest::sourcePath("../data/game/base_upgrades_hierarchy.xml")) : text);
        }
        cBaseUpgradesHierarchy& world0()
        {
            cBaseUpgradesHierarchy* hierarchy = getBaseUpgradesHierarchy(0);
            EXPECT_NE(hierarchy, nullptr);
            return *hierarchy;
        }
        // A node by branch and the child indexes below the root.
        cBaseUpgradeNode* node(int branch, std::initializer_list<int> path)
        {
            cBaseUpgradeNode* at = world0().getRoot(branch);
            for (int child : path)
                at = at ? at->getChild(child) : nullptr;
            EXPECT_NE(at, nullptr);
            return at;
        }
        // Stores a node's level and reads the levels again.
        void storeLevel(int branch, int number, int level)
        {
            getGameState()->setInt(formatProfileKey3(kKeyBaseUpgradeLevel, 0, branch, number), level);
            world0().loadLevels(0);
        }
    };
}
