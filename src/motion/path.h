// A road of the battle: a spline path with its identifier and base index, the roads that follow
// it (forks and continuations, not owned) and its bridges (intervals of spline indexes).
#pragma once

#include "motion/splinepath.h"

#include <cstdint>
#include <vector>

class cPath : public cSplinePath
{
public:
    // A spline path with room for that many base points; id -1, base index 0, no links.
    explicit cPath(unsigned capacity = 0);
    // Unlinks the path from the paths it follows and from those that follow it (never deletes
    // them), so a world may delete its paths in any order.
    ~cPath() override;

    cPath(const cPath&) = delete;
    cPath& operator=(const cPath&) = delete;

    struct sBridge
    {
        uint32_t first;
        uint32_t last;
    };

    // Appends a following path and counts the link on it (the same path may come twice).
    void addNextPath(cPath* path);
    // Takes off the first entry of the path and its link.
    void removeNextPath(cPath* path);
    bool isLinkedTo(const cPath* path) const;
    // A following path drawn at random, with the index on it nearest to this path's spline
    // point index; null without following paths or with an index not below the count.
    cPath* chooseNextPath(unsigned index, unsigned& outIndex) const;
    // The following path whose point near this path's spline point index is nearest, with
    // that point's index; null when none comes nearer than 1e13 squared units.
    cPath* findNearestOnNextPaths(unsigned index, unsigned& outIndex) const;

    // Records the bridge from enter to exit on every following path, then here when both ends
    // lie within 50 units of this path's spline points.
    void addBridge(float enterX, float enterY, float exitX, float exitY);
    // True when the fractional index lies in a bridge, both ends included.
    bool isOnBridge(float index) const;
    // True when the point at the fractional index lies within 50 units of a bridge's end.
    bool isNearBridgeEnd(float index) const;
    // Splits the path into two parallel roads 20 units either side, built and appended as its
    // following paths, which the caller takes over (the world's path list); false with
    // following paths already, or without base or spline points.
    bool forkParallel();

    int getId() const { return m_id; }
    void setId(int id) { m_id = id; }
    int getBaseIndex() const { return m_baseIndex; }
    void setBaseIndex(int baseIndex) { m_baseIndex = baseIndex; }
    // How many following-path entries of other paths name this one.
    int getLinkCount() const { return static_cast<int>(m_previousPaths.size()); }
    const std::vector<cPath*>& getNextPaths() const { return m_nextPaths; }
    const std::vector<sBridge>& getBridges() const { return m_bridges; }

private:
    // Takes off one entry of the path from the paths this one follows.
    void dropPrevious(cPath* previous);

    int32_t m_id = -1;
    int32_t m_baseIndex = 0;
    std::vector<cPath*> m_nextPaths;
    std::vector<sBridge> m_bridges;
    // One entry per following-path entry of another path that names this one: the link count.
    std::vector<cPath*> m_previousPaths;
};
