// The tournament event manager's notices: gifts, newly seen friends, the approaching end of the
// tournament and the offline message.
#include "tournament/tournamenteventmanager.h"

#include "tournament/tournamentnotificationqueue.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/placeholders.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "debug.h"
#include "events/tournamenteventinfo.h"
#include "gui/guitext.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{
    constexpr int kLoggedIn = 2;
    constexpr int kNewFriendsNotice = 4;
    constexpr int kGiftNotice = 5;
    constexpr int kOfflineNotice = 7;
    constexpr int kTimedNotice = 55;
    constexpr int kLastTimedNotice = 56;
    // An index into m_awards, not a number of stars: the fourth entry, "stars_per_friend".
    constexpr int kStarsPerFriend = 3;

    // Without a queue the notice is dropped with a log line; callers are not told and carry on.
    void queueNotice(const sTournamentEventData& data, int kind)
    {
        if (cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance())
            queue->push(data, kind);
        else
            Engine::debugLog("(WW) cTournamentEventManager: no notification queue for a notice of kind %d", kind);
    }
}

void cTournamentEventManager::receiveGift(const std::string& senderSocialId, int amount)
{
    cTournamentEventManager* manager = getInstance();
    if (manager && (manager->m_guestMode || cFacebookComponent::getLoginState() == kLoggedIn))
    {
        // A player logged in to the social network is no guest, so a leftover guest flag is
        // cleared before the notice is built.
        if (cFacebookComponent::getLoginState() == kLoggedIn && manager->m_guestMode)
            manager->setGuestMode(false);
        const sTournamentParticipant* sender = nullptr;
        // m_users is keyed by the numeric participant id while the gift names a social id, so the
        // entries are searched one by one.
        for (const auto& [id, participant] : manager->m_users)
        {
            if (participant.user.id == senderSocialId)
            {
                sender = &participant;
                break;
            }
        }
        if (!sender)
            return;
        std::wstring text = manager->m_giftText;
        replaceFirstPlaceholder(text, L"%s", Engine::utf8ToWide(sender->user.name));
        replaceFirstPlaceholder(text, L"%d", std::to_wstring(amount));
        sTournamentEventData data;
        data.msg_text = text;
        sTournamentUser user;
        user.uid = sender->id;
        user.urank = sender->rank;
        user.uscore = sender->score;
        user.user = sender->user;
        data.users.push_back(user);
        queueNotice(data, kGiftNotice);
    }
    if (cGameState* state = getGameState())
    {
        // A negative amount adds nothing: -5 is raised to 0 before it reaches the balance.
        state->addCurrency(1, std::max(amount, 0));
        state->save();
    }
    trackReceiveStars(amount, "gift_from_user_" + senderSocialId);
}

void cTournamentEventManager::onFriendsList(const UserList& records)
{
    const int count = static_cast<int>(records.size());
    // m_friendsCount is the highest count seen, as it is not lowered when the list shrinks: after
    // 12 friends, a list of 10 and then 12 again raises no notice, while 14 announces 2.
    const int newCount = count - m_friendsCount;
    if (newCount > 0)
    {
        // The product is formed in 64 bits and capped at INT_MAX, so a large award cannot overflow
        // the int. Two new friends at 5 stars each give 10.
        const int stars = static_cast<int>(std::min<long long>(static_cast<long long>(newCount) * m_awards[kStarsPerFriend], INT_MAX));
        std::wstring text = m_newFriendsText;
        replaceFirstPlaceholder(text, L"%d", std::to_wstring(newCount));
        replaceFirstPlaceholder(text, L"%d", std::to_wstring(stars));
        sTournamentEventData data;
        data.msg_text = text;
        data.score = stars;
        queueNotice(data, kNewFriendsNotice);
        m_friendsCount = count;
        if (cGameState* state = getGameState())
        {
            state->setInt("friends_count", count);
            state->save();
        }
    }
    // Rebuilt from each list, also when nobody is new, so friends who left disappear; of records
    // sharing an id the last one stays.
    m_friendsData.clear();
    for (const sUserData& record : records)
        m_friendsData.insert_or_assign(record.id, record);
}

// Times are compared with the seconds left minus 60, so each notice comes a minute early: one set
// to 3600 is due at 3660 seconds, one set to 0 at 60. A fired message is armed again once the time
// left rises above its own, as when a new tournament begins.
int cTournamentEventManager::checkNotifications()
{
    const float left = m_secondsToFinish - 60.0f;
    int chosen = -1;
    for (size_t i = 0; i < m_notifications.size(); ++i)
    {
        sTournamentTimedMessage& message = m_notifications[i];
        if (message.fired && left > static_cast<float>(message.time))
            message.fired = false;
        else if (!message.fired && static_cast<float>(message.time) >= left)
        {
            message.fired = true;
            // When several are due in one call, all are marked as fired but only the last in the
            // list is shown, so the player gets one pop-up instead of a series.
            chosen = static_cast<int>(i);
        }
    }
    if (chosen < 0)
        return -1;
    cNotification* notices = getNotification();
    if (!notices)
        return chosen;
    sNotificationRequest request;
    request.kind = m_notifications[static_cast<size_t>(chosen)].time != 0 ? kTimedNotice : kLastTimedNotice;
    request.callback = &cTournamentEventManager::showNotificationText;
    // The request carries the index, not the text; showNotificationText looks the message up when
    // the pop-up asks for it.
    request.userData = chosen;
    notices->notify(request);
    return chosen;
}

void cTournamentEventManager::rearmNotifications()
{
    // Marking everything as fired silences what is already past; the next checkNotifications()
    // arms the messages still ahead. With 5000 seconds left after the 60 are taken off, 7200 stays
    // silent and 3600 can fire later.
    for (sTournamentTimedMessage& message : m_notifications)
        message.fired = true;
}

void cTournamentEventManager::showNotificationText(guiObject* message, int index)
{
    const cTournamentEventManager* manager = getInstance();
    auto* text = dynamic_cast<guiText*>(message);
    // The index was taken when the notice was raised, so it is checked against the list as it is
    // now, along with the manager and the widget's type.
    if (!manager || !text || index < 0 || index >= static_cast<int>(manager->m_notifications.size()))
        return;
    text->setText(manager->m_notifications[static_cast<size_t>(index)].msg);
}

void cTournamentEventManager::postMessageNotification()
{
    sTournamentEventData data;
    data.msg_text = m_noNetworkText;
    queueNotice(data, kOfflineNotice);
}
