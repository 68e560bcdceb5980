// The Halloween 2014 event: pumpkins collected from won missions during the season, paid out as
// stars, coins and supplies once it is over, with the rewards message and the counting dialog.
#include "events/seasonalmanagers.h"

#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "events/eventsstore.h"
#include "events/seasonalprogress.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/seasonalrewardsdialog.h"

#include "clock.h"
#include "debug.h"
#include "signals.h"

namespace
{
    // The trace name, what is collected, the profile keys (count, taking part, message posted) and
    // the notice of units collected.
    const sSeasonNames kSeason = {"cHalloween2014Manager", "pumpkins", "HALLOWEEN_2014_PUMPKINS_COUNT", "HALLOWEEN_2014_STARTED",
                                  "HALLOWEEN_2014_MESSAGE_SEND", 57};
    const char* const kPresented = "HALLOWEEN_2014_PRESENTED";
    const char* const kMessageName = "halloween2014";
    constexpr int kSeasonOverNotice = 58;
}

cHalloween2014Manager::cHalloween2014Manager(Engine::iXML* root)
{
    readStoredState();
    readSeasonDates(root, {{"start_time", &m_startTime}, {"end_time", &m_endTime}});
    readSeasonMissionStars(root, m_missionStars);
    getProfileOpenedSignal().connect(this, &cHalloween2014Manager::onProfileOpened);
}

cHalloween2014Manager::~cHalloween2014Manager()
{
    getProfileOpenedSignal().disconnect(this, &cHalloween2014Manager::onProfileOpened);
}

void cHalloween2014Manager::readStoredState()
{
    const cGameState* state = getGameState();
    m_pumpkinsCount = state ? state->getIntWithin(kSeason.countKey, 0, 0, kMostSeasonUnits) : 0;
    m_startedValue = state ? state->getInt(kSeason.startedKey, 0) : 0;
}

void cHalloween2014Manager::onProfileOpened(std::uint32_t)
{
    readStoredState();
    m_rewardCheckPending = true;
    m_messagePending = true;
}

bool cHalloween2014Manager::isSeasonOver() const
{
    return calendarSecondKey(Engine::getLocalTime()) > calendarSecondKey(m_endTime);
}

int cHalloween2014Manager::getEventState() const
{
    const uint64_t now = calendarSecondKey(Engine::getLocalTime());
    if (now >= calendarSecondKey(m_startTime) && now <= calendarSecondKey(m_endTime))
        return 1;
    return m_startedValue != 0 ? 2 : 0;
}

void cHalloween2014Manager::update(float)
{
    // Nothing is due while the season runs: the flags wait for a frame after it.
    if (m_startedValue != 1 || getEventState() != 2 || !isSeasonOver())
        return;
    postRewardsMessage();
    if (takeRewardCheck(m_rewardCheckPending) && presentRewards())
        showPaidRewards();
}

void cHalloween2014Manager::postRewardsMessage()
{
    if (getEventState() != 2 || !isSeasonOver())
        return;
    cEventsStore* store = takeDueRewardsMessage(kSeason, m_messagePending);
    if (!store)
        return;
    // Posted under the name it is looked up by, so that it is posted once.
    if (!store->findEventByName(kMessageName))
        store->postEvent(new cRecieveHalloweenEventInfo(kMessageName), 0);
    raiseSeasonalNotice(kSeasonOverNotice, 0);
    cGameState* state = getGameState();
    state->setInt(kSeason.messageSentKey, 1);
    state->save();
    Engine::debugLog("cHalloween2014Manager: the rewards message is posted");
}

bool cHalloween2014Manager::presentRewards()
{
    cGameState* state = getGameState();
    if (!state || state->getInt(kPresented, 0) != 0 || getEventState() != 2 || !isSeasonOver())
        return false;
    sHalloweenReward reward;
    reward.count = m_pumpkinsCount;
    reward.load();
    reward.pay();
    state->setInt(kSeason.countKey, 0);
    state->setInt(kPresented, 1);
    state->save();
    Engine::debugLog("cHalloween2014Manager: %d pumpkins paid, stars %d, coins %d", m_pumpkinsCount, state->getStars(), state->getCoins());
    return true;
}

void cHalloween2014Manager::showPaidRewards()
{
    sHalloweenReward reward;
    reward.count = m_pumpkinsCount;
    reward.load();
    m_pumpkinsCount = 0;
    openHalloween2014RewardsDialog("reward_dialog_end", reward, true);
}

int cHalloween2014Manager::onMissionFinished(int result, int)
{
    if (getEventState() != 1)
        return 0;
    return collectMissionUnits(kSeason, m_missionStars, result, m_pumpkinsCount, m_startedValue);
}
