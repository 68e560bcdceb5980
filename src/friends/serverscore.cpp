// The score server's requests, completions and reply shapes.
#include "friends/serverscore.h"

#include "config/settings.h"
#include "debug.h"
#include "net/httptransport.h"
#include "net/json.h"
#include "resource/resourcemanager.h"
#include "services/jsonmembers.h"

#include <algorithm>
#include <limits>
#include <rapidjson/document.h>

namespace
{
    const char* const kSettingsSection = "score_server";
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
    delete m_transport;
    m_transport = nullptr;
    for (sScoreRequest* record : m_pendingRequests)
        delete record;
    m_pendingRequests.clear();
}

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
    rapidjson::Document document;
    if (complete && Engine::parseJsonResponse(body, document))
    {
        handleReply(*record, document);
    }
    else
    {
        const std::string& url = record->kind >= 0 && record->kind < kKindCount ? m_urls[record->kind] : std::string();
        Engine::debugLog("url: %s", url.c_str());
        handleFailure(*record);
    }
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
        const rapidjson::Value* rs = zbk::json::findMember(document, "rs");
        notifyResult(rs && rs->IsInt() && rs->GetInt() == 1, record.key);
        break;
    }
    case kKindScores:
    {
        std::vector<sUserScore> scores;
        if (document.IsArray())
        {
            for (const rapidjson::Value& element : document.GetArray())
            {
                const rapidjson::Value* score = zbk::json::findMember(element, "score");
                const rapidjson::Value* userId = zbk::json::findMember(element, "user_id");
                // An element without both members of their types adds nothing.
                if (!score || !score->IsInt() || !userId || !userId->IsString())
                    continue;
                scores.push_back({std::string(userId->GetString(), userId->GetStringLength()), score->GetInt()});
            }
        }
        notifyScores(true, scores, record.key);
        break;
    }
    case kKindTournament:
    {
        sCurrentTournament tournament;
        if (const rapidjson::Value* id = zbk::json::findMember(document, "tournament_id"))
        {
            if (id->IsInt())
                tournament.tournamentId = std::to_string(id->GetInt());
            else if (id->IsString())
                tournament.tournamentId.assign(id->GetString(), id->GetStringLength());
        }
        if (const rapidjson::Value* seconds = zbk::json::findMember(document, "seconds_to_finish"); seconds && seconds->IsNumber())
        {
            // Kept within the float range: a larger time converts to the largest float.
            const double limit = std::numeric_limits<float>::max();
            tournament.secondsToFinish = static_cast<float>(std::clamp(seconds->GetDouble(), -limit, limit));
        }
        m_tournamentId = tournament.tournamentId;
        m_secondsToFinish = tournament.secondsToFinish;
        notifyTournament(true, tournament, record.key);
        break;
    }
    default:
        break;
    }
}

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
