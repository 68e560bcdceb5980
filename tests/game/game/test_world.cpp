// The battlefield read from world files in the case's data folder: the grid and its mask, the
// extra tower places and snapping, the roads both ways with satellites, the base's explosion
// points, the finishing rewards, the file and sound names taken whole, and the fallbacks for
// missing or damaged parts.
#include "game/world.h"

#include "common/gameconfig.h"
#include "common/worldtable.h"
#include "motion/path.h"
#include "resource/resourcemanager.h"
#include "resource/soundresource.h"
#include "sound/soundmanager.h"

#include "gfxtestkit.h"
#include "soundfiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace gfxtest;

namespace
{
    // Builds one road element as text. The points must already be elements made by point(), since
    // the string is pasted in unescaped; base_index picks the explosion point that the road's
    // units strike.
    std::string path(int id, int baseIndex, const std::string& points)
    {
        return "<path id=\"" + std::to_string(id) + "\" base_index=\"" + std::to_string(baseIndex) + "\">" + points + "</path>";
    }

    // std::to_string prints six decimals, so point(-60, 300) gives "-60.000000 300.000000", two
    // numbers split by one blank.
    std::string point(float x, float y)
    {
        return "<p point=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>";
    }

    // Four points from the left edge, outside the frame, towards the base on the right.
    const std::string kRoad = point(-60, 300) + point(200, 300) + point(500, 360) + point(900, 360);
    // Serves as road 1 and as the course of satellite 5 in the full mission, and the reread case
    // gives the same points to road 0. Starting at y 600, it lies well clear of the other road's
    // left half.
    const std::string kLowRoad = point(-60, 600) + point(300, 600) + point(600, 500) + point(900, 400);

    // Each case writes its mask if it needs one, calls start() with its mission elements and then
    // loads missions by their position among them. Members set before start() change what it
    // writes.
    class WorldTest : public GfxTest
    {
    protected:
        // Undoes start() from the newest object back: the world goes first, while the table and
        // the configuration it was made under still exist, and the base fixture goes last. The
        // final test also calls this by hand between its rounds.
        void TearDown() override
        {
            m_world.reset();
            clearWorldTable();
            delete cGameConfig::getInstance();
            resetWorldSize();
            GfxTest::TearDown();
        }

        // worlds.xml with the size attribute given, a 52-unit cell skin (50 once narrowed) of
        // that cell size, and world 0 whose map document holds the missions.
        void start(const std::string& missions, const std::string& worldSize = "world_size=\"1024 768\"", int cellSize = 50)
        {
            // worldSize is pasted in as a complete attribute, name included, so a case can leave
            // it out altogether. m_mapPath is used here and again when the document itself is
            // written, which keeps the two in step.
            writeData("game/worlds.xml", "<d " + worldSize + " game_over_color=\"FF804020\"><worlds><w world_number=\"0\" path=\"" + m_mapPath + "\">"
                                         "<title string=\"First\"/></w></worlds><cell cell_size=\"" + std::to_string(cellSize) +
                                         "\" rect=\"0,0,52,52\"/></d>");
            writeData("game/game_configs.xml", "<c><worlds><w world_number=\"0\"><r first_mission=\"0\" last_mission=\"4\"/></w></worlds></c>");
            writeData(m_mapPath, "<m missions_to_open_next_world=\"3\" " + m_mapAttributes + ">" + missions + "</m>");
            startScene();
            // No pointer is kept: the object is reached through getInstance(), and TearDown
            // deletes it that way. Its file has to be written before this line.
            new cGameConfig();
            loadWorldTable(nullptr);
            resetWorldSize();
            m_world = std::make_unique<cWorld>();
            // A fatal assertion here leaves only start(); the calling test carries on with its
            // next line. No mission is loaded yet, so every test does that itself.
            ASSERT_TRUE(m_world->selectWorld(0));
        }

