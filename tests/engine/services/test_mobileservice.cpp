// The mobile-service client through the real manager, its own transport and the loopback
// server: the login signed with the application secret and its password, nested clients
// configured from "urls" and signed with the session, replies and errors, the login retry, and a
// reset while a nested request runs.
#include "fakeclient.h"
#include "servicestest.h"

#include "convert.h"
#include "debug.h"
#include "services/mobileserviceclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

using namespace servicestest;
using zbk::cMobileServiceClient;

namespace
{
    // Both the scripted replies and the filter in logins() use this path, so the two stay in step
    // when it changes.
    const std::string kMobileLoginPath = "/mobile/login_player";
    // The secret the server shares with the client's default.
    const std::string kSecret = "YkKUrj7jrx8IMdUAdfITczRBKqtJLMiioJdgz3jt";

    // Replies to nested requests, counted apart from the clients: a reply reaching a deleted
    // client would still show here.
    int g_nestedReplies = 0;

    // A nested client that asks a path of the "leaderboardService" address it was configured with.
    class cNestedClient : public cFakeClient
    {
    public:
        using cFakeClient::cFakeClient;
        // Runs again whenever the parent hands over new values, and each run overwrites the
        // address. The base goes first because it does the counting that the tests read from
        // sClientCounts.
        void configure(const zbk::ServiceValues& values) override
        {
            cFakeClient::configure(values);
            wstringToString(m_base, zbk::getServiceValue(values, "leaderboardService"));
        }
        // The address already ends in a slash, so "top" after ".../leaderboard/" gives
        // ".../leaderboard/top". No parameters are given here: the sid, uid and sig seen on the
        // wire are added by the service. The context is this client's bare pointer, so a callback
        // after its deletion would touch freed memory.
        bool ask(const std::string& path)
        {
            return m_service->post(m_base + path, 5, &cNestedClient::onReply, this, {});
        }
        static void onReply(zbk::transports::sHttpRequest*, std::vector<uint8_t>* body, void* context)
        {
            // Counted before the context is touched, so a reply to a deleted client is on record
            // before the write through the dead pointer.
            ++g_nestedReplies;
            static_cast<cNestedClient*>(context)->m_body.assign(body->begin(), body->end());
        }
        std::string m_base;
        std::string m_body;
    };

    class MobileService : public cServicesTest
    {
    protected:
        void SetUp() override
        {
            cServicesTest::SetUp();
            // The countdown is global and keeps its value from test to test, so it is set again
            // here. One second lets the 1.5 second step in RetriesOnTheCountdown run past it.
            zbk::mobileLoginCountdown() = 1.0f;
            g_nestedReplies = 0;
        }
        // The trace test has already destroyed the manager when this runs, so the call must stay
        // harmless when repeated.
        void TearDown() override { zbk::destroyServiceManager(); }

        // Listeners are added before the first pump so that no login or error goes unheard. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value. The
        // reference must not be used after destroyServiceManager().
        cMobileServiceClient& start()
        {
            const int userId = 0;
            zbk::createServiceManager(kSigningKey, documentUrl(), 0x20, &userId, 4);
            m_mobile = dynamic_cast<cMobileServiceClient*>(zbk::getServiceManager()->getClient(zbk::names::kMobileService));
            EXPECT_NE(m_mobile, nullptr);
            listen(*m_mobile);
            EXPECT_TRUE(pump([this] { return m_mobile->isReady(); }));
            return *m_mobile;
        }

        void listen(cMobileServiceClient& mobile)
        {
            mobile.loginListeners.add(zbq::delegates::newDelegate(this, &MobileService::hearLogin));
            mobile.loginErrorListeners.add(zbq::delegates::newDelegate(this, &MobileService::hearError));
        }

        // Drives the global manager, so start() must have run. A client outside the manager is
        // pumped through pumpService directly.
        bool pump(const std::function<bool()>& done)
        {
            return pumpService(*zbk::getServiceManager(), done);
        }

        // The last two arguments reach the server as platform "4" and social_network "1".
        void login(cMobileServiceClient& mobile, const std::string& suid = "suid-1")
        {
            mobile.login(suid, "Ann", "https://pics.example/ann.png", "Earth", "en", 4, 1);
        }

