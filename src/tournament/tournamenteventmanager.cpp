// The tournament event manager: its settings, the state it keeps in the profile, its lifetime
// and the pacing of its exchanges with the tournament server.
#include "tournament/tournamenteventmanager.h"

#include "tournament/tournamentprocessors.h"
#include "tournament/tournamentselector.h"
#include "tournament/updatefriendscoreoperation.h"

#include "clock.h"
#include "common/apppause.h"
#include "common/friendstores.h"
#include "common/gamestate.h"
#include "common/operation.h"
#include "common/profileswitch.h"
#include "common/textmessages.h"
#include "common/xmldocuments.h"
#include "common/readranges.h"
#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "engine/engine.h"
#include "friends/facebookoperations.h"
#include "friends/someservice.h"
#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "signals.h"
#include "social/facebookcomponent.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    // The manager constructed last. The pointer is not owned here; it is null before the first
    // manager and after the current one is destroyed.
    cTournamentEventManager* s_instance = nullptr;
    // Optional factories for the two operations; while one is null the manager creates the
    // built-in operation itself.
    cTournamentEventManager::OperationMaker s_updateMaker = nullptr;
    cTournamentEventManager::OperationMaker s_authorizeMaker = nullptr;

    // A flow may start 120 seconds after the previous one started, or within 5 once the
    // tournament's time is up. The 10 seconds after a failure are a separate wait that runs beside
    // the flow's.
    constexpr float kFlowSeconds = 120.0f;
    constexpr float kFinishedFlowSeconds = 5.0f;
    constexpr float kFailureSeconds = 10.0f;
    constexpr int kLoggedIn = 2;

    // Tells an absent attribute from an empty one, so the readers below can leave a default alone
    // when the key is missing.
    bool hasAttribute(Engine::iXML* node, const char* name)
    {
        return node && node->getAttributes().count(name) != 0;
    }

    void readInt(Engine::iXML* node, const char* name, int& into, int lo, int hi)
    {
        if (hasAttribute(node, name))
            wstringToIntWithin(into, node->getAttribute(name), lo, hi);
    }

    // Missions a tournament cycles through; its waves; a notice's seconds before the end.
    constexpr int kMostMissions = 1000;
    constexpr int kMostWaves = 10000;
    constexpr int kMostNoticeSeconds = 365 * 24 * 3600;

    // With translate the attribute's text is a key for the string manager; without a string
    // manager the raw text stays.
    void readText(Engine::iXML* node, const char* name, std::wstring& into, bool translate)
    {
        if (!hasAttribute(node, name))
            return;
        into = node->getAttribute(name);
        if (translate)
            if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
                into = strings->getString(into);
    }


    // The day's stamp the progress keeps: year × 1000 + day of the year, local time.
    int64_t todayStamp()
    {
        return cGameState::getTrainingPointsStamp();
    }

    // Null when the services are not up or the client is of another type, so callers test the
    // result each time.
    zbk::cPartyTournamentClient* partyClient()
    {
        zbk::cServiceManager* services = zbk::getServiceManager();
        return services ? dynamic_cast<zbk::cPartyTournamentClient*>(services->getClient("party_tournament")) : nullptr;
    }

    zbk::cLoginClient* loginClient()
    {
        zbk::cServiceManager* services = zbk::getServiceManager();
        return services ? dynamic_cast<zbk::cLoginClient*>(services->getClient("login")) : nullptr;
    }

    bool isLoggedIn()
    {
        return cFacebookComponent::getLoginState() == kLoggedIn;
    }
}

void cTournamentEventManager::setUpdateOperationMaker(OperationMaker maker)
{
    s_updateMaker = maker;
}

void cTournamentEventManager::setAuthorizeOperationMaker(OperationMaker maker)
{
    s_authorizeMaker = maker;
}

cTournamentEventManager* cTournamentEventManager::getInstance()
{
    return s_instance;
}

