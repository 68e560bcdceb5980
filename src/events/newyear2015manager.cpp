// The New Year 2015 event: gifts collected from won missions in two collecting periods, each
// paid out once its period is over (the first at "reward_time", the second at "end_time").
#include "events/seasonalmanagers.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "events/eventsstore.h"
#include "events/seasonalprogress.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/seasonalrewardsdialog.h"

#include "clock.h"
#include "debug.h"
#include "logic/dates.h"
#include "signals.h"

namespace
{
    // The trace name, what is collected, the profile keys (count, taking part, message posted) and
    // the notice of units collected.
    const sSeasonNames kSeason = {"cNewYear2015Manager", "gifts", "NEWYEAR_2015_GIFTS_COUNT", "NEWYEAR_2015_STARTED",
                                  "NEWYEAR_2015_MESSAGE_SEND", 59};
    const char* const kPresented = "NEWYEAR_2015_PRESENTED";
    const char* const kShowStartDialog = "NEWYEAR_2015_SHOW_START_DIALOG";
    const char* const kRewardStage = "NEWYEAR_2015_REWARD_STAGE";
    const char* const kMessageName = "newyear2015";
    constexpr int kSeasonOverNotice = 60;

    bool within(uint64_t now, const std::tm& from, const std::tm& to)
    {
        return now >= calendarSecondKey(from) && now <= calendarSecondKey(to);
    }
}

cNewYear2015Manager::cNewYear2015Manager(Engine::iXML* root)
{
    readStoredState();
    readSeasonDates(root, {{"start_time", &m_startTime}, {"start_time_2", &m_startTime2}, {"end_time", &m_endTime},
                           {"reward_time", &m_rewardTime}});
    readSeasonMissionStars(root, m_missionStars);
    getProfileOpenedSignal().connect(this, &cNewYear2015Manager::onProfileOpened);
}

cNewYear2015Manager::~cNewYear2015Manager()
{
    getProfileOpenedSignal().disconnect(this, &cNewYear2015Manager::onProfileOpened);
}

void cNewYear2015Manager::readStoredState()
{
    const cGameState* state = getGameState();
    m_giftsCount = state ? state->getIntWithin(kSeason.countKey, 0, 0, kMostSeasonUnits) : 0;
    // The stage is 0 before the first pay-out, 1 and 2 after each; a damaged one stays unlike 0
    // (paid) and the step after a pay-out cannot overflow. The taking part is a state compared
    // only for equality.
    m_rewardStage = state ? state->getIntWithin(kRewardStage, 0, -1, 2) : 0;
    m_startedValue = state ? state->getInt(kSeason.startedKey, 0) : 0;
}

void cNewYear2015Manager::onProfileOpened(std::uint32_t)
{
    readStoredState();
    m_rewardCheckPending = true;
    m_messagePending = true;
}

int cNewYear2015Manager::getEventState() const
{
    const uint64_t now = calendarSecondKey(Engine::getLocalTime());
    if (within(now, m_startTime, m_rewardTime) || within(now, m_startTime2, m_endTime))
        return 1;
    return m_startedValue != 0 ? 2 : 0;
}

std::tm cNewYear2015Manager::getEndTime() const
{
    return m_rewardStage != 0 ? m_endTime : m_rewardTime;
}

int cNewYear2015Manager::getTimePhase() const
{
    const uint32_t now = Engine::packDateTime(Engine::getLocalTime());
    if (now < Engine::packDateTime(m_rewardTime))
        return now >= Engine::packDateTime(m_startTime) ? 1 : 0;
    return 2;
}

bool cNewYear2015Manager::isStageOver() const
{
    return getEventState() == 2 && calendarSecondKey(Engine::getLocalTime()) > calendarSecondKey(getEndTime());
}

void cNewYear2015Manager::update(float)
{
    // Nothing is due while a stage runs: the flags wait for a frame after it.
    if (m_startedValue != 1 || !isStageOver())
        return;
    postRewardsMessage();
    if (takeRewardCheck(m_rewardCheckPending))
        presentRewards();
}

void cNewYear2015Manager::postRewardsMessage()
{
    if (!isStageOver())
        return;
    cEventsStore* store = takeDueRewardsMessage(kSeason, m_messagePending);
    if (!store)
        return;
    // Posted under the name it is looked up by: one message while it waits in the centre; the
    // second stage brings back the one taken for the first.
    if (cEventInfo* message = store->findEventByName(kMessageName))
    {
        if (message->isDone())
            message->reset();
    }
    else
        store->postEvent(new cRecieveNewYear2015EventInfo(kMessageName), 0);
    raiseSeasonalNotice(kSeasonOverNotice, 0);
    Engine::debugLog("cNewYear2015Manager: the rewards message is posted");
    if (m_rewardStage != 0)
    {
        cGameState* state = getGameState();
        state->setInt(kSeason.messageSentKey, 1);
        state->save();
    }
}

bool cNewYear2015Manager::presentRewards()
{
    cGameState* state = getGameState();
    if (!state || state->getInt(kPresented, 0) != 0 || !isStageOver())
        return false;
    trackNewYear2015Bonus(m_giftsCount);
    sNewYear2015Reward reward;
    reward.count = m_giftsCount;
    reward.load();
    reward.pay();
    state->setInt(kSeason.countKey, 0);
    if (m_rewardStage != 0)
        state->setInt(kPresented, 1);
    ++m_rewardStage;
    state->setInt(kRewardStage, m_rewardStage);
    state->save();
    Engine::debugLog("cNewYear2015Manager: stage %d paid %d gifts, stars %d, coins %d", m_rewardStage, m_giftsCount, state->getStars(), state->getCoins());
    m_giftsCount = 0;
    openNewYear2015RewardsDialog("reward_dialog_end", reward, true);
    return true;
}

void cNewYear2015Manager::checkTimedRewards()
{
    if (m_startedValue != 1 || m_rewardStage != 0 || getTimePhase() != 2 || !isStageOver())
        return;
    postRewardsMessage();
    if (!isSeasonalMenuMode())
        return;
    presentRewards();
    m_rewardCheckPending = true;
    if (cGameState* state = getGameState())
    {
        state->setInt(kShowStartDialog, 0);
        state->save();
    }
}

int cNewYear2015Manager::onMissionFinished(int result, int)
{
    if (getEventState() != 1)
        return 0;
    return collectMissionUnits(kSeason, m_missionStars, result, m_giftsCount, m_startedValue);
}
