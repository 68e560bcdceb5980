// The service manager and the library's entry: clients by flag word, the singleton and its
// holder operations, signing, a client replaced while its request runs, and server time read
// through the whole library.
#include "fakeclient.h"
#include "servicestest.h"

#include "debug.h"
#include "services/loginclient.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/base64.h"
#include "services/transports/servicenames.h"
#include "services/transports/sha1.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <tuple>

using namespace servicestest;
using zbk::cServiceManager;
using zbk::getServiceManager;

namespace
{
    // Runs the service manager as the program does, through its global entry functions, against
    // the loopback server. Most tests create a manager with a flag word, pump it until replies
    // have come and compare the server's log with what was sent; others create one without a
    // document address or call a client directly. The fixture's start() also waits for the
    // services document, so a test using it finds its clients configured and the document as entry
    // 0 of the log. The manager owns its clients, so whatever their callbacks write to must
    // outlive it or not be called again.
    class ServiceManager : public cServicesTest
    {
    protected:
        // Some tests have destroyed the manager themselves by now, so this also runs with none
        // installed.
        void TearDown() override { zbk::destroyServiceManager(); }

        // Starts the library and waits until the services document configured its clients.
        cServiceManager& start(int flags, const std::string& key = kSigningKey)
        {
            const int userId = 0;
            zbk::createServiceManager(key, documentUrl(), flags, &userId, 4);
            cServiceManager* manager = getServiceManager();
            // A fatal assertion is not possible here, because gtest allows it only in functions
            // returning void.
            EXPECT_NE(manager, nullptr);
            // Reset before the listener is added, so a further start in the same test would wait
            // for its own document.
            m_noticed = false;
            manager->getListeners().add(zbq::delegates::newDelegate(this, &ServiceManager::noticeDocument));
            EXPECT_TRUE(pumpService(*manager, [this] { return m_noticed; }));
            return *manager;
        }

    public:
        void noticeDocument(zbk::iService* const&) { m_noticed = true; }
        void noticeTime(const zbk::sServerTime& time)
        {
            m_times.push_back(time);
        }

    protected:
        bool m_noticed = false;
        std::vector<zbk::sServerTime> m_times;
    };

    // A client that asks for something slow and records its reply in a shared place: after its
    // deletion a late reply would write through a dangling pointer.
    class cAskingClient : public cFakeClient
    {
    public:
        using cFakeClient::cFakeClient;
        // The client passes itself as the raw context, so its requests must end with it: a reply
        // after its deletion would write to freed memory.
        bool ask(const std::string& url) { return m_service->get(url, 7, &cAskingClient::onReply, this); }
        static void onReply(zbk::transports::sHttpRequest*, std::vector<uint8_t>*, void* context)
        {
            ++static_cast<cAskingClient*>(context)->m_replies;
        }
        // Lives in the client, unlike the shared counts, and may be read only while the client
        // exists.
        int m_replies = 0;
    };
}

