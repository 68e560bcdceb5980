// cBaseUpgrade: the battle's record of one base upgrade of the player's tree: its branch, the node
// it stands on and its level there, the experience gathered toward the next level, and a hero
// base-upgrade record carrying the path taken through the tree. It answers as a target like a
// tower, tells whether it may be upgraded and plays "ready_to_upgrade" once when it becomes ready.
#pragma once

#include "common/serializable.h"
#include "game/target.h"

#include "vector2.h"

#include <memory>

namespace Engine
{
    class iXML;
}
class cBaseUpgradeNode;
class cHeroBaseUpgradeProperties;

class cBaseUpgrade : public iSerializable, public iTarget
{
public:
    // Kind is the branch (0-3, A-D); level 0, no properties.
    cBaseUpgrade(Engine::iXML* worldNode, int kind, cBaseUpgradeNode* node);
    ~cBaseUpgrade() override;
    cBaseUpgrade(const cBaseUpgrade&) = delete;
    cBaseUpgrade& operator=(const cBaseUpgrade&) = delete;

    // 14 bytes: level, ready-sound flag, position, stored flag.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // False when the record is cut short (what was read stays).
    bool loadRecord(Engine::iFile* file);

    // --- target ---
    int getHealthPercent() override;
    float getRadius() override { return m_radius; }
    const Engine::cVector2& getPosition() override { return m_position; }
    void takeDamage(float, const Engine::cVector2&, int, cTowerBase*) override {}
    int getTargetKind() override { return kTargetTower; }

    virtual void onSelect(int) {}
    virtual int getLevelLimit() { return 0; }
    // Plays "ready_to_upgrade" once after each level change; always false.
    virtual bool onReady();
    // Position, experience, properties (deepened to this node's depth) and stored flag.
    virtual void copyFrom(const cBaseUpgrade& other);
    // A node, the experience of the level, and canUpgrade.
    virtual bool isReadyToUpgrade();
    // At the node's top level: a bought child exists; below it: the next level is bought.
    virtual bool canUpgrade();
    // Clears the ready flag and holds the level at the node's highest.
    virtual void setLevel(int level);
    virtual void setPosition(const Engine::cVector2& point) { m_position = point; }

    // Copies the record (owned copy) and takes its kind and experience.
    void copyProperties(const cHeroBaseUpgradeProperties& properties);
    // The levels of the nodes passed from the root to this node's depth, plus this level.
    unsigned getTotalLevel() const;
    // Experience toward the current level's requirement (never past it); nothing once ready.
    void addExperience(float amount);
    void clampExperience();
    // The node the properties' path leads to, and their level.
    void attachByProperties();
    bool isAtLastNode() const;
    bool hasUpgradeAhead();
    // The node where the next upgrade of the branch lies along the properties' path, or null.
    cBaseUpgradeNode* findNextUpgradableNode(cBaseUpgradeNode* start);

    int getKind() const { return m_kind; }
    int getLevel() const { return m_level; }
    cBaseUpgradeNode* getNode() const { return m_node; }
    bool isReadySoundPlayed() const { return m_readySoundPlayed; }
    float getExperience() const { return m_experience; }
    void setExperience(float experience) { m_experience = experience; }
    cHeroBaseUpgradeProperties* getProperties() const { return m_properties.get(); }
    bool isStored() const { return m_stored; }
    void setStored(bool stored) { m_stored = stored; }
    // The experience the current level asks for.
    float getRequiredExperience() const;

private:
    // A new record for the node with this record's properties and state at level 0 (null
    // without a battle).
    cBaseUpgrade* makeTemporary(cBaseUpgradeNode* node);

    int m_kind = 0;
    int m_level = 0;
    cBaseUpgradeNode* m_node = nullptr;
    bool m_readySoundPlayed = false;
    Engine::cVector2 m_position;
    std::unique_ptr<cHeroBaseUpgradeProperties> m_properties;
    float m_experience = 0.0f;
    float m_health = 0.0f;
    float m_radius = 0.0f;
    bool m_stored = false;
};