cTournamentEventManager::cTournamentEventManager()
{
    if (s_instance)
        Engine::debugLog("(EE) cTournamentEventManager: a second manager replaces the first one's instance");
    loadSettings();
    m_noNetworkText = findTextMessage("common/messages.xml", "networkisnotawailable");
    s_instance = this;
    // Reading the profile before attaching the clients matters: attachClients replaces the stored
    // user id with the login client's when that one is known.
    readStoredState();
    attachClients();
    getAppPauseSignal().connect(this, &cTournamentEventManager::onAppPause);
    getProfileOpenedSignal().connect(this, &cTournamentEventManager::onProfileOpened);
}

cTournamentEventManager::~cTournamentEventManager()
{
    // Signals and listeners are taken off before the object goes, since a later call would reach a
    // destroyed manager.
    getProfileOpenedSignal().disconnect(this, &cTournamentEventManager::onProfileOpened);
    getAppPauseSignal().disconnect(this, &cTournamentEventManager::onAppPause);
    // A second manager may have taken the instance over; destroying the first must then leave the
    // pointer alone.
    if (s_instance == this)
        s_instance = nullptr;
    detachClients();
    delete m_operation;
    m_operation = nullptr;
}

void cTournamentEventManager::loadSettings()
{
    Engine::iXML* document = openDataXml("game/tournament_event_manager.xml");
    if (!document)
    {
        Engine::debugLog("(EE) cTournamentEventManager: no game/tournament_event_manager.xml; tournaments keep their defaults");
        return;
    }
    readSettings(document);
    releaseXml(document);
}

void cTournamentEventManager::readSettings(Engine::iXML* document)
{
    if (!document)
        return;
    readInt(document, "missions_count", m_missionsCount, 1, kMostMissions);
    readText(document, "guest_name_tempate", m_guestNameTemplate, true);
    readInt(document, "waves_for_achievement", m_wavesForAchievement, 0, kMostWaves);

    if (Engine::iXML* awards = findXmlChild(document, "awards"))
    {
        readInt(awards, "first_place", m_awards[0], 0, readRanges::kMostAmount);
        readInt(awards, "second_place", m_awards[1], 0, readRanges::kMostAmount);
        readInt(awards, "third_place", m_awards[2], 0, readRanges::kMostAmount);
        readInt(awards, "stars_per_friend", m_awards[3], 0, readRanges::kMostAmount);
    }
    if (Engine::iXML* rewards = findXmlChild(document, "rewards"))
    {
        // The whole table is sized before any reward is read, so combinations the document leaves
        // out still hold a default reward and can be indexed.
        m_rewards.assign(kTypes, std::vector<std::vector<sTournamentReward>>(kRanks, std::vector<sTournamentReward>(kPositions)));
        forEachXmlChild(rewards, [this](Engine::iXML* element) {
            const sTournamentReward reward = readTournamentReward(element);
            if (reward.type >= kTypes || reward.rang < 1 || reward.rang > kRanks || reward.position < 1 || reward.position > kPositions)
            {
                Engine::debugLog("(WW) cTournamentEventManager: a reward outside the table (type %u, rank %u, position %u) is skipped",
                                 reward.type, reward.rang, reward.position);
                return;
            }
            // Types count from 0, ranks and positions from 1: type 0, rank 2, position 1 lands in
            // [0][1][0].
            m_rewards[reward.type][reward.rang - 1][reward.position - 1] = reward;
        });
    }
    if (Engine::iXML* ranks = findXmlChild(document, "ranks"))
    {
        m_rankNames.assign(kRanks, std::wstring());
        int rank = 0;
        forEachXmlChild(ranks, [this, &rank](Engine::iXML* element) {
            // Checked against the ranks there are below; read wider so the check can see it.
            readInt(element, "rank", rank, -1, kRanks + 1);
            if (rank < 1 || rank > kRanks)
            {
                Engine::debugLog("(WW) cTournamentEventManager: a rank name outside 1-%d (%d) is skipped", kRanks, rank);
                return;
            }
            m_rankNames[static_cast<size_t>(rank - 1)] = element->getAttribute("name");
        });
    }
    if (Engine::iXML* notifications = findXmlChild(document, "notifications"))
    {
        // Document order: the children are read one by one as they stand.
        Engine::iXML* element = nullptr;
        for (unsigned i = 0; xmlChildAt(notifications, i, element); ++i)
        {
            if (!element)
                continue;
            sTournamentTimedMessage message;
            readInt(element, "time", message.time, 0, kMostNoticeSeconds);
            message.msg = element->getAttribute("msg");
            m_notifications.push_back(message);
        }
    }
    // The child may be missing: readText and readInt accept a null node and then keep the default,
    // so these lines need no check.
    readText(findXmlChild(document, "text"), "string", m_newFriendsText, false);
    readText(findXmlChild(document, "tournament_world_title"), "string", m_worldTitle, false);
    readInt(findXmlChild(document, "tournament_world_number"), "value", m_worldNumber, 0, static_cast<int>(readRanges::kMostWorldNumber));
    if (Engine::iXML* gift = findXmlChild(document, "gift"))
    {
        readInt(gift, "gift_amount", m_giftAmount, 0, readRanges::kMostAmount);
        readText(gift, "gift_message", m_giftMessage, false);
        readText(gift, "gift_text", m_giftText, true);
    }
    if (m_missionsCount < 1)
    {
        Engine::debugLog("(WW) cTournamentEventManager: missions_count %d reads as 1", m_missionsCount);
        m_missionsCount = 1;
    }
}