TEST_F(ServiceManager, FlagWordChoosesTheClients)
{
    // Returns -1 with no manager and 0 with one, so as a condition it is true when none is
    // installed.
    EXPECT_EQ(zbk::hasNoServiceManager(), -1);
    struct sCase
    {
        int flags;
        std::vector<std::string> present;
    };
    // Every non-zero row brings the login client along, since the other services depend on its
    // session; 0 brings nothing. The last row joins the five bits: 0x02 + 0x04 + 0x08 + 0x10 +
    // 0x20 = 0x3E.
    const std::vector<sCase> cases = {
        {0, {}},
        {0x10, {zbk::names::kLogin, zbk::names::kServerTime}},
        {0x02, {zbk::names::kLogin, zbk::names::kProfileBackup}},
        {0x20, {zbk::names::kLogin, zbk::names::kMobileService}},
        {0x04, {zbk::names::kLogin, zbk::names::kTournament}},
        {0x08, {zbk::names::kLogin, zbk::names::kPartyTournament}},
        {0x3E, {zbk::names::kLogin, zbk::names::kProfileBackup, zbk::names::kServerTime, zbk::names::kMobileService,
                zbk::names::kTournament, zbk::names::kPartyTournament}},
    };
    for (const sCase& c : cases)
    {
        const int userId = 77;
        // Without a document address the clients exist but are never configured, which is why the
        // login client below is not ready. Each round replaces the manager of the round before.
        zbk::createServiceManager(kSigningKey, "", c.flags, &userId, 4);
        cServiceManager* manager = getServiceManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(zbk::hasNoServiceManager(), 0);
        EXPECT_TRUE(manager->hasSigner());
        // Goes through all six names in each case, so a client too many fails as surely as one
        // missing.
        for (const char* name : {zbk::names::kLogin, zbk::names::kProfileBackup, zbk::names::kServerTime,
                                 zbk::names::kMobileService, zbk::names::kTournament, zbk::names::kPartyTournament})
        {
            const bool expected = std::find(c.present.begin(), c.present.end(), name) != c.present.end();
            EXPECT_EQ(manager->getClient(name) != nullptr, expected) << c.flags << " " << name;
        }
        // Null for flag word 0, where there is nothing to look at; whether the client should exist
        // was settled in the loop above.
        if (auto* login = dynamic_cast<zbk::cLoginClient*>(manager->getClient(zbk::names::kLogin)))
        {
            EXPECT_EQ(login->getUserId(), 77);
            EXPECT_EQ(login->getPlatform(), 4);
            EXPECT_EQ(login->getDeviceId(), "linux");
            EXPECT_FALSE(login->isReady());
        }
    }
}

TEST_F(ServiceManager, SecondStartAndHolderOperations)
{
    // A null user id pointer is accepted.
    zbk::createServiceManager(kSigningKey, "", 0, nullptr, 4);
    // The fake client writes here when it is reset and deleted, so the counts must outlive it.
    sClientCounts counts;
    getServiceManager()->registerClient("fake", new cFakeClient(counts));
    zbk::createServiceManager(kSigningKey, "", 0, nullptr, 4);
    // The second start deleted the first manager together with the client registered in it, after
    // exactly one reset.
    EXPECT_EQ(counts.deleted, 1);
    EXPECT_EQ(counts.resets, 1);

    cServiceManager* held = getServiceManager();
    EXPECT_EQ(*zbk::getServiceManagerHolder(), held);
    // Only forgets the pointer and deletes nothing: the same manager is installed again below.
    zbk::clearServiceManager();
    EXPECT_EQ(zbk::hasNoServiceManager(), -1);
    // An update with no manager installed must do nothing, as the program's loop may call it at
    // any time.
    zbk::updateServiceManager(1.0f);
    zbk::setServiceManager(held);
    // Installing the manager that is already there must not delete it, or the pointer just set
    // would dangle.
    zbk::setServiceManager(held);
    EXPECT_EQ(getServiceManager(), held);
    // Releasing leaves nothing installed that could be used after deletion.
    zbk::releaseServiceManager();
    EXPECT_EQ(getServiceManager(), nullptr);
    // Destroying must also cope with an empty holder.
    zbk::destroyServiceManager();
    EXPECT_EQ(zbk::hasNoServiceManager(), -1);
}

