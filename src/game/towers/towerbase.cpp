// The tower's description, its life per frame, its drawing, damage and its save record.
#include "game/towers/towerbase.h"

#include "common/gamesoundmanager.h"
#include "common/gamestate.h"
#include "common/herotowerproperties.h"
#include "common/shellaccess.h"
#include "common/towershierarchy.h"
#include "common/tutorialmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "effects/emitters/explodingmanager.h"
#include "file/binaryvalues.h"
#include "game/burn.h"
#include "game/game.h"
#include "game/healthbar.h"
#include "game/towers/gun.h"
#include "gfx/gfxsprite.h"
#include "gui/glow.h"
#include "xml/xml.h"
#include "mathutil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
    using Engine::readValue;
    using Engine::writeValue;

    // Plays a named game sound; nothing without the sound manager.
    void playSound(const char* name)
    {
        if (cGameSoundManager* sounds = getGameSoundManager())
            sounds->play(name);
    }

    // Starts a named effect at a point; nothing without the exploding manager.
    void explodeAt(const char* name, const Engine::cVector2& point)
    {
        if (cExplodingManager* effects = getExplodingManager())
            effects->explode(name, &point, false);
    }
}

// Kinds 0 to 3 index the table and the control tower, kind 5, is answered before it. Kind 4 and
// values outside the range give null, which findDescription turns into a missing description.
const char* cTowerBase::getKindName(int kind)
{
    static const char* const kNames[] = {"tower_a", "tower_b", "tower_c", "tower_d"};
    if (kind == kTowerControl)
        return "tower_control";
    return kind >= 0 && kind < 4 ? kNames[kind] : nullptr;
}

Engine::iXML* cTowerBase::findDescription(Engine::iXML* worldNode, int kind, const cNode* node)
{
    Engine::iXML* towers = nullptr;
    Engine::iXML* family = nullptr;
    Engine::iXML* description = nullptr;
    const char* kindName = getKindName(kind);
    // Each step is tested before the next one uses it, so a null world or node, a kind without a
    // name or a missing element ends the walk early and gives null.
    if (worldNode && node && kindName && worldNode->getChild("towers", towers) && towers &&
        towers->getChild(kindName, family) && family && family->getChild(node->getTowerName(), description))
        return description;
    return nullptr;
}

