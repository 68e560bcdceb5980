// The battle's pointer demonstrations: the hand drags a ghost tower from the towers bar's first
// slot to a tower place of the map (0), and a copy of the most experienced tower onto the first
// hero slot (3), over and over until the player does it.
#pragma once

#include "help/pointerhint.h"

#include <memory>
#include <vector>

class cTowerBase;
class cTowersBarV1;

// The parts of the ghost tower both hints carry.
class cTowerPointerHint : public cPointerHint
{
public:
    ~cTowerPointerHint() override;

    std::unique_ptr<cTowerBase> m_ghostTower;

protected:
    using cPointerHint::cPointerHint;
    // The ghost tower at the pointer, updated.
    void carryGhost(float dt);
    // Its platform, then the tower, at the camera's zoom.
    void drawGhost();
};

class cTutorialTowerDeployment : public cTowerPointerHint
{
public:
    // Reads "tower_deployment" ("speed", "timeout", "source_delta", "default_target", "slot").
    explicit cTutorialTowerDeployment(Engine::iXML* config);
    ~cTutorialTowerDeployment() override;

    // Only without towers: the ghost tower glides from the bar's first slot to the map's tower
    // place "slot" (the default target when there is no such place); the first tower ends it, as
    // does any mission but the first.
    void update(float dt) override;
    // In the battle screen without a blocking dialog, while visible.
    void draw() override;

    Engine::cVector2 m_startPos;
    Engine::cVector2 m_sourceDelta;
    Engine::cVector2 m_defaultTarget;
    unsigned m_placeNumber = 1;
    std::vector<Engine::cVector2> m_places;
};

class cTutorialTowersManagement : public cTowerPointerHint
{
public:
    // Reads "towers_management" ("speed", "target_delta", "timeout").
    explicit cTutorialTowersManagement(Engine::iXML* config);
    // Clears the hero slot's preview.
    ~cTutorialTowersManagement() override;

    // Once the player opened the hero pane: the most experienced tower (the later one of equal
    // experience) glides onto the first hero slot, previewed there; a tower put into a hero slot
    // ends it.
    void update(float dt) override;
    void draw() override;

    Engine::cVector2 m_sourcePos;
    Engine::cVector2 m_targetPos;
    Engine::cVector2 m_targetDelta;
};

// Registers the makers of 0 and 3. runningBar gives the running battle's towers bar, or null
// when there is none (the mission screen that holds the bar lives above the hints); without it
// the hints find no bar and wait.
void registerTowerHints(cTowersBarV1* (*runningBar)());
// The hero collection asks for 3 (a field tower goes into a hero slot only there) while the
// towers bar is in collection mode, fully shown with its hero slots, and nothing covers it.
void requestTowersManagementHint();