TEST_F(ServiceManager, ServerTimeThroughTheLibraryIsSignedAndRead)
{
    // The registration brings no session key.
    script("/login/quillmarch/register/simple", R"([{"body": "{}"}])");
    cServiceManager& manager = start(0x10);
    auto* time = dynamic_cast<zbk::cServerTime*>(manager.getConfiguredClient(zbk::names::kServerTime));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getUrl(), httpsUrl("/login/quillmarch/get_server_time"));
    auto* login = dynamic_cast<zbk::cLoginClient*>(manager.getConfiguredClient(zbk::names::kLogin));
    ASSERT_NE(login, nullptr);
    // Waiting for the registration to end fixes the order of the log: 0 the document, 1 the
    // registration, 2 and 3 the time requests.
    ASSERT_TRUE(pumpService(manager, [login] { return !login->isConnecting(); }));
    time->getTimeListeners().add(zbq::delegates::newDelegate(this, &ServiceManager::noticeTime));

    // Two requests, two independent replies.
    ASSERT_TRUE(time->requestServerTime());
    // Sent while the first is still running; neither may replace the other or swallow its reply.
    ASSERT_TRUE(time->requestServerTime());
    ASSERT_TRUE(pumpService(manager, [this] { return m_times.size() >= 2; }));
    // The length of a date and time such as "2026-12-14 10:00:00".
    EXPECT_EQ(m_times[0].utc_time.size(), 19u);
    EXPECT_EQ(m_times[0].tz_offset, 0);

    const std::vector<sLogged> log = serverLog();
    // An extra login attempt would shift the indexes used below, so the count is checked first.
    ASSERT_EQ(log.size(), 4u);
    // No session key: "sig" and no "sid"; the server accepts the signature.
    EXPECT_EQ(log[2].names(), std::vector<std::string>{"sig"});
    EXPECT_EQ(log[2].sig, "ok");
    EXPECT_EQ(log[3].sig, "ok");

    // Without a signer the request carries nothing and the server refuses it.
    manager.clearSigningKey();
    EXPECT_FALSE(manager.hasSigner());
    ASSERT_TRUE(time->requestServerTime());
    // Waits on the server's log, because the listener for times cannot be relied on to hear a
    // refusal.
    ASSERT_TRUE(pumpService(manager, [this] { return serverLog().size() >= 5; }));
    EXPECT_EQ(serverLog()[4].sig, "missing");
}

TEST_F(ServiceManager, SignatureCoversEveryTextParameter)
{
    // No clients are needed: signing belongs to the manager itself, whoever sends the request.
    cServiceManager& manager = start(0);
    zbk::transports::RequestParams params;
    zbk::transports::addTextParam(params, "sid", "s1");
    // Holds the characters that separate parameters, so a signature made over text encoded
    // differently from what is sent would not match.
    zbk::transports::addTextParam(params, "url", "https://example.org/?a=b&c");
    zbk::transports::addTextParam(params, "blank", "a b&c=d");
    zbk::transports::addTextParam(params, "big", std::string(10240, 'x'));
    sReply reply;
    // Tells the server about session "s1" before the requests use it; an unknown one is refused,
    // as the end of this test shows.
    control(R"({"session": "s1"})");
    ASSERT_TRUE(manager.get(httpsUrl("/login/quillmarch/anything"), 3, recordReply, &reply, params));
    ASSERT_TRUE(manager.post(httpsUrl("/backup/quillmarch/anything"), 4, recordReply, &reply, params));
    // Both requests write to the same reply record, so the wait is for two calls.
    ASSERT_TRUE(pumpService(manager, [&reply] { return reply.calls >= 2; }));
    EXPECT_EQ(reply.body, "{}");

    const std::vector<sLogged> log = serverLog();
    ASSERT_EQ(log.size(), 3u);
    // Starts at 1 to pass over the services document. The two requests may arrive in either order,
    // hence the checks that depend on the method.
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(log[i].sig, "ok") << log[i].method;
        EXPECT_EQ(log[i].value("blank"), "a b&c=d");
        // A form carries a URL value escaped; the query encodes it once, so the server reads
        // it plain.
        EXPECT_EQ(log[i].value("url"), log[i].method == "GET" ? "https://example.org/?a=b&c" : "https%3A%2F%2Fexample.org%2F%3Fa%3Db%26c")
            << log[i].method;
        EXPECT_EQ(log[i].value("big").size(), 10240u);
    }

    // A session the server never handed out is answered with a relogin code.
    zbk::transports::RequestParams stale;
    zbk::transports::addTextParam(stale, "sid", "unknown");
    sReply refused;
    ASSERT_TRUE(manager.get(httpsUrl("/login/quillmarch/anything"), 3, recordReply, &refused, stale));
    ASSERT_TRUE(pumpService(manager, [&refused] { return refused.calls > 0; }));
    // A refusal still arrives as a reply with a body, and the code is looked for in its text.
    EXPECT_NE(refused.body.find("106"), std::string::npos) << refused.body;
}