cTowerBase::cTowerBase(Engine::iXML* worldNode, int kind, cNode* node)
    : m_healthBar(std::make_unique<cHealthBar>())
    , m_kind(kind)
    , m_node(node)
    , m_heroProperties(std::make_unique<cHeroTowerProperties>())
    , m_glow(std::make_unique<cGlow>(0.5f, 0.9f, 0.5f))
    , m_platformSize(kind == kTowerA ? 1u : 2u)
{
    // The tower's own record carries its kind, so that a tower taking over this one's record
    // (copyFrom) keeps the kind.
    m_heroProperties->m_kind = kind;
    // The burn and the upgrade icon come from the world element itself, not from the tower's
    // description, so a tower without a description can still have both.
    if (worldNode)
    {
        Engine::iXML* burn = nullptr;
        if (worldNode->getChild("burn", burn) && burn)
            m_burn = std::make_unique<cBurn>(burn);
        Engine::iXML* icon = nullptr;
        if (worldNode->getChild("baseupgrades_icon", icon) && icon)
            m_baseUpgradesIcon = std::make_unique<gfxSprite>(icon, nullptr);
    }
    Engine::iXML* description = findDescription(worldNode, kind, node);
    if (description)
    {
        Engine::iXML* platform = nullptr;
        if (description->getChild("platform", platform) && platform)
        {
            m_platform = std::make_unique<gfxSprite>(platform, nullptr);
            // A level the grid's cells hold.
            wstringToUIntWithin(m_platformSize, platform->getAttribute("platform_size"), 0u, 255u);
            // Each side truncated, scaled and truncated again.
            const int width = m_platform->getDrawnWidth();
            // The two sides are averaged and then halved to make a radius: a platform drawn 60 by
            // 40 gives (60 + 40) * 0.5 * 0.5 = 25.
            const int height = m_platform->getDrawnHeight();
            // Summed as floats: two sides near the int's end would wrap.
            m_selfRadius = (static_cast<float>(width) + static_cast<float>(height)) * 0.5f * 0.5f;
            // The levels inside the node may each show their own platform: the "level" children,
            // in order, are levels 1, 2 and on.
            Engine::XMLList levels;
            platform->getChildren("level", levels);
            for (Engine::iXML* level : levels)
                if (level)
                    m_levelPlatforms.push_back(std::make_unique<gfxSprite>(level, nullptr));
        }
        Engine::iXML* head = nullptr;
        if (description->getChild("head", head) && head)
            m_head = std::make_unique<gfxSprite>(head, nullptr);
        // Read after the platform on purpose: the picture's size is the fallback, and a radius
        // written in the description has the last word over it.
        wstringToFloatWithin(m_selfRadius, description->getAttribute("self_radius"), 0.0f, 100000.0f);
        wstringToBool(m_showReload, description->getAttribute("show_reload"));
        Engine::iXML* guns = nullptr;
        if (description->getChild("guns", guns) && guns)
        {
            const int count = guns->getChildCount();
            for (int i = 0; i < count; ++i)
            {
                Engine::iXML* element = nullptr;
                if (!guns->getChildAt(static_cast<unsigned>(i), element, nullptr) || !element)
                    continue;
                // The gun gets a pointer to a tower still under construction: the squared radius
                // and the level's values are not applied yet. A null result is left out of the
                // list, so the loops over m_guns need no null test. The tower owns the guns and
                // deletes them in its destructor.
                if (cGun* gun = cGun::create(element, this, kind))
                    m_guns.push_back(gun);
            }
        }
    }
    // Squared once both sources of the radius have been read. Code that changes m_selfRadius later
    // has to renew this value too.
    m_selfRadiusSquared = m_selfRadius * m_selfRadius;
    // Comes after the guns are made, so that they receive their level and attack speed, and it
    // fills the health. In a constructor the virtual call reaches this class's own setLevel, not
    // an override in a derived tower.
    setLevel(m_level);
}

gfxSprite* cTowerBase::getPlatform() const
{
    // A level without a picture of its own shows the nearest one below it.
    if (m_level <= 0 || m_levelPlatforms.empty())
        return m_platform.get();
    // Level 1 is at index 0, hence the subtraction. With two pictures, level 2 takes index 1 and
    // level 5 also takes min(5, 2) - 1 = 1.
    return m_levelPlatforms[std::min(static_cast<size_t>(m_level), m_levelPlatforms.size()) - 1].get();
}

cTowerBase::~cTowerBase()
{
    for (cGun* gun : m_guns)
        delete gun;
    m_guns.clear();
    // Told while the tower object still exists, but with its guns already deleted and the list
    // empty. Virtual calls made on the tower from here reach this class's versions, since the
    // derived part is already destroyed.
    if (cTutorialManager* tutorials = getTutorialManager())
        tutorials->onTowerRemoved(this);
}

// Moves the tower to a level and refills its health. The level has to be stored first, because
// getMaxHealth and getAttackSpeed read the node's tables at m_level, and the burning is renewed
// last from the new health.
void cTowerBase::setLevel(int level)
{
    m_readySoundPlayed = false;
    // A level below 0 (a damaged save) is level 0.
    m_level = std::max(0, m_node ? std::min(level, m_node->getTopLevel()) : level);
    m_health = getMaxHealth();
    // The rank counts levels inside the node the record's path ends at. A record that already
    // leads deeper than this node keeps its rank, and otherwise the rank can rise here but not
    // fall.
    if (m_node && m_heroProperties->m_steps <= m_node->getDepth())
        m_heroProperties->m_rank = std::max(m_heroProperties->m_rank, m_level);
    const float speed = getAttackSpeed();
    for (cGun* gun : m_guns)
    {
        gun->setAttackSpeed(speed);
        gun->setLevel(m_level);
    }
    updateBurn();
}

