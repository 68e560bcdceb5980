// Reading the world description and a world's map document into the battlefield of a mission.
#include "game/world.h"

#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/utils.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/binaryvalues.h"
#include "file/wholefile.h"
#include "game/missionmanager.h"
#include "game/roadlayer.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "mathutil.h"
#include "motion/path.h"
#include "resource/resourcemanager.h"
#include "sound/soundmanager.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    // Turns the worlds file and a world's map document into the data of a battlefield: grid and
    // tower mask, roads, satellites, bridges, crossroads, goal points and prize money. The
    // constructor reads what the worlds share, selectWorld() opens one map document, and
    // loadMission() then reads one mission from it, mainly through readBackground(), whose steps
    // build on each other. Positions from the map are shifted by a common offset that centres the
    // field on the background picture. Saving covers the repair counter and the mission manager's
    // own record.
    const char* const kWorldsFile = "game/worlds.xml";

    // The records handed out; their holders keep them alive, so no picture outlives the
    // graphics device at exit.
    std::vector<std::weak_ptr<cWorld::sMissionIconConfig>> g_missionIcons;

    bool g_worldSizeRead = false;
    int g_worldWidth = 1024;
    int g_worldHeight = 768;

    // The field's largest side in world units (a map picture larger than any texture), and the
    // largest grid cell.
    constexpr float kMaxWorldSide = 16384.0f;
    constexpr int kMaxCellSize = 4096;
    // A mission's start money and lives, and the list indices a map names.
    constexpr int kMaxStartMoney = 1000000;
    constexpr int kMaxLives = 100000;
    constexpr int kMaxListIndex = 100000;
    // A crossroad's radius over the map.
    constexpr float kMaxRadius = 100000.0f;

    // The attribute's number held within min..max; the fallback without one.
    int readInt(Engine::iXML* node, const char* name, int fallback, int min, int max)
    {
        int value = fallback;
        if (node)
            wstringToIntWithin(value, node->getAttribute(name), min, max);
        return value;
    }

    int truncProduct(float size, float scale)
    {
        return Engine::truncateToInt(size * scale);
    }
}

// Reads the file on the first call and answers from the cached numbers afterwards. Without the
// file the size stays 1024 x 768.
void getWorldSize(int& width, int& height)
{
    if (!g_worldSizeRead)
    {
        // Set before the file is opened, so a failed open is not tried again on each call;
        // resetWorldSize() allows a new try.
        g_worldSizeRead = true;
        if (Engine::iXML* document = openDataXml(kWorldsFile))
        {
            // A missing attribute gives 0 x 0: the field then follows the background's size.
            float size[2] = {0.0f, 0.0f};
            wstringToFloat2Within(size, document->getAttribute("world_size"), 0.0f, kMaxWorldSide);
            g_worldWidth = Engine::truncateToInt(size[0]);
            g_worldHeight = Engine::truncateToInt(size[1]);
        }
    }
    width = g_worldWidth;
    height = g_worldHeight;
}

void resetWorldSize()
{
    g_worldSizeRead = false;
    g_worldWidth = 1024;
    g_worldHeight = 768;
}

cWorld::cWorld() : m_roads(std::make_unique<cRoadLayer>()), m_glow(std::make_unique<cGlow>(0.0f, 0.0f, 0.0f))
{
    // The tower places glow in the buttons' green.
    m_glow->setColor(0.5f, 0.9f, 0.5f);
    m_description = openDataXml(kWorldsFile);
    if (!m_description)
    {
        Engine::debugLog("(WW) cWorld: no %s, the battlefield has no cell skin", kWorldsFile);
        return;
    }
    DXColor tint(m_gameOverTint);
    // An absent or unreadable colour leaves m_gameOverTint at its default.
    if (!m_description->getAttribute("game_over_color").empty() && wstringToColor(tint, m_description->getAttribute("game_over_color")))
        m_gameOverTint = tint.toArgb();
    Engine::iXML* worlds = findXmlChild(m_description, "worlds");
    m_worldCount = worlds ? worlds->getChildCount() : 0;
    // With a game state, the smaller of the two counts wins, so selectWorld() refuses worlds that
    // the state does not count.
    if (cGameState* state = getGameState())
        m_worldCount = std::min(m_worldCount, state->getWorldsCount());
    setCellSkin(findXmlChild(m_description, "cell"));
    m_roads->load(findXmlChild(m_description, "road"));
    if (Engine::iXML* point = findXmlChild(m_description, "point"))
        m_pointMarker = std::make_unique<gfxSprite>(point, nullptr);
}

