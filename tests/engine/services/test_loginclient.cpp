// The login client through the real manager, transport and loopback server: registration, then
// login with the stored user id; replies and errors from scripted answers; reconnects on the
// given frame times; social binding.
#include "servicestest.h"

#include "debug.h"
#include "services/loginclient.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <tuple>

using namespace servicestest;
using zbk::cLoginClient;

namespace
{
    const std::string kLoginPath = "/login/quillmarch/login/simple";
    const std::string kRegisterPath = "/login/quillmarch/register/simple";
    const std::string kBindPath = "/login/quillmarch/bind_social_network";

    class LoginClient : public cServicesTest
    {
    protected:
        void SetUp() override
        {
            cServicesTest::SetUp();
            zbk::loginReconnectCountdown() = 1.0f;
        }
        void TearDown() override { zbk::destroyServiceManager(); }

        // Starts the library with the user id and waits until the first login or registration
        // has been answered (and whatever it set off).
        cLoginClient& start(int userId)
        {
            zbk::createServiceManager(kSigningKey, documentUrl(), 0x10, &userId, 4);
            m_login = dynamic_cast<cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
            EXPECT_NE(m_login, nullptr);
            m_login->getErrorListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearError));
            m_login->getUserIdListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearUserId));
            m_login->getSessionKeyListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearKey));
            m_login->getUserInfoListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearUserInfo));
            EXPECT_TRUE(pump([this] { return m_login->isReady(); }));
            settle();
            return *m_login;
        }

        bool pump(const std::function<bool()>& done)
        {
            return pumpService(*zbk::getServiceManager(), done);
        }

        // Pumps until no login or registration is on its way.
        void settle()
        {
            EXPECT_TRUE(pump([this] { return !m_login->isConnecting(); }));
        }

        // The login and registration requests the server saw.
        std::vector<sLogged> connects()
        {
            std::vector<sLogged> out;
            for (sLogged& entry : serverLog())
                if (entry.path == kLoginPath || entry.path == kRegisterPath)
                    out.push_back(std::move(entry));
            return out;
        }

        int storedUserId()
        {
            int userId = -100;
            m_settings->getInt("zbk", "user_id", userId, -100, INT_MAX);
            return userId;
        }

    public:
        void hearError(const int& type, const int& code, const std::string& message)
        {
            m_errors.emplace_back(type, code, message);
            m_connectingWhenTold = m_login->isConnecting();
        }
        void hearUserId(const int& userId, const std::string& key) { m_userIds.emplace_back(userId, key); }
        void hearKey(const std::string& key) { m_keys.push_back(key); }
        void hearUserInfo(const zbk::sUserInfo& record) { m_records.push_back(record); }

    protected:
        cLoginClient* m_login = nullptr;
        std::vector<std::tuple<int, int, std::string>> m_errors;
        std::vector<std::pair<int, std::string>> m_userIds;
        std::vector<std::string> m_keys;
        std::vector<zbk::sUserInfo> m_records;
        bool m_connectingWhenTold = false;
    };
}

