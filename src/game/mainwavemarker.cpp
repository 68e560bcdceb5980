// The main wave marker: the kind row, the flights to the entry edges and the entry markers.
#include "game/mainwavemarker.h"

#include "common/hierarchies.h"
#include "common/readranges.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    const char* const kConfigFile = "game/main_wave_marker.xml";
    constexpr int kCurveExpo = 5;
    constexpr int kEaseOut = 1;
    constexpr int kEaseInOut = 2;
    // An instant start runs this many times faster than the battle.
    constexpr float kInstantSpeed = 1000.0f;

    // The marker's times in seconds and its shifts on the screen.
    constexpr float kMaxTime = 3600.0f;
    constexpr float kMaxShift = 1000000.0f;

    // The attribute's number held within min..max; the value as it was without one.
    void readFloat(Engine::iXML* node, const char* name, float& value, float min, float max)
    {
        wstringToFloatWithin(value, node->getAttribute(name), min, max);
    }

    // Works on a copy of the pair, so the value changes only when the read reports success.
    void readPair(Engine::iXML* node, const char* name, Engine::cVector2& value)
    {
        float pair[2] = {value.x, value.y};
        if (wstringToFloat2Within(pair, node->getAttribute(name), -kMaxShift, kMaxShift))
            value = Engine::cVector2(pair[0], pair[1]);
    }
}

cMainWaveMarker::cMainWaveMarker(cWorld* world, cPanZoom* camera) : m_world(world), m_camera(camera)
{
    loadConfig();
}

cMainWaveMarker::~cMainWaveMarker()
{
    // Tweens stop before the markers they move go.
    m_rowTweens.clear();
    m_nextRowTweens.clear();
    m_flightTweens.clear();
    m_entryMarkers.clear();
    m_flying.clear();
    m_row.clear();
    // Last, because m_worldNode and the kind descriptions point into this document and the markers
    // were built from them.
    releaseXml(m_document);
}

