/*
 * Holds a bonus that runs once for a set time, with a percent and a number of stars. start begins
 * the countdown and check ends the period when it is over; check never begins another. Neither
 * writes the profile, so the state lasts beyond the run only through save and restore.
 */
#include "actions/newyear2014bonusaction.h"

#include "actions/actionsupport.h"
#include "common/gamestate.h"
#include "mathutil.h"

#include <cstdint>
#include <cstdio>

namespace
{
    const char* const kCountdownKey = "new_year_bonus_action_countdown";
    const char* const kActiveKey = "is_active_new_year_bonus_action";
    // The most stars the bonus may give.
    constexpr unsigned kMaxBonusStars = 1000000;
}

void cNewYear2014BonusAction::load(Engine::iXML* entry)
{
    // Without an "action" child the members keep their defaults, yet the profile's state is still
    // restored below.
    if (Engine::iXML* action = actions::settings(entry, "action"))
    {
        actions::readFloat(action, "percent", m_percent, 0.0f, actions::kMaxBonusPercent);
        actions::readFloat(action, "time", m_time, 0.0f, actions::kMaxActionSeconds);
        actions::readUInt(action, "bonus_stars", m_bonusStars, 0u, kMaxBonusStars);
    }
    restore();
}

void cNewYear2014BonusAction::start()
{
    m_active = true;
    m_countdown.start(m_time);
    m_countdown.restart();
}

void cNewYear2014BonusAction::check()
{
    if (m_active && m_countdown.getTimeLeft() <= 0.0f)
        stop();
}

void cNewYear2014BonusAction::save()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    actions::writeFinishTime(*state, kCountdownKey, m_countdown.getFinishTime());
    state->setInt(kActiveKey, m_active ? 1 : 0);
}

void cNewYear2014BonusAction::restore()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    // The default of -1 lies in the past, so an active flag stored without a finish time is ended
    // by the next check.
    m_countdown.setFinishTime(actions::readFinishTime(*state, kCountdownKey, -1.0));
    m_active = state->getInt(kActiveKey, 0) != 0;
}

std::wstring cNewYear2014BonusAction::getDurationText() const
{
    // Whole seconds; a negative or unreadable time shows 0, one past the int's end that end.
    uint32_t total = 0;
    if (m_time >= 1.0f)
        total = static_cast<uint32_t>(Engine::truncateToInt(m_time));
    // 5025 s splits into 1, 23 and 45 and shows as "1:23:45". Hours are not carried into days, so
    // 90000 s shows as "25:00:00".
    const uint32_t hours = total / 3600;
    const uint32_t minutes = (total % 3600) / 60;
    const uint32_t seconds = total % 60;
    wchar_t text[32];
    // The size is counted in wide characters, not bytes. The largest int of seconds gives
    // "596523:14:07", 12 characters, well within the buffer.
    std::swprintf(text, sizeof text / sizeof text[0], L"%u:%02u:%02u", hours, minutes, seconds);
    return text;
}
