// The social service: its settings, queue, refresh, requests and avatars.
#include "friends/someservice.h"

#include "common/friendinfo.h"
#include "common/operationqueue.h"
#include "events/friendseventinfo.h"
#include "friends/facebookoperations.h"
#include "friends/friendsoperations.h"
#include "friends/requestcommands.h"

#include "gfx/gfxwebsprite.h"

#include "boundedconvert.h"
#include "config/stringmanager.h"
#include "debug.h"
#include "resource/resourcemanager.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>

namespace
{
    constexpr float kMostRefreshSeconds = 24.0f * 3600.0f;

    // The attribute holds a string key, not the text. Without a string manager the key itself is
    // returned, and without a node the key is empty.
    std::wstring localisedText(Engine::iXML* node, const char* attribute)
    {
        const std::wstring key = node ? node->getAttribute(attribute) : std::wstring();
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // A plain function, so that its address can be handed to the friend records. It looks the
    // service up on each call and gives null while there is none.
    gfxWebSprite* serviceAvatar(const std::string& address)
    {
        cSomeService* service = cSomeService::getInstance();
        return service ? service->getAvatar(address) : nullptr;
    }
}

cSomeService::cSomeService(cFacebookComponent* component) : m_socialComponent(component)
{
    Engine::iXML* node = nullptr;
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    {
        Engine::iXML* document = resources->getXML("common/app_settings.xml");
        // The lookup's answer decides, not what it may have left in node: after a failure the
        // pointer is reset, and readSettings takes null to mean defaults.
        if (document && !document->getChild("some_service_settings", node))
            node = nullptr;
    }
    readSettings(node);
    cFriendInfo::setAvatarSpriteSource(&serviceAvatar);
}

cSomeService::~cSomeService()
{
    // Uninstalled before the sprites go, so that no friend record asks a half-destroyed service
    // for an avatar.
    cFriendInfo::setAvatarSpriteSource(nullptr);
    m_avatars.clear();
    m_defaultAvatar.reset();
    m_listeners.clear();
    m_operations.clear();
}

void cSomeService::readSettings(Engine::iXML* node)
{
    if (node)
    {
        // Seconds between two refreshes, a day at most.
        const std::wstring& period = node->getAttribute("request_time");
        // -1 marks a period that was not read, which tells it apart from a genuine 0. A text such
        // as "abc" leaves it negative, is logged and then becomes 0, the same as a missing
        // attribute; with a period of 0 every idle frame refreshes.
        float seconds = -1.0f;
        wstringToFloatWithin(seconds, period, 0.0f, kMostRefreshSeconds);
        if (seconds < 0.0f && !period.empty())
            Engine::debugLog("(EE) Social service: \"request_time\" is not a number; refreshing when idle.");
        m_refreshPeriod = std::max(seconds, 0.0f);
    }
    // Starts full, so the first refresh comes one whole period after the settings are read.
    m_refreshCountdown = m_refreshPeriod;
    m_defaultAvatar = std::make_unique<gfxWebSprite>(node, "def_avatar");
    m_inviteMessage = localisedText(node, "invite_to_game_message");
    m_askForMessage = localisedText(node, "ask_for_message");
    m_responseAskForMessage = localisedText(node, "response_ask_for_message");
}

// A frame is either idle or busy. Operations queued by the timer are first walked on the next
// frame, and because an empty queue returns early, the listeners are woken only on the frame that
// empties it.
void cSomeService::runOperations(float dt)
{
    if (m_operations.empty())
    {
        stepRefreshTimer(dt);
        return;
    }
    runOperationQueue(m_operations, dt);
    if (m_operations.empty())
        notifyListeners();
}

void cSomeService::stepRefreshTimer(float dt)
{
    m_refreshCountdown -= dt;
    if (m_refreshCountdown <= 0.0f)
    {
        Engine::debugLog("Add next operation in list.");
        requestGameFriends();
        requestFriends();
        m_refreshCountdown = m_refreshPeriod;
    }
    // Has to stay last. When authorisation is needed, authorize drops the two list requests that
    // may just have been queued and sets the countdown back to 0, so the first idle frame after
    // the authorisation asks for the lists again.
    authorizeIfNeeded();
}

void cSomeService::addListener(Listener callback, void* object)
{
    // The map is keyed by the callback alone: one that is already registered keeps its first
    // object until it is removed.
    if (callback)
        m_listeners.emplace(callback, object);
}

void cSomeService::removeListener(Listener callback)
{
    m_listeners.erase(callback);
}

void cSomeService::notifyListeners()
{
    // A copy: a woken screen may leave the list.
    const auto listeners = m_listeners;
    for (const auto& [callback, object] : listeners)
        callback(object);
}

bool cSomeService::isSocialLoggedIn() const
{
    return cFacebookComponent::getLoginState() == 2;
}

void cSomeService::authorize()
{
    // Whatever was waiting is dropped, so the authorisation is the sole entry in the queue and
    // runs next.
    m_operations.clear();
    auto operation = std::make_shared<FacebookOperations::cFacebookAuthorizeOperation>();
    operation->setDataProcessor(new Friends::cSomeServiceSaveUsersDataProcessor());
    m_operations.push_back(operation);
    m_refreshCountdown = 0.0f;
}

void cSomeService::authorizeIfNeeded()
{
    // An empty id stands for a player not yet known; once setUser has stored a record with an id,
    // this does nothing.
    if (m_user.id.empty() && isSocialLoggedIn())
        authorize();
}

void cSomeService::requestGameFriends()
{
    auto operation = std::make_shared<Friends::cGetGameFriendsListOperation>();
    operation->setDataProcessor(new Friends::cUpdateGameFriendsListProcessor());
    m_operations.push_back(operation);
}

void cSomeService::requestFriends()
{
    auto operation = std::make_shared<Friends::cGetFriendsListOperation>();
    operation->setDataProcessor(new Friends::cUpdateFriendsListProcessor());
    m_operations.push_back(operation);
}

void cSomeService::queueOperation(const std::shared_ptr<iOperation>& operation)
{
    if (operation)
        m_operations.push_back(operation);
}

void cSomeService::inviteFriends(const std::string& uids)
{
    // The filter must run before the strip, which removes the kind the filter reads. With
    // "0_7,1_42,1_43" the filter leaves "1_42,1_43" and the strip gives "42,43".
    const std::string recipients = stripUidPrefixes(filterUidsByKind(uids, 1));
    m_operations.push_back(std::make_shared<Friends::cSendInviteToFriends>(recipients, m_inviteMessage));
}

void cSomeService::sendRequestWithData(const std::string& recipients, const std::wstring& message,
                                       const std::string& data)
{
    // Goes straight to the component without passing through the operation queue, so authorize
    // cannot drop it and the drained-queue notification does not cover it.
    cFacebookComponent::sendRequest(recipients, Engine::wideToUtf8(message), data, std::string(), 0, 0);
}

void cSomeService::askForTrainingPoints()
{
    const cFriendsAskForTrainingPointsCommand command(m_user);
    sendRequestWithData(std::string(), m_askForMessage, command.serialize());
}

void cSomeService::respondToAskForTrainingPoints(const sFriendsEventData& data)
{
    // The sender of the request that arrived becomes the recipient of the answer, while the
    // payload describes this player, the responder.
    const std::string uids = joinFriendUids({data.m_sender});
    const std::string recipients = stripUidPrefixes(filterUidsByKind(uids, 1));
    const cFriendsResponseOnAskForTrainingPointsCommand command(m_user);
    sendRequestWithData(recipients, m_responseAskForMessage, command.serialize());
}

gfxWebSprite* cSomeService::getAvatar(const std::string& address)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (!resources || address.empty())
        return nullptr;
    // A hit returns the sprite made earlier, so callers using the same address share one object
    // and a change to it shows for all of them.
    if (auto found = m_avatars.find(address); found != m_avatars.end())
        return found->second.get();
    if (!m_defaultAvatar)
        return nullptr;
    // Each address gets its own clone of the default avatar, leaving the default untouched for the
    // next one. The cast relies on m_defaultAvatar being a gfxWebSprite, as readSettings makes it.
    std::shared_ptr<gfxWebSprite> avatar(static_cast<gfxWebSprite*>(m_defaultAvatar->clone()));
    if (!avatar)
        return nullptr;
    if (Engine::cResourceManager::isWebName(address))
        // The web sprite fits the picture to its box when the download arrives.
        avatar->setUrl(address);
    else if (gfxSprite* picture = avatar->getPlaceholder())
    {
        // A texture of the game's own: shown in the placeholder's place, at its own size.
        Engine::cRect rect;
        picture->getRect(rect);
        resources->getTextureRect(address, rect);
        picture->setTexture(resources->getTexture(address));
        picture->setRect(rect);
    }
    // Entries stay until the service is destroyed, so the returned pointer is good for that long.
    // The early null returns store nothing, and a later call for the same address tries again.
    m_avatars.emplace(address, avatar);
    return avatar.get();
}