// Runs at construction and again for each opened profile. Every key has a default, so nothing of
// the previous profile remains in the fields read here; without a game state they all stay as they
// are.
void cTournamentEventManager::readStoredState()
{
    cGameState* state = getGameState();
    if (!state)
        return;
    m_tournamentId = state->getString("last_tournament_period_number", "");
    if (m_tournamentId.empty())
    {
        // An older profile kept the id as a number.
        const int id = state->getInt("last_tournament_period_number", -1);
        // -1 stands for no number, so 0 is still an id and becomes the text "0".
        if (id >= 0)
        {
            m_tournamentId = std::to_string(id);
            state->setInt("last_tournament_period_number", -1);
        }
    }
    m_tournamentType = state->getInt("last_tournament_type_number", 0);
    m_partyId = state->getInt("last_tournament_party_number", -1);
    m_friendsCount = state->getIntWithin("friends_count", 0, 0, kMaxFriendsInGame);
    m_missionNumber = state->getInt("last_tournament_mission_number", 0);
    m_guestMode = state->getInt("tournament_guest_mode", 0) != 0;
    m_player.rank = state->getInt("last_tournament_rank_number", 15);
    m_player.id = state->getInt("login_client_user_id", 0);
    // The days a tournament mission was played and a gift sent are the profile's own.
    m_lastPlayedDay = state->getLong("last_time_played_tournament", 0);
    m_lastGiftDay = state->getLong("last_time_gift_sended", 0);
    Engine::debugLog("cTournamentEventManager::cTournamentEventManager() loaded params: last_tournament_id=%s, last_party=%d, "
                     "last_rank=%d, param friends_count=%d",
                     m_tournamentId.c_str(), m_partyId, m_player.rank, m_friendsCount);
}

void cTournamentEventManager::onProfileOpened(std::uint32_t)
{
    // Every setter writes its value into the profile at once: the profile left holds its own
    // state already, and the one opened gives its own. The exchange under way and the standings
    // were the left profile's party's: they are dropped, and the opened profile's party is asked
    // for at once. The online login's user id and the social record stay.
    cancelOperation();
    // The flow's own pacing (two minutes between flows) was the left profile's: the next frame
    // starts the opened profile's flow.
    m_friendsRefreshDelay = 0.0f;
    // Score answers still on their way answer the profile left.
    ++m_profileGeneration;
    m_processing = false;
    m_users.clear();
    // Both places are reset together so that neither still holds a standing from the left profile.
    m_place = m_previousPlace = -1;
    m_player.score = 0;
    readStoredState();
    // readStoredState has just put the profile's saved user id into m_player.id. A login that is
    // already up wins over it; an id of 0 means there is none, and the saved one stays.
    if (zbk::cLoginClient* login = loginClient(); login && login->getUserId() != 0)
        m_player.id = login->getUserId();
}