        // Writes a mask of the given byte count, all zero but for its first two cells. The size
        // should be columns times rows, 21 * 16 = 336 for the standard field, because a mask of
        // another length is ignored.
        void writeMask(const std::string& name, size_t size, uint8_t first = 2, uint8_t second = 1)
        {
            std::string bytes(size, '\0');
            // Guards both writes at once, as a mask of one byte or none has no second cell.
            if (size > 1)
            {
                bytes[0] = static_cast<char>(first);
                bytes[1] = static_cast<char>(second);
            }
            writeData(name, bytes);
        }

        // Where worlds.xml finds world 0's map document, and the document's own attributes.
        std::string m_mapPath = "game/w0.xml";
        // Pasted into the map document's root element by start(), so it has to be set before that
        // call.
        std::string m_mapAttributes;
        std::unique_ptr<cWorld> m_world;
        // Outlives the resources (their sound buffers belong to its device).
        std::unique_ptr<Engine::cSoundManager> m_sounds;
    };

    // Has to stay below kRoad and kLowRoad: strings of namespace scope in one source file are
    // initialised in the order they are defined, and this one copies both. Satellite 6 names a
    // road 9 that doesn't exist, on purpose. The two extra places are 20 units apart, so their
    // half cells overlap.
    const std::string kFullMission =
        "<mission money_start=\"120\" lives=\"20\" money_finish=\"10 20 30 5 7\">"
        "<background rect=\"0,0,1024,768\" mask=\"game/m0.mask\" box_exploding_pos=\"950 360\">"
        "<box_exploding_positions><e point=\"950 420\"/></box_exploding_positions>"
        "<extra_tower_places><e position=\"500 200\"/><e position=\"520 200\"/></extra_tower_places>"
        "<pathes>" + path(0, 0, kRoad) + path(1, 1, kLowRoad) + "</pathes>"
        "<satellite_pathes><s id=\"5\" satellite_of=\"0\">" + kLowRoad + "</s><s id=\"6\" satellite_of=\"9\">" + kRoad + "</s></satellite_pathes>"
        "</background></mission>";
}

// 1024 / 50 needs 21 columns and 768 / 50 needs 16 rows. These cover 1050 by 800 units, 26 and 32
// more than the field, and half of each overhang gives the origin (-13, -16).
TEST_F(WorldTest, GridOfAStandardFieldHasItsOriginHalfTheOverhangOutside)
{
    writeMask("game/m0.mask", 21 * 16);
    start(kFullMission);
    ASSERT_TRUE(m_world->loadMission(0));
    EXPECT_EQ(m_world->getColumns(), 21);
    EXPECT_EQ(m_world->getRows(), 16);
    EXPECT_FLOAT_EQ(m_world->getGridOrigin().x, -13.0f);
    EXPECT_FLOAT_EQ(m_world->getGridOrigin().y, -16.0f);
    EXPECT_FLOAT_EQ(m_world->getCellScale(), 1.0f);
    // The origin itself lies in cell (0, 0); one unit left of it is outside.
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(-13, -16)), 2);
    // (-14 + 13) / 50 is -0.02, which plain truncation would turn into column 0. The expected 0
    // therefore needs the outside test to come before the conversion to a whole number.
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(-14, -16)), 0);
    // (40 + 13) / 50 gives column 1 and (0 + 16) / 50 row 0, the mask's second byte; the mask runs
    // along the rows.
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(40, 0)), 1);
    std::vector<Engine::cVector2> centres;
    m_world->collectCellCentres(2, centres);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_FLOAT_EQ(centres[0].x, 12.0f);
    EXPECT_FLOAT_EQ(centres[0].y, 9.0f);
    // Emptied so that the count below belongs to the second call alone.
    centres.clear();
    m_world->collectCellCentres(1, centres);
    // Extra places count as cells of value 1 and follow the mask's own cells, so index 1 is the
    // first place: 500 + 25 = 525.
    ASSERT_EQ(centres.size(), 3u) << "one cell, then the two extra places moved by half a cell";
    EXPECT_FLOAT_EQ(centres[1].x, 525.0f);
    EXPECT_EQ(m_world->getLives(), 20);
    EXPECT_EQ(m_world->getMoneyStart(), 120);
    EXPECT_EQ(m_world->getMissionsToOpenNextWorld(), 3);
    EXPECT_EQ(m_world->getTitle(), L"First");
    EXPECT_EQ(m_world->getGameOverTint(), 0xFF804020u);
}