cWorld::~cWorld()
{
    clearMissionIconConfigs();
    m_satellites.clear();
    m_paths.clear();
    m_reversedPaths.clear();
    m_bridges.clear();
    m_sound.reset();
    m_glow.reset();
    m_missionManager.reset();
}

// The order of the record is the counter, then the mission manager's data; loadRecord() must read
// it the same way.
void cWorld::save(Engine::iFile* file)
{
    if (file)
        Engine::writeValue(*file, m_repairWaveCounter);
    if (m_missionManager)
        m_missionManager->save(file);
}

// Drops the result; a caller that must know whether the record was valid uses loadRecord().
void cWorld::load(Engine::iFile* file)
{
    loadRecord(file);
}

// The counter is checked before it is stored, so a bad value leaves the old one in place. The
// manager's part is read only if a manager exists, so loadMission() has to come first when the
// record holds one.
bool cWorld::loadRecord(Engine::iFile* file)
{
    int32_t counter = 0;
    // The repair counts at most two waves ahead, and -1 once it has run out.
    if (!file || !Engine::readValue(*file, counter) || counter < -1 || counter > 2)
        return false;
    m_repairWaveCounter = counter;
    return !m_missionManager || m_missionManager->loadRecord(file);
}

// A null element keeps the present skin. buildGrid() takes its cell size from here, so a skin
// chosen after loadMission() does not change that mission's columns and rows.
void cWorld::setCellSkin(Engine::iXML* element)
{
    if (!element)
        return;
    auto skin = std::make_unique<gfxAnimation>(element);
    Engine::cRect rect;
    skin->getRect(rect);
    // The sprite's rectangle holds its width and height in its right and bottom fields.
    rect.right -= 2.0f;
    rect.bottom -= 2.0f;
    skin->setRect(rect);
    // Without the attribute the size is 0, which gives a scale of 0 here and no grid in
    // buildGrid().
    m_cellSize = readInt(element, "cell_size", 0, 0, kMaxCellSize);
    const int skinWidth = truncProduct(rect.right, skin->getScale().x);
    // A skin without width would divide by zero: it is drawn at scale 0 (not at all).
    m_cellScale = skinWidth != 0 ? static_cast<float>(m_cellSize) / static_cast<float>(skinWidth) : 0.0f;
    m_cellSkin = std::move(skin);
}

// An index outside the "cells" list leaves the skin as it was.
void cWorld::selectCellsSkin(int index)
{
    Engine::iXML* cells = findXmlChild(m_description, "cells");
    Engine::iXML* skin = nullptr;
    if (!cells || index < 0 || !cells->getChildAt(static_cast<unsigned>(index), skin, nullptr) || !skin)
        return;
    setCellSkin(skin);
}

// False means just that the index is out of range. A world without a node or a readable map still
// returns true, and loadMission() then fails because there is no map document.
bool cWorld::selectWorld(int worldIndex)
{
    // Cleared first, so a failed selection cannot leave the previous world's map in use.
    m_mapDocument = nullptr;
    m_worldIndex = worldIndex;
    m_worldNumber = ::getWorldNumber(worldIndex);
    if (worldIndex < 0 || worldIndex >= m_worldCount)
        return false;
    Engine::iXML* world = findWorldNodeByIndex(m_description, worldIndex);
    if (!world)
        return true;
    // File names are the whole attribute: they may hold blanks.
    const std::string path = readPathAttribute(world);
    m_mapDocument = path.empty() ? nullptr : openDataXml(path);
    if (m_mapDocument)
    {
        // Reset before reading, so a map without the attribute does not inherit the number of the
        // world selected before.
        m_missionsToOpenNextWorld = -1;
        wstringToIntWithin(m_missionsToOpenNextWorld, m_mapDocument->getAttribute("missions_to_open_next_world"), -1, kMaxListIndex);
    }
    else
        Engine::debugLog("(WW) cWorld: world %d names no readable map document \"%s\"", m_worldNumber, path.c_str());
    if (Engine::iXML* title = findXmlChild(world, "title"))
        m_title = title->getAttribute("string");
    return true;
}

