// The hints that watch the battle and light the control the player should use next: they draw
// nothing themselves, they switch glows on buttons, towers and the tower panel and request
// numbered tool-tips. Unpause (2), speed-up (11), tower upgrade (6) and tower repair (7) run
// their own small state machine; anti-tank (1), rescue-deer (18) and use-deer (19) keep a step
// timer in battle time and the battle moves their steps.
#pragma once

#include "common/tutorial.h"
#include "game/liveref.h"

class cTowerBase;
class cTowerInfo;

// The frame time as the hints count it: times the game state's speed-up factor (whether speed-up
// is on or off), 0 while the battle is paused or without a game state.
float getBattleHintTime(float dt);
// Whether the battle screen is the shell's current mode, as registered (without a registered
// test: whether a mission runs).
bool isBattleScreen();

class cTutorialUnpauseGame : public cTutorial
{
public:
    explicit cTutorialUnpauseGame(Engine::iXML* config);
    // Waits for the first tower; then, while paused, the pause button glows with tip 1 until the
    // pause flag changes.
    void update(float dt) override;

    bool m_pausedAtStart = false;
};

class cTutorialSpeedupGame : public cTutorial
{
public:
    explicit cTutorialSpeedupGame(Engine::iXML* config);
    // Once the unpause hint is done and a tower stands in a running, unpaused battle, the
    // speed-up button glows with tip 8 until speed-up is switched on.
    void update(float dt) override;
};

// Shared by the upgrade and repair hints: the tower they point at and the panel that serves it.
// Both are remembered by live reference: the hint outlives the mission whose towers manager
// frees the tower and the panel, and never reaches either once it is gone.
class cTutorialTowerHint : public cTutorial
{
public:
    // State 0; the tower glows and the hint's tip is requested at it (when there is one); the
    // panel is kept. Two nulls drop both (the tower left the battle).
    void setTarget(cTowerBase* tower, cTowerInfo* towerInfo);
    // The tower pointed at while it stands, else null.
    cTowerBase* getTarget() const { return m_target.getLive(); }
    // The panel while the mission that made it runs, else null.
    cTowerInfo* getTowerInfo() const { return m_towerInfo.getLive(); }

protected:
    cTutorialTowerHint(int id, int tip, Engine::iXML* config);
    // Outside the mission mode a shown hint forgets its tower and waits again; in state 0 the
    // panel showing the target moves the glow from the tower to the panel's buttons (state 1).
    // True when the caller goes on with state 1.
    bool updateCommon();
    virtual void setPanelGlow(bool on) = 0;

    cLiveRef<cTowerBase> m_target;
    cLiveRef<cTowerInfo> m_towerInfo;

private:
    int m_tip;
};

class cTutorialTowerUpgrade : public cTutorialTowerHint
{
public:
    explicit cTutorialTowerUpgrade(Engine::iXML* config);
    // State 1: the panel's tower upgraded past level 0 ends the hint.
    void update(float dt) override;
    // The player upgraded a tower: glows off, state 2.
    void cancel();

protected:
    void setPanelGlow(bool on) override;
};

class cTutorialTowerRepair : public cTutorialTowerHint
{
public:
    explicit cTutorialTowerRepair(Engine::iXML* config);
    // Switches the glows off unless the hint ended.
    ~cTutorialTowerRepair() override;
    // State 1: the repair button glows while the panel shows the target; the target whole again
    // ends the hint.
    void update(float dt) override;
    // The player repaired a tower: glows off, state 2.
    void cancel();

protected:
    void setPanelGlow(bool on) override;
};

class cTutorialAntitank : public cTutorial
{
public:
    explicit cTutorialAntitank(Engine::iXML* config);
    // Step time in battle time; the world's hint glow advances by the frame time.
    void update(float dt) override;
};

class cTutorialRescueDeer : public cTutorial
{
public:
    // Reads "tip_delay" of "rescue_deer".
    cTutorialRescueDeer(int id, Engine::iXML* config);
    void update(float dt) override;

    float m_tipDelay = 0.0f;
};

class cTutorialUseDeer : public cTutorial
{
public:
    // Reads the six delays of "use_deer".
    cTutorialUseDeer(int id, Engine::iXML* config);
    // Battle time in steps 0 and 1, frame time from step 2 on.
    void update(float dt) override;

    float m_santaGlowDelay = 0.0f;
    float m_santaGlowDuration = 0.0f;
    float m_santaTipDelay = 0.0f;
    float m_supplyGlowDelay = 0.0f;
    float m_supplyGlowDuration = 0.0f;
    float m_supplyTipDelay = 0.0f;
};

// Registers the makers of the watch hints (1, 2, 6, 7, 11, 18, 19) and the tower handlers of 6
// and 7 (pointed at a tower, cancelled when the player upgraded or repaired one, the tower
// removed) with the tutorial manager's table, through which the towers manager reaches them.
// inBattle tells the upgrade and repair hints whether the battle screen is the current mode;
// without it, whether a mission runs.
void registerBattleWatchHints(bool (*inBattle)() = nullptr);
