// The default enemy units as the build laid them out: each world's units file holds the kinds
// the waves need with sane numbers, and every picture, remains mark, effect and sound a unit
// names exists in the content the build made.
#include "builtcontentkit.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

using namespace Engine;
using namespace builtcontent;

namespace
{
    // Collects the units files that the worlds name, so the tests follow the built content instead
    // of a fixed list of paths. The set keeps a file shared by several worlds from being checked
    // twice.
    class UnitsContent : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in the setup keeps the test body from running, so a missing folder
            // is reported once, by its cause, and not as a string of unreadable files.
            ASSERT_FALSE(dataFolder().empty()) << "QM_GAME_DATA names the build's data folder";
            m_worlds = readData("game/worlds.xml");
            iXML* worlds = nullptr;
            ASSERT_TRUE(m_worlds->getChild("worlds", worlds));
            iXML* world = nullptr;
            // The lookup returns false past the last child, which ends the loop; the other loops
            // over children here work the same way.
            for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
                m_unitsPaths.insert(attr(world, "units_path"));
        }

        std::unique_ptr<cXML> m_worlds;
        std::set<std::string> m_unitsPaths;
    };
}

// Checks each file in two passes: first every unit on its own, gathering ids and names, then the
// ids the waves rely on and the links between units, which need the complete list.
TEST_F(UnitsContent, EveryWorldNamesAUnitsFileWithTheDefaultKinds)
{
    // With no paths the loop below would do nothing and the test would pass without checking a
    // single unit.
    ASSERT_FALSE(m_unitsPaths.empty());
    for (const std::string& path : m_unitsPaths)
    {
        SCOPED_TRACE(path);
        // A world that names no units file leaves an empty entry in the set, which is caught here
        // before the read.
        ASSERT_FALSE(path.empty());
        std::unique_ptr<cXML> file = readData(path);
        iXML* units = nullptr;
        ASSERT_TRUE(file->getChild("units", units));
        // internal id -> (kind, name)
        std::map<int, std::pair<int, std::string>> byId;
        // Gathered so that the truck's contain_id can be checked against the units of the same
        // file.
        std::set<std::string> names;
        iXML* unit = nullptr;
        std::string name;
        for (unsigned i = 0; units->getChildAt(i, unit, &name); ++i)
        {
            SCOPED_TRACE(name);
            names.insert(name);
            // Text that is not a number makes the conversion throw, which fails the test, so a
            // missing id cannot slip through as 0.
            const int id = std::stoi(attr(unit, "internal_id"));
            // Emplace keeps the first unit of an id and reports false for a second one, so a
            // duplicate fails here with the id and, through the trace, the later unit's name.
            EXPECT_TRUE(byId.emplace(id, std::make_pair(std::stoi(attr(unit, "kind")), name)).second) << "id " << id << " twice";
            EXPECT_GE(std::stoi(attr(unit, "shoot_period")), 1);
            EXPECT_GT(std::stof(attr(unit, "health")), 0.0f);
            EXPECT_GT(std::stof(attr(unit, "speed")), 0.0f);
            EXPECT_GE(std::stoi(attr(unit, "money")), 1);
            iXML* base = nullptr;
            EXPECT_TRUE(unit->getChild("base", base));
        }
        // Internal id to expected kind. Ids 4 and 7 are not asked for here; the cannon test
        // further down requires them.
        const std::map<int, int> wanted = {{0, 0}, {1, 3}, {2, 1}, {3, 1}, {5, 1}, {6, 2}};
        for (const auto& [id, kind] : wanted)
        {
            // Must stop the test before the lookup below: indexing the map with an absent id would
            // insert an empty entry and compare kind 0, which is the very kind id 0 expects.
            ASSERT_TRUE(byId.count(id)) << "no unit of internal id " << id;
            EXPECT_EQ(byId[id].first, kind) << byId[id].second;
        }

        // The truck carries soldiers out of a wreck; the fighter casts an aircraft's shadow.
        iXML* truck = nullptr;
        iXML* carrier = nullptr;
        // A unit's element tag is its name, so the name stored for id 5 finds the node again.
        ASSERT_TRUE(units->getChild(byId[5].second, truck));
        ASSERT_TRUE(truck->getChild("troop_carrier", carrier));
        EXPECT_GT(std::stoi(attr(carrier, "count")), 0);
        // The carried unit is given by name and must be defined in this same file, not just in
        // some other world's.
        EXPECT_TRUE(names.count(attr(carrier, "contain_id"))) << attr(carrier, "contain_id");
        iXML* wreck = nullptr;
        EXPECT_TRUE(carrier->getChild("base_destroyed", wreck));
        iXML* fighter = nullptr;
        iXML* shadow = nullptr;
        ASSERT_TRUE(units->getChild(byId[6].second, fighter));
        ASSERT_TRUE(fighter->getChild("aircraft", shadow));
        // The aircraft element must exist and lift the shadow's owner off the ground; an altitude
        // of 0 fails.
        EXPECT_GT(std::stof(attr(shadow, "altitude")), 0.0f);
    }
}