TEST_F(ServiceManager, ClientReplacedMidRequestIsNeverCalled)
{
    cServiceManager& manager = start(0);
    // The replaced client's reply comes first, so it has surely arrived once the other has.
    script("/login/quillmarch/early", R"([{"delay": 0.2}])");
    script("/login/quillmarch/late", R"([{"delay": 0.6}])");
    sClientCounts goneCounts;
    sClientCounts keptCounts;
    // Plain pointers: the manager takes ownership on registering, and this one dangles as soon as
    // its name is registered again.
    auto* gone = new cAskingClient(goneCounts);
    auto* kept = new cAskingClient(keptCounts);
    manager.registerClient("gone", gone);
    manager.registerClient("kept", kept);
    ASSERT_TRUE(gone->ask(httpsUrl("/login/quillmarch/early")));
    ASSERT_TRUE(kept->ask(httpsUrl("/login/quillmarch/late")));
    // Deletes the first client while its request is still waiting on the server. The new client
    // shares the counts, so the 1 checked next is the old client's deletion and holds only until
    // the manager goes.
    manager.registerClient("gone", new cFakeClient(goneCounts));
    EXPECT_EQ(goneCounts.deleted, 1);
    // The kept reply is due after 0.6 seconds, the early one after 0.2, so by then a stray call
    // into the deleted client would have happened.
    ASSERT_TRUE(pumpService(manager, [kept] { return kept->m_replies > 0; }));
    // The counts live on this stack: the clients go first.
    zbk::destroyServiceManager();
    // Destroying the manager deletes the kept client once, although its request had already
    // finished.
    EXPECT_EQ(keptCounts.deleted, 1);
}

TEST_F(ServiceManager, ServerTimeReplies)
{
    // Stands alone without a manager, so the replies below can be handed to it directly.
    zbk::cServerTime time;
    time.getTimeListeners().add(zbq::delegates::newDelegate(this, &ServiceManager::noticeTime));
    // Without a service to send through, the request must be refused and not crash.
    EXPECT_FALSE(time.requestServerTime());

    zbk::ServiceValues values = {{"loginService", L"https://h/a b"}, {"applicationSlug", L" /slug"}};
    time.configure(values);
    EXPECT_TRUE(time.isReady());
    EXPECT_EQ(time.getUrl(), "https://h/a/slug/get_server_time");
    // Takes back readiness but keeps the listeners, which still hear the replies below.
    time.reset();
    EXPECT_FALSE(time.isReady());

    struct sCase
    {
        std::string body;
        // The type tells a time reply from others: the last row has a sound body but type 197 and
        // must not be heard.
        int type;
        bool heard;
        std::string utc;
        int offset;
    };
    // Any body that parses is heard, with defaults for what is absent or of the wrong type: an
    // array gives an empty time and 0, and the offset 2.5 counts as 0 because it is no integer. An
    // offset out of range is limited, -100000 becoming -50400. An empty or unparsable body is not
    // heard at all.
    const std::vector<sCase> cases = {
        {R"({"utc_time":"2026-12-14 10:00:00","tz_offset":3})", 198, true, "2026-12-14 10:00:00", 3},
        {"{}", 198, true, "", 0},
        {R"({"utc_time":5,"tz_offset":"3"})", 198, true, "", 0},
        {R"({"utc_time":"t","tz_offset":2.5})", 198, true, "t", 0},
        {R"({"utc_time":"t","tz_offset":-100000})", 198, true, "t", -50400},
        {"[1]", 198, true, "", 0},
        {"", 198, false, "", 0},
        {"not json", 198, false, "", 0},
        {"{}", 197, false, "", 0},
    };
    for (const sCase& c : cases)
    {
        m_times.clear();
        // Built by hand and never sent; the static callback finds its client through the last
        // argument, as it would for a real reply.
        zbk::transports::sHttpRequest request(c.type, &zbk::cServerTime::responseRecieved, &time);
        request.m_body.assign(c.body.begin(), c.body.end());
        zbk::cServerTime::responseRecieved(&request, &request.m_body, &time);
        // Fatal, because the first entry is read next.
        ASSERT_EQ(m_times.size(), c.heard ? 1u : 0u) << c.body;
        if (c.heard)
        {
            EXPECT_EQ(m_times[0].utc_time, c.utc) << c.body;
            EXPECT_EQ(m_times[0].tz_offset, c.offset) << c.body;
        }
    }
}

