/*
 * Alternates a percentage bonus between a running period and a random pause. One countdown
 * measures both, and m_active tells which of the two it is timing. After load has read the
 * settings and restored the profile's state, update drives everything: it subscribes to the
 * server's clock when it can, then lets check choose between start and stop. The clock's reply
 * comes in separately through onServerTime and can start or re-time a period once per profile. The
 * functions at the end put the time left and the percent into texts and count the days between
 * dates.
 */
#include "actions/bonusaction.h"

#include "actions/actionsmanager.h"
#include "actions/actionsupport.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/utils.h"
#include "debug.h"
#include "delegates.h"
#include "events/seasonalmanagers.h"
#include "gui/guitext.h"
#include "logic/profile.h"
#include "mainmenu/profilebutton.h"
#include "mathutil.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "textencoding.h"

#include <climits>
#include <cstdint>

namespace
{
    const char* const kCountdownKey = "bonus_action_countdown";
    const char* const kActiveKey = "is_active_bonus_action";
    const char* const kServerStartKey = "WAS_STARTED_NEWYEAR_2015_ACTION";
    const char* const kNotice = "start_bonus_action";
    const char* const kFirstLaunchKey = "is_first_launch";
    const int kNotificationKind = 46;

    // A profile made in this run: the game stamps new profiles with the current version, so
    // they never count as updated; "is_first_launch" stays 1 through their first run. The
    // placeholder that stands in before the player has made a profile is not one.
    bool isNewPlayerProfile(const cGameState& state)
    {
        return state.getInt(kFirstLaunchKey, 0) == 1 && hasUsableProfile();
    }

    zbk::cServerTime* findServerTimeClient()
    {
        zbk::cServiceManager* services = zbk::getServiceManager();
        if (!services)
            return nullptr;
        return dynamic_cast<zbk::cServerTime*>(services->getConfiguredClient(zbk::names::kServerTime));
    }

    // Days since 1970-01-01 of a proleptic Gregorian date; months outside 1-12 roll into the
    // neighbouring years.
    int64_t floorDiv(int64_t a, int64_t b)
    {
        // Division in C++ cuts towards zero, but month 0 must land in the year before: for -1 / 12
        // this gives -((1 + 11) / 12) = -1. The divisor must be positive.
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }

    // Counts in years that begin in March, so a leap day comes last and does not shift the months
    // after it. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 *
    // 146097 + 135080 - 719468 is 0.
    int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
    {
        const int64_t years = floorDiv(month - 1, 12);
        // Month 13 gives years = 1 and m = 1, January of the next year; month 0 gives years = -1
        // and m = 12, December of the year before.
        year += years;
        const int64_t m = month - years * 12;
        year -= m <= 2;
        // The Gregorian calendar repeats every 400 years, or 146097 days. Taking 399 off a
        // negative year makes the division round down, which keeps yoe within 0..399.
        const int64_t era = (year >= 0 ? year : year - 399) / 400;
        const int64_t yoe = year - era * 400;
        const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    }
}

cBonusAction::cBonusAction() = default;

cBonusAction::~cBonusAction()
{
    if (!m_serverTime)
        return;
    // The held client may be gone with an earlier manager: only the current one is touched.
    if (zbk::cServerTime* client = findServerTimeClient())
    {
        // The delegates carry this object's address, so they have to leave the client's lists
        // before the object is gone, or a later reply would call into freed memory.
        client->getTimeListeners().remove(zbq::delegates::newDelegate(this, &cBonusAction::onServerTime));
        client->getErrorListeners().remove(zbq::delegates::newDelegate(this, &cBonusAction::onServerTimeError));
    }
}