bool cTowerBase::update(float dt, bool active)
{
    // Emptied before the guns choose, so that the list holds the targets of this update alone.
    m_targetsThisFrame.clear();
    updateGuns(dt, active && !m_disabled);
    if (active)
    {
        const float maxHealth = getMaxHealth();
        // The regeneration skill is a share of the maximum health per second: 0.01 with a maximum
        // of 200 and dt 0.5 adds 1. It depends on active alone, so a disabled tower still
        // regenerates.
        m_health = std::min(m_health + getSkillBonus(kSkillRegeneration) * maxHealth * dt, maxHealth);
    }
    m_glow->update(dt);
    if (!m_readySoundPlayed)
    {
        m_readySoundPlayed = true;
        playSound("ready_to_upgrade");
    }
    // While the commander's free levels reach beyond the tower's total level, its experience is
    // kept full, which meets the experience condition of isReadyToUpgrade. getUpgradePrice makes
    // the same comparison to return 0.
    if (getTotalLevel() < getSkill6Value())
        fillExperience();
    if (m_baseUpgradesIcon)
        m_baseUpgradesIcon->setPosition(m_position);
    // The tower does not remove itself; the caller learns here that its health has run out.
    return m_health <= 0.0f;
}

// Guns choose in the order of m_guns, and each is handed the targets already taken by those before
// it in this update. Reordering the list therefore changes the input to every later choice.
void cTowerBase::updateGuns(float dt, bool canFire)
{
    for (cGun* gun : m_guns)
    {
        // Set before the choice and the update, because setPosition of the tower moves only the
        // burn and leaves its guns to this call.
        gun->setPosition(m_position);
        if (canFire)
        {
            cEnemyBase* target = gun->chooseTarget(m_position, getAttackRadius(),
                                                   m_node ? m_node->m_minAttackRadius[m_level] : 0.0f, m_node,
                                                   m_targetsThisFrame);
            gun->setTarget(target);
            if (target)
                m_targetsThisFrame.push_back(target);
        }
        else
            gun->setTarget(nullptr);
        // Runs even when the tower may not fire: the gun loses its target but its own time goes
        // on.
        gun->update(dt);
    }
}

void cTowerBase::draw(int layer, float scale)
{
    m_glow->beginRender();
    switch (layer)
    {
    case 0:
        for (cGun* gun : m_guns)
            gun->draw(0, scale);
        break;
    case 1:
        for (cGun* gun : m_guns)
            gun->draw(1, scale);
        break;
    case 3:
        if (m_burn)
            m_burn->draw();
        break;
    case 5:
        // Here each gun is drawn whole before the next, so one gun's effects lie under the
        // following gun's barrel. With layers 0 and 1 drawn in turn, all barrels come before all
        // effects.
        for (cGun* gun : m_guns)
        {
            gun->draw(0, scale);
            gun->draw(1, scale);
        }
        if (m_burn)
            m_burn->draw();
        break;
    default:
        break;
    }
    m_glow->endRender();
    // Only while the battle runs or waits for its next wave: not over the menu, the collection
    // or the mission's end.
    const cGame* game = getRunningMission();
    // Drawn after endRender, so the bar stays outside the section the glow encloses.
    if (m_showReload && game && game->isFighting())
        m_healthBar->drawReload(m_position, getReloadProgress());
}

void cTowerBase::drawPlatform(float scale)
{
    m_glow->beginRender();
    if (gfxSprite* platform = getPlatform())
        platform->renderTransformed(m_position.x, m_position.y, 0.0f, scale, 0.0f);
    // Follows the platform so that the icon lies on top of it. Its position was set by update, so
    // it trails a move of the tower until the next update.
    if (m_showBaseUpgradesIcon && m_baseUpgradesIcon)
        m_baseUpgradesIcon->render();
    m_glow->endRender();
}