// Run by the engine_services_trace test, which sets QUILLMARCH_TRACE: the trace never carries the
// signing key, a session id or a signature, whatever fails.
TEST_F(ServiceManager, TraceHoldsNoSecrets)
{
    if (!Engine::isTraceEnabled())
        GTEST_SKIP() << "needs QUILLMARCH_TRACE";
    // Begins before the manager is created, so the trace of starting and registering is covered
    // too.
    testing::internal::CaptureStderr();
    {
        cServiceManager& manager = start(0x10);
        zbk::transports::RequestParams params;
        zbk::transports::addTextParam(params, "sid", "secret-session-id");
        sReply replies;
        // Two answers used in turn: the GET gets the broken body, the POST the status 500.
        script("/login/quillmarch/broken", R"([{"body": "{broken"}, {"status": 500, "body": "x"}])");
        ASSERT_TRUE(manager.get(httpsUrl("/login/quillmarch/broken"), 1, recordReply, &replies, params));
        ASSERT_TRUE(manager.post(httpsUrl("/login/quillmarch/broken"), 2, recordReply, &replies, params));
        ASSERT_TRUE(manager.get(closedUrl("/x"), 3, recordReply, &replies, params));
        ASSERT_TRUE(manager.get(badTlsUrl("/x"), 4, recordReply, &replies, params));
        // Plain http is refused at once, with no request started and no callback, so the wait
        // below counts four calls and not five.
        EXPECT_FALSE(manager.get(httpUrl("/x"), 5, recordReply, &replies, params));
        ASSERT_TRUE(pumpService(manager, [&replies] { return replies.calls >= 4; }));
        // A broken time reply passed in by hand makes sure that the trace holds at least the
        // message looked for below.
        zbk::transports::sHttpRequest request(198, &zbk::cServerTime::responseRecieved, nullptr);
        request.m_body.assign({'{', 'x'});
        zbk::cServerTime time;
        zbk::cServerTime::responseRecieved(&request, &request.m_body, &time);
        // Fetched while the server's log still holds them, so the trace can be searched for the
        // very signatures that were sent.
        const std::vector<std::string> sigs = loggedSignatures();
        // Destroyed before the capture ends, so that what shutdown writes is searched as well.
        zbk::destroyServiceManager();
        const std::string trace = testing::internal::GetCapturedStderr();
        // Shows that the trace was really written; an empty one would pass the searches below
        // without proving anything.
        EXPECT_NE(trace.find("JSON parse error"), std::string::npos) << trace;
        expectNoneIn(trace, {kSigningKey, "secret-session-id", "sig="});
        expectNoneIn(trace, sigs);
    }
}

// The server's login paths, which the login client will use: registration hands out a user and
// a session, login knows only registered users, and the session then opens the other paths.
TEST_F(ServiceManager, ServerRegistersAndLogsIn)
{
    cServiceManager& manager = start(0);
    // Posts text fields to a login path, waits for the one reply and returns it parsed.
    auto send = [&](const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields)
    {
        zbk::transports::RequestParams params;
        for (const auto& [name, value] : fields)
            zbk::transports::addTextParam(params, name, value);
        sReply reply;
        EXPECT_TRUE(manager.post(httpsUrl("/login/quillmarch" + path), 0, recordReply, &reply, params));
        EXPECT_TRUE(pumpService(manager, [&reply] { return reply.calls > 0; }));
        std::vector<uint8_t> body(reply.body.begin(), reply.body.end());
        auto document = std::make_shared<rapidjson::Document>();
        EXPECT_TRUE(zbk::transports::parseJsonReply(body, *document)) << reply.body;
        // The document travels with the bytes it was parsed from. Moving a vector keeps its
        // storage, so strings that may point into the buffer stay valid as long as the pair lives.
        return std::make_pair(document, std::make_shared<std::vector<uint8_t>>(std::move(body)));
    };
    const auto registered = send("/register/simple", {{"device_id", "linux"}, {"platform", "4"}});
    // Fatal, since rapidjson asserts when a missing member is indexed.
    ASSERT_TRUE(registered.first->HasMember("user_id") && registered.first->HasMember("session_key"));
    const std::string userId = std::to_string((*registered.first)["user_id"].GetInt());
    const std::string sid = (*registered.first)["session_key"].GetString();

    const auto loggedIn = send("/login/simple", {{"user_id", userId}, {"device_id", "linux"}, {"platform", "4"}});
    EXPECT_TRUE(loggedIn.first->HasMember("session_key"));
    const auto unknown = send("/login/simple", {{"user_id", "999"}, {"device_id", "linux"}, {"platform", "4"}});
    // User 999 was never registered: the server answers with an error code and does not create the
    // user.
    EXPECT_EQ((*unknown.first)["errorCode"].GetInt(), 1003);

    // The session key from the registration is what opens this path.
    const auto bound = send("/bind_social_network",
                            {{"sid", sid}, {"user_id", userId}, {"network_type", "1"}, {"network_user_id", "fb1"}});
    ASSERT_TRUE(bound.first->HasMember("social_accounts")) << nettest::stringOf(*bound.first, "errorMessage");
    EXPECT_EQ(nettest::stringOf((*bound.first)["social_accounts"], "1"), "fb1");
}

// Session errors ask the login client to connect again (with or without a manager), then every
// code reaches the error listeners as it came.
TEST_F(ServiceManager, ErrorsReachTheListeners)
{
    struct sHeard
    {
        std::vector<std::tuple<int, int, std::string>> errors;
        void hear(const int& type, const int& code, const std::string& message) { errors.emplace_back(type, code, message); }
    };
    sHeard heard;
    // A client that belongs to no manager: code 107 asks for a new login, but there is no login
    // client to ask, and the listener must still hear it.
    zbk::cServerTime loose;
    loose.getErrorListeners().add(zbq::delegates::newDelegate(&heard, &sHeard::hear));
    loose.reportError(1, 107, "lost");

    zbk::createServiceManager(kSigningKey, "", 0x10, nullptr, 4);
    auto* time = getServiceManager()->getClient(zbk::names::kServerTime);
    // The same collector listens to both clients, so its entries show the order across them.
    time->getErrorListeners().add(zbq::delegates::newDelegate(&heard, &sHeard::hear));
    // With 107 from above these make the five session codes, 105 to 109.
    for (const int code : {105, 106, 108, 109})
        time->reportError(2, code, "m");
    // One error from the loose client and four from this one: connecting again must neither
    // swallow a report nor double it.
    ASSERT_EQ(heard.errors.size(), 5u);
    EXPECT_EQ(heard.errors[0], std::make_tuple(1, 107, std::string("lost")));
    EXPECT_EQ(std::get<1>(heard.errors[4]), 109);
}

// The server's profile backup paths, which the profile backup client will use: a profile is kept
// only with its right hash and comes back whole.
TEST_F(ServiceManager, ServerKeepsProfilesByHash)
{
    cServiceManager& manager = start(0);
    // Holds zero bytes, one of them at the end, and 0xFF, so treating the data as text on any leg
    // of the journey would shorten or change it.
    const std::vector<uint8_t> data = {'P', 0, 1, 2, 0xFF, 0};
    zbk::crypto::cSha1 sha;
    sha.update(data.data(), static_cast<uint32_t>(data.size()));
    // The hash must be finished before its text can be read.
    sha.final();
    std::string hash;
    sha.reportHashString(&hash);
    // The reported text is brought to lower case, the form in which profile digests are compared.
    std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::tolower(c); });

    // Sends the same set of parameters to all three paths and varies only the hash and the method.
    auto send = [&](const std::string& path, const std::string& hashText, bool post)
    {
        zbk::transports::RequestParams params;
        zbk::transports::addTextParam(params, "app_id", "quillmarch");
        zbk::transports::addTextParam(params, "profile_id", "1");
        zbk::transports::addTextParam(params, "human_name", "Ann");
        zbk::transports::addTextParam(params, "score", "12");
        zbk::transports::addTextParam(params, "profile_hash", hashText);
        // Added as raw bytes and not through addTextParam, as the content is binary.
        params.emplace("profile_data", zbk::transports::sRequestParam(data));
        sReply reply;
        const std::string url = httpsUrl("/backup/quillmarch" + path);
        EXPECT_TRUE(post ? manager.post(url, 2, recordReply, &reply, params)
                         : manager.get(url, 1, recordReply, &reply, params));
        EXPECT_TRUE(pumpService(manager, [&reply] { return reply.calls > 0; }));
        return reply.body;
    };
    // Forty zeros have the form of a hash but do not belong to the data, so the refusal rests on
    // the comparison.
    EXPECT_NE(send("/save_profile", std::string(40, '0'), true).find("1005"), std::string::npos);
    // Id 1 shows that the refused upload before it stored nothing and used up no number. The text
    // is compared exactly, spaces included.
    EXPECT_EQ(send("/save_profile", hash, true), R"({"profile_id": 1})");
    EXPECT_NE(send("/list_profiles", "", false).find(R"("human_name": "Ann")"), std::string::npos);

    std::string got = send("/get_profile", "", false);
    // The reply's bytes are kept in a buffer of their own for as long as the document is read.
    std::vector<uint8_t> body(got.begin(), got.end());
    rapidjson::Document document;
    ASSERT_TRUE(zbk::transports::parseJsonReply(body, document)) << got;
    EXPECT_EQ(nettest::stringOf(document, "profile_hash"), hash);
    EXPECT_EQ(zbk::base64Decode(nettest::stringOf(document, "profile_data")), data);
    // The services document is fetched unsigned; everything else must be signed correctly,
    // including the requests that carry binary data.
    for (const sLogged& entry : serverLog())
        EXPECT_EQ(entry.sig, entry.path == "/services.xml" ? "missing" : "ok") << entry.path;
}