// Loads the shared tables once, turns them into sets of names, then walks every unit of every file
// and looks up each name it mentions. Optional names pass when empty; a name that is given must
// resolve.
TEST_F(UnitsContent, EveryPictureMarkEffectAndSoundAUnitNamesExists)
{
    std::unique_ptr<cXML> textures = readData("textures.xml");
    // The root of this file is the list itself, whereas the effects and sounds below sit one level
    // down in a child element.
    const std::set<std::string> textureNames = childAttributes(textures.get(), "name");
    std::unique_ptr<cXML> particles = readData("particles/particles.xml");
    iXML* effectList = nullptr;
    ASSERT_TRUE(particles->getChild("particles", effectList));
    const std::set<std::string> effects = childAttributes(effectList, "name");
    std::unique_ptr<cXML> sounds = readData("sounds/soundmanager.xml");
    iXML* soundList = nullptr;
    ASSERT_TRUE(sounds->getChild("sounds", soundList));
    const std::set<std::string> soundNames = childAttributes(soundList, "name");
    std::unique_ptr<cXML> dissolvings = readData("game/dissolvings.xml");
    // The root of the marks file carries the limit on their number, and the kinds of mark are its
    // children.
    EXPECT_GT(std::stoi(attr(dissolvings.get(), "max_count")), 0);
    std::unique_ptr<cXML> bulletsFile = readData("game/bullets.xml");
    iXML* bullets = bulletsFile.get();

    // A picture is a texture-table name or a page of its own that the build drew.
    const auto pictureExists = [&](iXML* node) {
        // Either form is enough: a name found in the texture table, or a path below the data
        // folder that opens as a file.
        const std::string texture = attr(node, "texture");
        return textureNames.count(texture) || std::ifstream(dataFolder() + "/" + texture).good();
    };
    // The pictures the table places on each page, as "x,y,w,h".
    std::map<std::string, std::set<std::string>> tablePictures;
    // Grouped by page, because the same rectangle on two pages means two different pictures.
    iXML* entry = nullptr;
    for (unsigned i = 0; textures->getChildAt(i, entry, nullptr); ++i)
        tablePictures[attr(entry, "texture1")].insert(attr(entry, "rect1"));
    // A picture cut from a shared page by rectangle (its cells side by side) is where the build
    // packed it: the packing moves pictures when the art changes, the layout's numbers do not.
    const auto cellsOnTheirPicture = [&](iXML* node) {
        int x = 0, y = 0, w = 0, h = 0;
        // No rectangle, or one that does not hold four numbers, means there is no cut to compare,
        // so the node passes.
        const std::string rect = attr(node, "rect");
        if (rect.empty() || std::sscanf(rect.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4)
            return true;
        // A node without a frame count is a single still picture, one cell wide.
        const int frames = attr(node, "frames").empty() ? 1 : std::stoi(attr(node, "frames"));
        // The node gives the first cell and the table gives the whole strip. For example,
        // "10,20,32,16" with 4 frames becomes "10,20,128,16".
        const std::string strip = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w * frames) + "," + std::to_string(h);
        // The comparison is on the exact text, so the table must write its numbers without spaces.
        // A page the table does not know yields an empty set, so a rectangle on such a page fails.
        return tablePictures[attr(node, "texture")].count(strip) != 0;
    };
    // The sounds a unit's death plays by its internal id.
    const std::map<int, std::string> bountySounds = {{1, "explode_unit_moto_bonus"}, {2, "explode_unit_tank_light_bonus"},
                                                     {3, "explode_unit_tank_heavy_bonus"}, {5, "explode_unit_truck_bonus"},
                                                     {6, "explode_unit_fighter_bonus"}, {7, "explode_unit_bomber_bonus"}};
    // Checked once, outside the loop over files, since these names belong to ids and not to any
    // units file.
    for (const auto& [id, sound] : bountySounds)
        EXPECT_TRUE(soundNames.count(sound)) << sound;

    for (const std::string& path : m_unitsPaths)
    {
        std::unique_ptr<cXML> file = readData(path);
        iXML* units = nullptr;
        ASSERT_TRUE(file->getChild("units", units));
        iXML* unit = nullptr;
        std::string name;
        for (unsigned i = 0; units->getChildAt(i, unit, &name); ++i)
        {
            SCOPED_TRACE(name);
            iXML* base = nullptr;
            // Fatal, because the two picture checks below read attributes from this node.
            ASSERT_TRUE(unit->getChild("base", base));
            EXPECT_TRUE(pictureExists(base)) << attr(base, "texture");
            EXPECT_TRUE(cellsOnTheirPicture(base)) << attr(base, "texture") << " " << attr(base, "rect");
            for (const char* mark : {"track_name", "wreck_name"})
            {
                const std::string markName = attr(unit, mark);
                iXML* kind = nullptr;
                // An empty name means the unit leaves no such mark, so there is nothing to find.
                if (markName.empty())
                    continue;
                EXPECT_TRUE(dissolvings->getChild(markName, kind)) << markName;
                // The check above does not stop the test when the mark is missing, so the pointer
                // is tested before the picture is looked up.
                EXPECT_TRUE(kind && pictureExists(kind)) << markName;
            }
            const std::string parts = attr(unit, "parts_name");
            EXPECT_TRUE(parts.empty() || effects.count(parts)) << parts;
            // Reads as "if the id is 0, the extra effect must exist". With a parts_name of
            // "blood", for instance, both "blood" and "blood_additional" have to be in the effects
            // list.
            EXPECT_TRUE(attr(unit, "internal_id") != "0" || effects.count(parts + "_additional")) << parts;
            iXML* attached = nullptr;
            // A unit without an effects element gives an empty set, so the loop is skipped and not
            // counted as a failure.
            for (const std::string& effect : unit->getChild("effects", attached) ? childAttributes(attached, "name") : std::set<std::string>())
                EXPECT_TRUE(effects.count(effect)) << effect;
            for (const char* sound : {"falling_sound", "explosion_sound"})
            {
                // These two attributes hold file paths below the data folder, unlike the death
                // sounds above, which are names in the sound table.
                const std::string file = attr(unit, sound);
                EXPECT_TRUE(file.empty() || std::ifstream(dataFolder() + "/" + file).good()) << file;
            }
            for (const char* effect : {"aiming_effect_aim_name", "aiming_effect_plane_name"})
                EXPECT_TRUE(attr(unit, effect).empty() || effects.count(attr(unit, effect))) << attr(unit, effect);
            iXML* cannons = nullptr;
            iXML* cannon = nullptr;
            // The cannons element is looked up in the loop condition, so a unit without one ends
            // the loop at once. All cannons are visited here, not just the first.
            for (unsigned c = 0; unit->getChild("cannons", cannons) && cannons->getChildAt(c, cannon, nullptr); ++c)
            {
                iXML* type = nullptr;
                // Bullet types are found by element tag, so bullet_name must match a child of the
                // bullets file exactly.
                EXPECT_TRUE(bullets->getChild(attr(cannon, "bullet_name"), type)) << attr(cannon, "bullet_name");
                EXPECT_TRUE(pictureExists(cannon)) << attr(cannon, "texture");
            }
            iXML* carrier = nullptr;
            iXML* wreck = nullptr;
            iXML* frame = nullptr;
            // The second lookup runs only if the first succeeds, so the carrier pointer is set
            // before it is used.
            if (unit->getChild("troop_carrier", carrier) && carrier->getChild("base_destroyed", wreck))
            {
                // Each child of the wreck is one picture of it, and all of them must exist.
                for (unsigned f = 0; wreck->getChildAt(f, frame, nullptr); ++f)
                    EXPECT_TRUE(pictureExists(frame)) << attr(frame, "texture");
            }
        }
    }
}