void cTowerBase::setPosition(const Engine::cVector2& position)
{
    m_position = position;
    if (m_burn)
        m_burn->setPosition(position);
}

void cTowerBase::updateBurn()
{
    // The fraction comes from the whole percentage and so moves in steps of 0.01: health 1 of 300
    // gives 1 percent and a fraction of 0.01.
    updateBurn(static_cast<float>(getHealthPercent()) / 100.0f);
}

void cTowerBase::updateBurn(float fraction)
{
    if (m_burn)
        m_burn->update(fraction);
}

void cTowerBase::setGlowEnabled(bool on)
{
    m_glow->setEnabled(on);
}

int cTowerBase::getHealthPercent()
{
    const float maxHealth = getMaxHealth();
    // Keeps the division below away from a zero maximum.
    if (maxHealth <= 0.0f)
        return 0;
    // Rounded up so that a tower with a little health left does not read as 0: 1 of 300 is 0.33
    // and gives 1.
    return toInt(std::ceil(m_health * 100.0f / maxHealth));
}

int cTowerBase::toInt(float value)
{
    // Held two billion from zero (NaN gives 0): a sum of two such values stays an int.
    return Engine::truncateToInt(std::clamp(value, -2.0e9f, 2.0e9f));
}

void cTowerBase::playRepairEffects()
{
    explodeAt("autorepair_tower", m_position);
    playSound("autorepair_tower");
    playSound("ras_autorepear");
}

void cTowerBase::takeDamage(float damage, const Engine::cVector2& hitPosition, int /*damageKind*/,
                            cTowerBase* /*source*/)
{
    // Auto-repair swallows the hit completely: health stays as it is, and the repair effects are
    // played in place of the hit effect.
    if (m_autoRepair)
    {
        playRepairEffects();
        return;
    }
    if (m_health > 0.0f)
        explodeAt("hit_tower", hitPosition);
    // A tower at full health survives any single hit.
    if (m_health == getMaxHealth())
        m_health = std::max(m_health - damage, 1.0f);
    else
        m_health -= damage;
    updateBurn();
    if (m_health <= 0.0f)
    {
        explodeAt("explode_tower", m_position);
        playSound("explode_tower");
    }
}

void cTowerBase::setAutoRepair(bool on)
{
    m_autoRepair = on;
    // Damage taken before the switch is repaired at once. The percentage is rounded up, so 99.5 of
    // 100 counts as 100 and plays no repair.
    if (on && getHealthPercent() < 100)
    {
        m_health = getMaxHealth();
        updateBurn(1.0f);
        playRepairEffects();
    }
}

void cTowerBase::setDisabled(bool disabled, const sShakeParameters& shake)
{
    // The flag makes update hold the guns' fire. The shake is stored as well as passed on, because
    // copyFrom needs it to disable a replacement tower in the same way.
    m_disabled = disabled;
    m_disableShake = shake;
    for (cGun* gun : m_guns)
        gun->setShaking(disabled, shake);
}

void cTowerBase::setAttackSpeedBonus(float value)
{
    // A value of 0 or less still reaches the guns but leaves the icon flag as it was.
    if (value > 0.0f)
        m_showBaseUpgradesIcon = true;
    for (cGun* gun : m_guns)
        gun->setAttackSpeedBonus(value);
}

void cTowerBase::setDamageBonus(float value)
{
    if (value > 0.0f)
        m_showBaseUpgradesIcon = true;
    const float speed = getAttackSpeed();
    for (cGun* gun : m_guns)
    {
        gun->setDamageBonus(value);
        gun->setAttackSpeed(speed);
    }
}

