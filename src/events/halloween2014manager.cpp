// The Halloween 2014 event: pumpkins collected from won missions during the season, paid out as
// stars, coins and supplies once it is over, with the rewards message and the counting dialog.
#include "events/seasonalmanagers.h"

#include "common/gamestate.h"
#include "events/eventsstore.h"
#include "events/seasonalrewardeventinfo.h"
#include "events/seasonalrewardsdialog.h"

#include "clock.h"
#include "debug.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    const char* const kPumpkins = "HALLOWEEN_2014_PUMPKINS_COUNT";
    const char* const kPresented = "HALLOWEEN_2014_PRESENTED";
    const char* const kMessageSent = "HALLOWEEN_2014_MESSAGE_SEND";
    const char* const kStarted = "HALLOWEEN_2014_STARTED";
    const char* const kMessageName = "halloween2014";
    constexpr int kPumpkinsNotice = 57;
    constexpr int kSeasonOverNotice = 58;
}

cHalloween2014Manager::cHalloween2014Manager(Engine::iXML* root)
{
    if (const cGameState* state = getGameState())
    {
        m_pumpkinsCount = state->getInt(kPumpkins, 0);
        m_startedValue = state->getInt(kStarted, 0);
    }
    Engine::iXML* selector = nullptr;
    if (root && root->getChild("survival_selector", selector) && selector)
    {
        m_startTime = parseEventDate(selector->getAttribute("start_time"));
        m_endTime = parseEventDate(selector->getAttribute("end_time"));
    }
    readSeasonMissionStars(root, m_missionStars);
}

cHalloween2014Manager::~cHalloween2014Manager() = default;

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
    if (!m_rewardCheckPending || !isSeasonalMenuMode())
        return;
    if (presentRewards())
        showPaidRewards();
    m_rewardCheckPending = false;
}

void cHalloween2014Manager::postRewardsMessage()
{
    cGameState* state = getGameState();
    if (!m_messagePending || !state || getEventState() != 2 || !isSeasonOver())
        return;
    if (state->getInt(kMessageSent, 0) != 0)
        return;
    m_messagePending = false;
    cEventsStore* store = getEventsStore();
    if (!store)
        return;
    // Posted under the name it is looked up by, so that it is posted once.
    if (!store->findEventByName(kMessageName))
        store->postEvent(new cRecieveHalloweenEventInfo(kMessageName), 0);
    raiseSeasonalNotice(kSeasonOverNotice, 0);
    state->setInt(kMessageSent, 1);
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
    state->setInt(kPumpkins, 0);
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
    cGameState* state = getGameState();
    if (!state || getEventState() != 1)
        return 0;
    const int added = missionUnitsForResult(m_missionStars, result);
    m_startedValue = 1;
    state->setInt(kStarted, 1);
    if (added > 0)
    {
        m_pumpkinsCount = m_pumpkinsCount > INT_MAX - added ? INT_MAX : m_pumpkinsCount + added;
        state->setInt(kPumpkins, m_pumpkinsCount);
        raiseSeasonalNotice(kPumpkinsNotice, added);
    }
    state->save();
    Engine::debugLog("cHalloween2014Manager: %d pumpkins from the mission, %d collected", added, m_pumpkinsCount);
    return added;
}
