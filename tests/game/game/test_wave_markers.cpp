// The wave markers on the default battlefields: the kind row sliding in, the flights landing on
// the edge where the path comes in, the entry queues (their slots, the slide after a group's
// last spawn, the countdown that stops while paused, groups of one kind told apart), the arrow
// going with the last marker, the rebuild after a zoom change, and a kind without description.
#include "missionscreenkit.h"

#include "common/readranges.h"
#include "common/xmldocuments.h"
#include "game/entrypointmarker.h"
#include "game/mainwavemarker.h"
#include "game/panzoom.h"
#include "game/typemarker.h"
#include "game/waveunits.h"
#include "xml/xml.h"

#include <cmath>
#include <fstream>
#include <string>

namespace
{
    using namespace missionscreentest;

    // Kinds 0-3 with sizes 48 (big) and 32 (small), warning at 6 s, and the arrow.
    std::string markerFile(int maxCount, int kinds = 4)
    {
        std::string file = "<main_wave_marker><worlds><world world_number=\"0\" delay_time=\"0.3\" appearing_time=\"0.6\" "
                           "assignment_time=\"0.8\" markers_delta=\"56,0\" flying_markers_delta=\"36,36\" borders=\"24,56,24,120\" "
                           "pointer_borders=\"64,96,64,160\" shift_time=\"0.4\" speed=\"1.5\" max_displayed_count=\"" +
                           std::to_string(maxCount) + "\">";
        for (int k = 0; k < kinds; ++k)
            file += "<kind texture=\"enemy_badge_" + std::to_string(k) +
                    "_out\" position=\"0,36\" hotspot=\"32,32\" big_size=\"48,48\" small_size=\"32,32\" warning_delta=\"6\"/>";
        return file + "<pointer texture=\"wave_pointer_out\" hotspot=\"20,20\"/></world></worlds></main_wave_marker>";
    }

    class WaveMarkersTest : public MissionScreenTest
    {
    protected:
        void writeMarkerFile(const std::string& text)
        {
            std::ofstream(dataFolder() + "/game/main_wave_marker.xml") << text;
        }
        cMainWaveMarker* marker() const { return m_screen->getMainWaveMarker(); }
        // Steps (at the battle's speed, paused or not) until the predicate holds; false after 60 s.
        template <typename Until>
        bool runUntil(Until until)
        {
            return stepUntil(until, 60.0f);
        }
        // The entry edge of the path with the marker file's borders.
        Engine::cVector2 edge(int pathId, bool& alongX) const
        {
            cArray<float, 4> borders;
            borders.load(L"24,56,24,120", -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
            Engine::cVector2 point;
            EXPECT_TRUE(findEntryEdge(m_screen->getWorld(), m_screen->getPanZoom(), pathId, borders, point, alongX));
            return point;
        }
    };

    // A queue of the path's groups built straight from records, with the kind descriptions of
    // the marker file (the mission's wave marker holds that document and releases it).
    class EntryQueue
    {
    public:
        EntryQueue(cWorld* world, cPanZoom* camera, unsigned maxCount, const std::vector<sUpcomingSpawn>& records)
        {
            m_document = openDataXml("game/main_wave_marker.xml");
            Engine::iXML* worlds = nullptr;
            Engine::iXML* node = nullptr;
            m_document->getChild("worlds", worlds);
            worlds->getChildAt(0, node, nullptr);
            for (int i = 0; i < node->getChildCount(); ++i)
                node->getChildAt(static_cast<unsigned>(i), m_descriptions[i], nullptr);
            m_borders.load(L"24,56,24,120", -readRanges::kMostScreenUnits, readRanges::kMostScreenUnits);
            m_marker = std::make_unique<cEntryPointMarkerExt>(records, m_descriptions, 0, world, camera, m_borders, m_delta, maxCount, node);
            m_marker->placePointer();
        }
        ~EntryQueue() { m_marker.reset(); }
        cEntryPointMarkerExt& operator*() { return *m_marker; }
        cEntryPointMarkerExt* operator->() { return m_marker.get(); }

    private:
        Engine::iXML* m_document = nullptr;
        tKindDescriptions m_descriptions;
        cArray<float, 4> m_borders;
        Engine::cVector2 m_delta{36.0f, 36.0f};
        std::unique_ptr<cEntryPointMarkerExt> m_marker;
    };

    std::vector<sUpcomingSpawn> groups(int count, int kind = 0)
    {
        std::vector<sUpcomingSpawn> records;
        for (int i = 0; i < count; ++i)
            records.push_back({10.0f * static_cast<float>(i + 1), 10.0f * static_cast<float>(i + 1), 1.0f, kind});
        return records;
    }