// Without a section for the world it returns early: the times stay 0 and there are no
// descriptions, so every row comes out empty.
void cMainWaveMarker::loadConfig()
{
    m_halfScreenWidth = static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f;
    m_slideY = 0.0f;
    m_document = openDataXml(kConfigFile);
    m_worldNode = findNodeForCurrentWorld(m_document);
    if (!m_worldNode)
        return;
    // The child's index is the unit kind it describes, so the order of the children in the section
    // matters. A child that can't be fetched leaves its kind without a description.
    for (int i = 0; i < m_worldNode->getChildCount(); ++i)
    {
        Engine::iXML* child = nullptr;
        if (m_worldNode->getChildAt(static_cast<unsigned>(i), child, nullptr))
            m_descriptions[i] = child;
    }
    readFloat(m_worldNode, "delay_time", m_delay, 0.0f, kMaxTime);
    readFloat(m_worldNode, "appearing_time", m_appearingTime, 0.0f, kMaxTime);
    readFloat(m_worldNode, "assignment_time", m_assignmentTime, 0.0f, kMaxTime);
    readPair(m_worldNode, "markers_delta", m_markersDelta);
    readPair(m_worldNode, "flying_markers_delta", m_flyingDelta);
    // Insets from the screen's edges (left, top, right, bottom).
    m_borders.load(m_worldNode->getAttribute("borders"), -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
    // A negative count leaves the default; a row holds at most this many markers.
    int maxCount = -1;
    // The -1 start value and the second test keep a missing or negative count from reaching the
    // unsigned member, where it would turn into a huge number.
    if (wstringToIntWithin(maxCount, m_worldNode->getAttribute("max_displayed_count"), -1, 10000) && maxCount >= 0)
        m_maxCount = static_cast<unsigned>(maxCount);
    wstringToIntWithin(m_deltaXForTournament, m_worldNode->getAttribute("delta_x_for_tournament"), -1000000, 1000000);
    readFloat(m_worldNode, "markers_delta_left", m_markersDeltaLeft, -kMaxShift, kMaxShift);
}

bool cMainWaveMarker::waveHasKind(int kind, bool next) const
{
    return m_world && (next ? m_world->nextWaveHasUnitKind(kind) : m_world->waveHasUnitKind(kind));
}

void cMainWaveMarker::start(bool instant)
{
    if (!m_world)
        return;
    // Emptied before collecting, so groups of the wave before don't mix with those announced from
    // the current wave time on.
    m_upcoming.clear();
    m_instant = instant;
    m_world->collectUpcomingSpawns(m_upcoming, m_world->getWaveTime());
    // The first start has no row to fly from yet. It only shows one, and update launches the
    // flights when the appearing time has run out.
    if (!m_started)
    {
        showRow(false);
        m_started = true;
        return;
    }
    // The flights must come first: they take their starting points from the row on show, which
    // showRow(true) throws away.
    launchFlights();
    showRow(true);
}

// Spreads n markers evenly around 0 on x: three markers 40 apart get -40, 0 and 40, four get -60,
// -20, 20 and 60. The y shift is the same for the whole row.
Engine::cVector2 cMainWaveMarker::getRowSlot(int i, int n) const
{
    return Engine::cVector2(static_cast<float>(n - 1) * m_markersDelta.x * -0.5f + static_cast<float>(i) * m_markersDelta.x, m_markersDelta.y);
}

// The tweens hold plain pointers to the row's markers, so they are cleared before the markers are.
void cMainWaveMarker::releaseRow()
{
    m_rowTweens.clear();
    m_nextRowTweens.clear();
    m_row.clear();
}

// Same order as for the row: the tweens go before the markers they point at.
void cMainWaveMarker::releaseFlights()
{
    m_flightTweens.clear();
    m_flying.clear();
}

// Builds one marker per described kind of the wave, in ascending kind order, and slides them in.
// For the next wave the old row is released first; the current wave's row is shown only at the
// first start, when there is none to release.
void cMainWaveMarker::showRow(bool next)
{
    if (next)
        releaseRow();
    for (int kind = 0; kind < cWave::kUnitKinds; ++kind)
    {
        if (!waveHasKind(kind, next))
            continue;
        // A kind without a description has nothing to show: it stays out of the row.
        auto description = m_descriptions.find(kind);
        if (description == m_descriptions.end())
            continue;
        m_row.push_back(std::make_shared<cTypeMarker>(description->second));
    }
    cMarkerTweens& tweens = next ? m_nextRowTweens : m_rowTweens;
    const int n = static_cast<int>(m_row.size());
    for (int i = 0; i < n; ++i)
    {
        cTypeMarker& marker = *m_row[static_cast<size_t>(i)];
        // The marker's own position from its description is the base, and the slot is added to it.
        // On a screen 1024 wide, three markers based at x 0 and 40 apart start at -40, 0 and 40
        // and slide to 472, 512 and 552.
        const Engine::cVector2 from = marker.getPosition() + getRowSlot(i, n);
        marker.setPosition(from);
        const Engine::cVector2 to = from + Engine::cVector2(m_halfScreenWidth, m_slideY);
        tweens.add(new TweenPosition(&marker, from, to, m_appearingTime, kCurveExpo, kEaseOut, 0.0f, false));
    }
    // Only the first row starts this countdown; when it ends, update launches the flights and
    // brings in the next wave's row.
    if (!next)
        m_countdownA = m_appearingTime;
    Engine::debugLog("cMainWaveMarker: a row of %d kinds", n);
}

// Sends one marker per announced group from its kind's place in the row to its path's entry edge.
// The markers gather in a local list and move to m_flying only when all groups could be placed.
// They are held by shared pointers, so these moves don't change the addresses the tweens use.
void cMainWaveMarker::launchFlights()
{
    std::vector<std::vector<std::shared_ptr<cTypeMarker>>> lists;
    for (const auto& [pathId, records] : m_upcoming)
    {
        std::vector<std::shared_ptr<cTypeMarker>> inner;
        int c = 0;
        for (const sUpcomingSpawn& record : records)
        {
            const int kind = record.unitKind;
            auto description = m_descriptions.find(kind);
            const bool known = kind >= 0 && static_cast<size_t>(kind) < m_descriptions.size() && description != m_descriptions.end();
            // The group's place in the row: the kinds before its own that the wave has (counted
            // only for a kind the row knows, which a damaged file cannot make huge).
            int r = 0;
            // With kinds 0, 2 and 5 in the wave, all described, a group of kind 5 counts 0 and 2,
            // so r is 2, the third marker of the row.
            for (int j = 0; known && j < kind; ++j)
                if (waveHasKind(j, false))
                    ++r;
            if (!known || static_cast<size_t>(r) >= m_row.size())
            {
                // A group the row cannot show stops the launch: no flights and no entry markers
                // this wave (the flights already set up go with their tweens).
                releaseFlights();
                return;
            }
            auto marker = std::make_shared<cTypeMarker>(description->second);
            const Engine::cVector2 from = m_row[static_cast<size_t>(r)]->getPosition();
            marker->setPosition(from);
            // The number of flights this path really gets, needed to centre them: five groups with
            // a limit of 3 are spread as three, and the loop stops after the third.
            const int m = static_cast<int>(std::min<size_t>(records.size(), m_maxCount));
            Engine::cVector2 target = getFlightTarget(static_cast<int>(pathId), c, m);
            // The target is in battlefield coordinates while markers move and draw on the screen.
            // It is converted once, at launch, and doesn't follow the camera afterwards.
            if (m_camera)
                m_camera->worldToScreen(target);
            ++c;
            m_flightTweens.add(new TweenPosition(marker.get(), from, target, m_assignmentTime, kCurveExpo, kEaseInOut, 0.0f, false));
            inner.push_back(std::move(marker));
            if (static_cast<unsigned>(c) == m_maxCount)
                break;
        }
        lists.push_back(std::move(inner));
    }
    size_t flights = 0;
    for (auto& list : lists)
    {
        flights += list.size();
        m_flying.push_back(std::move(list));
    }
    // Runs as long as the flights do; at its end update swaps them for the entry markers.
    m_countdownB = m_assignmentTime;
    Engine::debugLog("cMainWaveMarker: %d flights", static_cast<int>(flights));
}

// Spreads the flights along the edge, centred on the entry point: for three flights 30 apart the
// shifts are -30, 0 and 30, on x or on y as findEntryEdge reports.
Engine::cVector2 cMainWaveMarker::getFlightTarget(int pathId, int i, int m) const
{
    Engine::cVector2 point;
    bool alongX = true;
    if (!findEntryEdge(m_world, m_camera, pathId, m_borders, point, alongX))
        return Engine::cVector2(0.0f, 0.0f);
    if (alongX)
        return point + Engine::cVector2(static_cast<float>(i) * m_flyingDelta.x + static_cast<float>(m - 1) * m_flyingDelta.x * -0.5f, 0.0f);
    return point + Engine::cVector2(0.0f, static_cast<float>(i) * m_flyingDelta.y + static_cast<float>(m - 1) * m_flyingDelta.y * -0.5f);
}

// The flights have landed, so their markers go and one entry marker per path takes over, built
// from the same groups m_upcoming held for the launch.
void cMainWaveMarker::createEntryMarkers()
{
    releaseFlights();
    for (const auto& [pathId, records] : m_upcoming)
    {
        auto marker = std::make_unique<cEntryPointMarkerExt>(records, m_descriptions, static_cast<int>(pathId), m_world, m_camera, m_borders,
                                                             m_flyingDelta, m_maxCount, m_worldNode);
        marker->placePointer();
        m_entryMarkers.push_back(std::move(marker));
    }
    Engine::debugLog("cMainWaveMarker: %d entry markers", static_cast<int>(m_upcoming.size()));
}

void cMainWaveMarker::onUnitSpawned(int pathId, const sWaveEntry& entry, float initialStartTime)
{
    bool matched = false;
    for (auto& marker : m_entryMarkers)
        if (marker->getPathId() == pathId)
            matched = marker->onUnitSpawned(entry.unitId, initialStartTime);
    // A spawn may come while the flights are still in the air and no entry marker can take it. It
    // is kept here, and update offers it again later.
    if (!matched)
        m_unmatched.push_back({pathId, entry.unitId, initialStartTime});
}

void cMainWaveMarker::update(float dt)
{
    if (!m_camera)
        return;
    // Instant mode lasts while any tween runs. Flights launched within an update add new tweens,
    // so the next update is still sped up; a frame of 0.016 seconds then counts as 16 for
    // everything below, countdowns included.
    if (m_instant)
    {
        m_instant = m_rowTweens.isRunning() || m_flightTweens.isRunning() || m_nextRowTweens.isRunning();
        if (m_instant)
            dt *= kInstantSpeed;
    }
    for (auto& marker : m_entryMarkers)
        marker->update(dt);
    // The delay is used up once, before anything else moves, and isn't set again for later waves.
    // Entry markers are updated above it and don't wait.
    if (m_delay > 0.0f)
    {
        m_delay -= dt;
        return;
    }
    // The tweens step before the countdowns are looked at, so the row has moved on by this frame
    // before the flights read their starting points from it.
    m_rowTweens.step(dt);
    m_flightTweens.step(dt);
    m_nextRowTweens.step(dt);
    if (m_countdownA > 0.0f)
    {
        m_countdownA -= dt;
        if (m_countdownA <= 0.0f)
        {
            launchFlights();
            showRow(true);
            // Leaves now so that this frame's time isn't also taken off the countdown
            // launchFlights has just set; in instant mode that could end the flights before they
            // moved.
            return;
        }
    }
    if (m_countdownB > 0.0f)
    {
        m_countdownB -= dt;
        if (m_countdownB <= 0.0f)
            createEntryMarkers();
    }
    // Held back while flights are under way. A spawn that a marker of its path accepts is erased,
    // so it isn't offered twice; the others stay for the next update.
    if (m_countdownB <= 0.0f)
        for (auto& marker : m_entryMarkers)
            for (auto it = m_unmatched.begin(); it != m_unmatched.end();)
            {
                if (it->pathId == marker->getPathId() && marker->onUnitSpawned(it->enemyId, it->initialStartTime))
                    it = m_unmatched.erase(it);
                else
                    ++it;
            }
}

void cMainWaveMarker::draw()
{
    // Shown only at the camera's smallest zoom, and not while an instant start is still settling.
    if (!m_camera || m_instant || m_camera->getZoom() != m_camera->getMinZoom())
        return;
    for (auto& marker : m_row)
        marker->drawAt(marker->getPosition());
    for (auto& list : m_flying)
        for (auto& marker : list)
            marker->drawAt(marker->getPosition());
    // Drawn last, so the entry markers lie over the row and the flights.
    for (auto& marker : m_entryMarkers)
        marker->draw();
}