void cBonusAction::load(Engine::iXML* entry)
{
    Engine::iXML* condition = actions::settings(entry, "condition");
    actions::readFloat(condition, "min_start_delay", m_minStartDelay, 0.0f, actions::kMaxActionSeconds);
    actions::readFloat(condition, "max_start_delay", m_maxStartDelay, 0.0f, actions::kMaxActionSeconds);
    std::string endTime;
    actions::readWord(condition, "halloween2014_end_time", endTime);
    // Without an end date m_endDate keeps its zeros. Year 0 lies before any date onServerTime
    // accepts, so daysBetween turns out negative and the server's clock starts nothing.
    if (!endTime.empty())
        parseDateTime(endTime, m_endDate);
    Engine::iXML* action = actions::settings(entry, "action");
    actions::readFloat(action, "percent", m_percent, 0.0f, actions::kMaxBonusPercent);
    actions::readFloat(action, "time", m_time, 0.0f, actions::kMaxActionSeconds);
    actions::readInt(action, "first_start_after_level", m_firstStartAfterLevel, 0, actions::kMaxMissionCount);
    m_percentText = numberToWString(m_percent);
    restore();
}

void cBonusAction::update(float)
{
    connectServerTime();
    check();
}

void cBonusAction::connectServerTime()
{
    // m_serverTime doubles as the subscribed mark. While it is null each update tries again, since
    // the client may appear later; once set, the listeners are not added a second time.
    if (!getNewYear2015Manager() || m_serverTime)
        return;
    zbk::cServerTime* client = findServerTimeClient();
    if (!client)
        return;
    m_serverTime = client;
    client->getTimeListeners().add(zbq::delegates::newDelegate(this, &cBonusAction::onServerTime));
    client->getErrorListeners().add(zbq::delegates::newDelegate(this, &cBonusAction::onServerTimeError));
}

void cBonusAction::check()
{
    const cGameState* state = getGameState();
    if (m_active)
    {
        // A running period is left alone until its time is over, so neither an update of the game
        // nor the mission count can restart it from here.
        if (m_countdown.getTimeLeft() <= 0.0f)
            stop();
        return;
    }
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    const std::string opened = profile ? profile->getName() : std::string();
    // The name is inserted only when the version test has passed, and the insertion succeeds once
    // per name, so later checks in the same run fall through to the ordinary rules. This start
    // also cuts a pause or the wait for the first start short.
    if (state && state->isGameVersionUpgraded() && m_startedAfterUpdate.insert(opened).second)
        start();
    else if (m_waitingForFirstStart)
    {
        // A new player's profile starts at once. Others wait until the finished missions reach the
        // setting: with the default of 5, four finished missions still wait and the fifth starts
        // it.
        if (state && isNewPlayerProfile(*state))
            start();
        else if ((state ? state->getInt("finish_missions_count", 0) : 0) >= m_firstStartAfterLevel)
            start();
    }
    else if (m_countdown.getTimeLeft() <= 0.0f)
        start();
}

void cBonusAction::start()
{
    // This must be cleared before save() below, which writes nothing while the flag is set. The
    // countdown is likewise set before the pop-up is raised, because the pop-up's text shows the
    // time left.
    m_waitingForFirstStart = false;
    m_active = true;
    m_countdown.start(m_time);
    m_countdown.restart();
    Engine::debugLog("cBonusAction: started for %.0f s", static_cast<double>(m_time));
    actions::notify(kNotificationKind, &fillBonusActionNotice, kActionBonus);
    actions::postNotice(kNotice);
    save();
    actions::reportStart("bonus30");
}

void cBonusAction::stop()
{
    m_active = false;
    // The same countdown now measures the pause, by default between one day (86400 s) and six days
    // (518400 s). Writing the new state to the profile is left to a later save().
    m_countdown.start(Engine::randomFloat(m_minStartDelay, m_maxStartDelay));
    m_countdown.restart();
    actions::removeNotice(kNotice);
}

void cBonusAction::save()
{
    cGameState* state = getGameState();
    // A finish time written during the wait would make restore() believe the action had already
    // started, and the first start would lose its mission condition.
    if (!state || m_waitingForFirstStart)
        return;
    actions::writeFinishTime(*state, kCountdownKey, m_countdown.getFinishTime());
    state->setInt(kActiveKey, m_active ? 1 : 0);
}