TEST_F(LoginClient, TwoStartsRegisterThenLogIn)
{
    cLoginClient& first = start(0);
    ASSERT_FALSE(first.getSessionKey().empty());
    const int userId = first.getUserId();
    EXPECT_GT(userId, 0);
    EXPECT_EQ(storedUserId(), userId);
    EXPECT_EQ(first.getLoggedIn(), 1);
    EXPECT_EQ(m_userIds, (std::vector<std::pair<int, std::string>>{{userId, first.getSessionKey()}}));
    EXPECT_EQ(m_keys, std::vector<std::string>{first.getSessionKey()});
    std::vector<sLogged> log = connects();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, kRegisterPath);
    EXPECT_EQ(log[0].names(), (std::vector<std::string>{"device_id", "platform", "sig"}));
    EXPECT_EQ(log[0].value("device_id"), "linux");
    EXPECT_EQ(log[0].value("platform"), "4");
    EXPECT_EQ(log[0].sig, "ok");

    // The second start logs in with the stored user id: no second user.
    int stored = storedUserId();
    zbk::destroyServiceManager();
    cLoginClient& second = start(stored);
    ASSERT_FALSE(second.getSessionKey().empty());
    EXPECT_EQ(second.getUserId(), userId);
    log = connects();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].path, kLoginPath);
    EXPECT_EQ(log[1].names(), (std::vector<std::string>{"device_id", "platform", "sig", "user_id"}));
    EXPECT_EQ(log[1].value("user_id"), std::to_string(userId));

    // Every request of every client now carries the session; a caller's own "sid" stays beside it.
    const std::string session = second.getSessionKey();
    auto* time = dynamic_cast<zbk::cServerTime*>(zbk::getServiceManager()->getClient(zbk::names::kServerTime));
    bool heard = false;
    struct sHeard
    {
        bool* heard;
        void hear(const zbk::sServerTime&) { *heard = true; }
    } listener{&heard};
    time->getTimeListeners().add(zbq::delegates::newDelegate(&listener, &sHeard::hear));
    ASSERT_TRUE(time->requestServerTime());
    ASSERT_TRUE(pump([&heard] { return heard; }));
    control(R"({"session": "callers-own"})");
    zbk::transports::RequestParams params;
    zbk::transports::addTextParam(params, "sid", "callers-own");
    sReply reply;
    ASSERT_TRUE(zbk::getServiceManager()->post(httpsUrl("/tournament/quillmarch/anything"), 3, recordReply, &reply,
                                               params));
    ASSERT_TRUE(pump([&reply] { return reply.calls > 0; }));
    EXPECT_EQ(reply.body, "{}");
    log = serverLog();
    const sLogged& timeRequest = log[log.size() - 2];
    EXPECT_EQ(timeRequest.path, "/login/quillmarch/get_server_time");
    EXPECT_EQ(timeRequest.value("sid"), session);
    EXPECT_EQ(timeRequest.sig, "ok");
    const sLogged& own = log.back();
    EXPECT_EQ(own.names(), (std::vector<std::string>{"sid", "sid", "sig"}));
    EXPECT_EQ(own.params[0].second, "callers-own");
    EXPECT_EQ(own.params[1].second, session);
    EXPECT_EQ(own.sig, "ok");
}

TEST_F(LoginClient, RepliesAndErrors)
{
    using Errors = std::vector<std::tuple<int, int, std::string>>;
    struct sCase
    {
        const char* name;
        int userId;             // at the start: 0 registers, 7 (unknown to the server) logs in
        std::string path;       // whose first answer is scripted
        std::string answers;
        bool session;           // a session key at the end
        int finalUserId;        // -1: the one the server hands out
        size_t requests;        // logins and registrations the server saw
        Errors errors;
        bool reconnectedFirst;  // the last error listener found a login already on its way
    };
    const Errors none;
    const std::vector<sCase> cases = {
        {"registration", 0, kRegisterPath, answer(R"({"session_key":"k1","user_id":42})"), true, 42, 1, none, false},
        {"no user id", 0, kRegisterPath, answer(R"({"session_key":"k1"})"), false, 0, 1, none, false},
        {"user id not whole", 0, kRegisterPath, answer(R"({"session_key":"k1","user_id":4.5})"), false, 0, 1, none,
         false},
        {"user id past int", 0, kRegisterPath, answer(R"({"session_key":"k1","user_id":3000000000})"), false, 0, 1,
         none, false},
        {"key not a text", 7, kLoginPath, answer(R"({"session_key":5})"), false, 7, 1, none, false},
        {"top level array", 0, kRegisterPath, answer(R"([{"session_key":"k1","user_id":42}])"), false, 0, 1, none,
         false},
        // Unknown user: registered anew at once, nobody told.
        {"1003", 7, kLoginPath, "[]", true, -1, 2, none, false},
        // Login again (unknown to the real server: then 1003 and a registration).
        {"1005", 7, kLoginPath, answer(R"({"errorCode":1005})"), true, -1, 3, none, false},
        {"107", 7, kLoginPath, answer(R"({"errorCode":107,"errorMessage":"gone"})"), true, -1, 3,
         Errors{{0, 107, "gone"}}, true},
        {"errorCode as text", 0, kRegisterPath, answer(R"({"errorCode":"107","session_key":"k2","user_id":5})"),
         true, 5, 1, none, false},
        {"errorMessage not a text", 0, kRegisterPath, answer(R"({"errorCode":9,"errorMessage":1})"), false, 0, 1,
         Errors{{1, 9, ""}}, false},
        {"empty 500", 0, kRegisterPath, answer("", 500), false, 0, 1, Errors{{1, 0, "Unknown error"}}, false},
        {"500 page", 0, kRegisterPath, answer("<html>down</html>", 500), false, 0, 1,
         Errors{{1, 0, "Unknown error"}}, false},
        {"malformed", 0, kRegisterPath, answer("{\"session_key\":"), false, 0, 1, Errors{{1, 0, "Unknown error"}},
         false},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        control(R"({"clear": true})");
        m_errors.clear();
        script(c.path, c.answers);
        cLoginClient& login = start(c.userId);
        EXPECT_EQ(!login.getSessionKey().empty(), c.session);
        if (c.finalUserId >= 0)
        {
            EXPECT_EQ(login.getUserId(), c.finalUserId);
        }
        else
        {
            EXPECT_GT(login.getUserId(), 0);
        }
        EXPECT_EQ(connects().size(), c.requests);
        EXPECT_EQ(m_errors, c.errors);
        if (!c.errors.empty())
        {
            EXPECT_EQ(m_connectingWhenTold, c.reconnectedFirst);
        }
        else
        {
            // The user id is stored after every reply but an error.
            EXPECT_EQ(storedUserId(), login.getUserId());
        }
        zbk::destroyServiceManager();
        m_settings->setInt("zbk", "user_id", -100);
    }
}