// Needs a map document; loadMission() checks for one before the call. A map that names no sound
// leaves the current one alone.
void cWorld::startWorldSound()
{
    const std::string name = Engine::wideToUtf8(m_mapDocument->getAttribute("sound"));
    if (name.empty())
        return;
    m_sound.reset();
    Engine::cSoundManager* sounds = Engine::cSoundManager::getInstance();
    if (!sounds)
        return;
    // m_sound owns the sound while the manager is given a raw pointer to play.
    m_sound.reset(sounds->createSound(name, false));
    if (m_sound)
        sounds->play(m_sound.get());
}

int cWorld::getMissionNodeCount() const
{
    return m_mapDocument ? m_mapDocument->getChildCount() : 0;
}

// The world's sound starts before the mission index is checked, so it plays even when the call
// returns false. A mission without a background still counts as loaded.
bool cWorld::loadMission(int missionIndex)
{
    if (!m_mapDocument)
        return false;
    startWorldSound();
    m_addSound = Engine::wideToUtf8(m_mapDocument->getAttribute("add_sound"));
    Engine::iXML* mission = nullptr;
    if (missionIndex < 0 || !m_mapDocument->getChildAt(static_cast<unsigned>(missionIndex), mission, nullptr) || !mission)
        return false;

    m_moneyStart = readInt(mission, "money_start", 0, 0, kMaxStartMoney);
    m_lives = readInt(mission, "lives", 0, 0, kMaxLives);
    if (cGameState* state = getGameState())
    {
        state->setGameMoney(m_moneyStart);
        state->setLives(m_lives);
        state->setInt("mission_lives_start", m_lives);
    }
    // Replaced by a fresh array before loading, so no amount of the previous mission is left over.
    m_finishMoney = cArray<int, 5>();
    m_finishMoney.load(mission->getAttribute("money_finish"), 0, readRanges::kMostAmount);

    // Must exist before readBackground(), which hands it the objects and the background.
    m_missionManager = std::make_unique<cMissionManager>();
    m_extraTowerPlaces.clear();
    Engine::iXML* background = findXmlChild(mission, "background");
    if (background)
        readBackground(background);
    readWaves(mission);
    // A repair still counting when a mission is loaded is marked as run out, so the next
    // takeWaveCallDone() returns true; a counter of 0 stays 0.
    if (m_repairWaveCounter > 0)
        m_repairWaveCounter = -1;
    return true;
}

// The order matters: the picture's size gives the offset, the grid gives the mask its size, and
// the roads must exist before satellites, bridges and goal points refer to them.
void cWorld::readBackground(Engine::iXML* background)
{
    m_boxExplodingPositions.clear();
    m_background = std::make_unique<gfxSprite>(background, "background");
    Engine::cVector2 offset;
    getBackgroundOffset(offset);

    // The single position goes in first, ahead of those from the list.
    m_boxExplodingPositions.push_back(readXmlPoint(background, "box_exploding_pos") + offset);
    forEachXmlChild(findXmlChild(background, "box_exploding_positions"),
                    [&](Engine::iXML* item) { m_boxExplodingPositions.push_back(readXmlPoint(item, "point") + offset); });

    // Sets the columns and rows that readMask() compares the file's length with.
    buildGrid(offset);
    std::string maskName;
    wstringToString(maskName, background->getAttribute("mask"));
    readMask(maskName);

    m_missionManager->loadObjects(background, offset, m_boxExplodingPositions);
    // The background effects are centred on the logical screen rather than the field.
    const Engine::cVector2 centring(static_cast<float>((getMapWidth() - gfxRenderer::getScreenWidth()) / 2),
                                    static_cast<float>((getMapHeight() - gfxRenderer::getScreenHeight()) / 2));
    m_missionManager->loadBackground(background, centring);

    readPaths(background, offset);
    readSatellites(background, offset);

    m_bridges.clear();
    forEachXmlChild(findXmlChild(background, "bridges"), [&](Engine::iXML* item) {
        auto bridge = std::make_shared<gfxSprite>(item, nullptr);
        bridge->setPosition(bridge->getPosition() + offset);
        m_bridges.push_back(bridge);
        const Engine::cVector2 enter = readXmlPoint(item, "enter_pos") + offset;
        const Engine::cVector2 exit = readXmlPoint(item, "exit_pos") + offset;
        // Both directions of a road learn of the bridge; satellite roads do not.
        for (auto* list : {&m_paths, &m_reversedPaths})
            for (auto& path : *list)
                path->addBridge(enter.x, enter.y, exit.x, exit.y);
    });

    loadCrossroads(background, offset);
    loadGoalPoints();

    forEachXmlChild(findXmlChild(background, "extra_tower_places"),
                    [&](Engine::iXML* item) { m_extraTowerPlaces.push_back(readXmlPoint(item, "position") + offset); });
    // The list has at least one place after this, taken from the older single attribute when
    // "extra_tower_places" yields none.
    if (m_extraTowerPlaces.empty())
        m_extraTowerPlaces.push_back(readXmlPoint(background, "tower_place_on_box") + offset);
}