        std::vector<sLogged> logins()
        {
            std::vector<sLogged> out;
            // Moving the entries out empties them, so this relies on serverLog() handing out a
            // fresh list for each call; otherwise a second count would miss the logins already
            // taken.
            for (sLogged& entry : serverLog())
                if (entry.path == kMobileLoginPath)
                    out.push_back(std::move(entry));
            return out;
        }

    public:
        void hearLogin() { ++m_logins; }
        void hearError(const int& code) { m_errors.push_back(code); }

    protected:
        cMobileServiceClient* m_mobile = nullptr;
        int m_logins = 0;
        std::vector<int> m_errors;
    };
}

TEST_F(MobileService, LoginSignedWithTheSecretConfiguresNestedClients)
{
    cMobileServiceClient& mobile = start();
    EXPECT_EQ(mobile.getLoginUrl(), httpsUrl(kMobileLoginPath));
    const std::string base = httpsUrl("/mobile/");
    EXPECT_EQ(zbk::getServiceValue(mobile.getValues(), "mobileService"), std::wstring(base.begin(), base.end()));
    sClientCounts beforeCounts;
    // Not deleted here: registering hands the client over to the parent, which deletes it on
    // reset. Registering also configures it at once from the values known before the login, hence
    // the count of 1.
    auto* before = new cNestedClient(beforeCounts);
    mobile.registerClient("before", before);
    EXPECT_EQ(beforeCounts.configured, 1);

    login(mobile);
    ASSERT_TRUE(pump([this] { return m_logins > 0; }));
    EXPECT_TRUE(m_errors.empty());
    EXPECT_TRUE(mobile.isLoggedIn());
    EXPECT_FALSE(mobile.getSessionId().empty());
    EXPECT_EQ(mobile.getUserId(), 1);
    std::vector<sLogged> log = logins();
    ASSERT_EQ(log.size(), 1u);
    // The whole list is compared, in alphabetical order, so a parameter added, dropped or renamed
    // in the login fails here.
    EXPECT_EQ(log[0].names(), (std::vector<std::string>{"device_id", "language", "location", "name", "password",
                                                        "photo_url", "platform", "sig", "social_network", "suid",
                                                        "user_ip"}));
    // Judged by the server with the shared secret, the password too.
    EXPECT_EQ(log[0].sig, "ok");
    const std::string password = log[0].value("password");
    EXPECT_EQ(password, mobile.passwordOf("suid-1"));
    // An HMAC-SHA1 has 20 bytes: six groups of three and two bytes over, so seven groups of four
    // characters, 28 in all, the last one being a single "=". The URL-safe alphabet has no "+" or
    // "/".
    EXPECT_EQ(password.size(), 28u);
    EXPECT_EQ(password.back(), '=');
    EXPECT_EQ(password.find_first_of("+/"), std::string::npos);
    EXPECT_EQ(log[0].value("user_ip"), "linux");
    EXPECT_EQ(log[0].value("device_id"), "linux");
    EXPECT_EQ(log[0].value("photo_url"), "https%3A%2F%2Fpics.example%2Fann.png");
    EXPECT_EQ(log[0].value("platform"), "4");
    EXPECT_EQ(log[0].value("social_network"), "1");

    // "urls" configure the client registered before, once more; one registered now at once.
    EXPECT_EQ(beforeCounts.configured, 2);
    EXPECT_EQ(before->m_base, httpsUrl("/mobile/leaderboard/"));
    sClientCounts afterCounts;
    auto* after = new cNestedClient(afterCounts);
    mobile.registerClient("after", after);
    EXPECT_EQ(afterCounts.configured, 1);

    // Nested requests carry the session and the user, signed with the secret.
    ASSERT_TRUE(before->ask("top"));
    ASSERT_TRUE(pump([] { return g_nestedReplies > 0; }));
    EXPECT_EQ(before->m_body, R"({"uid": 1})");
    // The pump stopped at the reply to this request, so it is the newest entry in the log. None of
    // its three names was passed by ask().
    const sLogged nested = serverLog().back();
    EXPECT_EQ(nested.path, "/mobile/leaderboard/top");
    EXPECT_EQ(nested.names(), (std::vector<std::string>{"sid", "sig", "uid"}));
    EXPECT_EQ(nested.value("sid"), mobile.getSessionId());
    EXPECT_EQ(nested.value("uid"), "1");
    EXPECT_EQ(nested.sig, "ok");

    // With a session a login sends nothing.
    login(mobile);
    EXPECT_EQ(logins().size(), 1u);
}

