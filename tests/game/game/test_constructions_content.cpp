// The default engineering constructions as the build laid them out: every node the
// constructions manager's creators read exists, and every picture, effect and sound a
// construction names exists in the content the build made.
#include "builtcontentkit.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using namespace builtcontent;

namespace
{
    // Follows the child names downwards and returns null at the first one missing, or when the
    // start is null. The caller can therefore pass a long path and test the result once.
    iXML* walk(iXML* node, const std::vector<std::string>& steps)
    {
        for (const std::string& step : steps)
        {
            iXML* next = nullptr;
            if (!node || !node->getChild(step.c_str(), next))
                return nullptr;
            node = next;
        }
        return node;
    }
}

// The names of all pictures, effects and sounds are gathered first; each construction's attributes
// are then looked up in those sets.
TEST(ConstructionsContent, EveryCreatorsNodeAndWhatItNamesExists)
{
    ASSERT_FALSE(dataFolder().empty()) << "QM_GAME_DATA names the build's data folder";
    std::unique_ptr<cXML> textures = readData("textures.xml");
    const std::set<std::string> textureNames = childAttributes(textures.get(), "name");
    std::unique_ptr<cXML> particles = readData("particles/particles.xml");
    const std::set<std::string> effects = childAttributes(walk(particles.get(), {"particles"}), "name");
    std::unique_ptr<cXML> sounds = readData("sounds/soundmanager.xml");
    const std::set<std::string> soundNames = childAttributes(walk(sounds.get(), {"sounds"}), "name");

    std::unique_ptr<cXML> towers = readData("game/towers_world_0.xml");
    std::unique_ptr<cXML> upgrades = readData("game/baseupgrades_world_0.xml");
    const std::vector<std::string> towerA = {"common", "towers", "tower_a"};
    const std::vector<std::string> upgradeA = {"common", "base_upgrades", "base_upgrade_a"};
    // Each entry holds only the part of the path that differs. The file pointer also decides which
    // common prefix goes in front.
    const struct
    {
        cXML* file;
        std::vector<std::string> below;
    } nodes[] = {
        {towers.get(), {"level_1"}},           {towers.get(), {"level_2"}},
        {towers.get(), {"level_3"}},           {upgrades.get(), {"level_2", "sublevel_1"}},
        {upgrades.get(), {"level_2", "sublevel_2"}}, {upgrades.get(), {"level_2", "sublevel_3"}},
        {upgrades.get(), {"level_3"}},
    };
    for (const auto& n : nodes)
    {
        // For example, level_2 and sublevel_1 in the upgrades file become common / base_upgrades /
        // base_upgrade_a / level_2 / sublevel_1 / construction.
        std::vector<std::string> steps = n.file == towers.get() ? towerA : upgradeA;
        steps.insert(steps.end(), n.below.begin(), n.below.end());
        steps.push_back("construction");
        // Names the step before "construction", such as "level_3" or "sublevel_2", in a failure
        // message.
        SCOPED_TRACE(steps[steps.size() - 2]);
        iXML* construction = walk(n.file, steps);
        ASSERT_NE(construction, nullptr);
        iXML* sprite = walk(construction, {"dynamic_view", "sprite"});
        ASSERT_NE(sprite, nullptr);
        // The picture is required: an empty texture name fails here unless the catalogue lists
        // one. Effects and sounds below may be left out, but a name that is given must exist.
        EXPECT_TRUE(textureNames.count(attr(sprite, "texture"))) << attr(sprite, "texture");
        for (const char* effect : {"dust_name", "destruction_effect"})
            EXPECT_TRUE(attr(construction, effect).empty() || effects.count(attr(construction, effect)))
                << attr(construction, effect);
        for (const char* sound : {"deployment_sound", "destruction_sound"})
            EXPECT_TRUE(attr(construction, sound).empty() || soundNames.count(attr(construction, sound))) << sound;
    }
    // The hedgehog's pushing settings (a missing one would fall back to a default silently).
    iXML* hedgehog = walk(towers.get(), {"common", "towers", "tower_a", "level_3", "construction"});
    // Only the presence of a value is checked, not its size, so these settings can be tuned
    // without touching the test.
    for (const char* key : {"hp", "resistance", "living_distance", "living_time", "self_radius", "explode_chance",
                            "explode_damage", "health_bar_offset"})
        EXPECT_FALSE(attr(hedgehog, key).empty()) << key;
    // These names are not read from an attribute of the construction, so the loop above does not
    // cover them and they are checked one by one.
    EXPECT_TRUE(effects.count("hedge_interact"));
    EXPECT_TRUE(soundNames.count("hedgehogs_pushed"));
    // The defaults every construction plays, and the effect of one placed at a point.
    EXPECT_TRUE(soundNames.count("sell_tower"));
    EXPECT_TRUE(soundNames.count("explode_unit_ground"));
    EXPECT_TRUE(effects.count("enemy_hadgehog"));
    EXPECT_TRUE(effects.count("hit_tower"));
}