void cWorld::loadCrossroads(Engine::iXML* background, const Engine::cVector2& offset)
{
    m_crossroads.clear();
    forEachXmlChild(findXmlChild(background, "crossroads"), [&](Engine::iXML* item) {
        sCrossroadPlace place;
        place.centre = readXmlPoint(item, "position") + offset;
        wstringToFloatWithin(place.radius, item->getAttribute("radius"), 0.0f, kMaxRadius);
        m_crossroads.push_back(place);
    });
}

// Needs the explosion positions and the roads already read.
void cWorld::loadGoalPoints()
{
    m_goalPoints.clear();
    // 35 x 1.923077 points back from the road's point nearest to the explosion.
    constexpr int kApproachSteps = 67;
    for (const Engine::cVector2& position : m_boxExplodingPositions)
    {
        unsigned index = 0;
        const cPath* path = findNearestPath(position, index, 1e13f);
        // A position with no road in range adds no goal, so the two lists may differ in length and
        // must not be matched by index.
        if (!path)
            continue;
        Engine::cVector2 point(0.0f, 0.0f);
        // A nearest point of 200 gives the goal at point 133. The comparison is made in int
        // because the unsigned index would wrap below 67.
        if (static_cast<int>(index) - kApproachSteps >= 0)
            path->getPoint(index - kApproachSteps, point);
        m_goalPoints.push_back(point);
    }
}

// Builds each road forwards and reversed under the same id. Splines built for the previous load
// are copied when the base points match, which saves building them again.
void cWorld::readPaths(Engine::iXML* background, const Engine::cVector2& offset)
{
    m_satellites.clear();
    m_paths.clear();
    m_reversedPaths.clear();
    // Filled beside m_builtRoads, which is still being searched; the two are swapped over only at
    // the end.
    std::vector<sBuiltRoad> built;
    // The same base points bit for bit build the same road.
    auto sameBits = [](const std::vector<Engine::cVector2>& a, const std::vector<Engine::cVector2>& b) {
        // The test for empty lists keeps memcmp from being given null pointers.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Engine::cVector2)) == 0);
    };
    forEachXmlChild(findXmlChild(background, "pathes"), [&](Engine::iXML* item) {
        std::vector<Engine::cVector2> points;
        forEachXmlChild(item, [&](Engine::iXML* point) { points.push_back(readXmlPoint(point, "point") + offset); });
        // Path ids are compared only for equality.
        const int id = readInt(item, "id", -1, INT_MIN, INT_MAX);
        const int baseIndex = readInt(item, "base_index", 0, -1, kMaxListIndex);
        for (bool reversed : {false, true})
        {
            auto path = std::make_unique<cPath>(static_cast<unsigned>(points.size()));
            path->setId(id);
            path->setBaseIndex(baseIndex);
            if (reversed)
                for (auto it = points.rbegin(); it != points.rend(); ++it)
                    path->addBasePoint(*it);
            else
                for (const auto& point : points)
                    path->addBasePoint(point);
            // The key is the list of base points as the path holds them, in driving order, so the
            // two directions are normally separate entries.
            sBuiltRoad road{path->getBasePoints(), std::make_unique<cSplinePath>()};
            const auto same = std::find_if(m_builtRoads.begin(), m_builtRoads.end(),
                                           [&](const sBuiltRoad& before) { return sameBits(before.given, road.given); });
            if (same != m_builtRoads.end())
                path->copyBuilt(*same->built);
            else
                path->build();
            // The cache keeps its own copy of the spline, because the path itself moves into the
            // road lists and is destroyed when they are cleared.
            road.built->copyBuilt(*path);
            built.push_back(std::move(road));
            // A road of fewer than four points has no spline and is dropped.
            if (path->getPointsCount() > 0)
                (reversed ? m_reversedPaths : m_paths).push_back(std::move(path));
        }
    });
    // Replaces the whole cache, so roads that this mission does not use are forgotten.
    m_builtRoads = std::move(built);
}

