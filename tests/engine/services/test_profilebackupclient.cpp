// The profile backup client through the real manager, transport and loopback server, logged in:
// a profile saved, listed and fetched back whole; the replies' edge cases from scripted answers;
// profiles that must not be uploaded.
#include "servicestest.h"
#include "userfolder.h"

#include "services/loginclient.h"
#include "services/profilebackupclient.h"
#include "services/savedprofile.h"
#include "services/servicemanager.h"
#include "services/transports/curlhttptransport.h"
#include "services/transports/servicenames.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace servicestest;
using zbk::cProfileBackupClient;

namespace
{
    // Drives a real cProfileBackupClient against the loopback server and judges it by the
    // callbacks it makes and the requests the server logged. The fixture logs in before a test
    // body starts and its delegates append each list, profile, saved id or error to a vector. A
    // test scripts an answer where it needs one, sends, pumps the manager until something is heard
    // or nothing runs any more, and then compares the vectors. Scripts must be set before the
    // send, and the manager must be destroyed while the vectors still exist.
    const std::string kListPath = "/backup/quillmarch/list_profiles";
    const std::string kGetPath = "/backup/quillmarch/get_profile";
    const std::string kSavePath = "/backup/quillmarch/save_profile";
    const std::string kBackupLoginPath = "/login/quillmarch/login/simple";

    // A profile whose packing failed: valid, but its record is empty.
    class cUnpackedProfile : public zbk::iSavedProfile
    {
    public:
        // The empty record combined with isValid() returning true means a check of validity alone
        // lets this profile through; only a look at the packed data can refuse it.
        zbk::sSavedProfileRecord serialize() const override { return {}; }
        bool isValid() const override { return true; }
    };

    class ProfileBackupClient : public cServicesTest
    {
    protected:
        void SetUp() override
        {
            // The override replaces the base version, so the base set-up has to be called by hand.
            cServicesTest::SetUp();
            // Set before the manager exists, so the login client runs with this value from its
            // first step.
            zbk::loginReconnectCountdown() = 1.0f;
            // With user id 0 the login client registers instead of logging in, so the login path
            // is still absent from the server log when a test starts.
            int userId = 0;
            zbk::createServiceManager(kSigningKey, documentUrl(), zbk::kServiceProfileBackup, &userId, 4);
            // The cast gives null both for an absent client and for one of another type, so the
            // assertions below cover both. The login client comes along with the backup flag.
            m_login = dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
            m_client = dynamic_cast<cProfileBackupClient*>(zbk::getServiceManager()->getClient(zbk::names::kProfileBackup));
            ASSERT_NE(m_login, nullptr);
            ASSERT_NE(m_client, nullptr);
            m_client->getListListeners().add(zbq::delegates::newDelegate(this, &ProfileBackupClient::hearList));
            m_client->getProfileListeners().add(zbq::delegates::newDelegate(this, &ProfileBackupClient::hearProfile));
            m_client->getSavedListeners().add(zbq::delegates::newDelegate(this, &ProfileBackupClient::hearSaved));
            m_client->getErrorListeners().add(zbq::delegates::newDelegate(this, &ProfileBackupClient::hearError));
            // Readiness alone is not enough: the tests send requests under this session, and
            // RepliesAndErrors passes the key back to the server.
            ASSERT_TRUE(pump([this] { return m_client->isReady() && !m_login->getSessionKey().empty(); }));
        }
        // Runs before the fixture's members are destroyed, so no delegate can reach a dead vector.
        // m_login and m_client dangle from here on.
        void TearDown() override { zbk::destroyServiceManager(); }

        bool pump(const std::function<bool()>& done) { return pumpService(*zbk::getServiceManager(), done); }

        // Sends through send and pumps until something was heard.
        void exchange(const std::function<bool()>& send)
        {
            // Counted before the send, so a callback made during send itself is still new. An
            // error counts as well: with 2 heard before, the third callback of whatever kind ends
            // the wait, and the test must check which vector grew.
            const size_t before = heard();
            // A failed ASSERT leaves only this helper; the calling test carries on, so it has to
            // check its vectors before indexing them.
            ASSERT_TRUE(send());
            ASSERT_TRUE(pump([&] { return heard() > before; }));
        }

        // Sends through send and pumps until no request runs: for a reply that may deliver nothing.
        void exchangeWhole(const std::function<bool()>& send)
        {
            auto* transport = dynamic_cast<zbk::transports::cCurlHttpTransport*>(zbk::getServiceManager()->getTransport());
            ASSERT_NE(transport, nullptr);
            ASSERT_TRUE(send());
            // Relies on send having started its request already, since a count of 0 ends the wait.
            // Requests of the login client are waited for too.
            ASSERT_TRUE(pump([&] { return transport->runningCount() == 0; }));
        }

        size_t seen(const std::string& path)
        {
            const std::vector<sLogged> log = serverLog();
            return std::count_if(log.begin(), log.end(), [&](const sLogged& entry) { return entry.path == path; });
        }