// The program's start: nothing without an address; else the settings' key, flags (never the
// billing bit), kept user id and platform, and the document asked for at once.
TEST_F(ServiceManager, StartsFromTheSettings)
{
    EXPECT_FALSE(zbk::createServiceManagerFromSettings());
    // An address that is set but empty counts the same as none.
    m_settings->setString("zbk", "services_url", "");
    EXPECT_FALSE(zbk::createServiceManagerFromSettings());
    EXPECT_EQ(getServiceManager(), nullptr);

    m_settings->setString("zbk", "services_url", documentUrl());
    // With the only bit set filtered out, the flag word is 0: the start still succeeds, but no
    // client exists.
    m_settings->setInt("zbk", "services_flags", 0x01);
    ASSERT_TRUE(zbk::createServiceManagerFromSettings());
    EXPECT_EQ(getServiceManager()->getClient(zbk::names::kLogin), nullptr);
    // No key has been set yet, so the manager goes without a signer and is created all the same.
    EXPECT_FALSE(getServiceManager()->hasSigner());

    // An empty value counts as not set, so the default flags apply; the checks below find login,
    // server time and mobile service among them.
    m_settings->setString("zbk", "services_flags", "");
    // A kept id makes the client log in as that user instead of registering.
    m_settings->setInt("zbk", "user_id", 5);
    m_settings->setString("zbk", "signing_key", kSigningKey);
    // Starting again replaces the manager of the first half, so the pointer is fetched anew.
    ASSERT_TRUE(zbk::createServiceManagerFromSettings());
    cServiceManager* manager = getServiceManager();
    EXPECT_TRUE(manager->hasSigner());
    auto* login = dynamic_cast<zbk::cLoginClient*>(manager->getClient(zbk::names::kLogin));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getUserId(), 5);
    EXPECT_EQ(login->getPlatform(), 4);
    EXPECT_NE(manager->getClient(zbk::names::kServerTime), nullptr);
    EXPECT_NE(manager->getClient(zbk::names::kMobileService), nullptr);
    ASSERT_TRUE(pumpService(*manager, [login] { return login->isReady(); }));
    // Configured from the document it asked for.
    EXPECT_EQ(login->getLoginUrl(), httpsUrl("/login/quillmarch/login/simple"));
}
