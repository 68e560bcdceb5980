// cTowerBase: the player's tower on the battlefield: its platform, its guns, its health and
// experience, and its level inside its node of the upgrade tree. Every value it is worth comes
// per level from the node, raised or lowered by the skills of the commander of a hero tower.
#pragma once

#include "common/serializable.h"
#include "game/target.h"
#include "vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cNode;
class cGun;
class cGlow;
class cHealthBar;
class cBurn;
class gfxSprite;
class cHeroTowerProperties;
class cEnemyBase;

// Tower kinds 0-3 ("tower_a".."tower_d" in game/towers.xml); 5 is the control tower.
enum eTowerKind
{
    kTowerA = 0,
    kTowerB = 1,
    kTowerC = 2,
    kTowerD = 3,
    kTowerControl = 5,
};

// Commander skills a tower reads (their numbers in the commander tables).
enum eTowerSkill
{
    kSkillExperience = 0,
    kSkillReward = 1,
    kSkillHealth = 2,
    kSkillRegeneration = 3,
    kSkillRadius = 4,
    kSkillUpgradePrice = 5,
    kSkillFreeLevels = 6,
    kSkillAttackSpeed = 7,
    kSkillDamageRadius = 8,
    kSkillDamage = 9,
};

// The five numbers of a disabled tower's shake, in the order the guns take them.
struct sShakeParameters
{
    float m_amplitude = 0.0f;
    float m_decay = 0.0f;
    float m_frequency = 0.0f;
    float m_startTime = 0.0f;
    float m_endTime = 0.0f;
};

class cTowerBase : public iSerializable, public iTarget
{
public:
    // The kind's name in game/towers.xml ("tower_a".."tower_d", "tower_control" for the
    // control tower), null for any other kind.
    static const char* getKindName(int kind);
    // The tower's description in the world element: towers / kind name / the node's tower
    // name; null when a step is missing.
    static Engine::iXML* findDescription(Engine::iXML* worldNode, int kind, const cNode* node);

    // A tower of the kind at the node, described by the world element of game/towers.xml (null
    // or incomplete: no platform, head or guns, radius 20); at level 0 with full health.
    cTowerBase(Engine::iXML* worldNode, int kind, cNode* node);
    ~cTowerBase() override;
    cTowerBase(const cTowerBase&) = delete;
    cTowerBase& operator=(const cTowerBase&) = delete;

    // The level, ready-sound and auto-repair flags, position, health, experience, radius and the
    // hero-upgrade flag. The kind, node and hero record are written around it by the manager.
    void save(Engine::iFile* file) override;
    // Reads what save wrote: the level first (through setLevel), then the rest over it. A short
    // record keeps what was read so far.
    void load(Engine::iFile* file) override;

    // --- values of the level, with the commander's skills ---
    virtual float getAttackRadius();
    virtual float getMaxHealth();
    virtual float getAttackSpeed();
    // The total level below which upgrades are free (skill 6, truncated).
    virtual int getSkill6Value();
    virtual unsigned getPlatformSize() { return m_platformSize; }
    // The commander's value of a skill; 0 without a commander, without the skill, or at a
    // skill level above the skill's maximum.
    virtual float getSkillBonus(int skill);
    // 0 without guns; else how far the first gun's reload has come (0 to 1).
    virtual float getReloadProgress();
    virtual int getRepairPrice();
    virtual int getSellPrice();
    virtual bool isReadyToUpgrade();
    virtual bool canUpgrade();
    // The level counted from the root along the hero record's path.
    int getTotalLevel();
    // The price of the next upgrade step: a level inside the node, or at its top the recorded
    // branch (else `branch`, 0 or 1). A ready tower also pays its repair; a tower not ready, or
    // one asked in stars (inStars true on entry), is quoted in stars (at least 1) and inStars
    // turns true. 0 below the commander's free levels or without a node to go to.
    int getUpgradePrice(int branch, bool* inStars = nullptr);

    // --- per frame ---
    // True once the tower is destroyed (health 0 or less). active: the battle is not paused.
    virtual bool update(float dt, bool active);
    virtual void updateGuns(float dt, bool canFire);
    // Layer 0 the barrels, 1 the muzzle effects, 3 the burning, 5 all three (the floating
    // tower); others nothing.
    // After any layer, the reload bar of a tower that shows it, while the running battle is in
    // its running or wave-cleared state.
    virtual void draw(int layer, float scale);
    virtual void drawPlatform(float scale);

