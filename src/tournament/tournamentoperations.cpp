// The party-tournament exchanges and their link to the client.
#include "tournament/tournamentoperations.h"

#include "tournament/tournamenteventmanager.h"

#include "common/gamestate.h"
#include "debug.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "social/facebookcomponent.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace
{
    // The key that onFullInfo passes to findStringByKey to get a participant's social-network id.
    constexpr int kSocialNetworkKind = 1;
    // The game-state value that onScoreUpdated compares with the confirmed score and then sets to
    // 0.
    constexpr const char* kPendingScoreKey = "tournament_score_for_send";

    using zbq::delegates::newDelegate;
    using Client = zbk::cPartyTournamentClient;
}

// --- cPartyClientLink ---

zbk::cPartyTournamentClient* cPartyClientLink::findClient()
{
    // Looked up afresh at each call and not kept, so a client registered later is found. The cast
    // gives null when the service under that name is of another type.
    zbk::cServiceManager* services = zbk::getServiceManager();
    return services ? dynamic_cast<Client*>(services->getClient(zbk::names::kPartyTournament)) : nullptr;
}

// Calling this again while linked changes nothing and still returns true, so the handlers are not
// added twice. Without a client the link stays empty and a later call can try again.
bool cPartyClientLink::attach(const Attach& attach, Attach detach)
{
    if (m_client)
        return true;
    Client* client = findClient();
    if (!client)
        return false;
    attach(*client);
    m_client = client;
    // Kept until detach() runs it. Both functions capture the operation's this pointer, so the
    // link must not outlive its operation. It is the last member of each operation and is
    // therefore destroyed first, while the other members still exist.
    m_detach = std::move(detach);
    return true;
}

// Safe to repeat: m_client is cleared first, so the destructor's call after a finish or failure
// finds null and skips the handlers. The old pointer is only compared with the registered client,
// and used only when the two are equal.
void cPartyClientLink::detach()
{
    Client* client = m_client;
    m_client = nullptr;
    // A client that left with its services manager took its lists along.
    if (client && client == findClient())
        m_detach(*client);
    m_detach = nullptr;
}

// --- cGetTournamentDataOperation ---

cGetTournamentDataOperation::cGetTournamentDataOperation()
{
    // Attached before the first request so that an answer another owner asked for is heard too. A
    // failure here is not final, because update() attaches again before it sends.
    attach();
}

bool cGetTournamentDataOperation::attach()
{
    return m_link.attach(
        [this](Client& client) {
            client.getTournamentInfoListeners().add(newDelegate(this, &cGetTournamentDataOperation::onTournamentInfo));
            client.getErrorListeners().add(newDelegate(this, &cGetTournamentDataOperation::onError));
        },
        [this](Client& client) {
            // The delegates are built anew for the removal, so object and method must be the same
            // as in the matching add above.
            client.getTournamentInfoListeners().remove(newDelegate(this, &cGetTournamentDataOperation::onTournamentInfo));
            client.getErrorListeners().remove(newDelegate(this, &cGetTournamentDataOperation::onError));
        });
}

// Shared by the timeout, the failed sends and onError. The link is empty afterwards; after a
// restart(), update() puts the handlers back on.
void cGetTournamentDataOperation::fail()
{
    m_status = OPERATION_FAILED;
    m_link.detach();
}

// Counts m_wait down, sends one request, then counts m_timeout down until a handler changes the
// status. m_wait starts at 0, so the first call sends at once; after restart() it takes 5 seconds
// of dt.
int cGetTournamentDataOperation::update(float dt)
{
    if (m_status != OPERATION_RUNNING)
        return m_status;
    if (m_requested)
    {
        // An answer may come before the request (another owner asked): it counts all the same.
        // A request never answered fails the exchange, so that its owner tries again later.
        m_timeout -= dt;
        if (m_timeout < 0.0f)
        {
            Engine::debugLog("(WW) cGetTournamentDataOperation: no answer about the tournament came");
            fail();
        }
        return m_status;
    }
    m_wait -= dt;
    if (m_wait > 0.0f)
        return m_status;
    // Set before the request goes out: should the client answer inside the call with a tournament
    // without time left, restart() clears this flag, and setting it afterwards would undo that.
    m_requested = true;
    m_timeout = kTimeoutSeconds;
    // Without the client the exchange fails, so that its owner tries again later and finds a
    // client registered meanwhile.
    Client* client = cPartyClientLink::findClient();
    // The handlers are normally still on here, and attach() just returns true. After a failure
    // they are off and go back on before the request.
    if (!client || !attach())
    {
        Engine::debugLog("(WW) cGetTournamentDataOperation: no party-tournament client");
        fail();
    }
    else if (!client->isReady())
    {
        Engine::debugLog("(WW) cGetTournamentDataOperation: the party-tournament client is not ready");
        fail();
    }
    else
        client->requestTournamentInfo();
    // Read after the request, so a failure above is returned in the same call.
    return m_status;
}