TEST_F(LoginClient, OfflineAnswersUnknownError)
{
    // The answer waits at the server until the run ends: the request is surely on its way.
    script(kRegisterPath, R"([{"hold": "offline-registration", "body": "{}"}])");
    const int userId = 0;
    zbk::createServiceManager(kSigningKey, documentUrl(), 0x10, &userId, 4);
    m_login = dynamic_cast<cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
    m_login->getErrorListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearError));
    ASSERT_TRUE(pump([this] { return m_login->isConnecting(); }));
    m_settings->setInt("network", "force_online", 0);
    zbk::updateServiceManager(0.0f);
    EXPECT_FALSE(m_login->isConnecting());
    EXPECT_EQ(m_errors, (std::vector<std::tuple<int, int, std::string>>{{1, 0, "Unknown error"}}));
    // Offline, the reconnect countdown stands still.
    zbk::updateServiceManager(30.0f);
    EXPECT_FALSE(m_login->isConnecting());
    EXPECT_FLOAT_EQ(zbk::loginReconnectCountdown(), 1.0f);
}

TEST_F(LoginClient, ReconnectsOnTheCountdown)
{
    // Registrations answered without a session key: the client keeps trying.
    script(kRegisterPath, R"([{"body": "{}"}, {"body": "{}"}, {"body": "{}", "hold": "third-registration"}])");
    cLoginClient& login = start(0);
    ASSERT_TRUE(login.getSessionKey().empty());
    EXPECT_EQ(connects().size(), 1u);

    // The first reconnect after 1 s of frames.
    zbk::updateServiceManager(0.9f);
    EXPECT_FALSE(login.isConnecting());
    zbk::updateServiceManager(0.2f);
    EXPECT_TRUE(login.isConnecting());
    settle();
    EXPECT_EQ(connects().size(), 2u);

    // Then 10 s apart; the third answer waits at the server until the test lets it go, and no
    // second request follows it meanwhile.
    zbk::updateServiceManager(9.9f);
    EXPECT_FALSE(login.isConnecting());
    zbk::updateServiceManager(0.2f);
    EXPECT_TRUE(login.isConnecting());
    zbk::updateServiceManager(10.5f);
    zbk::updateServiceManager(10.5f);
    control(R"({"release": "third-registration"})");
    settle();
    EXPECT_EQ(connects().size(), 3u);

    // A session ends the reconnects.
    zbk::updateServiceManager(10.5f);
    settle();
    ASSERT_FALSE(login.getSessionKey().empty());
    zbk::updateServiceManager(30.0f);
    EXPECT_FALSE(login.isConnecting());
    EXPECT_EQ(connects().size(), 4u);
}