    int soldierId()
    {
        return getWaveUnits()->findUnitId("soldier");
    }
}

TEST_F(WaveMarkersTest, OnePathAndOneKindRowFlightAndQueueThenTheArrowGoesWithTheLastGroup)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    ASSERT_TRUE(marker() && marker()->hasSection());
    // The first wave sends soldiers along one path: one row marker, centred, sliding by half the
    // screen's width.
    ASSERT_EQ(marker()->getRow().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return !marker()->getFlyingMarkers().empty(); }));
    ASSERT_EQ(marker()->getFlyingMarkers().size(), 1u);
    ASSERT_EQ(marker()->getFlyingMarkers()[0].size(), 1u);
    // The flight starts where the row marker came to rest.
    cTypeMarker* flying = marker()->getFlyingMarkers()[0][0].get();
    EXPECT_FLOAT_EQ(flying->getPosition().x, 480.0f);
    EXPECT_FLOAT_EQ(flying->getPosition().y, 36.0f);

    // The flight lands on the left edge where the path comes in.
    bool alongX = true;
    Engine::cVector2 target = edge(0, alongX);
    EXPECT_FALSE(alongX);
    m_screen->getPanZoom()->worldToScreen(target);
    for (int i = 0; i < 47; ++i)
        step();
    EXPECT_NEAR(flying->getPosition().x, target.x, 2.0f);
    EXPECT_NEAR(flying->getPosition().y, target.y, 2.0f);
    ASSERT_TRUE(runUntil([&] { return !marker()->getEntryMarkers().empty(); }));
    EXPECT_TRUE(marker()->getFlyingMarkers().empty());
    ASSERT_EQ(marker()->getEntryMarkers().size(), 1u);
    const cEntryPointMarkerExt& entry = *marker()->getEntryMarkers()[0];
    ASSERT_EQ(entry.getMarkers().size(), 1u);
    ASSERT_NE(entry.getArrow(), nullptr);

    // The group's last soldier spawns: its marker leaves and the arrow with it.
    m_screen->setPaused(false);
    ASSERT_TRUE(runUntil([&] { return entry.getMarkers().empty(); }));
    EXPECT_EQ(entry.getArrow(), nullptr);
    EXPECT_EQ(marker()->getUnmatchedCount(), 0u);
}

TEST_F(WaveMarkersTest, FlightsLandSpacedAndCentredOnTheCrossingPoint)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    bool alongX = true;
    const Engine::cVector2 p = edge(0, alongX);
    ASSERT_FALSE(alongX);
    struct sCase
    {
        int i;
        int m;
        float offset;
    };
    // Three of five groups shown: centred on the crossing; none limited (m = 0): (i + 0.5) apart.
    for (const sCase& c : {sCase{0, 3, -36.0f}, sCase{1, 3, 0.0f}, sCase{2, 3, 36.0f}, sCase{0, 0, 18.0f}, sCase{4, 0, 162.0f}})
    {
        const Engine::cVector2 t = marker()->getFlightTarget(0, c.i, c.m);
        EXPECT_FLOAT_EQ(t.x, p.x) << c.i << "/" << c.m;
        EXPECT_NEAR(t.y, p.y + c.offset, 1e-3f) << c.i << "/" << c.m;
    }
    const Engine::cVector2 none = marker()->getFlightTarget(99, 0, 1);
    EXPECT_TRUE(none.x == 0.0f && none.y == 0.0f) << "no such path";
}

TEST_F(WaveMarkersTest, AQueueShowsAtMostMaxCountGroupsAndRefillsAndSlidesAfterAGroupHasSpawned)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    EntryQueue queue(m_screen->getWorld(), m_screen->getPanZoom(), 3, groups(5));
    ASSERT_EQ(queue->getMarkers().size(), 3u);
    EXPECT_EQ(queue->getPendingCount(), 2u);
    bool alongX = true;
    const Engine::cVector2 p = edge(0, alongX);
    // Big markers (48) centred on the first two: the middle one half a marker past the crossing.
    EXPECT_NEAR(queue->getMarkers()[0]->getPosition().y, p.y - 24.0f, 1e-3f);
    EXPECT_NEAR(queue->getMarkers()[1]->getPosition().y, p.y + 24.0f, 1e-3f);
    EXPECT_NEAR(queue->getMarkers()[2]->getPosition().y, p.y + 72.0f, 1e-3f);

    // The first group's last unit: the fourth group's marker comes in and the queue slides up.
    ASSERT_TRUE(queue->onUnitSpawned(soldierId(), 10.0f));
    ASSERT_EQ(queue->getMarkers().size(), 3u);
    EXPECT_EQ(queue->getMarkers()[0]->getInitialStartTime(), 20.0f);
    EXPECT_EQ(queue->getMarkers()[2]->getInitialStartTime(), 40.0f);
    for (int i = 0; i < 60; ++i)
        queue->update(kFrame);
    // All far away (more than 6 s): shrunk to 32 and slid to their slots.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(queue->getMarkers()[i]->getPosition().y, queue->getSlotPosition(i).y, 1e-3f) << i;
    EXPECT_FALSE(queue->onUnitSpawned(soldierId(), 10.0f)) << "that group is gone";
    EXPECT_NE(queue->getArrow(), nullptr);
}

