// The selector's countdown of the tournament's remaining time on the engine's wall clock.
#include "tournament/timeleftcountdown.h"

#include "clock.h"
#include "tournament/tournamenteventmanager.h"
#include "mathutil.h"

#include <algorithm>

bool cTimeLeftCountDown::update(float /*dt*/)
{
    if (m_remaining > 0.0f)
        return true;
    const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    const float seconds = manager ? std::max(manager->m_secondsToFinish, 0.0f) : 0.0f;
    m_remaining = seconds;
    m_starting = seconds;
    m_startTime = Engine::getClock().wallMilliseconds();
    return false;
}

cTimeLeftCountDown::sTimeLeft cTimeLeftCountDown::getTimeLeft()
{
    const int64_t elapsed = Engine::getClock().wallMilliseconds() - m_startTime;
    m_remaining = m_starting - static_cast<float>(static_cast<double>(elapsed) * 0.001);
    // Whole seconds; a tournament longer than an int's seconds is not one the server sends.
    int total = Engine::truncateToInt(std::max(m_remaining, 0.0f));
    sTimeLeft out;
    out.days = total / 86400;
    total %= 86400;
    out.hours = total / 3600;
    total %= 3600;
    out.minutes = total / 60;
    out.seconds = total % 60;
    return out;
}