TEST_F(LoginClient, SocialBinding)
{
    // Two users at the server; the client is the second.
    start(0);
    zbk::destroyServiceManager();
    cLoginClient& login = start(0);
    ASSERT_EQ(login.getUserId(), 2);

    // The real binding reply: the user's accounts.
    ASSERT_TRUE(login.bindSocialNetwork(1, "net-user"));
    ASSERT_TRUE(pump([this] { return !m_records.empty(); }));
    EXPECT_EQ(m_records[0].user_id, 2);
    EXPECT_EQ(m_records[0].social_accounts, (std::map<int, std::string>{{1, "net-user"}}));
    ASSERT_EQ(m_records[0].user_info.size(), 1u);
    EXPECT_EQ(m_records[0].user_info[0].lang, "en");
    const sLogged bind = serverLog().back();
    EXPECT_EQ(bind.path, kBindPath);
    EXPECT_EQ(bind.names(), (std::vector<std::string>{"network_type", "network_user_id", "sid", "sig", "user_id"}));
    EXPECT_EQ(bind.value("user_id"), "2");
    EXPECT_EQ(bind.sig, "ok");

    struct sCase
    {
        const char* name;
        std::string reply;
        int userId;
        std::map<int, std::string> accounts;
        std::vector<std::pair<std::string, int>> entries;
    };
    // Each reply applies over the record the one before it left.
    const std::vector<sCase> cases = {
        {"accounts 1, 3 and 7 as texts, 2 a number",
         R"({"social_accounts":{"1":"a","3":"c","7":"g","2":5},"user_id":2})", 2, {{1, "a"}, {3, "c"}}, {{"en", 0}}},
        {"no user_info leaves the list", R"({"user_id":0})", 0, {{1, "a"}, {3, "c"}}, {{"en", 0}}},
        {"entries of wrong types", R"({"user_info":[{"lang":"de","utc_offset":2},{"lang":1,"utc_offset":"x"},7]})",
         0, {{1, "a"}, {3, "c"}}, {{"de", 2}, {"", 0}, {"", 0}}},
        {"shapes of wrong types", R"({"user_info":{},"social_accounts":[],"user_id":"3"})", 0, {{1, "a"}, {3, "c"}},
         {{"de", 2}, {"", 0}, {"", 0}}},
        {"same user id", R"({"user_id":2,"social_accounts":{}})", 2, {}, {{"de", 2}, {"", 0}, {"", 0}}},
        {"user id as text names none", R"({"user_id":"2"})", 0, {}, {{"de", 2}, {"", 0}, {"", 0}}},
        {"offsets past fourteen hours held there",
         R"({"user_info":[{"lang":"de","utc_offset":-900000},{"lang":"fr","utc_offset":900000}]})", 0, {},
         {{"de", -50400}, {"fr", 50400}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_records.clear();
        script(kBindPath, answer(c.reply));
        ASSERT_TRUE(login.bindSocialNetwork(1, "x"));
        ASSERT_TRUE(pump([this] { return !m_records.empty(); }));
        EXPECT_EQ(m_records[0].user_id, c.userId);
        EXPECT_EQ(m_records[0].social_accounts, c.accounts);
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& entry : m_records[0].user_info)
            entries.emplace_back(entry.lang, entry.utc_offset);
        EXPECT_EQ(entries, c.entries);
        EXPECT_FALSE(login.isConnecting());
        EXPECT_EQ(login.getUserId(), 2);
    }

    // A binding that names another user: the listeners hear it and the client logs in as that user.
    m_userIds.clear();
    script(kBindPath, answer(R"({"user_id":1})"));
    ASSERT_TRUE(login.bindSocialNetwork(1, "x"));
    ASSERT_TRUE(pump([this] { return !m_userIds.empty(); }));
    EXPECT_EQ(m_userIds, (std::vector<std::pair<int, std::string>>{{1, ""}}));
    EXPECT_TRUE(login.isConnecting());
    settle();
    const sLogged relogin = connects().back();
    EXPECT_EQ(relogin.path, kLoginPath);
    EXPECT_EQ(relogin.value("user_id"), "1");
    EXPECT_EQ(storedUserId(), 1);
}

TEST_F(LoginClient, ABindingTheServerDidNotAnswerGoesOutAgainWithTheNextSession)
{
    struct sCase
    {
        const char* name;
        std::string answers;  // of the first binding
        size_t bindings;      // the server saw, after the login again
    };
    // No answer (a failed transfer gives an empty body) and an ended session are no verdict on
    // the binding; a refusal is.
    const std::vector<sCase> cases = {
        {"empty 500", answer("", 500), 2},
        {"session ended", answer(R"({"errorCode":106})"), 2},
        {"refused", answer(R"({"errorCode":9})"), 1},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        control(R"({"clear": true})");
        m_errors.clear();
        cLoginClient& login = start(0);
        const std::string firstSession = login.getSessionKey();
        ASSERT_FALSE(firstSession.empty());
        script(kBindPath, c.answers);
        ASSERT_TRUE(login.bindSocialNetwork(1, "net-user"));
        ASSERT_TRUE(pump([this] { return !m_errors.empty(); }));
        EXPECT_TRUE(login.getSessionKey().empty());
        // The login again, on the countdown (or at once after the ended session), then what it
        // set off.
        zbk::loginReconnectCountdown() = 0.0f;
        zbk::updateServiceManager(0.1f);
        ASSERT_TRUE(pump([&] { return !login.getSessionKey().empty() && !login.isConnecting(); }));
        if (c.bindings == 2)
        {
            ASSERT_TRUE(pump([this] { return !m_records.empty(); }));
        }
        std::vector<sLogged> bindings;
        for (sLogged& entry : serverLog())
            if (entry.path == kBindPath)
                bindings.push_back(std::move(entry));
        ASSERT_EQ(bindings.size(), c.bindings);
        EXPECT_EQ(bindings[0].value("sid"), firstSession);
        if (c.bindings == 2)
        {
            EXPECT_EQ(bindings[1].value("sid"), login.getSessionKey());
            EXPECT_EQ(bindings[1].value("network_user_id"), "net-user");
            EXPECT_EQ(login.getUserInfo().social_accounts, (std::map<int, std::string>{{1, "net-user"}}));
        }
        m_records.clear();
        zbk::destroyServiceManager();
    }

    // Asked before any session: sent with the first one.
    control(R"({"clear": true})");
    script(kRegisterPath, answer("{}"));
    cLoginClient& login = start(0);
    ASSERT_TRUE(login.getSessionKey().empty());
    EXPECT_FALSE(login.bindSocialNetwork(1, "early"));
    zbk::loginReconnectCountdown() = 0.0f;
    zbk::updateServiceManager(0.1f);
    ASSERT_TRUE(pump([this] { return !m_records.empty(); }));
    const sLogged bind = serverLog().back();
    EXPECT_EQ(bind.path, kBindPath);
    EXPECT_EQ(bind.value("sid"), login.getSessionKey());
    EXPECT_EQ(bind.value("network_user_id"), "early");
}

// A server that refuses every binding, or the logins for a while: the client never repeats a
// refused request without a pause. A refused binding goes again at once (the reaction the server
// asks for), then 2, 4 and 8 seconds of updates later, and after five in a row it is given up;
// the logins a binding's refusal needs are not refused and go at once. A binding refused for an
// unknown user logs in again as the same user: no new user is registered for it. A login is
// never given up: refused with a reaction (log in again) it waits 2, 4, 8 and then 10 seconds
// between tries; refused plainly (a server in maintenance) it goes again with each reconnect
// period; either way the server that answers again gets its login.
TEST_F(LoginClient, RefusedRequestsGoAgainOnlyAfterGrowingPausesBindingsStopLoginsGoOn)
{
    struct sCase
    {
        const char* name;
        std::string refusedPath;
        std::string refusal;
        int refusals;
        // Seconds of updates, and the requests of the refused path the server has seen by then.
        std::vector<std::pair<float, size_t>> schedule;
    };
    const std::vector<std::pair<float, size_t>> bindingSchedule = {{0.0f, 2}, {1.5f, 2}, {2.5f, 3}, {5.5f, 3},
                                                                   {6.5f, 4}, {13.5f, 4}, {14.5f, 5}, {60.0f, 5}};
    const std::vector<sCase> cases = {
        {"bindings: session ended", kBindPath, R"({"errorCode":106})", 40, bindingSchedule},
        {"bindings: unknown user", kBindPath, R"({"errorCode":1003})", 40, bindingSchedule},
        {"logins: log in again",
         kLoginPath,
         R"({"errorCode":1005})",
         7,
         {{0.0f, 2}, {1.5f, 2}, {2.5f, 3}, {5.5f, 3}, {6.5f, 4}, {13.5f, 4}, {14.5f, 5}, {23.5f, 5}, {24.5f, 6},
          {33.5f, 6}, {34.5f, 7}, {43.5f, 7}, {44.5f, 8}, {60.0f, 8}}},
        {"logins: a server in maintenance",
         kLoginPath,
         R"({"errorCode":503})",
         7,
         {{0.0f, 1}, {1.5f, 2}, {10.5f, 2}, {11.5f, 3}, {40.5f, 5}, {41.5f, 6}, {50.5f, 6}, {51.5f, 7}, {60.5f, 7},
          {61.5f, 8}, {80.0f, 8}}},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        control(R"({"clear": true})");
        zbk::loginReconnectCountdown() = 1.0f;
        const std::string one = answer(c.refusal);
        std::string refusals;
        for (int i = 0; i < c.refusals; ++i)
            refusals += (i ? "," : "[") + one.substr(1, one.size() - 2);
        refusals += "]";
        const bool bindings = c.refusedPath == kBindPath;
        cLoginClient* login = &start(0);
        if (!bindings)
        {
            const int userId = login->getUserId();
            zbk::destroyServiceManager();
            script(kLoginPath, refusals);
            zbk::loginReconnectCountdown() = 1.0f;
            login = &start(userId);
        }
        else
        {
            script(kBindPath, refusals);
            login->bindSocialNetwork(1, "net-user");
        }
        auto count = [this](const std::string& path) {
            size_t n = 0;
            for (const sLogged& entry : serverLog())
                n += entry.path == path;
            return n;
        };
        float elapsed = 0.0f;
        for (const auto& [until, expected] : c.schedule)
        {
            for (; elapsed < until; elapsed += 0.1f)
            {
                zbk::updateServiceManager(0.1f);
                ASSERT_TRUE(pump([login] { return !login->isConnecting() && !login->isBinding(); }))
                    << "the client kept repeating without a pause";
            }
            ASSERT_TRUE(pump([login] { return !login->isConnecting() && !login->isBinding(); }));
            EXPECT_EQ(count(c.refusedPath), expected) << "after " << until << " s";
            if (bindings)
            {
                EXPECT_EQ(count(kLoginPath), expected) << "each refused binding is followed by one login";
                EXPECT_EQ(count(kRegisterPath), 1u) << "a user registered for a refused binding";
            }
        }
        if (!bindings)
        {
            EXPECT_FALSE(login->getSessionKey().empty()) << "the server answers again: a session";
            EXPECT_EQ(count(kRegisterPath), 1u) << "the same user logged in";
        }
        zbk::destroyServiceManager();
    }
}

TEST_F(LoginClient, BindingWithoutSessionIsRefused)
{
    cLoginClient loose(0, 4);
    m_login = &loose;
    loose.getErrorListeners().add(zbq::delegates::newDelegate(this, &LoginClient::hearError));
    EXPECT_FALSE(loose.bindSocialNetwork(1, "x"));
    EXPECT_EQ(m_errors, (std::vector<std::tuple<int, int, std::string>>{{2, -1, "User not logged"}}));
    // Without an owner nothing is sent and nothing reported.
    EXPECT_FALSE(loose.login(5, "linux", 4));
    loose.connect();
    EXPECT_FALSE(loose.isConnecting());
}

// Run by the engine_services_trace test, which sets QUILLMARCH_TRACE: the login's trace never
// carries a session key or a signature.
TEST_F(LoginClient, TraceHoldsNoSecrets)
{
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    testing::internal::CaptureStderr();
    cLoginClient& login = start(0);
    const std::string key = login.getSessionKey();
    ASSERT_TRUE(login.bindSocialNetwork(1, "x"));
    ASSERT_TRUE(pump([this] { return !m_records.empty(); }));
    const std::vector<std::string> sigs = loggedSignatures();
    zbk::destroyServiceManager();
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("cLoginClient::registration"), std::string::npos) << trace;
    expectNoneIn(trace, {key, kSigningKey});
    expectNoneIn(trace, sigs);
}
