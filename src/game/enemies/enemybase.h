// cEnemyBase: the common base of every unit that walks or flies along a road of the battlefield
// (enemy infantry, vehicles and aircraft, and the base upgrades' allied units): its description
// from the units file, its statistics, its place on a road, its body, its timed slow and
// weakening, burning, its troop carrier, and the damage and death rules of a target.
#pragma once

#include "game/enemies/unitmodifiers.h"
#include "game/target.h"
#include "game/liveref.h"

#include "common/countdown.h"
#include "vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cSplinePath;
class cAircraftShadow;
class cAnimParts;
class cMatrix;
class cSmoke;
class cEmitter;
class cGlow;
class cTroopCarrier;
class cCannon;
class gfxAnimation2;

// Unit classes (cEnemyBase::getUnitClass).
enum eUnitClass
{
    kUnitInfantry = 0,
    kUnitHeavyVehicle = 1,
    kUnitAircraft = 2,
    kUnitLightVehicle = 3,
};

// Results of cEnemyBase::update.
enum eUnitStatus
{
    kUnitAlive = 0,
    kUnitKilled = 1,
    kUnitReachedEnd = 2,
    kUnitRemoved = 3,
};

// Internal ids 0 to 10 have tables of their own (shot counters, kinds, engine sounds).
constexpr int kUnitIdCount = 11;

// A number from the units file or a computation on it, turned into a count within the type's
// range (NaN and negatives give 0), so hostile values never overflow a conversion.
unsigned toUnitCount(double value);

class cEnemyBase : public iTarget
{
public:
    // A unit of that internal id from its element of the units file (null keeps every default
    // and no body); nothing is read before load.
    cEnemyBase(Engine::iXML* description, int type);
    virtual ~cEnemyBase();

    cEnemyBase(const cEnemyBase&) = delete;
    cEnemyBase& operator=(const cEnemyBase&) = delete;

    // --- target ---
    int getHealthPercent() override;
    float getRadius() override { return m_radius; }
    const Engine::cVector2& getPosition() override { return m_position; }
    void takeDamage(float damage, const Engine::cVector2& hitPosition, int damageKind, cTowerBase* source) override;
    int getTargetKind() override { return kTargetGroundEnemy; }

    // One frame: the status (eUnitStatus).
    virtual int update(float dt);
    virtual void draw();
    // Reads the description with that tint; nothing without a description.
    virtual void load(uint32_t color);
    // Places the unit on the road at the offset (and its position and heading at once).
    virtual void setPath(cSplinePath* path, float offset);
    virtual void setPosition(const Engine::cVector2& point)
    {
        m_position = point;
        notePlaceChanged();
    }
    // Tells the battle's enemy manager that the unit moved, so its grid of places is built again
    // before the next query.
    static void notePlaceChanged();
    virtual cSplinePath* getPath() { return m_path; }
    virtual void applyModifiers(const sUnitModifiers& modifiers);
    // On a road and not on one of its bridges.
    virtual bool isOnPath();
    virtual float getMaxHealth() { return m_maxHealth; }
    // The road's point that far ahead of the unit, or its position.
    virtual Engine::cVector2 getPositionAhead(float ahead);
    virtual int getUnitClass() = 0;
    virtual float& getAngle() { return m_angle; }
    virtual void setAngle(float angle) { m_angle = angle; }
    virtual bool canMove() { return !m_halted; }
    virtual void initDeviation();
    // Moves along the road: 0 while on it, else kUnitReachedEnd or kUnitRemoved.
    virtual int move(float dt);
    // True while every cannon lets the unit move.
    virtual bool updateCannons(float dt);
    virtual void updateVisuals(float dt);
    // A cannon of the unit from its element (owned by the caller; null for none).
    virtual cCannon* createCannon(Engine::iXML* element);
    // What the cannon at that point with that range fires at: a barrier in its sector, then a
    // tower in its sector and range; null when none.
    virtual iTarget* findCannonTarget(const Engine::cVector2& point, float range, cCannon* cannon);

    // Timed modifiers and burning (see the .cpp).
    void applySlow(float factor, float seconds);
    void applyWeakening(float divisor, float seconds);
    void setBurning(float period, float rate, cTowerBase* source);
    // Not killed: its troop carrier has not started unloading.
    bool isAlive() const;
    // Road points ahead of the unit; smaller is closer to the base.
    unsigned getRemainingPoints() const;
    // Tints the body (not stored as the unit's colour).
    void setColor(uint32_t color);
    // The unit's place in the enemy manager's list when its queries' grid was last built: what
    // finds a unit in that list without reading the list.
    uint32_t getListedPlace() const { return m_listedPlace; }
    void setListedPlace(uint32_t place) const { m_listedPlace = place; }