// Checks the first cannon of every armed unit, then what the armed units of one file must cover
// together: at least one that stops to shoot, and all three bullet markers.
TEST_F(UnitsContent, GunnersAndAircraftCarryTheirCannonsAndKeys)
{
    std::unique_ptr<cXML> bulletsFile = readData("game/bullets.xml");
    iXML* bullets = bulletsFile.get();
    const char* const aircraftKeys[] = {"battle_speed_deg", "acceleration_to_battle_speed_deg", "dist_between",
                                        "aim_slow_coefficient", "aiming_effect_aim_name", "aiming_effect_plane_name",
                                        "falling_speed", "acceleration_falling_speed", "approach_radius", "scale_min",
                                        "scale_max", "falling_sound", "explosion_sound"};
    // internal id -> the aiming of its cannons ("" for an aircraft's typed cannons).
    const std::map<int, std::string> gunners = {{2, "radius"}, {3, "radius"}, {4, "sau"}, {5, "sector"}, {6, "radius"}, {7, "sau"}};
    for (const std::string& path : m_unitsPaths)
    {
        SCOPED_TRACE(path);
        std::unique_ptr<cXML> file = readData(path);
        iXML* units = nullptr;
        ASSERT_TRUE(file->getChild("units", units));
        // The nodes belong to the document read in this round of the loop, so the map is rebuilt
        // for each file and must not outlive it.
        std::map<int, iXML*> byId;
        iXML* unit = nullptr;
        for (unsigned i = 0; units->getChildAt(i, unit, nullptr); ++i)
            byId[std::stoi(attr(unit, "internal_id"))] = unit;
        // Gathered over all gunners of one file and judged after the loop, since no single unit
        // has to meet either condition alone.
        bool stops = false;
        std::set<std::string> markers;
        // Aircraft are held to their row like the others: id 6 must aim by "radius" and id 7 by
        // "sau".
        for (const auto& [id, aiming] : gunners)
        {
            SCOPED_TRACE(id);
            // Guards the lookups below, where an absent id would insert a null node that is then
            // dereferenced.
            ASSERT_TRUE(byId.count(id));
            iXML* cannons = nullptr;
            iXML* cannon = nullptr;
            ASSERT_TRUE(byId[id]->getChild("cannons", cannons));
            ASSERT_TRUE(cannons->getChildAt(0, cannon, nullptr));
            EXPECT_EQ(attr(cannon, "aiming_type"), aiming);
            EXPECT_GT(std::stof(attr(cannon, "attack_radius")), 0.0f);
            EXPECT_GT(std::stof(attr(cannon, "attack_speed")), 0.0f);
            // One unit with the attribute set is enough for the whole file, whatever its value.
            stops = stops || !attr(byId[id], "time_stop_before_shoot").empty();
            iXML* type = nullptr;
            ASSERT_TRUE(bullets->getChild(attr(cannon, "bullet_name"), type));
            iXML* marker = nullptr;
            // A bullet type may carry several markers, and each one found counts towards the full
            // set.
            for (const char* name : {"bullet", "bomb_bullet", "fireball"})
                if (type->getChild(name, marker))
                    markers.insert(name);
            // Kind 2 units need more than a cannon: the cannon's type must be 0 or 1, and every
            // key in the list must have some value. Only presence is tested, not whether the
            // numbers make sense.
            if (std::stoi(attr(byId[id], "kind")) == 2)
            {
                EXPECT_TRUE(attr(cannon, "type") == "0" || attr(cannon, "type") == "1");
                for (const char* key : aircraftKeys)
                    EXPECT_FALSE(attr(byId[id], key).empty()) << key;
            }
        }
        EXPECT_TRUE(stops) << "some gunner stops before it shoots";
        // The sets must be equal, so one marker that no first cannon uses fails the file.
        EXPECT_EQ(markers, (std::set<std::string>{"bullet", "bomb_bullet", "fireball"}));
        // Without this check a bomber of another kind would skip the aircraft branch above and
        // pass with its keys missing.
        EXPECT_EQ(attr(byId[7], "kind"), "2") << "the bomber flies";
    }
}