// Runs after readPaths(), which clears m_satellites and creates the main roads looked up here.
void cWorld::readSatellites(Engine::iXML* background, const Engine::cVector2& offset)
{
    forEachXmlChild(findXmlChild(background, "satellite_pathes"), [&](Engine::iXML* item) {
        // A path id, compared only for equality.
        cPath* main = findPath(readInt(item, "satellite_of", -1, INT_MIN, INT_MAX));
        if (!main)
        {
            Engine::debugLog("(WW) cWorld: a satellite path follows no main path, dropped");
            return;
        }
        auto satellite = std::make_unique<cPath>(static_cast<unsigned>(item->getChildCount()));
        satellite->setId(readInt(item, "id", -1, INT_MIN, INT_MAX));
        // The main road stores a plain pointer. Moving the unique_ptr into m_satellites later
        // leaves the object at the same address, so the pointer stays valid while the world holds
        // it.
        main->addNextPath(satellite.get());
        forEachXmlChild(item, [&](Engine::iXML* point) { satellite->addBasePoint(readXmlPoint(point, "point") + offset); });
        satellite->build();
        // The main road follows on into its satellite; the world owns it apart from the roads
        // the enemies start on.
        m_satellites.push_back(std::move(satellite));
    });
}

void cWorld::buildGrid(const Engine::cVector2& offset)
{
    // A cell size that is not positive makes no grid (it would divide by zero).
    if (m_cellSize <= 0)
    {
        m_columns = 0;
        m_rows = 0;
        m_gridOrigin = offset;
        return;
    }
    const int width = getFieldWidth();
    const int height = getFieldHeight();
    // Rounds up, so the cells cover the whole field: 1024 x 768 with a cell size of 50 gives 21
    // columns and 16 rows.
    m_columns = static_cast<int>(std::ceil(static_cast<double>(width) / m_cellSize));
    m_rows = static_cast<int>(std::ceil(static_cast<double>(height) / m_cellSize));
    // Spreads the overhang over both sides: 21 columns of 50 are 26 wider than 1024, so the grid
    // begins 13 left of the field.
    m_gridOrigin.x = offset.x + static_cast<float>((width - m_columns * m_cellSize) / 2);
    m_gridOrigin.y = offset.y + static_cast<float>((height - m_rows * m_cellSize) / 2);
}

// The mask holds one byte for each grid cell, so buildGrid() must have run.
void cWorld::readMask(const std::string& name)
{
    const size_t cells = static_cast<size_t>(std::max(0, m_columns)) * static_cast<size_t>(std::max(0, m_rows));
    // Zeros of the right size come first; they remain when there is no name or the file does not
    // fit.
    m_mask.assign(cells, 0);
    if (name.empty())
        return;
    std::vector<uint8_t> bytes;
    // An exception while reading is treated like a file that could not be read, so loading the
    // mission goes on.
    try
    {
        if (!Engine::readWholeFile(name, bytes))
            bytes.clear();
    }
    catch (...)
    {
        bytes.clear();
    }
    // The length must match exactly: a grid of 21 x 16 needs 336 bytes.
    if (bytes.size() == cells)
        m_mask = std::move(bytes);
    else
        Engine::debugLog("(WW) cWorld: mask \"%s\" holds %zu bytes, the grid %zu cells: no tower places", name.c_str(), bytes.size(), cells);
}

// Half of what the picture has beyond the field on each axis: a picture 1280 wide over a field of
// 1024 gives 128. Both sizes depend on m_background, so it has to be set first.
void cWorld::getBackgroundOffset(Engine::cVector2& out) const
{
    out = Engine::cVector2(static_cast<float>(getMapWidth() - getFieldWidth()) * 0.5f,
                           static_cast<float>(getMapHeight() - getFieldHeight()) * 0.5f);
}