    int getType() const { return m_type; }
    float getHealth() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    float getPathOffset() const { return m_pathOffset; }
    float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float getOwnSpeed() const { return m_ownSpeed; }
    unsigned getMoney() const { return m_money; }
    bool isBoss() const { return m_boss; }
    int getPrizeIndex() const { return m_prizeIndex; }
    void setPrizeIndex(int index) { m_prizeIndex = index; }
    void setStruck(bool struck) { m_struck = struck; }
    bool isWithoutDamage() const { return m_withoutDamage; }
    const Engine::cVector2& getDeviation() const { return m_deviation; }
    const Engine::cVector2& getHealthBarOffset() const { return m_healthBarOffset; }
    // The slow factor while the slow runs, else 1.
    float getSlowFactor() const;
    // The damage divisor while the weakening runs, else 1.
    float getDefenceDivisor() const;
    float getFireRate() const { return m_fireRate; }
    // Whether the unit's cannons may fire (the shot thinning of its type).
    bool mayShoot() const { return m_mayShoot; }
    cTroopCarrier* getTroopCarrier() const { return m_troopCarrier.get(); }
    cGlow* getGlow() const { return m_glow.get(); }
    Engine::iXML* getDescription() const { return m_description; }
    // The add-ons: the shadow (inert without an "aircraft" description), the animated parts and
    // the effects fixed on the unit, and the rotation they are placed with.
    cAircraftShadow* getShadow() const { return m_shadow.get(); }
    const std::vector<std::unique_ptr<cAnimParts>>& getAnimParts() const { return m_animParts; }
    const std::vector<std::unique_ptr<cSmoke>>& getEffects() const { return m_effects; }
    const std::vector<std::unique_ptr<cCannon>>& getCannons() const { return m_cannons; }
    bool isHalted() const { return m_halted; }
    const cMatrix& getMatrix() const { return *m_matrix; }

    // The shot counters of internal ids 0 to 10 (the enemy manager's clear zeroes them).
    static void resetShotCounters();

protected:
    // The unit's death: effects, remains, reward (damage kind and source of the killing hit).
    void die(const Engine::cVector2& effectPoint, int damageKind, cTowerBase* source);
    void playDeathSounds();
    // The killed unit starts its fall (aircraft); nothing for ground units.
    virtual void requestFall() {}
    // Places the animated parts and the effects on the unit at its position and heading, and
    // advances the parts by dt.
    void placeAddOns(float dt);

    std::unique_ptr<cAircraftShadow> m_shadow;
    std::vector<std::unique_ptr<cAnimParts>> m_animParts;
    std::vector<std::unique_ptr<cSmoke>> m_effects;
    std::unique_ptr<cMatrix> m_matrix;
    float m_pathOffset = 0.0f;
    cSplinePath* m_path = nullptr;
    float m_freezeFactor = 1.0f;
    cCountDown m_slowTimer;
    std::unique_ptr<cTroopCarrier> m_troopCarrier;
    bool m_frozen = false;
    uint32_t m_color = 0xFFFFFFFF;
    uint32_t m_freezeColor = 0;
    std::vector<std::unique_ptr<cCannon>> m_cannons;
    std::unique_ptr<cEmitter> m_fireEmitter;
    std::unique_ptr<cEmitter> m_smokeEmitter;
    Engine::iXML* m_description = nullptr;
    unsigned m_money = 1;
    float m_maxHealth = 1.0f;
    float m_radius = 1.0f;
    float m_trackDelta = 10.0f;
    std::string m_trackName;
    std::string m_wreckName;
    std::string m_partsName;
    bool m_halted = false;
    int m_prizeIndex = 0;
    Engine::cVector2 m_position;
    cCountDown m_defenceTimer;
    float m_fireRate = 0.0f;
    float m_firePeriod = 0.0f;
    float m_fireElapsed = 0.0f;
    mutable uint32_t m_listedPlace = UINT32_MAX;
    // The tower that set it burning, by address and serial (credited only while it stands).
    cLiveRef<cTowerBase> m_fireSource;
    bool m_struck = false;
    float m_ownSpeed = 1.0f;
    float m_speed = 1.0f;
    int m_bonusChance = 0;
    int m_type = 0;
    bool m_withoutDamage = false;
    std::unique_ptr<gfxAnimation2> m_animation;
    Engine::cVector2 m_healthBarOffset;
    float m_health = 1.0f;
    Engine::cVector2 m_deviation;
    float m_angle = 0.0f;
    float m_lastTrackOffset = 0.0f;
    bool m_boss = false;
    std::unique_ptr<cGlow> m_glow;
    float m_timeStopBeforeShoot = 0.0f;
    bool m_mayShoot = true;
};