void cBonusAction::restore()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    const double finish = actions::readFinishTime(*state, kCountdownKey, -1.0);
    m_countdown.setFinishTime(finish);
    m_active = state->getInt(kActiveKey, 0) != 0;
    // A stored finish time means the action has started before: a pause in progress is kept
    // rather than taken for a first start.
    m_waitingForFirstStart = !m_active && finish == -1.0;
}

void cBonusAction::onServerTime(const zbk::sServerTime& time)
{
    cGameState* state = getGameState();
    if (!getNewYear2015Manager() || !state)
        return;
    if (state->getInt(kServerStartKey, 0) != 0)
        return;
    // Zeroed first, so a text that fills in nothing leaves the year at 0 and is caught by the test
    // below.
    std::tm now{};
    parseDateTime(time.utc_time, now);
    // A reply without a readable date decides nothing: the one start stays due.
    if (now.tm_year <= 0 || now.tm_mon < 1 || now.tm_mon > 12 || now.tm_mday < 1)
    {
        Engine::debugLog("(WW) Bonus action: unreadable server time \"%s\" ignored", time.utc_time.c_str());
        return;
    }
    // Marked before the days are counted, so a reply that arrives on or after the end date also
    // uses up the profile's one start.
    state->setInt(kServerStartKey, 1);
    const int seconds = daysBetween(now, m_endDate);
    if (seconds > 0)
    {
        // start() takes its length from m_time, so the special length is lent to it and the
        // configured one put back for the periods that follow. A period already running only gets
        // the new length, without a second pop-up, message or report.
        const float kept = m_time;
        m_time = static_cast<float>(seconds);
        if (m_active)
        {
            m_countdown.start(m_time);
            m_countdown.restart();
            save();
        }
        else
            start();
        m_time = kept;
    }
    // Reached even when nothing was started, so that the mark set above is stored too.
    state->save();
}

void cBonusAction::onServerTimeError(const int&, const int&, const std::string&) {}

void fillBonusActionText(guiText* control, const cBonusAction* action)
{
    if (!control || !action)
        return;
    // Filling begins from the layout text each time, because the shown text has lost its
    // placeholders after the first fill and could not follow the time left.
    std::wstring text = control->getLayoutText();
    if (replaceFirstPlaceholder(text, L"%s", action->getCountdown().getTimeLeftText()))
        replaceFirstPlaceholder(text, L"%d", action->getPercentText());
    control->setText(text);
}

void fillBonusActionNotice(guiObject* message, int actionKind)
{
    cActionsManager* manager = getActionsManager();
    auto* action = manager ? dynamic_cast<cBonusAction*>(manager->getAction(actionKind)) : nullptr;
    auto* text = dynamic_cast<guiText*>(message);
    // True only before the first fill, which limits the log line to one per message. It is also
    // false for a null text, and that keeps the test after the fill from dereferencing it.
    const bool first = text && text->getText() == text->getLayoutText();
    fillBonusActionText(text, action);
    if (first && text->getText() != text->getLayoutText())
        Engine::debugLog("cBonusAction: the pop-up shows '%s'", Engine::wideToUtf8(text->getText()).c_str());
}

int daysBetween(const std::tm& from, const std::tm& to)
{
    const int64_t days = daysFromCivil(to.tm_year, to.tm_mon, to.tm_mday) - daysFromCivil(from.tm_year, from.tm_mon, from.tm_mday);
    // Whole days only, the time of day is ignored: from 28 December to 2 January is 5 days, 432000
    // s. The product is formed in 64 bits so that it can be clamped before narrowing; an int holds
    // 24855 days, and 24856 already gives INT_MAX.
    const int64_t seconds = days * 86400;
    if (seconds > INT_MAX)
        return INT_MAX;
    if (seconds < INT_MIN)
        return INT_MIN;
    return static_cast<int>(seconds);
}