void cTournamentEventManager::attachClients()
{
    if (zbk::cPartyTournamentClient* party = partyClient())
    {
        // Each listener added here has its counterpart in detachClients, built from the same
        // object and method. Add or remove them in pairs, or the client keeps calling a manager
        // that is gone.
        party->getScoreUpdateListeners().add(zbq::delegates::newDelegate(this, &cTournamentEventManager::onScoreUpdated));
        party->getErrorListeners().add(zbq::delegates::newDelegate(this, &cTournamentEventManager::onPartyTournamentError));
    }
    if (zbk::cLoginClient* login = loginClient())
    {
        // The login may have happened before this manager existed, so its id is taken now; the
        // listener covers later logins.
        if (login->getUserId() != 0)
            m_player.id = login->getUserId();
        login->getUserIdListeners().add(zbq::delegates::newDelegate(this, &cTournamentEventManager::onLogin));
    }
}

void cTournamentEventManager::detachClients()
{
    if (zbk::cPartyTournamentClient* party = partyClient())
    {
        party->getScoreUpdateListeners().remove(zbq::delegates::newDelegate(this, &cTournamentEventManager::onScoreUpdated));
        party->getErrorListeners().remove(zbq::delegates::newDelegate(this, &cTournamentEventManager::onPartyTournamentError));
    }
    if (zbk::cLoginClient* login = loginClient())
        login->getUserIdListeners().remove(zbq::delegates::newDelegate(this, &cTournamentEventManager::onLogin));
}

// Changes the id in memory only; the saved one in the profile is not written here.
void cTournamentEventManager::onLogin(const int& userId, const std::string&)
{
    m_player.id = userId;
}

int cTournamentEventManager::getPlayerId() const
{
    Engine::debugLog("getPlayerId() return %d", m_player.id);
    return m_player.id;
}

// The field changes first, so the mode holds for the session even without a game state. The key
// has to match the one readStoredState reads, as with the other setters that write to the profile.
void cTournamentEventManager::setGuestMode(bool guest)
{
    m_guestMode = guest;
    if (cGameState* state = getGameState())
        state->setInt("tournament_guest_mode", guest ? 1 : 0);
}

void cTournamentEventManager::setPartyId(int partyId)
{
    m_partyId = partyId;
    if (cGameState* state = getGameState())
        state->setInt("last_tournament_party_number", partyId);
}

void cTournamentEventManager::setMissionNumber(int mission)
{
    m_missionNumber = mission;
    if (cGameState* state = getGameState())
        state->setInt("last_tournament_mission_number", mission);
}

void cTournamentEventManager::setTournamentType(int type)
{
    m_tournamentType = type;
    if (cGameState* state = getGameState())
        state->setInt("last_tournament_type_number", type);
}

void cTournamentEventManager::setRank(int rank)
{
    m_player.rank = rank;
    if (cGameState* state = getGameState())
        state->setInt("last_tournament_rank_number", rank);
    syncPlayerEntry();
}

void cTournamentEventManager::setPlayerUser(const sUserData& user)
{
    m_player.user = user;
    syncPlayerEntry();
}

void cTournamentEventManager::setTournamentId(const std::string& id)
{
    m_tournamentId = id;
    if (cGameState* state = getGameState())
        state->setString("last_tournament_period_number", id.c_str());
}

// Keeps the end in two forms: m_secondsToFinish, which update() lowers by frame time, and
// m_finishTime, a fixed wall clock second that onPauseChanged uses to correct the first.
void cTournamentEventManager::setTimeToFinish(float seconds)
{
    m_secondsToFinish = seconds;
    // The server's number: one that is no number counts as none, one past a century as a century.
    constexpr float kMostSeconds = 100.0f * 365.0f * 24.0f * 3600.0f;
    // NaN is tested first because clamp would let it through, and converting NaN or a float too
    // large for the integer is undefined. The fraction is dropped: 90.7 seconds at wall second
    // 1000 give 1090.
    m_finishTime = Engine::getClock().wallSeconds() + (std::isnan(seconds) ? 0 : static_cast<int64_t>(std::clamp(seconds, -kMostSeconds, kMostSeconds)));
}