TEST_F(WaveMarkersTest, WithoutALimitEveryGroupIsQueuedAndTheQueueStartsAtTheCrossing)
{
    writeMarkerFile(markerFile(0));
    start(0, 0);
    EntryQueue queue(m_screen->getWorld(), m_screen->getPanZoom(), 0, groups(5));
    ASSERT_EQ(queue->getMarkers().size(), 5u);
    EXPECT_EQ(queue->getPendingCount(), 0u);
    bool alongX = true;
    const Engine::cVector2 p = edge(0, alongX);
    EXPECT_NEAR(queue->getMarkers()[0]->getPosition().y, p.y + 24.0f, 1e-3f);
    EXPECT_NEAR(queue->getMarkers()[4]->getPosition().y, p.y + 4 * 48.0f + 24.0f, 1e-3f);
}

TEST_F(WaveMarkersTest, GroupsOfOneKindAreToldApartByStartTimeAndTheLastOneTakesTheArrow)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    EntryQueue queue(m_screen->getWorld(), m_screen->getPanZoom(), 3, groups(2));
    ASSERT_EQ(queue->getMarkers().size(), 2u);
    EXPECT_FALSE(queue->onUnitSpawned(soldierId(), 15.0f));
    ASSERT_TRUE(queue->onUnitSpawned(soldierId(), 20.0f));
    ASSERT_EQ(queue->getMarkers().size(), 1u);
    EXPECT_EQ(queue->getMarkers()[0]->getInitialStartTime(), 10.0f);
    ASSERT_NE(queue->getArrow(), nullptr);
    ASSERT_TRUE(queue->onUnitSpawned(soldierId(), 10.0f));
    EXPECT_TRUE(queue->getMarkers().empty());
    EXPECT_EQ(queue->getArrow(), nullptr);
}

TEST_F(WaveMarkersTest, QueueMarkersCountDownAndGrowOnlyWhileTheGameRuns)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    // The group is 8 s away: the marker shrinks at once and grows again two seconds later.
    std::vector<sUpcomingSpawn> records = {{8.0f + m_screen->getWorld()->getWaveTime(), 8.0f, 1.0f, 0}};
    EntryQueue queue(m_screen->getWorld(), m_screen->getPanZoom(), 3, records);
    cTypeMarker& m = *queue->getMarkers()[0];
    queue->update(kFrame);
    EXPECT_EQ(m.getCurrentSize().x, 32.0f);
    ASSERT_TRUE(m_state->isPaused());
    const float countdown = m.getCountdown();
    for (int i = 0; i < 300; ++i)
        queue->update(kFrame);
    EXPECT_EQ(m.getCountdown(), countdown) << "paused";
    EXPECT_EQ(m.getCurrentSize().x, 32.0f);
    m_state->setPaused(false);
    for (int i = 0; i < 119; ++i)
        queue->update(kFrame);
    EXPECT_EQ(m.getCurrentSize().x, 32.0f);
    queue->update(2.0f * kFrame);
    EXPECT_EQ(m.getCurrentSize().x, 48.0f);
    for (int i = 0; i < 120; ++i)
        queue->update(kFrame);
    EXPECT_NEAR(m.getDrawScale().x, 1.0f, 1e-3f);
}

TEST_F(WaveMarkersTest, AZoomChangeRebuildsTheMarkerWhichSettlesAtOnceBeforeItIsDrawn)
{
    writeMarkerFile(markerFile(3));
    start(0, 0);
    ASSERT_TRUE(runUntil([&] { return !marker()->getEntryMarkers().empty(); }));
    cPanZoom* camera = m_screen->getPanZoom();
    camera->setZoomCentered(camera->getZoom() * 1.25f);
    frame();
    ASSERT_NE(marker(), nullptr);
    EXPECT_TRUE(marker()->isInstant()) << "rebuilt: nothing drawn while it settles";
    camera->setZoomCentered(camera->getMinZoom());
    // Two rebuilds later (the zoom went back) it has settled within a few frames.
    ASSERT_TRUE(runUntil([&] { return !marker()->isInstant() && !marker()->getEntryMarkers().empty(); }));
    stepFor(1.0f);
    const cEntryPointMarkerExt& entry = *marker()->getEntryMarkers()[0];
    ASSERT_FALSE(entry.getMarkers().empty());
    EXPECT_NEAR(entry.getMarkers()[0]->getPosition().y, entry.getSlotPosition(0).y, 1e-3f);
}

TEST_F(WaveMarkersTest, AKindWithoutDescriptionStaysOutOfTheRowAndStopsThatWavesFlights)
{
    // Only the infantry is described; the second mission's second wave brings a motorcycle too.
    writeMarkerFile(markerFile(3, 1));
    start(0, 1);
    ASSERT_TRUE(runUntil([&] { return !marker()->getEntryMarkers().empty(); }));
    const size_t entries = marker()->getEntryMarkers().size();
    EXPECT_EQ(marker()->getRow().size(), 1u) << "the next wave's row holds the soldiers only";
    ASSERT_TRUE(m_screen->startWave(1));
    EXPECT_TRUE(marker()->getFlyingMarkers().empty());
    stepFor(2.0f);
    EXPECT_EQ(marker()->getEntryMarkers().size(), entries) << "no entry markers for that wave";
}
