// The effective defence ("effective_defence"): for one period after a run of defeats on the same
// mission, the battle money every kill pays is multiplied.
#pragma once

#include "actions/bonusactionbase.h"
#include "events/realtimecountdown.h"

class guiObject;
class guiText;

class cEffectiveDefenseAction : public cBonusActionBase
{
public:
    void load(Engine::iXML* entry) override;
    // Ends a running period once its time is over (and saves the profile); the start waits for
    // the end of a mission.
    void update(float) override;
    void start() override;
    void stop() override;
    // Ends a running period whose time is over; otherwise starts one when the pause is over and
    // the defeats in a row match the setting.
    void check() override;
    void save() override;
    void restore() override;
    // Never during a tournament battle, nor without a game state.
    bool isActive() const override;

    int getRepeatMissionCount() const { return m_repeatMissionCount; }
    float getPeriod() const { return m_period; }
    float getBonusMoneyMultiplier() const { return m_bonusMoneyMultiplier; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    int m_repeatMissionCount = 0;
    float m_period = 0.0f;
    float m_bonusMoneyMultiplier = 1.0f;
    cRealTimeCountDown m_countdown{0.0f};
};

// The first "%d" of the control's text becomes the multiplier; nothing without either.
void fillEffectiveDefenceText(guiText* control, const cEffectiveDefenseAction* action);
// The notices' text callback.
void fillEffectiveDefenceNotice(guiObject* message, int actionKind);