        size_t heard() const { return m_lists.size() + m_profiles.size() + m_saved.size() + m_errors.size(); }

    public:
        void hearList(const std::vector<zbk::sSavedProfileInfo>& list) { m_lists.push_back(list); }
        void hearProfile(const rapidjson::Value* const& reply)
        {
            // Read into a profile of its own at once, so nothing points into the reply afterwards.
            // A profile that fails its checks is recorded too; the test has to ask isValid().
            m_profiles.push_back(std::make_shared<zbk::cSavedProfile>(*reply));
        }
        void hearSaved(const int& id) { m_saved.push_back(id); }
        void hearError(const int& type, const int& code, const std::string& message)
        {
            m_errors.emplace_back(type, code, message);
        }

    protected:
        cUserFolder m_folder;
        // Both pointers are borrowed: the manager owns its clients and deletes them.
        zbk::cLoginClient* m_login = nullptr;
        cProfileBackupClient* m_client = nullptr;
        // One inner vector for each callback: an empty inner vector is an empty list that was
        // delivered, an empty outer one means no list came.
        std::vector<std::vector<zbk::sSavedProfileInfo>> m_lists;
        std::vector<std::shared_ptr<zbk::cSavedProfile>> m_profiles;
        std::vector<int> m_saved;
        std::vector<std::tuple<int, int, std::string>> m_errors;
    };
}

TEST_F(ProfileBackupClient, SavesListsAndFetchesAProfileWhole)
{
    m_folder.put("p1.xml", "<profile score=\"12\"/>");
    m_folder.put("p1_events.xml", "<events/>");
    // The files keep the order of these names through packing, upload and download, which the
    // indexes 0 and 1 near the end rely on.
    const zbk::cSavedProfile profile({"p1.xml", "p1_events.xml"});
    exchange([&] { return m_client->saveProfile(L"Ærin", 12, profile); });
    ASSERT_EQ(m_saved, std::vector<int>{1});
    // The iterator found next points into this copy, so the copy must stay alive while it is used.
    const std::vector<sLogged> log = serverLog();
    const auto save = std::find_if(log.begin(), log.end(), [](const sLogged& entry) { return entry.path == kSavePath; });
    ASSERT_NE(save, log.end());
    EXPECT_EQ(save->sig, "ok");
    // The wide name must arrive as UTF-8, where the first letter takes two bytes; the listing
    // below checks the way back to wide text.
    EXPECT_EQ(save->value("human_name"), "Ærin");
    EXPECT_EQ(save->value("score"), "12");
    // Packs the files a second time, so this also needs packing to be repeatable: the same files
    // must give the same digest.
    EXPECT_EQ(save->value("profile_hash"), profile.serialize().digest);

    exchange([&] { return m_client->listProfiles(); });
    ASSERT_EQ(m_lists.size(), 1u);
    ASSERT_EQ(m_lists[0].size(), 1u);
    EXPECT_EQ(m_lists[0][0].humanName, L"Ærin");
    EXPECT_EQ(m_lists[0][0].score, 12);
    // The server's number 1 from the save appears here as text, the form getProfile takes.
    EXPECT_EQ(m_lists[0][0].profileId, "1");
    EXPECT_FALSE(m_lists[0][0].created.empty());

    exchange([&] { return m_client->getProfile(m_lists[0][0].profileId); });
    ASSERT_EQ(m_profiles.size(), 1u);
    ASSERT_TRUE(m_profiles[0]->isValid());
    ASSERT_EQ(m_profiles[0]->getFiles().size(), 2u);
    EXPECT_EQ(m_profiles[0]->getFiles()[1]->getName(), "p1_events.xml");
    EXPECT_EQ(std::string(m_profiles[0]->getFiles()[0]->getData().begin(), m_profiles[0]->getFiles()[0]->getData().end()),
              "<profile score=\"12\"/>");
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ProfileBackupClient, RepliesAndErrors)
{
    struct sCase
    {
        const char* what;
        // Serves two ends: the path to script and, by its address, the choice of the request to
        // send.
        const std::string* path;
        std::string body;
        // Here lists counts the callbacks and listed the entries in the first of them, so {1, 0}
        // is a delivered empty list and {0, 0} is silence.
        size_t lists, listed, profiles, errors;
        std::vector<int> saved;
    };
    // The rows follow one pattern: an empty or unparsable body and an error object give one error,
    // while sound JSON of the wrong shape gives no callback at all. Within a list only the faulty
    // entry is dropped: the second row delivers one entry of two, and the text id "3" leaves a
    // delivered list with none.
    const sCase cases[] = {
        {"empty list", &kListPath, "[]", 1, 0, 0, 0, {}},
        {"one complete, one incomplete",
         &kListPath,
         R"([{"human_name":"a","updated":"u","created":"c","profile_id":3,"score":4},{"human_name":"b"}])",
         1, 1, 0, 0, {}},
        {"member of another type", &kListPath,
         R"([{"human_name":"a","updated":"u","created":"c","profile_id":"3","score":4}])", 1, 0, 0, 0, {}},
        {"list that is an object", &kListPath, R"({"human_name":"a"})", 0, 0, 0, 0, {}},
        {"get without profile_data", &kGetPath, R"({"profile_hash":"00"})", 0, 0, 0, 0, {}},
        {"get that is an array", &kGetPath, R"([1])", 0, 0, 0, 0, {}},
        {"save id", &kSavePath, R"({"profile_id":7})", 0, 0, 0, 0, {7}},
        {"save id as text", &kSavePath, R"({"profile_id":"7"})", 0, 0, 0, 0, {}},
        {"empty body", &kListPath, "", 0, 0, 0, 1, {}},
        {"not JSON", &kGetPath, "{\"profile_hash\":", 0, 0, 0, 1, {}},
        {"error object", &kSavePath, R"({"errorCode":2001,"errorMessage":"busy"})", 0, 0, 0, 1, {}},
    };
    m_folder.put("p.xml", "x");
    const zbk::cSavedProfile small(std::vector<std::string>{"p.xml"});
    for (const sCase& c : cases)
    {
        m_lists.clear();
        m_profiles.clear();
        m_saved.clear();
        m_errors.clear();
        // The clear takes the current session key along, so the client stays logged in from one
        // case to the next.
        control(R"({"clear": true, "session": ")" + m_login->getSessionKey() + R"(", "user_id": 1})");
        script(*c.path, answer(c.body));
        const std::function<bool()> send = [&] {
            // Compares addresses, not text: a row pointing to a copy of the path would end up in
            // the save branch.
            if (c.path == &kListPath)
                return m_client->listProfiles();
            if (c.path == &kGetPath)
                return m_client->getProfile("1");
            return m_client->saveProfile(L"n", 1, small);
        };
        // Several rows expect silence, for which exchange would wait in vain.
        exchangeWhole(send);
        EXPECT_EQ(m_lists.size(), c.lists) << c.what;
        if (!m_lists.empty())
        {
            EXPECT_EQ(m_lists[0].size(), c.listed) << c.what;
        }
        EXPECT_EQ(m_profiles.size(), c.profiles) << c.what;
        EXPECT_EQ(m_errors.size(), c.errors) << c.what;
        EXPECT_EQ(m_saved, c.saved) << c.what;
    }
    // Errors keep the request type, the code and the message; unparsable replies are code 0.
    control(R"({"clear": true, "session": ")" + m_login->getSessionKey() + R"(", "user_id": 1})");
    // The last row of the table left one error behind.
    m_errors.clear();
    script(kGetPath, answer("{"));
    exchange([&] { return m_client->getProfile("1"); });
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], std::make_tuple(cProfileBackupClient::kRequestGet, 0, std::string("Unknown error")));
}

