// cFloatedTower: the tower that follows the pointer while the player drags it out of the towers
// bar (or back to a hero slot). The towers manager hands it the tower, feeds it the pointer every
// frame, lets it draw, and finally takes the tower back to build it or return it home.
#pragma once

#include "vector2.h"

namespace Engine
{
    class iXML;
}

class cPanZoom;
class cTowerBase;

class cFloatedTower
{
public:
    // "floating_tower_delta_ipad" of the node (absent: 0, 0); empty, source 0, visible.
    cFloatedTower(Engine::iXML* node, cPanZoom* panZoom);
    virtual ~cFloatedTower();
    cFloatedTower(const cFloatedTower&) = delete;
    cFloatedTower& operator=(const cFloatedTower&) = delete;

    // Takes the tower (a different held one is deleted), the source, and the tower's position as
    // its home. The same tower handed again stays held with a fresh home and source.
    void setTower(cTowerBase* tower, int source);
    // Places the held tower at the point plus the screen offset scaled back by the zoom, then
    // updates it; nothing while empty.
    void moveTo(float dt, const Engine::cVector2& point);
    // The held tower (null while empty); moveHome puts it back home first; release gives up
    // ownership and clears the source.
    cTowerBase* takeTower(bool release, bool moveHome);
    // The platform, then the tower, while one is held and visible; then a tower flying back.
    void draw();

    // A tower dropped where it cannot stand: it flies from where it was dropped back to where
    // its drag began (the towers bar) in kReturnSeconds. A tower still flying is handed back
    // at once (null when none), for the caller to delete.
    cTowerBase* sendBack(cTowerBase* tower);
    // Moves the tower flying back; when it has arrived it is handed back (the caller deletes
    // it), else null.
    cTowerBase* updateReturn(float dt);
    // Hands back the tower flying back at once (null when none).
    cTowerBase* takeReturningTower();
    cTowerBase* getReturningTower() const { return m_returning; }
    // The first point the held tower was moved to: where its drag began.
    const Engine::cVector2& getDragStart() const { return m_dragStart; }

    static constexpr float kReturnSeconds = 0.3f;

    int getSource() const { return m_source; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    cTowerBase* getTower() const { return m_tower; }
    const Engine::cVector2& getPointer() const { return m_pointer; }
    const Engine::cVector2& getHome() const { return m_home; }
    const Engine::cVector2& getDelta() const { return m_delta; }

private:
    cPanZoom* m_panZoom = nullptr;
    int m_source = 0;
    bool m_visible = true;
    cTowerBase* m_tower = nullptr;
    Engine::cVector2 m_pointer;
    Engine::cVector2 m_home;
    Engine::cVector2 m_delta;
    bool m_moved = false;
    Engine::cVector2 m_dragStart;
    cTowerBase* m_returning = nullptr;
    Engine::cVector2 m_returnFrom;
    Engine::cVector2 m_returnTo;
    float m_returnTime = 0.0f;
};
