// The main wave marker: which unit kinds a wave brings and where they come in. A row of kind
// markers slides in at the top of the screen; when a wave starts, one marker per announced group
// flies from its kind's row marker to the edge where its path enters; there an entry-point
// marker per path queues the groups and points at the path. Settings and kind descriptions come
// from the current world's section of "game/main_wave_marker.xml".
#pragma once

#include "common/array.h"
#include "game/entrypointmarker.h"
#include "game/markertweens.h"
#include "game/wave.h"
#include "vector2.h"

#include <list>
#include <memory>
#include <vector>

class cPanZoom;
class cTypeMarker;
class cWorld;
struct sWaveEntry;

namespace Engine
{
    class iXML;
}

class cMainWaveMarker
{
public:
    // Loads the configuration of the current world (defaults and no kinds without a section).
    cMainWaveMarker(cWorld* world, cPanZoom* camera);
    ~cMainWaveMarker();
    cMainWaveMarker(const cMainWaveMarker&) = delete;
    cMainWaveMarker& operator=(const cMainWaveMarker&) = delete;

    // A wave started: the first start shows the row; later ones launch the flights from the row
    // and show the next wave's row. Instant (after a rebuild) runs everything at a thousand
    // times the speed, drawn only once it has settled. Nothing without a world.
    void start(bool instant);
    // With the frame time at the battle's speed.
    void update(float dt);
    void draw();
    // The last unit of a wave entry on that path has spawned.
    void onUnitSpawned(int pathId, const sWaveEntry& entry, float initialStartTime);

    // Where flight i of m on the path lands (battlefield coordinates); (0, 0) without an edge.
    Engine::cVector2 getFlightTarget(int pathId, int i, int m) const;
    // The row offset of marker i of n.
    Engine::cVector2 getRowSlot(int i, int n) const;

    const std::vector<std::shared_ptr<cTypeMarker>>& getRow() const { return m_row; }
    const std::vector<std::vector<std::shared_ptr<cTypeMarker>>>& getFlyingMarkers() const { return m_flying; }
    const std::vector<std::unique_ptr<cEntryPointMarkerExt>>& getEntryMarkers() const { return m_entryMarkers; }
    size_t getUnmatchedCount() const { return m_unmatched.size(); }
    bool isInstant() const { return m_instant; }
    bool hasSection() const { return m_worldNode != nullptr; }

private:
    struct sUnmatchedSpawn
    {
        int pathId;
        int enemyId;
        float initialStartTime;
    };

    void loadConfig();
    // The row of the current wave (first) or of the next wave.
    void showRow(bool next);
    void launchFlights();
    void createEntryMarkers();
    void releaseRow();
    void releaseFlights();
    // Whether the current (or next) wave has units of the kind.
    bool waveHasKind(int kind, bool next) const;

    Engine::iXML* m_document = nullptr;
    Engine::iXML* m_worldNode = nullptr;
    float m_delay = 0.0f;
    float m_appearingTime = 0.0f;
    float m_assignmentTime = 0.0f;
    float m_countdownA = 0.0f;
    float m_countdownB = 0.0f;
    float m_markersDeltaLeft = 10.0f;
    tKindDescriptions m_descriptions;
    std::vector<std::shared_ptr<cTypeMarker>> m_row;
    cMarkerTweens m_rowTweens;
    cMarkerTweens m_flightTweens;
    cMarkerTweens m_nextRowTweens;
    float m_halfScreenWidth = 0.0f;
    float m_slideY = 0.0f;
    Engine::cVector2 m_markersDelta;
    cWorld* m_world;
    cPanZoom* m_camera;
    cArray<float, 4> m_borders;
    tUpcomingSpawns m_upcoming;
    std::vector<std::vector<std::shared_ptr<cTypeMarker>>> m_flying;
    Engine::cVector2 m_flyingDelta;
    unsigned m_maxCount = 0;
    int m_deltaXForTournament = 0;
    bool m_started = false;
    std::vector<std::unique_ptr<cEntryPointMarkerExt>> m_entryMarkers;
    std::list<sUnmatchedSpawn> m_unmatched;
    bool m_instant = false;
};
