// The towers manager: creation, the two lists, the per-frame steps of every tower, drawing.
#include "game/towers/towersmanager.h"

#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "common/notices.h"
#include "common/xmlrelease.h"
#include "controls/glow.h"
#include "convert.h"
#include "debug.h"
#include "game/healthbar.h"
#include "game/towers/towerbase.h"
#include "gfx/gfxsprite.h"
#include "shop/collection/commandersstore.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    // Achievements the towers report: a commander on the field, and towers lost.
    constexpr int kAchievementCommanderInTower = 23;
    constexpr int kAchievementTowersLost = 33;
}

cTowersManager::cTowersManager(cWorld* world, cPanZoom* panZoom)
    : m_world(world)
    , m_panZoom(panZoom)
    , m_towersXml(getExistingXml("game/towers.xml"))
    , m_healthBar(std::make_unique<cHealthBar>())
    , m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
{
    Engine::iXML* worldNode = findNodeForCurrentWorld(m_towersXml);
    if (!worldNode)
    {
        Engine::debugLog("towers: no element for the current world in game/towers.xml");
        return;
    }
    Engine::iXML* dead = nullptr;
    if (worldNode->getChild("dead_tower", dead) && dead)
        m_deadTowerSprite = std::make_unique<gfxSprite>(dead, nullptr);
    float radius = 35.0f;
    wstringToFloat(radius, worldNode->getAttribute("tower_max_test_radius"));
    m_selectRadiusSquared = radius * radius;
}

cTowersManager::~cTowersManager()
{
    m_destroying = true;
    clear();
}

Engine::iXML* cTowersManager::findWorld(int worldNumber) const
{
    return worldNumber < 0 ? nullptr : findWorldNode(m_towersXml, static_cast<unsigned>(worldNumber));
}

cTowerBase* cTowersManager::createTower(int kind, cNode* node, int worldNumber, const Engine::cVector2* position,
                                        bool /*suppress*/)
{
    // The engineer tower and the control tower come with their own issues.
    if (kind < kTowerA || kind > kTowerD)
        return nullptr;
    cTowerBase* tower = new cTowerBase(findWorld(worldNumber), kind, node);
    if (position)
        tower->setPosition(*position);
    tower->getHeroProperties().m_shopNumber = static_cast<unsigned>(std::max(worldNumber, 0));
    tower->setAutoRepair(m_autoRepair);
    return tower;
}

void cTowersManager::addTower(cTowerBase* tower)
{
    if (!tower)
        return;
    m_towers.push_back(tower);
    if (tower->getKind() != kTowerA)
        m_onlyFirstKind = false;
}

void cTowersManager::update(float dt)
{
    cGameState* state = getGameState();
    if (!state)
        return;
    m_glow->update(dt);
    const bool active = !state->isPaused();
    iNotices* notices = getNotices();
    for (auto it = m_towers.begin(); it != m_towers.end();)
    {
        cTowerBase* tower = *it;
        if (notices && tower->hasCommander())
            notices->setAchievementProgress(kAchievementCommanderInTower, 100.0f);
        const int kind = tower->getKind();
        const bool bonusKind = kind >= 0 && kind < 4;
        tower->setAttackSpeedBonus(bonusKind ? m_attackSpeedBonus[kind] : 0.0f);
        tower->setDamageBonus(bonusKind ? m_damageBonus[kind] : 0.0f);
        if (!tower->update(dt, active))
        {
            ++it;
            continue;
        }
        if (tower->hasCommander())
        {
            const bool revived = false;
            state->getCommandersStore().setDestroyedInBattle(&tower->getHeroProperties().m_commander, &revived);
        }
        m_destroyedTowers.push_back(tower);
        if (notices)
            notices->setAchievementProgress(kAchievementTowersLost,
                                            static_cast<float>(m_destroyedTowers.size()) * 100.0f / 5.0f);
        it = m_towers.erase(it);
    }
}

void cTowersManager::drawPlatforms()
{
    for (cTowerBase* tower : m_towers)
        tower->drawPlatform(1.0f);
    if (!m_deadTowerSprite)
        return;
    for (cTowerBase* tower : m_destroyedTowers)
    {
        const Engine::cVector2& at = tower->getPosition();
        m_deadTowerSprite->renderAt(at.x, at.y);
    }
}

void cTowersManager::drawTowers()
{
    for (int part = 0; part < 4; ++part)
        for (cTowerBase* tower : m_towers)
            tower->draw(part, 1.0f);
    // The experience shows for the tower the information panel selects (the panel comes with
    // the towers' commands).
    for (cTowerBase* tower : m_towers)
        m_healthBar->drawTowerBars(tower, false);
}

bool cTowersManager::isManagedTower(const cTowerBase* tower) const
{
    return tower && (std::find(m_towers.begin(), m_towers.end(), tower) != m_towers.end() || isDestroyed(tower));
}

bool cTowersManager::isDestroyed(const cTowerBase* tower) const
{
    return tower && std::find(m_destroyedTowers.begin(), m_destroyedTowers.end(), tower) != m_destroyedTowers.end();
}

void cTowersManager::clear()
{
    m_onlyFirstKind = true;
    for (cTowerBase* tower : m_towers)
        delete tower;
    for (cTowerBase* tower : m_destroyedTowers)
        delete tower;
    m_towers.clear();
    m_destroyedTowers.clear();
    std::fill(std::begin(m_attackSpeedBonus), std::end(m_attackSpeedBonus), 0.0f);
    std::fill(std::begin(m_damageBonus), std::end(m_damageBonus), 0.0f);
}

void cTowersManager::setAutoRepair(bool on)
{
    m_autoRepair = on;
    for (cTowerBase* tower : m_towers)
        tower->setAutoRepair(on);
}

void cTowersManager::setAttackSpeedBonus(int kind, float value)
{
    if (kind >= 0 && kind < 4)
        m_attackSpeedBonus[kind] = value;
}

void cTowersManager::setDamageBonus(int kind, float value)
{
    if (kind >= 0 && kind < 4)
        m_damageBonus[kind] = value;
}