    // --- changes ---
    virtual void setLevel(int level);
    virtual void setPosition(const Engine::cVector2& position);
    // Takes over an old tower's place, experience, hero record and turret heading.
    virtual void copyFrom(cTowerBase* old);
    // Pays up to the level's repair cost; a repair cost of 0 repairs fully.
    virtual void repairWithMoney(int money);
    virtual void repairFully();
    virtual void setGlowEnabled(bool on);
    virtual void playAimingEffect() {}
    void addExperience(float amount);
    void fillExperience();
    void setAutoRepair(bool on);
    void setDisabled(bool disabled, const sShakeParameters& shake);
    void setAttackSpeedBonus(float value);
    void setDamageBonus(float value);
    void setHeroProperties(const cHeroTowerProperties& properties);
    // Finds the node again from the hero record's world, kind and path; the level from it.
    void refreshNode();
    void setHeroUpgradeMode(bool on) { m_heroUpgradeMode = on; }
    bool hasCommander() const;
    // The hero slot a hero tower came from; -1 for an ordinary tower.
    int getHeroIndex() const { return m_heroIndex; }
    void setHeroIndex(int index) { m_heroIndex = index; }

    // --- iTarget ---
    int getHealthPercent() override;
    float getRadius() override { return m_selfRadius; }
    const Engine::cVector2& getPosition() override { return m_position; }
    void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) override;
    int getTargetKind() override { return kTargetTower; }

    // --- state ---
    std::vector<cGun*>& getGuns() { return m_guns; }
    int getKind() const { return m_kind; }
    int getLevel() const { return m_level; }
    cNode* getNode() const { return m_node; }
    float getHealth() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    float getExperience() const { return m_experience; }
    void setExperience(float experience) { m_experience = experience; }
    bool isDisabled() const { return m_disabled; }
    const sShakeParameters& getDisableShake() const { return m_disableShake; }
    bool isAutoRepair() const { return m_autoRepair; }
    bool isHeroUpgradeMode() const { return m_heroUpgradeMode; }
    bool showsReload() const { return m_showReload; }
    bool showsBaseUpgradesIcon() const { return m_showBaseUpgradesIcon; }
    cHeroTowerProperties& getHeroProperties() { return *m_heroProperties; }
    // The platform of the tower's current level (the description's own for level 0).
    gfxSprite* getPlatform() const;
    cBurn* getBurn() const { return m_burn.get(); }
    // The targets this tower's guns took during the current update.
    const std::vector<cEnemyBase*>& getTargetsThisFrame() const { return m_targetsThisFrame; }

protected:
    // The repair effect at the tower and its two sounds.
    void playRepairEffects();
    // A price or percentage as an int; values beyond the int range (a damaged save's health) are
    // held at its ends, NaN is 0.
    static int toInt(float value);
    // The burning effect follows the health fraction (nothing without a burn).
    void updateBurn();
    void updateBurn(float fraction);

    std::unique_ptr<cHealthBar> m_healthBar;
    int m_kind = 0;
    int m_level = 0;
    cNode* m_node = nullptr;
    bool m_readySoundPlayed = false;
    bool m_autoRepair = false;
    std::unique_ptr<cHeroTowerProperties> m_heroProperties;
    Engine::cVector2 m_position;
    float m_health = 1.0f;
    float m_experience = 0.0f;
    float m_selfRadius = 20.0f;
    std::unique_ptr<gfxSprite> m_platform;
    // The platforms of levels 1, 2 and on, when the description gives them.
    std::vector<std::unique_ptr<gfxSprite>> m_levelPlatforms;
    std::unique_ptr<gfxSprite> m_head;
    std::vector<cGun*> m_guns;
    std::vector<cEnemyBase*> m_targetsThisFrame;
    std::unique_ptr<cBurn> m_burn;
    std::unique_ptr<cGlow> m_glow;
    float m_selfRadiusSquared = 400.0f;
    unsigned m_platformSize = 2;
    bool m_showReload = false;
    bool m_heroUpgradeMode = false;
    bool m_disabled = false;
    sShakeParameters m_disableShake;
    std::unique_ptr<gfxSprite> m_baseUpgradesIcon;
    bool m_showBaseUpgradesIcon = false;
    int m_heroIndex = -1;
};