// Half a cell is 25 units here. The pairs at 475.5 and 475 stand on either side of that limit,
// 24.5 and exactly 25 units from the place at 500.
TEST_F(WorldTest, SnappingTakesTheFirstExtraPlaceStrictlyWithinHalfACellElseTheCellCentre)
{
    writeMask("game/m0.mask", 21 * 16);
    start(kFullMission);
    ASSERT_TRUE(m_world->loadMission(0));
    struct sCase
    {
        Engine::cVector2 in;
        Engine::cVector2 out;
    };
    const sCase cases[] = {
        {{510, 200}, {500, 200}},     // within half a cell of both places: the first listed wins
        {{475.5f, 200}, {500, 200}},  // just inside the first place's half cell
        {{475, 200}, {462, 209}},     // exactly half a cell from it: its grid cell's centre instead
        {{100, 100}, {112, 109}},     // no place near: (100 + 13) / 50 = 2 → 2 × 50 + 25 − 13
        {{-13, -16}, {12, 9}},        // the origin lies in the first cell
    };
    for (const sCase& c : cases)
    {
        // Snapping changes its argument in place, so each case works on a copy and keeps the input
        // for the failure message.
        Engine::cVector2 p = c.in;
        m_world->snapToTowerPlace(p);
        EXPECT_FLOAT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }
    // The mask byte of this cell, column 9 and row 4, is zero, so the 1 found at 476 can come only
    // from the extra place. Lookup and snapping thus share the same strict limit.
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(475, 200)), 0) << "exactly half a cell is not on the place";
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(476, 200)), 1);
}

TEST_F(WorldTest, RoadsRunBothWaysAndSatellitesFollowTheirMainRoad)
{
    writeMask("game/m0.mask", 21 * 16);
    start(kFullMission);
    ASSERT_TRUE(m_world->loadMission(0));
    ASSERT_EQ(m_world->getPaths().size(), 2u) << "satellites are not roads of their own";
    ASSERT_EQ(m_world->getReversedPaths().size(), 2u);
    // Satellite 5 hangs on its main road's list of next paths instead of appearing in getPaths(),
    // which is why only two roads are counted above.
    cPath* main = m_world->findPath(0);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->getNextPaths().size(), 1u) << "the satellite of an unknown road is dropped";
    EXPECT_EQ(main->getNextPaths()[0]->getId(), 5);
    EXPECT_GT(main->getNextPaths()[0]->getPointsCount(), 0u);

    Engine::cVector2 first;
    Engine::cVector2 last;
    // The reversed road is found under the same id as its original. Its last point should meet the
    // original's first, and one unit of difference is allowed.
    cPath* back = m_world->findReversedPath(0);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(main->getPoint(0, first));
    ASSERT_TRUE(back->getPoint(back->getPointsCount() - 1, last));
    EXPECT_NEAR(first.x, last.x, 1.0f);
    EXPECT_NEAR(first.y, last.y, 1.0f);
    EXPECT_EQ(m_world->findPath(7), nullptr);

    unsigned index = 0;
    // Road 1 has a base point at (300, 600), 10 units away. The next query at y 450 lies between
    // the roads, over 100 units from either, so the limit of 50 rules out both.
    EXPECT_EQ(m_world->findNearestPath(Engine::cVector2(300, 590), index, 50.0f), m_world->findPath(1));
    EXPECT_EQ(m_world->findNearestPath(Engine::cVector2(300, 450), index, 50.0f), nullptr) << "no road within 50 units";

    // A unit of road 1 strikes the base at explosion point 1; without a road at the first.
    ASSERT_EQ(m_world->getBoxExplodingPositions().size(), 2u);
    // The list opens with box_exploding_pos, y 360, and continues with the listed positions, y
    // 420. Road 1 has base_index 1 and so takes the second.
    EXPECT_FLOAT_EQ(m_world->getBaseHitPosition(m_world->findPath(1)).y, 420.0f);
    EXPECT_FLOAT_EQ(m_world->getBaseHitPosition(nullptr).y, 360.0f);
}