TEST_F(MobileService, PasswordOfAFixedSuid)
{
    // The secret comes from the settings when they name one.
    m_settings->setString(zbk::kMobileSecretSection, zbk::kMobileSecretKey, "key");
    cMobileServiceClient custom;
    // HMAC-SHA1 de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9, URL-safe Base64.
    EXPECT_EQ(custom.passwordOf("The quick brown fox jumps over the lazy dog"), "3nybhbi3iqa8ino29wqQcBydtNk=");
    m_settings->setString(zbk::kMobileSecretSection, zbk::kMobileSecretKey, "");
    cMobileServiceClient standard;
    EXPECT_EQ(standard.passwordOf("suid-1").size(), 28u);
    // The setting has changed since custom was built. The passwords differ only because custom
    // keeps the secret it read in its constructor, so a setting must be written before the client
    // is made.
    EXPECT_NE(standard.passwordOf("suid-1"), custom.passwordOf("suid-1"));
}

TEST_F(MobileService, RepliesAndErrors)
{
    // No manager and no network here: replies are passed straight to the static handler, with this
    // client as the context.
    cMobileServiceClient mobile;
    listen(mobile);
    // The address ends at the space, and "login_player" is appended to what stands before it.
    mobile.configure({{"mobileService", L"https://h/m/ extra"}});
    EXPECT_EQ(mobile.getLoginUrl(), "https://h/m/login_player");
    // The logins and errors are those of one reply alone, while userId and sid are the state that
    // has built up so far. A member of the wrong type is passed over: uid 4.5 and sid 7 leave 42
    // and "s1" in place, and the login is still told. An error, also one from an unreadable body,
    // drops the session to -1 and an empty sid. The array at the end is told as a login but brings
    // no session back.
    struct sCase
    {
        const char* name;
        int type;
        std::string body;
        int logins;
        std::vector<int> errors;
        int userId;
        std::string sid;
    };
    // Each reply applies over what the one before left.
    const std::vector<sCase> cases = {
        {"session", 0, R"({"uid":42,"sid":"s1","urls":{"a":"https://x/","b":3}})", 1, {}, 42, "s1"},
        {"wrong types", 0, R"({"uid":4.5,"sid":7,"urls":[]})", 1, {}, 42, "s1"},
        {"errorCode as text", 0, R"({"errorCode":"5"})", 1, {}, 42, "s1"},
        {"other request type", 3, R"({"uid":9})", 0, {}, 42, "s1"},
        {"error without message", 0, R"({"errorCode":5})", 0, {5}, -1, ""},
        {"session again", 0, R"({"uid":42,"sid":"s2"})", 1, {}, 42, "s2"},
        {"empty body", 0, "", 0, {0}, -1, ""},
        {"not JSON", 0, "{\"uid\":", 0, {0}, -1, ""},
        {"top level array", 0, "[1]", 1, {}, -1, ""},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_logins = 0;
        m_errors.clear();
        zbk::transports::sHttpRequest request(c.type, &cMobileServiceClient::responseRecieved, &mobile);
        request.m_body.assign(c.body.begin(), c.body.end());
        cMobileServiceClient::responseRecieved(&request, &request.m_body, &mobile);
        EXPECT_EQ(m_logins, c.logins);
        EXPECT_EQ(m_errors, c.errors);
        EXPECT_EQ(mobile.getUserId(), c.userId);
        EXPECT_EQ(mobile.getSessionId(), c.sid);
        // The urls of the first reply outlast the next three, also the one whose "urls" is an
        // array. "b" never got in because its value is a number.
        if (c.sid == "s1")
        {
            EXPECT_EQ(zbk::getServiceValue(mobile.getValues(), "a"), L"https://x/");
            EXPECT_FALSE(zbk::hasServiceValue(mobile.getValues(), "b"));
        }
        // An error drops the configured values together with the session.
        if (!c.errors.empty())
        {
            EXPECT_TRUE(mobile.getValues().empty());
        }
    }
}

TEST_F(MobileService, RetriesOnTheCountdown)
{
    cMobileServiceClient& mobile = start();
    // Before any login call the stored suid is empty: the retry sends nothing.
    zbk::updateServiceManager(1.5f);
    EXPECT_TRUE(logins().empty());

    // Only the first two logins get the scripted error. The third finds the script used up and is
    // answered by the server itself, which ends the retries.
    script(kMobileLoginPath, R"([{"body": "{\"errorCode\": 7}"}, {"body": "{\"errorCode\": 7}"}])");
    login(mobile);
    ASSERT_TRUE(pump([this] { return m_errors.size() == 1; }));
    // 9.9 seconds leave the count at one login; 0.2 more, 10.1 together, bring the retry.
    zbk::updateServiceManager(9.9f);
    EXPECT_EQ(logins().size(), 1u);
    zbk::updateServiceManager(0.2f);
    ASSERT_TRUE(pump([this] { return m_errors.size() == 2; }));
    EXPECT_EQ(logins().size(), 2u);

    // Offline the countdown stands still.
    m_settings->setInt("network", "force_online", 0);
    // Thirty seconds would be enough for several retries. That 9.9 seconds online still send
    // nothing afterwards shows that none of the offline time was counted.
    zbk::updateServiceManager(30.0f);
    m_settings->setInt("network", "force_online", 1);
    EXPECT_EQ(logins().size(), 2u);
    zbk::updateServiceManager(9.9f);
    EXPECT_EQ(logins().size(), 2u);
    zbk::updateServiceManager(0.2f);
    ASSERT_TRUE(pump([this] { return m_logins == 1; }));
    const std::vector<sLogged> log = logins();
    ASSERT_EQ(log.size(), 3u);
    // A retry repeats the arguments of the last login() call, so the caller need not pass them
    // again.
    EXPECT_EQ(log[2].value("suid"), "suid-1");
    EXPECT_EQ(log[2].value("name"), "Ann");

    // With a session, no more retries.
    zbk::updateServiceManager(30.0f);
    EXPECT_EQ(logins().size(), 3u);
}