// Serves both the wait for the next tournament and an owner trying again after a failure. The link
// and the last data stay as they are, and m_timeout is set again when update() sends.
void cGetTournamentDataOperation::restart()
{
    m_requested = false;
    m_status = OPERATION_RUNNING;
    m_wait = kRetrySeconds;
}

// The data is stored even when no time is left, and the next answer overwrites it. With ttl 30 the
// exchange finishes; with ttl 0 it keeps running and asks again after 5 seconds.
void cGetTournamentDataOperation::onTournamentInfo(const Client::sTournament& tournament,
                                                   const std::vector<Client::sTournament>& unrewarded,
                                                   const int& skipCount, const int& processed)
{
    if (m_status != OPERATION_RUNNING)
        return;
    m_tournament = tournament;
    m_unrewarded = unrewarded;
    m_skipCount = skipCount;
    m_isFinished = processed == 1;
    if (tournament.ttl > 0)
    {
        m_status = OPERATION_FINISHED;
        m_link.detach();
    }
    else
        restart();
}

// The error list also tells of other kinds of request, so only a failed information request counts
// here.
void cGetTournamentDataOperation::onError(const int& type, const int&, const std::string&)
{
    if (type == Client::kRequestInfo && m_status == OPERATION_RUNNING)
        fail();
}

// --- cGetFullTournamentInfoOperation ---

cGetFullTournamentInfoOperation::cGetFullTournamentInfoOperation(const std::string& tournamentId, int partyId)
    : m_partyId(partyId), m_tournamentId(tournamentId)
{
    // The result is not checked here: update() looks at isAttached() before it sends.
    m_link.attach(
        [this](Client& client) {
            client.getFullTournamentInfoListeners().add(newDelegate(this, &cGetFullTournamentInfoOperation::onFullInfo));
            client.getErrorListeners().add(newDelegate(this, &cGetFullTournamentInfoOperation::onError));
        },
        [this](Client& client) {
            client.getFullTournamentInfoListeners().remove(newDelegate(this, &cGetFullTournamentInfoOperation::onFullInfo));
            client.getErrorListeners().remove(newDelegate(this, &cGetFullTournamentInfoOperation::onError));
        });
}

// The first call sends and the later ones count down. With dt 0.5, forty calls after the sending
// one bring m_timeout from 20 to exactly 0, which still waits; the next one fails the exchange.
int cGetFullTournamentInfoOperation::update(float dt)
{
    if (m_status != OPERATION_RUNNING)
        return m_status;
    if (m_requested)
    {
        m_timeout -= dt;
        if (m_timeout < 0.0f)
        {
            Engine::debugLog("(WW) cGetFullTournamentInfoOperation: no standings of %s came", m_tournamentId.c_str());
            m_status = OPERATION_FAILED;
            m_link.detach();
        }
    }
    else
    {
        // Set on either path below, so the request is tried only once.
        m_requested = true;
        Client* client = cPartyClientLink::findClient();
        if (client && m_link.isAttached())
            client->requestFullTournamentInfo(m_tournamentId, m_partyId);
        else
        {
            // Nothing would ever answer.
            Engine::debugLog("(WW) cGetFullTournamentInfoOperation: no party-tournament client");
            m_status = OPERATION_FAILED;
            m_link.detach();
        }
    }
    return m_status;
}

// Keeps the whole standings and draws the list of social ids from them. Participants with ids "a",
// "b", none and "a" again give "a", "b".
void cGetFullTournamentInfoOperation::onFullInfo(const Client::sFullTournamentInfo& info)
{
    if (m_status != OPERATION_RUNNING)
        return;
    m_status = OPERATION_FINISHED;
    m_info = info;
    m_socialIds.clear();
    // Each id once, in the order of the standings; looked up, as the standings may be long.
    std::unordered_set<std::string> seen;
    for (const Client::sParticipant& entry : m_info.participants)
    {
        const std::string id = entry.findStringByKey(kSocialNetworkKind);
        // insert() reports true only for an id not seen before, so one lookup both tests and
        // records it.
        if (!id.empty() && seen.insert(id).second)
            m_socialIds.push_back(id);
    }
    m_link.detach();
}

void cGetFullTournamentInfoOperation::onError(const int& type, const int&, const std::string&)
{
    if (type != Client::kRequestFullInfo || m_status != OPERATION_RUNNING)
        return;
    m_status = OPERATION_FAILED;
    m_link.detach();
}

// --- cSendPlayerScoreOperation ---

bool cSendPlayerScoreOperation::answersOpenProfile()
{
    // The manager, attached before any operation, has heard the answer first.
    const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    // Without a manager nobody can tell profiles apart, and the answer is accepted.
    return !manager || manager->isScoreAnswerForOpenProfile();
}