// Not a plain query: when a login is found, guest mode is ended here, in the profile as well.
// Without a login, guest mode alone decides.
bool cTournamentEventManager::hasPlayer()
{
    if (!isLoggedIn())
        return m_guestMode;
    if (m_guestMode)
        setGuestMode(false);
    return true;
}

// A guest needs no exchange. Otherwise the social service authorises if there is one; if not, an
// operation is placed in m_operation, and with one already running the call changes nothing.
void cTournamentEventManager::authorize(bool guest)
{
    if (guest)
    {
        setGuestMode(true);
        // An empty id marks the player as not authorised: after a later login, takeSocialPlayer
        // may fill the record in, and startUpdateOperation authorises if it stays empty.
        m_player.user.id.clear();
        return;
    }
    if (cSomeService* social = cSomeService::getInstance())
        social->authorize();
    else if (!m_operation)
    {
        if (s_authorizeMaker)
            m_operation = s_authorizeMaker(*this);
        else
        {
            auto* operation = new FacebookOperations::cFacebookAuthorizeOperation();
            operation->setDataProcessor(new Tournament::cSaveUsersDataProcessor());
            m_operation = operation;
        }
    }
    else
        return;
    if (cGameState* state = getGameState())
    {
        m_lastPlayedDay = state->getLong("last_time_played_tournament", 0);
        m_lastGiftDay = state->getLong("last_time_gift_sended", 0);
    }
}

bool cTournamentEventManager::isFirstMissionDone() const
{
    cGameState* state = getGameState();
    char key[64];
    // Gives "world_0_mission_1_state"; any state other than 0 counts as done.
    std::snprintf(key, sizeof key, "world_%d_mission_%d_state", 0, 1);
    return state && state->getInt(key, 0) != 0;
}

// Kind 0 stamps a played mission and kind 1 a sent gift; another kind only saves the profile. The
// stamp fits the 32-bit store: day 32 of 2023 is 2023032.
void cTournamentEventManager::markDay(int kind)
{
    cGameState* state = getGameState();
    const int64_t today = todayStamp();
    if (kind == 0)
    {
        m_lastPlayedDay = today;
        if (state)
            state->setLong("last_time_played_tournament", static_cast<int32_t>(today));
    }
    else if (kind == 1)
    {
        m_lastGiftDay = today;
        if (state)
            state->setLong("last_time_gift_sended", static_cast<int32_t>(today));
        refreshSelector();
    }
    if (state)
        state->save();
}

// Answers 1 if the last mission was stamped today and 3 otherwise. The comparison is with the
// current day, so the answer changes at local midnight without a call; a profile with no stamp
// reads 0, which matches no day.
int cTournamentEventManager::getTodayState() const
{
    return m_lastPlayedDay == todayStamp() ? 1 : 3;
}

bool cTournamentEventManager::isGiftSentToday() const
{
    return m_lastGiftDay == todayStamp();
}

// Deletes the operation without processResult, so its answer is dropped. Clearing m_updateDelay
// lets the next frame try again, but m_friendsRefreshDelay is untouched and a caller that wants a
// new flow at once must reset it too.
void cTournamentEventManager::cancelOperation()
{
    delete m_operation;
    m_operation = nullptr;
    m_updateDelay = 0.0f;
}

void cTournamentEventManager::refreshSelector()
{
    cTournamentSelector::refresh();
}

