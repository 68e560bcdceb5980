// The control tower: its flag and aiming effect, its planes kept to its level's number, handed
// on at an upgrade and shot down with it, and its record followed by theirs.
#include "game/towers/controltower.h"

#include "game/aircraft/interceptor.h"
#include "game/aircraft/interceptorsmanager.h"
#include "game/game.h"

#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "convert.h"
#include "debug.h"
#include "effects/emitters/explodingmanager.h"
#include "file/binaryvalues.h"
#include "gfx/gfxanimation.h"
#include "xml/xml.h"

// Ties the life of a group of planes to one tower. A level change or a full repair ends in
// topUpPlanes, which asks the interceptors manager how many planes this tower has and makes the
// rest; the tower itself keeps no list of them. The manager is looked up anew for each use and may
// be null, in which case the plane work is skipped. The flag's layout position is kept as an
// offset, so that later moves can place it relative to the tower.
cControlTower::cControlTower(Engine::iXML* worldNode, int kind, cNode* node, bool suppressInterceptors)
    : cTowerBase(worldNode, kind, node), m_suppressInterceptors(suppressInterceptors)
{
    Engine::iXML* description = findDescription(worldNode, kind, node);
    if (!description)
        return;
    Engine::iXML* flag = nullptr;
    if (description->getChild("flag", flag) && flag)
    {
        m_flag = std::make_unique<gfxAnimation2>(flag);
        m_flagOffset = m_flag->getPosition();
        m_flag->setPlaying(true);
    }
    wstringToString(m_aimingEffectName, description->getAttribute("aiming_effect_aim_name"));
}

cControlTower::~cControlTower()
{
    // Planes never outlive their tower (a removed or cleared tower takes them along).
    if (cInterceptorsManager* interceptors = getInterceptorsManager())
        interceptors->removeTower(this);
}

// Only adds planes: a tower holding more than its level's number keeps them. With 1 plane and 3
// wanted, the first new one is made not waiting and the second waiting. The count advances by
// itself, so the loop ends even if a plane cannot be made.
void cControlTower::topUpPlanes()
{
    cInterceptorsManager* interceptors = getInterceptorsManager();
    if (!interceptors || !m_node)
        return;
    const size_t wanted = m_node->m_planes[m_level];
    bool waiting = false;
    for (size_t count = interceptors->getInterceptors(this).size(); count < wanted; ++count)
    {
        interceptors->createInterceptor(this, waiting);
        waiting = true;
    }
}

void cControlTower::setLevel(int level)
{
    // The base goes first because topUpPlanes picks the wanted number by m_level.
    cTowerBase::setLevel(level);
    topUpPlanes();
}

void cControlTower::repairFully()
{
    cTowerBase::repairFully();
    topUpPlanes();
}

bool cControlTower::update(float dt, bool active)
{
    // The flag keeps waving when the tower is inactive, since the active flag only reaches the
    // base.
    const bool destroyed = cTowerBase::update(dt, active);
    if (m_flag)
        m_flag->update(dt);
    return destroyed;
}

void cControlTower::drawPlatform(float scale)
{
    cTowerBase::drawPlatform(scale);
    if (m_flag)
        m_flag->render();
}

void cControlTower::setPosition(const Engine::cVector2& position)
{
    cTowerBase::setPosition(position);
    if (m_flag)
        m_flag->setPosition(position + m_flagOffset);
}

void cControlTower::copyFrom(cTowerBase* old)
{
    cTowerBase::copyFrom(old);
    // This has to happen while the old tower still exists: its destructor takes along the planes
    // that still belong to it.
    if (cInterceptorsManager* interceptors = getInterceptorsManager())
        interceptors->replaceTower(old, this);
}

void cControlTower::playAimingEffect()
{
    if (m_aimingEffectName.empty())
        return;
    if (cExplodingManager* effects = getExplodingManager())
        effects->explode(m_aimingEffectName.c_str(), &m_position, false);
}

void cControlTower::takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source)
{
    cTowerBase::takeDamage(damage, hitPosition, damageKind, source);
    // Health is read after the base has applied the hit, so the blow that brings it to 0 already
    // downs the planes.
    if (m_health <= 0.0f)
        if (cInterceptorsManager* interceptors = getInterceptorsManager())
            interceptors->shootDownAll(this);
}

void cControlTower::save(Engine::iFile* file)
{
    if (!file)
        return;
    cTowerBase::save(file);
    cInterceptorsManager* interceptors = getInterceptorsManager();
    const std::vector<cInterceptor*> planes =
        interceptors ? interceptors->getInterceptors(this) : std::vector<cInterceptor*>();
    const uint32_t count = static_cast<uint32_t>(planes.size());
    // The count is written even without a manager, as 0, because load expects it after the tower's
    // record.
    Engine::writeValue(*file, count);
    for (cInterceptor* plane : planes)
        plane->save(file);
}

void cControlTower::load(Engine::iFile* file)
{
    if (!file)
        return;
    const bool suppress = m_suppressInterceptors;
    m_suppressInterceptors = true;
    cTowerBase::load(file);
    m_suppressInterceptors = suppress;
    // The flag stands at the loaded place.
    if (m_flag)
        m_flag->setPosition(m_position + m_flagOffset);
    uint32_t count = 0;
    if (!Engine::readValue(*file, count))
        return;
    // A count of 65 is refused outright; a smaller one must still fit the file at the least size
    // of a plane record.
    if (count > kMaxSavedPlanes || static_cast<uint64_t>(count) * cInterceptor::kMinRecordBytes > file->getSize())
    {
        Engine::debugLog("towers: a control tower's plane count is damaged; its planes are not loaded");
        return;
    }
    cInterceptorsManager* interceptors = getInterceptorsManager();
    for (uint32_t i = 0; i < count; ++i)
    {
        cInterceptor* plane = interceptors ? interceptors->createInterceptor(this, false) : nullptr;
        // Skipping the record keeps the file position right for the next plane when this one
        // cannot be made.
        const bool read = plane ? plane->loadRecord(file) : cInterceptor::skipRecord(file);
        if (!read)
            return;
    }
}
