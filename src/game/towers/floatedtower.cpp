// The dragged tower that follows the pointer.
#include "game/towers/floatedtower.h"

#include "common/xmldocuments.h"
#include "game/panzoom.h"
#include "game/towers/towerbase.h"

// Holds up to two towers, one being dragged and one flying back, and deletes whichever it still
// has at its end. A drag runs through setTower, moveTo and takeTower; sendBack and updateReturn
// handle a failed drop. A tower must be released by takeTower before sendBack, or both pointers
// would own it. sendBack must also precede the next setTower, which resets m_moved.
cFloatedTower::cFloatedTower(Engine::iXML* node, cPanZoom* panZoom)
    : m_panZoom(panZoom), m_delta(readXmlPoint(node, "floating_tower_delta_ipad"))
{
}

cFloatedTower::~cFloatedTower()
{
    delete m_tower;
    delete m_returning;
}

void cFloatedTower::setTower(cTowerBase* tower, int source)
{
    if (m_tower != tower)
        delete m_tower;
    m_tower = tower;
    m_source = source;
    m_moved = false;
    if (m_tower)
        m_home = m_tower->getPosition();
}

void cFloatedTower::moveTo(float dt, const Engine::cVector2& point)
{
    if (!m_tower)
        return;
    m_pointer = point;
    if (!m_moved)
    {
        m_moved = true;
        m_dragStart = point;
    }
    const float zoom = m_panZoom ? m_panZoom->getZoom() : 1.0f;
    // Keeps the offset constant on screen: at zoom 2 an offset of 40 becomes 20 world units.
    const float factor = zoom > 0.0f ? 1.0f / zoom : 1.0f;
    m_tower->setPosition(Engine::cVector2(point.x + m_delta.x * factor, point.y + m_delta.y * factor));
    m_tower->update(dt, false);
}

cTowerBase* cFloatedTower::takeTower(bool release, bool moveHome)
{
    cTowerBase* tower = m_tower;
    if (tower && moveHome)
        tower->setPosition(m_home);
    if (release)
    {
        // Without release the tower stays owned here, and the caller must not delete it.
        m_tower = nullptr;
        m_source = 0;
    }
    return tower;
}

void cFloatedTower::draw()
{
    if (m_tower && m_visible)
    {
        m_tower->drawPlatform(1.0f);
        m_tower->draw(5, 1.0f);
    }
    if (m_returning)
    {
        m_returning->drawPlatform(1.0f);
        m_returning->draw(5, 1.0f);
    }
}

cTowerBase* cFloatedTower::sendBack(cTowerBase* tower)
{
    cTowerBase* previous = takeReturningTower();
    m_returning = tower;
    m_returnTime = 0.0f;
    if (tower)
    {
        m_returnFrom = tower->getPosition();
        // A tower that was never moved has no drag start, so it waits in place until the time is
        // up.
        m_returnTo = m_moved ? m_dragStart : m_returnFrom;
    }
    return previous;
}

cTowerBase* cFloatedTower::updateReturn(float dt)
{
    if (!m_returning)
        return nullptr;
    m_returnTime += dt;
    if (m_returnTime >= kReturnSeconds)
        return takeReturningTower();
    // After 0.15 of 0.3 seconds the tower is halfway.
    const float share = m_returnTime / kReturnSeconds;
    m_returning->setPosition(Engine::cVector2(m_returnFrom.x + (m_returnTo.x - m_returnFrom.x) * share,
                                              m_returnFrom.y + (m_returnTo.y - m_returnFrom.y) * share));
    return nullptr;
}

cTowerBase* cFloatedTower::takeReturningTower()
{
    cTowerBase* tower = m_returning;
    m_returning = nullptr;
    return tower;
}