// One world object loads several missions in turn, and points from an earlier load must not show
// up in a later one. Id 0 stands for different base points in the two missions, and the bent road
// differs from road 0 by a single unit, so matching by id or by near equality would fail here.
TEST_F(WorldTest, ARoadReadAgainHasThePointsItsBasePointsBuild)
{
    // Mission 1 keeps road 1's base points under another id and bends road 0's last point.
    const std::string bent = point(-60, 300) + point(200, 300) + point(500, 360) + point(900, 361);
    const std::string other = "<mission lives=\"5\"><background rect=\"0,0,1024,768\"><pathes>" + path(0, 0, kLowRoad) + path(3, 0, bent) +
                              "</pathes></background></mission>";
    writeMask("game/m0.mask", 21 * 16);
    start(kFullMission + other);
    // Every road against one built afresh from the base points the mission gives it.
    auto expectBuiltAfresh = [&](const std::vector<std::vector<Engine::cVector2>>& given) {
        size_t road = 0;
        // The expected lists follow this order: the roads as the document lists them, then their
        // reversed twins in the same order.
        for (const auto* list : {&m_world->getPaths(), &m_world->getReversedPaths()})
            for (const auto& path : *list)
            {
                SCOPED_TRACE(road);
                // Checked before the index is used below: a surplus road ends the lambda here
                // instead of reading past the end of the list.
                ASSERT_LT(road, given.size());
                cSplinePath fresh;
                for (const Engine::cVector2& p : given[road++])
                    fresh.addBasePoint(p);
                // The points to compare exist only after build(), which needs all base points
                // added first.
                fresh.build();
                ASSERT_EQ(path->getPointsCount(), fresh.getPointsCount());
                for (unsigned i = 0; i < fresh.getPointsCount(); ++i)
                {
                    Engine::cVector2 a, b;
                    path->getPoint(i, a);
                    fresh.getPoint(i, b);
                    // Compared exactly, without a tolerance: the same base points in the same
                    // order must give identical floats.
                    ASSERT_TRUE(a.x == b.x && a.y == b.y) << i;
                }
            }
        // Catches the opposite of the check above, a mission that yields fewer roads than
        // expected.
        EXPECT_EQ(road, given.size());
    };
    auto points = [](std::initializer_list<Engine::cVector2> list) { return std::vector<Engine::cVector2>(list); };
    const auto road = points({{-60, 300}, {200, 300}, {500, 360}, {900, 360}});
    const auto low = points({{-60, 600}, {300, 600}, {600, 500}, {900, 400}});
    const auto bentRoad = points({{-60, 300}, {200, 300}, {500, 360}, {900, 361}});
    auto reversed = [](std::vector<Engine::cVector2> list) { return std::vector<Engine::cVector2>(list.rbegin(), list.rend()); };
    // Covers loading the same mission twice, switching to another and coming back.
    for (int mission : {0, 0, 1, 0})
    {
        SCOPED_TRACE(mission);
        ASSERT_TRUE(m_world->loadMission(mission));
        if (mission == 0)
            expectBuiltAfresh({road, low, reversed(road), reversed(low)});
        else
            expectBuiltAfresh({low, bentRoad, reversed(low), reversed(bentRoad)});
    }
}