TEST_F(MobileService, ResetDeletesNestedClientsWithRequestsInFlight)
{
    cMobileServiceClient& mobile = start();
    login(mobile);
    ASSERT_TRUE(pump([this] { return m_logins > 0; }));
    sClientCounts goneCounts;
    auto* gone = new cNestedClient(goneCounts);
    mobile.registerClient("gone", gone);
    script("/mobile/leaderboard/slow", R"([{"delay": 0.2}])");
    ASSERT_TRUE(gone->ask("slow"));
    // Nothing is pumped between the request and the reset, so its reply cannot have been delivered
    // yet. From here on gone is a dangling pointer; only goneCounts, which lives in the test, may
    // be read.
    mobile.reset();
    EXPECT_EQ(goneCounts.resets, 1);
    EXPECT_EQ(goneCounts.deleted, 1);
    EXPECT_FALSE(mobile.isReady());
    EXPECT_TRUE(mobile.getValues().empty());
    EXPECT_TRUE(mobile.getSessionId().empty());
    EXPECT_EQ(mobile.getUserId(), -1);

    // A later request, sent straight through the service, answers after the dropped one would have.
    sReply later;
    script("/mobile/later", R"([{"delay": 0.4}])");
    // The reset leaves the client able to send: a direct post needs neither the login nor the
    // values.
    ASSERT_TRUE(mobile.post(httpsUrl("/mobile/later"), 1, recordReply, &later, {}));
    ASSERT_TRUE(pumpService(mobile, [&later] { return later.calls > 0; }));
    EXPECT_EQ(g_nestedReplies, 0);
}

// Run by the engine_services_trace test, which sets QUILLMARCH_TRACE: the trace never carries the
// secret, a password, a session id or a signature.
TEST_F(MobileService, TraceHoldsNoSecrets)
{
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    // Capturing starts before the manager exists and ends after it is destroyed, so the trace of
    // start-up and shutdown is searched too. The session id, password and signatures are therefore
    // copied while the client is still alive.
    testing::internal::CaptureStderr();
    cMobileServiceClient& mobile = start();
    login(mobile);
    ASSERT_TRUE(pump([this] { return m_logins > 0; }));
    const std::string sid = mobile.getSessionId();
    const std::string password = mobile.passwordOf("suid-1");
    const std::vector<std::string> sigs = loggedSignatures();
    zbk::destroyServiceManager();
    const std::string trace = testing::internal::GetCapturedStderr();
    // Shows that the trace really holds the login reply. On an empty trace the searches below
    // would pass without testing anything.
    EXPECT_NE(trace.find("cLBLoginClient::responseRecieved"), std::string::npos) << trace;
    expectNoneIn(trace, {sid, password, kSecret});
    expectNoneIn(trace, sigs);
}