int cWorld::getMapWidth() const
{
    return m_background ? m_background->getDrawnWidth() : 0;
}

int cWorld::getMapHeight() const
{
    return m_background ? m_background->getDrawnHeight() : 0;
}

int cWorld::getFieldWidth() const
{
    int width = 0;
    int height = 0;
    getWorldSize(width, height);
    // Only a world width of 1024 fixes the field; with any other value the field is as wide as the
    // picture and the horizontal offset is 0.
    return width == 1024 ? 1024 : getMapWidth();
}

int cWorld::getFieldHeight() const
{
    int width = 0;
    int height = 0;
    getWorldSize(width, height);
    return height == 768 ? 768 : getMapHeight();
}

int cWorld::getFinishMoneySum() const
{
    return m_finishMoney[0] + m_finishMoney[1] + m_finishMoney[2];
}

// With amounts 50, 30, 20 and 10 in slots 0 to 3, the levels 1 to 4 give 10, 20, 50 and 100. Slot
// 3 stands apart and is not part of the sum.
int cWorld::getFinishMoneyForLevel(int level) const
{
    switch (level)
    {
    case 1: return m_finishMoney[3];
    case 2: return m_finishMoney[2];
    case 3: return m_finishMoney[1] + m_finishMoney[2];
    case 4: return getFinishMoneySum();
    default: return 0;
    }
}

// Shares amount over three parts, filling the last part first. With slots 50, 30 and 20, an amount
// of 60 gives out 0, 10 and 50. Whatever exceeds the total of the three is not handed out.
void cWorld::splitFinishMoney(int out[3], int amount) const
{
    out[0] = m_finishMoney[2];
    out[1] = m_finishMoney[1];
    out[2] = m_finishMoney[0];
    for (int part : {2, 1, 0})
    {
        if (out[part] < amount)
            amount -= out[part];
        else
        {
            out[part] = amount;
            amount = 0;
        }
    }
}

// Takes amount away starting with the first part: 35 from 20, 30 and 50 leaves 0, 15 and 50.
void cWorld::subtractFinishMoney(int out[3], const int in[3], int amount)
{
    for (int part = 0; part < 3; ++part)
    {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow; a negative part or amount takes nothing.
        const int taken = std::clamp(amount, 0, std::max(0, in[part]));
        out[part] = in[part] - taken;
        amount -= taken;
    }
}

// Reports a run-out counter once: the -1 is set back to 0, so the next call returns false.
bool cWorld::takeWaveCallDone()
{
    if (m_repairWaveCounter >= 0)
        return false;
    m_repairWaveCounter = 0;
    return true;
}

// The result is never null; if the world, the map, the mission or its icon is not found, the
// record comes back with its defaults.
std::shared_ptr<cWorld::sMissionIconConfig> getMissionIconConfig(int worldIndex, int missionIndex)
{
    auto config = std::make_shared<cWorld::sMissionIconConfig>();
    // Removes the entries of records nobody holds any more, so the list does not grow with each
    // request.
    std::erase_if(g_missionIcons, [](const auto& record) { return record.expired(); });
    g_missionIcons.push_back(config);
    Engine::iXML* world = findWorldNodeByIndex(openDataXml(kWorldsFile), worldIndex);
    const std::string path = readPathAttribute(world);
    Engine::iXML* map = path.empty() ? nullptr : openDataXml(path);
    Engine::iXML* mission = nullptr;
    if (!map || missionIndex < 0 || !map->getChildAt(static_cast<unsigned>(missionIndex), mission, nullptr) || !mission)
        return config;
    Engine::iXML* icon = findXmlChild(mission, "mission_icon");
    if (!icon)
        return config;
    config->icon = std::make_unique<gfxAnimation2>(icon);
    int showIndex = 0;
    // A flag: any number but 0 sets it.
    wstringToIntWithin(showIndex, icon->getAttribute("need_show_index"), INT_MIN, INT_MAX);
    config->showIndex = showIndex != 0;
    // A corner compared only for equality.
    wstringToULongWithin(config->anchor, icon->getAttribute("button_anchor"), 0u, UINT32_MAX);
    config->additionalGoal = findXmlChild(icon, "additional_goal");
    return config;
}

// Forgets the weak references and frees no record that is still held elsewhere.
void clearMissionIconConfigs()
{
    g_missionIcons.clear();
}
