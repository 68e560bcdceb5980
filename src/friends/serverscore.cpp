// The score server's requests, completions and reply shapes.
#include "friends/serverscore.h"

#include "config/settings.h"
#include "debug.h"
#include "net/httptransport.h"
#include "net/json.h"
#include "resource/resourcemanager.h"
#include "services/jsonmembers.h"

#include <algorithm>
#include <climits>
#include <rapidjson/document.h>

namespace
{
    const char* const kSettingsSection = "score_server";
    // Indexed by request kind: the order must follow kKindResult 0, kKindScores 1 and
    // kKindTournament 2, because the constructor stores the address found under each key at the
    // same index of m_urls.
    const char* const kUrlKeys[cServerScore::kKindCount] = {"result_url", "scores_url", "tournament_url"};
}

cServerScore::cServerScore()
{
    if (Engine::iSettings* settings = Engine::iSettings::getInstance())
        for (int kind = 0; kind < kKindCount; ++kind)
            settings->getString(kSettingsSection, kUrlKeys[kind], m_urls[kind]);
    m_transport = Engine::createHttpTransport();
    // Loaded and cached for the tournament screens; nothing is read from it here.
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
        resources->getXML("game/tournament_cfg.xml");
}

cServerScore::~cServerScore()
{
    // The posted completions hold this object and a raw record pointer, so the transport that may
    // still hold them has to go before the records are freed.
    delete m_transport;
    m_transport = nullptr;
    for (sScoreRequest* record : m_pendingRequests)
        delete record;
    m_pendingRequests.clear();
}

// The record made here carries the key through the transport and back. From here on it belongs to
// m_pendingRequests, and onRequestDone is the one place that frees it before the destructor does.
void cServerScore::requestTournamentInfo(uint32_t key)
{
    auto* record = new sScoreRequest{kKindTournament, key};
    m_pendingRequests.push_back(record);
    const bool queued = m_transport->postForm(
        m_urls[kKindTournament].c_str(), kKindTournament,
        [this](int32_t, std::vector<uint8_t>& body, intptr_t userData, const Engine::sHttpResult& result) {
            onRequestDone(body, reinterpret_cast<sScoreRequest*>(userData), result);
        },
        reinterpret_cast<intptr_t>(record), static_cast<const char*>(nullptr));
    // Not queued: no completion will come, so the failure is told now.
    if (!queued)
    {
        // Marking the result offline sends onRequestDone down its failure path. The tournament
        // listeners then hear ok false with this key before requestTournamentInfo returns, so a
        // caller must be ready for an answer during its own call.
        Engine::sHttpResult failed;
        failed.offline = true;
        std::vector<uint8_t> none;
        onRequestDone(none, record, failed);
    }
}

void cServerScore::update()
{
    if (m_transport)
        m_transport->update();
}

void cServerScore::sendPartyScore(int score)
{
    Engine::debugLog("cServerScore::sendPartyScore: score %d has no tournament or party to go to; not sent", score);
}

void cServerScore::onRequestDone(std::vector<uint8_t>& body, sScoreRequest* record, const Engine::sHttpResult& result)
{
    if (!record)
        return;
    // A cut transfer's partial bytes are never read; the HTTP status is not looked at.
    const bool complete = !result.offline && result.transportError == 0;
    // The document lives in this scope because handleReply reads its values by reference; the
    // copies made there are what outlives it.
    rapidjson::Document document;
    if (complete && Engine::parseJsonResponse(body, document))
    {
        handleReply(*record, document);
    }
    else
    {
        // The kind is checked before it indexes m_urls. One arm is a stored string and the other a
        // temporary, so the expression yields a temporary copy, which the reference keeps alive to
        // the end of the block.
        const std::string& url = record->kind >= 0 && record->kind < kKindCount ? m_urls[record->kind] : std::string();
        Engine::debugLog("url: %s", url.c_str());
        handleFailure(*record);
    }
    // Looked up only after the listeners have run, since one of them may have posted a new request
    // and so moved the vector's contents. The record itself is deleted last because the handlers
    // read its kind and key.
    const auto found = std::find(m_pendingRequests.begin(), m_pendingRequests.end(), record);
    if (found != m_pendingRequests.end())
        m_pendingRequests.erase(found);
    delete record;
}