// Runs once a frame: the timers advance first, then either the running operation is stepped or a
// new one is tried. At most one operation exists at a time, and it is owned through m_operation.
void cTournamentEventManager::update(float dt)
{
    m_secondsToFinish -= dt;
    m_friendsRefreshDelay -= dt;
    // Only ever shortens the wait: 90 seconds left become 5 when the tournament ends, while 3 stay
    // 3.
    if (m_secondsToFinish < 0.0f)
        m_friendsRefreshDelay = std::min(m_friendsRefreshDelay, kFinishedFlowSeconds);
    m_authorizeCountdown.update(dt);
    checkNotifications();

    if (!m_operation)
    {
        // Once below 0 the delay stays there, so a start is tried every frame until one creates an
        // operation; the real spacing comes from the checks in startUpdateOperation.
        m_updateDelay -= dt;
        if (m_updateDelay < 0.0f)
            startUpdateOperation();
        return;
    }
    const int status = m_operation->update(dt);
    if (status == OPERATION_FINISHED)
    {
        m_processing = false;
        iOperation* finished = m_operation;
        // Cleared before processResult so that code reached from there can cancel or start an
        // operation without deleting the one still at work, which is deleted below.
        m_operation = nullptr;
        finished->processResult();
        delete finished;
        refreshSelector();
    }
    else if (status == OPERATION_FAILED)
    {
        delete m_operation;
        m_operation = nullptr;
        // The flow's own wait keeps running beside this one. A flow that fails after 4 seconds
        // still has 116 of its 120 to go, so the 10 seconds decide only when less than that is
        // left, as after the tournament's end.
        m_updateDelay = kFailureSeconds;
    }
    else
        m_processing = m_operation->isFinished();
}

// The early returns leave the delays as they are, so a missing connection or login is simply
// checked again on the next frame.
void cTournamentEventManager::startUpdateOperation()
{
    Engine::iEngine* engine = Engine::iEngine::getInstance();
    if (!engine || !engine->isInternetConnected())
        return;
    if (!isLoggedIn())
        return;
    if (m_guestMode)
        setGuestMode(false);
    if (m_operation)
        return;
    takeSocialPlayer();
    if (!m_player.user.id.empty())
    {
        if (m_friendsRefreshDelay < 0.0f)
        {
            // Set when the flow starts, not when it ends, so the exchange's own duration counts
            // towards the 120 seconds.
            m_friendsRefreshDelay = kFlowSeconds;
            if (s_updateMaker)
                m_operation = s_updateMaker(*this);
            else
            {
                auto* operation = new cUpdateFriendScoreOperation();
                operation->setDataProcessor(new Tournament::cUpdateFriendScoreProcessor());
                m_operation = operation;
            }
        }
        // Returns even when the flow is not yet due, so a player with a social id never falls
        // through to authorisation.
        return;
    }
    // A step of 0 asks whether the countdown has run out without advancing it, as update() has
    // already added this frame's time. Restarting it after the attempt spaces out the next one.
    if (m_authorizeCountdown.update(0.0f))
    {
        authorize(false);
        m_authorizeCountdown.restart();
    }
}

void cTournamentEventManager::takeSocialPlayer()
{
    // The social service keeps the player its authorisation found; the manager takes the record
    // from there, so it learns the social id and stops authorising.
    cSomeService* social = cSomeService::getInstance();
    // A known id is never replaced here, and a social record without an id is not taken, since it
    // would leave the player just as unauthorised.
    if (!m_player.user.id.empty() || !social || social->getUser().id.empty())
        return;
    setPlayerUser(social->getUser());
}

void cTournamentEventManager::onPauseChanged()
{
    // 0 means setTimeToFinish has not been called yet, so there is no end to measure against.
    if (m_finishTime != 0)
    {
        // Frame time may stand still during a pause while the wall clock goes on. With 600 seconds
        // counted and the end at 1600, resuming at 1400 leaves 200; the smaller value wins, so a
        // clock set back cannot lengthen the tournament.
        const float left = static_cast<float>(m_finishTime - Engine::getClock().wallSeconds());
        m_secondsToFinish = std::min(m_secondsToFinish, left);
    }
    // Ends any wait left from a failure, so the next frame tries again, still subject to the
    // flow's own delay.
    m_updateDelay = 0.0f;
}