TEST_F(WorldTest, FinishingRewardsSumLevelAndSplit)
{
    writeMask("game/m0.mask", 21 * 16);
    start(kFullMission);
    ASSERT_TRUE(m_world->loadMission(0));
    // Only the first three numbers are summed, 10 + 20 + 30; the fourth and fifth are read
    // separately.
    EXPECT_EQ(m_world->getFinishMoneySum(), 60);
    EXPECT_EQ(m_world->getFinishMoney4(), 5);
    EXPECT_EQ(m_world->getFinishMoney5(), 7);
    // Level 1 earns the fourth number, 5. From level 2 the three main rewards add up from the last
    // one: 30, then 30 + 20 = 50, then 60. Levels 0 and 5 lie outside the range and earn nothing.
    const int byLevel[] = {0, 5, 30, 50, 60, 0};
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(m_world->getFinishMoneyForLevel(level), byLevel[level]) << level;
    int parts[3] = {};
    // Fills from the back: parts[2] takes up to the first reward, 10, parts[1] up to the second,
    // 20, and parts[0] gets the remaining 15.
    m_world->splitFinishMoney(parts, 45);
    EXPECT_EQ(parts[0], 15);
    EXPECT_EQ(parts[1], 20);
    EXPECT_EQ(parts[2], 10);
    // 8 fits within the first reward, so only parts[2] is filled. The same array is passed again
    // to show that the old 15 and 20 are overwritten, not added to.
    m_world->splitFinishMoney(parts, 8);
    EXPECT_EQ(parts[0], 0);
    EXPECT_EQ(parts[1], 0);
    EXPECT_EQ(parts[2], 8);
    const int in[3] = {5, 10, 20};
    int out[3] = {};
    // Subtracts from the front, the opposite direction to the split: 12 uses up the 5, takes 7 of
    // the 10 and leaves the 20 whole.
    cWorld::subtractFinishMoney(out, in, 12);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(out[2], 20);
}

TEST_F(WorldTest, DamagedOrMissingPartsFallBackSafely)
{
    // Mission 0: no background at all. Mission 1: a larger picture (offset 50, 50), a mask one
    // byte short and neither extra places nor the obsolete single place.
    writeMask("game/short.mask", 21 * 16 - 1);
    // The element names a and b don't matter, as missions are picked by position. That makes index
    // 2 the first one that doesn't exist.
    start("<a lives=\"5\"/>"
          "<b><background rect=\"0,0,1124,868\" mask=\"game/short.mask\"/></b>");
    ASSERT_TRUE(m_world->loadMission(0));
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(100, 100)), 0);
    EXPECT_TRUE(m_world->getPaths().empty());
    EXPECT_TRUE(m_world->getBoxExplodingPositions().empty());
    // With no explosion points to choose from, the answer is a zero position, not a read from the
    // empty list.
    EXPECT_EQ(m_world->getBaseHitPosition(nullptr).x, 0.0f);
    EXPECT_FALSE(m_world->loadMission(2)) << "no such mission element";

    ASSERT_TRUE(m_world->loadMission(1));
    EXPECT_EQ(m_world->getMask(), std::vector<uint8_t>(21 * 16, 0)) << "a mask of the wrong length is ignored";
    ASSERT_EQ(m_world->getExtraTowerPlaces().size(), 1u);
    EXPECT_FLOAT_EQ(m_world->getExtraTowerPlaces()[0].x, 50.0f) << "the background offset itself";
    EXPECT_FLOAT_EQ(m_world->getExtraTowerPlaces()[0].y, 50.0f);
    // The picture is 100 units larger than the field each way, and half of that is the offset 50.
    // The grid moves along with it: 50 - 13 = 37.
    EXPECT_FLOAT_EQ(m_world->getGridOrigin().x, 37.0f);
    EXPECT_FLOAT_EQ(m_world->getBoxExplodingPositions()[0].x, 50.0f) << "an absent explosion point is the offset";
}

