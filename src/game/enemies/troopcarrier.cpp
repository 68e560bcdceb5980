// cTroopCarrier: the troops leaving a destroyed unit.
#include "game/enemies/troopcarrier.h"

#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/game.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "gfx/gfxanimation.h"

#include "boundedconvert.h"
#include "convert.h"
#include "xml/xml.h"

#include <map>
#include <string>

namespace
{
    // The most troops one carrier releases.
    constexpr int kMaxTroops = 10000;
}

cTroopCarrier::cTroopCarrier(Engine::iXML* description, uint32_t color) : m_color(color)
{
    Engine::iXML* carrier = nullptr;
    if (!description || !description->getChild("troop_carrier", carrier) || !carrier)
        return;
    // A negative count would never reach 0: the unit would release troops for ever and never
    // finish. It counts as none.
    wstringToIntWithin(m_count, carrier->getAttribute("count"), 0, kMaxTroops);
    if (m_count == 0)
        return;
    std::string name;
    wstringToString(name, carrier->getAttribute("contain_id"));
    const std::map<std::string, int>& ids = getUnitIdsByName();
    const auto it = ids.find(name);
    if (it == ids.end())
        return;
    m_unitType = it->second;
    wstringToFloatWithin(m_interval, carrier->getAttribute("delta_time"), 0.0f, 3600.0f);
    Engine::iXML* wreck = nullptr;
    if (carrier->getChild("base_destroyed", wreck) && wreck)
    {
        m_wreck = std::make_unique<gfxAnimation>(wreck);
        m_wreck->setPlaying(true);
    }
}

cTroopCarrier::~cTroopCarrier() = default;

void cTroopCarrier::activate(int pathId, float pathOffset, bool struck)
{
    m_pathId = pathId;
    m_pathOffset = pathOffset;
    m_struck = struck;
    m_active = true;
}

void cTroopCarrier::update(float dt)
{
    const cGameState* state = getGameState();
    if (!state || !m_active || m_count == 0)
        return;
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f)
    {
        m_timeLeft = m_interval;
        --m_count;
        cEnemyManager* manager = getEnemyManager();
        cEnemyBase* unit = manager ? manager->spawnUnit(m_unitType, m_color, m_pathId, m_pathOffset) : nullptr;
        if (unit)
        {
            if (m_struck && !state->isPaused())
                unit->takeDamage(getAppSettings().secureStrikePower, Engine::cVector2(0, 0), kDamageDirect, nullptr);
            else
                unit->applyModifiers(m_modifiers);
        }
    }
    if (m_wreck)
        m_wreck->update(dt);
}

void cTroopCarrier::draw(const Engine::cVector2& position, float angle)
{
    if (m_active && m_count > 0 && m_wreck)
        m_wreck->renderTransformed(position.x, position.y, angle, 1.0f, 1.0f);
}