TEST_F(ProfileBackupClient, LostSessionLogsInAgainOtherErrorsOnlyTell)
{
    // Counts both ways of logging in, because a new connection may take either path.
    const size_t logins = seen(kBackupLoginPath) + seen("/login/quillmarch/register/simple");
    script(kListPath, answer(R"({"errorCode":2001,"errorMessage":"later"})"));
    exchange([&] { return m_client->listProfiles(); });
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], std::make_tuple(cProfileBackupClient::kRequestList, 2001, std::string("later")));
    // Code 2001 is not a session error, so the number of logins must stand still.
    EXPECT_EQ(seen(kBackupLoginPath) + seen("/login/quillmarch/register/simple"), logins);

    script(kListPath, answer(R"({"errorCode":107,"errorMessage":"session"})"));
    exchange([&] { return m_client->listProfiles(); });
    // The vector is not cleared between the two halves, so the session error is the second entry.
    ASSERT_EQ(m_errors.size(), 2u);
    EXPECT_EQ(std::get<1>(m_errors[1]), 107);
    // The login client was asked to connect again before the listeners heard the error.
    EXPECT_TRUE(m_login->isConnecting() || seen(kBackupLoginPath) > 0);
    // The user registered in SetUp is known now, so connecting again goes to the login path. The
    // test waits for its end as well.
    EXPECT_TRUE(pump([&] { return seen(kBackupLoginPath) > 0 && !m_login->isConnecting(); }));
}

TEST_F(ProfileBackupClient, ProfilesThatMustNotGoUpSendNothing)
{
    // Only one of the two files named below exists, so a single gap must be enough to stop the
    // upload.
    m_folder.put("p1.xml", "<profile/>");
    // A missing file: the profile is incomplete.
    EXPECT_FALSE(m_client->saveProfile(L"n", 1, zbk::cSavedProfile({"p1.xml", "p1_events.xml"})));
    // Packing failed: nothing to send.
    EXPECT_FALSE(m_client->saveProfile(L"n", 1, cUnpackedProfile()));
    // The list goes, so the log holds everything sent before it.
    exchange([&] { return m_client->listProfiles(); });
    EXPECT_EQ(seen(kSavePath), 0u);
}