TEST_F(WorldTest, WithoutWorldSizeTheFieldFollowsTheBackground)
{
    start("<a><background rect=\"0,0,1000,700\"/></a>", "");
    ASSERT_TRUE(m_world->loadMission(0));
    EXPECT_EQ(m_world->getFieldWidth(), 1000);
    EXPECT_EQ(m_world->getFieldHeight(), 700);
    // 1000 / 50 and 700 / 50 divide evenly, so no further column or row is added.
    EXPECT_EQ(m_world->getColumns(), 20);
    EXPECT_EQ(m_world->getRows(), 14);
}

// The cell size is a divisor in the grid arithmetic, so zero has to be caught before it. Snapping
// then leaves the point where it was, and lookups answer 0.
TEST_F(WorldTest, ACellSizeOfZeroMakesNoGridAndNoPlace)
{
    start("<a><background rect=\"0,0,1024,768\" mask=\"game/none.mask\"/></a>", "world_size=\"1024 768\"", 0);
    ASSERT_TRUE(m_world->loadMission(0));
    EXPECT_EQ(m_world->getColumns(), 0);
    EXPECT_EQ(m_world->getRows(), 0);
    Engine::cVector2 p(300, 300);
    m_world->snapToTowerPlace(p);
    EXPECT_FLOAT_EQ(p.x, 300.0f);
    EXPECT_EQ(m_world->getCellValue(Engine::cVector2(300, 300)), 0);
    std::vector<Engine::cVector2> centres;
    // Asks for value 0, which an empty cell would match, so an empty result shows that there are
    // no cells at all.
    m_world->collectCellCentres(0, centres);
    EXPECT_EQ(centres.size(), 0u);
}

// The map document's file name and the world's two sounds are whole attributes: names with
// blanks or letters beyond ASCII are neither cut at their first blank nor mangled.
TEST_F(WorldTest, TheMapPathAndTheWorldSoundsAreTheirWholeAttributes)
{
    struct sCase
    {
        const char* mapPath;
        const char* sound;
        const char* addSound;
    };
    const sCase cases[] = {
        {"game/w0.xml", "sounds/wind.wav", "crows"},
        {"game/world 0.xml", "sounds/wind at dusk.wav", "crows far away"},
        {"game/monde été.xml", "sounds/vent d'été.wav", "corbeaux au loin"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.mapPath);
        m_mapPath = c.mapPath;
        m_mapAttributes = std::string("sound=\"") + c.sound + "\" add_sound=\"" + c.addSound + "\"";
        // Only the main sound gets a file. The additional one is checked as text through
        // getAddSound().
        writeData(c.sound, soundtest::wave16(1, 44100, 88200));
        start("<mission lives=\"5\"><mission_icon rect=\"0,0,8,8\"/></mission>");
        // Made before loadMission(), so that the sound device is there when the mission's sound
        // gets its buffer.
        m_sounds = std::make_unique<Engine::cSoundManager>();
        ASSERT_EQ(m_world->getMissionNodeCount(), 1) << "the map document was found";
        ASSERT_TRUE(m_world->loadMission(0));
        EXPECT_EQ(m_world->getLives(), 5);
        EXPECT_EQ(m_world->getAddSound(), c.addSound);
        // The cast gives null both for a missing resource and for one of another type, so the
        // assertion below covers the two.
        const auto* sound = dynamic_cast<Engine::cSoundResource*>(m_resources->findResource(Engine::cResourceManager::makeKey(c.sound)));
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound->getAudioBuffer(), nullptr) << "the world sound was made of its file";
        EXPECT_NE(getMissionIconConfig(0, 0)->icon, nullptr) << "the selector reads the icon through the same path";
        // Each round needs a fresh scene, so the fixture is taken down and set up by hand. The
        // sound manager goes between the two calls, after the resources whose buffers belong to
        // its device. The last SetUp() leaves a fixture for the framework's own TearDown().
        TearDown();
        m_sounds.reset();
        SetUp();
    }
}
