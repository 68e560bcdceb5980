// cInterceptorsManager: every interceptor of the battle. It reads game/interceptors.xml once,
// makes the planes of control towers, keeps them grouped by their tower, updates and draws them
// every frame, replaces crashed planes, hands enemy aircraft to free planes and takes them
// back, shoots a lost tower's planes down, and moves a tower's planes to its upgraded successor.
#pragma once

#include <memory>
#include <vector>

namespace Engine
{
    class iXML;
}

class cEnemyBase;
class cInterceptor;
class cTowerBase;
class iTarget;

class cInterceptorsManager
{
public:
    // Keeps the element of game/interceptors.xml for the current world (none: no planes).
    cInterceptorsManager();
    virtual ~cInterceptorsManager();
    cInterceptorsManager(const cInterceptorsManager&) = delete;
    cInterceptorsManager& operator=(const cInterceptorsManager&) = delete;

    // A new plane of the tower, requested to take off; null without a tower or node, for a
    // tower that suppresses its planes, or when the world element has no type element named
    // like the node's tower.
    cInterceptor* createInterceptor(cTowerBase* tower, bool waiting);
    // Every plane's frame; a crashed plane is deleted and, unless its tower was destroyed,
    // replaced after the walk by a plane that waits its reload.
    void update(float dt);
    void draw();
    void clear();

    // Deletes the tower's planes (a sold or removed tower).
    void removeTower(cTowerBase* tower);
    // The tower's planes lose all health and fall.
    void shootDownAll(cTowerBase* tower);
    // The upgraded tower takes over the old tower's planes, and gets the ones its level adds.
    void replaceTower(cTowerBase* oldTower, cTowerBase* newTower);
    // The tower's planes in order.
    std::vector<cInterceptor*> getInterceptors(const cTowerBase* tower) const;
    // Every plane in order (the battle's targets of kind 3).
    std::vector<cInterceptor*> getAllInterceptors() const;
    // The tower's first plane engaged with the target, or null.
    cInterceptor* findByTarget(const cTowerBase* tower, const iTarget* target) const;
    // A plane of the tower has no target and is not waiting on the ground.
    bool hasFreeInterceptor(const cTowerBase* tower) const;
    // Hands the enemy aircraft to the tower's first free plane, or (release) takes it away from
    // every plane of the tower engaged with it.
    void assignTarget(cTowerBase* tower, cEnemyBase* enemy, bool release);

    // The tower-type element for the tower, or null.
    Engine::iXML* findTypeElement(const cTowerBase* tower) const;
    Engine::iXML* getWorldNode() const { return m_worldNode; }

private:
    struct sEntry
    {
        cTowerBase* tower;
        std::unique_ptr<cInterceptor> plane;
    };
    // A plane for the tower, not yet in the map (null as for createInterceptor).
    std::unique_ptr<cInterceptor> makeInterceptor(cTowerBase* tower, bool waiting) const;
    // Puts the plane after the tower's last one (a tower's first plane goes last).
    void insert(cTowerBase* tower, std::unique_ptr<cInterceptor> plane);

    Engine::iXML* m_worldNode = nullptr;
    // Grouped by tower, the towers in the order their first plane came; within one tower in
    // the order the planes came.
    std::vector<sEntry> m_interceptors;
};
