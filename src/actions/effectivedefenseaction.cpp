/*
 * Keeps a battle money multiplier that applies for one period after a set number of defeats in a
 * row, followed by a pause of the same length. One countdown times both, with m_active telling
 * them apart. update only ends a running period; a new one begins when check is called while the
 * action is inactive, which the manager arranges at the end of a mission. Starting and ending
 * through these paths both write the profile at once.
 */
#include "actions/effectivedefenseaction.h"

#include "actions/actionsmanager.h"
#include "actions/actionsupport.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "debug.h"
#include "gui/guitext.h"

#include <cmath>

namespace
{
    const char* const kCountdownKey = "bonus_effective_defence_countdown";
    const char* const kActiveKey = "is_active_effective_defence_action";
    // The largest multiplier of the battle money the action may name.
    constexpr float kMaxMultiplier = 1000.0f;
    const char* const kNotice = "start_effective_defense_action";
    const int kNotificationKind = 45;
}

void cEffectiveDefenseAction::load(Engine::iXML* entry)
{
    Engine::iXML* condition = actions::settings(entry, "condition");
    actions::readInt(condition, "repeat_mission_count", m_repeatMissionCount, 0, actions::kMaxMissionCount);
    actions::readFloat(condition, "period", m_period, 0.0f, actions::kMaxActionSeconds);
    actions::readFloat(actions::settings(entry, "action"), "bonus_money_multiplier", m_bonusMoneyMultiplier, 0.0f, kMaxMultiplier);
    // The reader's range admits 0, which would wipe out the money it multiplies; 1 leaves the
    // money unchanged.
    if (!std::isfinite(m_bonusMoneyMultiplier) || m_bonusMoneyMultiplier <= 0.0f)
    {
        Engine::debugLog("(WW) Effective defence: bonus_money_multiplier %g reads as 1", static_cast<double>(m_bonusMoneyMultiplier));
        m_bonusMoneyMultiplier = 1.0f;
    }
    restore();
}

void cEffectiveDefenseAction::update(float)
{
    // Returning here keeps update from ever starting a period: check() below is entered only while
    // one is running, so it can do no more than end it.
    if (!m_active)
        return;
    check();
    // Its end is stored at once, so the bonus and its message stay gone after a restart.
    if (m_active)
        return;
    // save() only sets the values in the game state, so it has to come before the state itself is
    // saved.
    save();
    if (cGameState* state = getGameState())
        state->save();
}

void cEffectiveDefenseAction::check()
{
    if (m_active)
    {
        // A period runs its whole time; its end starts the pause.
        if (m_countdown.getTimeLeft() <= 0.0f)
            stop();
        return;
    }
    const cGameState* state = getGameState();
    const int defeats = state ? state->getInt("continuos_defeat_count", 0) : 0;
    // The count must match exactly. With a setting of 3, a check at 4 defeats starts nothing, so a
    // run of defeats that passes the number during a pause does not start a period when the pause
    // ends.
    if (m_countdown.getTimeLeft() <= 0.0f && defeats == m_repeatMissionCount)
    {
        // Set before start(), which saves the countdown's finish time but does not set the
        // countdown itself.
        m_countdown.start(m_period);
        m_countdown.restart();
        start();
    }
}

void cEffectiveDefenseAction::start()
{
    m_active = true;
    actions::notify(kNotificationKind, &fillEffectiveDefenceNotice, kActionEffectiveDefence);
    actions::postNotice(kNotice);
    // Written now, before the events file gains its message row: a crash in between must not
    // leave the row without the bonus running.
    save();
    if (cGameState* state = getGameState())
        state->save();
    actions::reportStart("effective_defense");
}

void cEffectiveDefenseAction::stop()
{
    m_active = false;
    // The period serves as the pause too: with 3600 s, an hour of bonus is followed by at least an
    // hour without one.
    m_countdown.start(m_period);
    m_countdown.restart();
    actions::removeNotice(kNotice);
}

void cEffectiveDefenseAction::save()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    actions::writeFinishTime(*state, kCountdownKey, m_countdown.getFinishTime());
    state->setInt(kActiveKey, m_active ? 1 : 0);
}

void cEffectiveDefenseAction::restore()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    // The default of 0 is a moment long past, so a profile that has no stored time is not held
    // back by a pause.
    const double finish = actions::readFinishTime(*state, kCountdownKey, 0.0);
    m_active = state->getInt(kActiveKey, 0) != 0;
    m_countdown.setFinishTime(finish);
}

bool cEffectiveDefenseAction::isActive() const
{
    // A tournament battle only suspends the bonus. m_active and the countdown are untouched, so
    // the period goes on running out meanwhile, and what is left of it applies again afterwards.
    const cGameState* state = getGameState();
    return m_active && state && !state->isTournamentBattle();
}

void fillEffectiveDefenceText(guiText* control, const cEffectiveDefenseAction* action)
{
    if (!control || !action)
        return;
    // Works on the shown text, unlike the main bonus: the multiplier does not change during a
    // period, and a second call finds no "%d" and leaves the text alone.
    std::wstring text = control->getText();
    if (replaceFirstPlaceholder(text, L"%d", numberToWString(action->getBonusMoneyMultiplier())))
        control->setText(text);
}

void fillEffectiveDefenceNotice(guiObject* message, int actionKind)
{
    cActionsManager* manager = getActionsManager();
    // A missing manager, a missing action or one of another type all end as null, which the fill
    // function ignores.
    auto* action = manager ? dynamic_cast<cEffectiveDefenseAction*>(manager->getAction(actionKind)) : nullptr;
    fillEffectiveDefenceText(dynamic_cast<guiText*>(message), action);
}
