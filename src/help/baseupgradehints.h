// The hints that introduce the base upgrades in battle: the player's base shown once (21), the
// base-upgrades button and then the first button of its panel pointed at by a blinking hand
// (22), and one tip at the second branch's button (23).
#pragma once

#include "common/countdown.h"
#include "common/tutorial.h"
#include "vector2.h"

#include <memory>

class gfxAnimation2;

// 21: once no base-upgrade panel is open the base's tip is asked for; the hint ends on the next
// update.
class cTutorialBaseUpgrades_0 : public cTutorial
{
public:
    explicit cTutorialBaseUpgrades_0(Engine::iXML* config);
    void update(float dt) override;
};

// 23: the same with the tip at the second branch's button.
class cTutorialBaseUpgrades_B_0 : public cTutorial
{
public:
    explicit cTutorialBaseUpgrades_B_0(Engine::iXML* config);
    void update(float dt) override;
};

// 22: pointer 1 glides to the base-upgrades button and blinks there (tip 22 once, while no panel
// is open); with the first panel open pointer 2 glides to the panel's first button and blinks.
// Nothing while the profile's "tutorial_base_upgrades_1" is set.
class cTutorialBaseUpgrades_1 : public cTutorial
{
public:
    enum ePhase
    {
        kNotStarted = 0,
        kToButton = 1,
        kAtButton = 2,
        kToPanel = 3,
        kAtPanel = 4,
        kDone = 5,
    };

    // Reads "base_upgrade_1" and "base_upgrade_2"; each pointer starts on its "start_pos".
    explicit cTutorialBaseUpgrades_1(Engine::iXML* config);
    ~cTutorialBaseUpgrades_1() override;

    void update(float dt) override;
    // In a running or cleared battle without a blocking dialog: pointer 1 while no panel is open
    // (phases 0-2), pointer 2 while only the first panel is (phases 3-4). The first panel closed
    // in phase 3 or 4 sends pointer 1 back to the button from pointer 2's place.
    void draw() override;
    // The battle's panel changes: 1 when the first panel closes (from phase 3 or 4 pointer 1
    // takes pointer 2's place), 3 when it opens (pointer 2 takes pointer 1's place); any other
    // change sends both pointers to their starts.
    void setPhase(int phase);
    // The player bought the panel's first upgrade: phase 5 and the hint ends.
    void complete();

    float m_speed = 50.0f;
    bool m_visible = true;
    Engine::cVector2 m_pointerPos;
    Engine::cVector2 m_startPos;
    Engine::cVector2 m_target;
    Engine::cVector2 m_pointer2Pos;
    Engine::cVector2 m_start2Pos;
    Engine::cVector2 m_target2;
    bool m_blinkFrame = false;
    bool m_tipRequested = false;
    std::unique_ptr<gfxAnimation2> m_pointer;
    std::unique_ptr<gfxAnimation2> m_pointer2;
    cCountDown m_blink;
    cCountDown m_blink2;
    int m_phase = kNotStarted;

private:
    void blink(cCountDown& countdown, gfxAnimation2* pointer, float dt);
};

// Registers the makers of 21, 22 and 23 with the tutorial manager's table.
void registerBaseUpgradeHints();
// The battle asks for 22 once the base's tip (19, 20 or 21) was shown, 21 is done and the towers
// manager holds at least one tower.
void requestBaseUpgradesHint();
// The battle's first base-upgrade panel opened or closed: the live 22 follows it.
void onFirstBasePanelToggled(bool open);
// The player bought the first panel's first upgrade: the live 22 ends and the profile remembers
// that the base upgrades were used.
void completeBaseUpgradesHint();