cSendPlayerScoreOperation::cSendPlayerScoreOperation(const std::string& tournamentId, int partyId,
                                                     const std::string& socialId, int score)
    : m_score(score), m_partyId(partyId), m_socialId(socialId), m_tournamentId(tournamentId)
{
    m_link.attach(
        [this](Client& client) {
            client.getScoreUpdateListeners().add(newDelegate(this, &cSendPlayerScoreOperation::onScoreUpdated));
            client.getErrorListeners().add(newDelegate(this, &cSendPlayerScoreOperation::onError));
        },
        [this](Client& client) {
            client.getScoreUpdateListeners().remove(newDelegate(this, &cSendPlayerScoreOperation::onScoreUpdated));
            client.getErrorListeners().remove(newDelegate(this, &cSendPlayerScoreOperation::onError));
        });
}

// The first call sends the score to both the server and the social network; the later ones only
// wait. Without a client the server part is skipped and the operation ends by its timeout.
int cSendPlayerScoreOperation::update(float dt)
{
    if (m_status != OPERATION_RUNNING)
        return m_status;
    if (!m_sent)
    {
        if (Client* client = cPartyClientLink::findClient())
        {
            // The manager sends the score when there is one, as it is also the one
            // answersOpenProfile() asks about the answer.
            if (cTournamentEventManager* manager = cTournamentEventManager::getInstance())
                manager->requestScoreUpdate(*client, m_tournamentId, m_partyId, m_score);
            else
                client->updateScore(m_tournamentId, m_partyId, m_score);
        }
        cFacebookComponent::setUserScore(m_socialId, m_score, 0, 0);
        m_sent = true;
        return m_status;
    }
    m_timeout -= dt;
    if (m_timeout < 0.0f)
    {
        Engine::debugLog("(WW) cSendPlayerScoreOperation: no answer to the score %d", m_score);
        m_status = OPERATION_FAILED;
        m_link.detach();
    }
    return m_status;
}

// An answer for another profile is ignored: it neither clears this profile's pending score nor
// ends the operation, which waits on until its timeout.
void cSendPlayerScoreOperation::onScoreUpdated(const bool&, const int& score)
{
    if (m_status != OPERATION_RUNNING || !answersOpenProfile())
        return;
    // The pending score may have grown since this one was sent. With 120 pending, a confirmed 100
    // leaves it in place, while 120 or more clears it. The operation finishes in both cases.
    if (cGameState* state = getGameState(); state && score >= state->getInt(kPendingScoreKey, 0))
    {
        state->setInt(kPendingScoreKey, 0);
        state->save();
    }
    m_status = OPERATION_FINISHED;
    m_link.detach();
}

// The pending score is left untouched, so it is still in the game state for a later sending.
void cSendPlayerScoreOperation::onError(const int& type, const int&, const std::string&)
{
    if (type != Client::kRequestUpdateScore || m_status != OPERATION_RUNNING || !answersOpenProfile())
        return;
    m_status = OPERATION_FAILED;
    m_link.detach();
}

// --- cTakeRewardOperation ---

cTakeRewardOperation::cTakeRewardOperation(const std::string& tournamentId, int partyId)
    : m_partyId(partyId), m_tournamentId(tournamentId)
{
    m_link.attach(
        [this](Client& client) {
            client.getTakeRewardListeners().add(newDelegate(this, &cTakeRewardOperation::onRewardTaken));
            client.getErrorListeners().add(newDelegate(this, &cTakeRewardOperation::onError));
        },
        [this](Client& client) {
            client.getTakeRewardListeners().remove(newDelegate(this, &cTakeRewardOperation::onRewardTaken));
            client.getErrorListeners().remove(newDelegate(this, &cTakeRewardOperation::onError));
        });
}

// Sends the request once, on the first call, then waits up to 20 seconds for onRewardTaken or
// onError.
int cTakeRewardOperation::update(float dt)
{
    if (m_status != OPERATION_RUNNING)
        return m_status;
    if (!m_sent)
    {
        if (Client* client = cPartyClientLink::findClient())
            client->takeReward(m_tournamentId, m_partyId);
        m_sent = true;
        return m_status;
    }
    m_timeout -= dt;
    if (m_timeout < 0.0f)
    {
        Engine::debugLog("(WW) cTakeRewardOperation: no answer for the reward of %s", m_tournamentId.c_str());
        m_status = OPERATION_FAILED;
        m_link.detach();
    }
    return m_status;
}

// Only ends the exchange; nothing is paid here. An answer after the timeout finds the handlers
// already off.
void cTakeRewardOperation::onRewardTaken()
{
    if (m_status != OPERATION_RUNNING)
        return;
    m_status = OPERATION_FINISHED;
    m_link.detach();
}

// Errors of the other request kinds pass by, so a failed score update does not end the taking of a
// reward.
void cTakeRewardOperation::onError(const int& type, const int&, const std::string&)
{
    if (type != Client::kRequestTakeReward || m_status != OPERATION_RUNNING)
        return;
    m_status = OPERATION_FAILED;
    m_link.detach();
}