void cServerScore::handleReply(const sScoreRequest& record, const rapidjson::Value& document)
{
    switch (record.kind)
    {
    case kKindResult:
    {
        // Only compared with 1: any int is read.
        int rs = 0;
        // A missing or unreadable "rs" counts as a refusal: {"rs":1} gives ok true, while {"rs":0}
        // and {} both give false.
        notifyResult(zbk::json::readInt(document, "rs", rs, INT_MIN, INT_MAX) && rs == 1, record.key);
        break;
    }
    case kKindScores:
    {
        // Stays empty when the reply is not an array; the listeners then get ok true with no
        // scores, whereas a failed transfer gives ok false.
        std::vector<sUserScore> scores;
        if (document.IsArray())
        {
            for (const rapidjson::Value& element : document.GetArray())
            {
                int score = 0;
                std::string userId;
                // An element without both members of their types adds nothing.
                if (!zbk::json::readInt(element, "score", score, 0, INT_MAX) || !zbk::json::readString(element, "user_id", userId))
                    continue;
                scores.push_back({userId, score});
            }
        }
        notifyScores(true, scores, record.key);
        break;
    }
    case kKindTournament:
    {
        // Members that cannot be read keep their defaults, an empty id and 0 seconds. An id sent
        // as the number 42 and one sent as the text "42" both end up as "42".
        sCurrentTournament tournament;
        // A numeric id is only turned into the id's text: any int is one.
        if (int id = 0; zbk::json::readInt(document, "tournament_id", id, INT_MIN, INT_MAX))
            tournament.tournamentId = std::to_string(id);
        else
            zbk::json::readString(document, "tournament_id", tournament.tournamentId);
        // A tournament runs a year at most; a time already past reads as none left.
        if (double seconds = 0.0; zbk::json::readDouble(document, "seconds_to_finish", seconds, 0.0, zbk::json::kMostSeconds))
            tournament.secondsToFinish = static_cast<float>(seconds);
        // Stored before the listeners are told, so one that calls getTournamentId or
        // getSecondsToFinish from its callback sees the values of this reply.
        m_tournamentId = tournament.tournamentId;
        m_secondsToFinish = tournament.secondsToFinish;
        notifyTournament(true, tournament, record.key);
        break;
    }
    default:
        break;
    }
}

// Tells the listeners of the record's kind ok false with empty data. The stored tournament id and
// time are left alone, so the getters keep answering from the last reply.
void cServerScore::handleFailure(const sScoreRequest& record)
{
    switch (record.kind)
    {
    case kKindResult:
        notifyResult(false, record.key);
        break;
    case kKindScores:
        notifyScores(false, {}, record.key);
        break;
    case kKindTournament:
        notifyTournament(false, sCurrentTournament(), record.key);
        break;
    default:
        break;
    }
}

// Each notification walks a copy of its set: a listener may add or remove listeners meanwhile.
void cServerScore::notifyResult(bool ok, uint32_t key)
{
    // The copy fixes who is called this time: a listener added from inside a callback hears the
    // next result first.
    const std::set<iResultListener*> listeners = m_resultListeners;
    for (iResultListener* listener : listeners)
        listener->onResult(ok, key);
}

void cServerScore::notifyScores(bool ok, const std::vector<sUserScore>& scores, uint32_t key)
{
    const std::set<iScoresListener*> listeners = m_scoresListeners;
    for (iScoresListener* listener : listeners)
        listener->onScores(ok, scores, key);
}

void cServerScore::notifyTournament(bool ok, const sCurrentTournament& tournament, uint32_t key)
{
    const std::set<iTournamentListener*> listeners = m_tournamentListeners;
    for (iTournamentListener* listener : listeners)
        listener->onTournament(ok, tournament, key);
}