// Level and health are not taken over: the new tower keeps those its own setLevel gave it. The old
// tower is only read and still owns its guns.
void cTowerBase::copyFrom(cTowerBase* old)
{
    if (!old)
        return;
    setPosition(old->m_position);
    m_experience = old->m_experience;
    setHeroProperties(*old->m_heroProperties);
    // The new node may lie deeper than the record's path. A record with 1 step and rank 3, taken
    // to a node at depth 2, becomes 2 steps and rank 0, since the rank starts again in each node.
    if (m_node && m_heroProperties->m_steps < m_node->getDepth())
    {
        m_heroProperties->m_steps = m_node->getDepth();
        m_heroProperties->m_rank = 0;
    }
    // The first gun's angle stands for the whole old tower. Each new gun gets it both as its angle
    // and as its target angle, so that the two agree at the start.
    const float heading = old->m_guns.empty() ? 0.0f : old->m_guns.front()->getAngle();
    for (cGun* gun : m_guns)
    {
        gun->setPosition(m_position);
        gun->setAngle(heading);
        gun->setTargetAngle(heading);
    }
    updateBurn();
    m_heroUpgradeMode = old->m_heroUpgradeMode;
    if (old->m_disabled)
        setDisabled(true, old->m_disableShake);
}

void cTowerBase::setHeroProperties(const cHeroTowerProperties& properties)
{
    m_heroProperties->m_kind = properties.m_kind;
    m_heroProperties->m_value = properties.m_value;
    m_heroProperties->m_steps = properties.m_steps;
    m_heroProperties->m_rank = properties.m_rank;
    m_heroProperties->m_path = properties.m_path;
    m_heroProperties->m_shopNumber = properties.m_shopNumber;
    m_heroProperties->m_commander = properties.m_commander;
    m_kind = properties.m_kind;
    // The record's value replaces the tower's experience, so a caller that wants a different one
    // has to set it after this call.
    m_experience = properties.m_value;
}

bool cTowerBase::hasCommander() const
{
    return m_heroProperties->m_commander.m_kind != 0;
}

// The order and width of the fields are the format: load reads them back one by one with no tags
// between them. A change here needs the same change there.
void cTowerBase::save(Engine::iFile* file)
{
    if (!file)
        return;
    writeValue<int32_t>(*file, m_level);
    writeValue<uint8_t>(*file, m_readySoundPlayed ? 1 : 0);
    writeValue<uint8_t>(*file, m_autoRepair ? 1 : 0);
    writeValue<float>(*file, m_position.x);
    writeValue<float>(*file, m_position.y);
    writeValue<float>(*file, m_health);
    writeValue<float>(*file, m_experience);
    writeValue<float>(*file, m_selfRadius);
    writeValue<float>(*file, m_selfRadiusSquared);
    writeValue<uint8_t>(*file, m_heroUpgradeMode ? 1 : 0);
}

void cTowerBase::load(Engine::iFile* file)
{
    if (!file)
        return;
    int32_t level = 0;
    if (!readValue(*file, level))
        return;
    // Has to come before the other fields: it refills the health and clears the ready-sound flag,
    // both of which the record then overwrites. It also passes the level to the guns.
    setLevel(level);
    uint8_t flag = 0;
    if (!readValue(*file, flag))
        return;
    m_readySoundPlayed = flag != 0;
    if (!readValue(*file, flag))
        return;
    m_autoRepair = flag != 0;
    // Hostile numbers keep the values setLevel gave: a NaN or endless health or radius would
    // poison every range test.
    float* const fields[] = {&m_position.x, &m_position.y, &m_health, &m_experience, &m_selfRadius,
                             &m_selfRadiusSquared};
    // The pointers stand in the order save wrote the values. A number that is not finite is read
    // and dropped, so the following fields still line up.
    for (float* field : fields)
    {
        float read = 0.0f;
        if (!readValue(*file, read))
            return;
        if (std::isfinite(read))
            *field = read;
    }
    if (readValue(*file, flag))
        m_heroUpgradeMode = flag != 0;
    // The burning follows the loaded place and health.
    if (m_burn)
        m_burn->setPosition(m_position);
    updateBurn();
}
