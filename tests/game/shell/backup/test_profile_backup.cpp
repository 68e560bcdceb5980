// The profile backup on the real shell against the loopback services server, logged in: a change
// of the mission scores uploads the profile, a later change is undone by fetching the backup and
// restarting on it, and a download arriving after a plain restart changes nothing.
#include "../shelltestkit.h"
#include "servicestest.h"

#include "common/eventsaccess.h"
#include "common/hierarchies.h"
#include "common/profilebackup.h"
#include "common/profilekeys.h"
#include "common/towershierarchy.h"
#include "config/settings.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "logic/profile.h"
#include "services/loginclient.h"
#include "services/profilebackupclient.h"
#include "services/savedprofile.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace shelltest;

namespace
{
    const std::string kSavePath = "/backup/quillmarch/save_profile";

    // The bytes of the current profile's backup files, by name.
    std::map<std::string, std::string> backupFileBytes()
    {
        std::map<std::string, std::string> out;
        const zbk::cSavedProfile files(profileBackupFiles(true));
        for (const auto& file : files.getFiles())
            out[file->getName()] = std::string(file->getData().begin(), file->getData().end());
        return out;
    }

    class ShellBackup : public ShellTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>("servers/services_server.py"); }
        static void TearDownTestSuite() { s_server.reset(); }

        // The shell at the main menu with its online services on the loopback server, logged in.
        void startOnline()
        {
            ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
            ASSERT_NO_FATAL_FAILURE(startToMainMenu());
            Engine::iSettings* settings = Engine::iSettings::getInstance();
            ASSERT_NE(settings, nullptr);
            settings->setString("network", "ca_file", nettest::caFile());
            settings->setInt("network", "force_online", 1);
            settings->setString(zbk::kSettingsSection, "services_url",
                                "https://127.0.0.1:" + std::to_string(s_server->ports().https) + "/services.xml");
            settings->setString(zbk::kSettingsSection, "signing_key", servicestest::kSigningKey);
            settings->setInt(zbk::kSettingsSection, "services_flags", zbk::kServiceProfileBackup);
            // The shell started without a services address; it starts them as it would with one.
            zbk::destroyServiceManager();
            ASSERT_TRUE(zbk::createServiceManagerFromSettings());
            getGameState()->subscribeLoginClient();
            zbk::cServiceManager* manager = zbk::getServiceManager();
            m_login = dynamic_cast<zbk::cLoginClient*>(manager->getClient(zbk::names::kLogin));
            m_client = dynamic_cast<zbk::cProfileBackupClient*>(manager->getClient(zbk::names::kProfileBackup));
            ASSERT_NE(m_login, nullptr);
            ASSERT_NE(m_client, nullptr);
            m_client->getListListeners().add(zbq::delegates::newDelegate(this, &ShellBackup::hearList));
            m_client->getProfileListeners().add(zbq::delegates::newDelegate(this, &ShellBackup::hearProfile));
            m_client->getSavedListeners().add(zbq::delegates::newDelegate(this, &ShellBackup::hearSaved));
            ASSERT_TRUE(pump([this] { return m_client->isReady() && !m_login->getSessionKey().empty(); }));
        }

        bool pump(const std::function<bool()>& done)
        {
            return servicestest::pumpUntil([] { zbk::getServiceManager()->update(0.0f); }, done);
        }

        // Scores a mission, lets runBackup upload the profile and waits for the stored id; the
        // bytes uploaded come back.
        std::map<std::string, std::string> scoreAndBackUp(int score)
        {
            cGameState* state = getGameState();
            state->setInt("finish_missions_count", 4);
            state->setInt("world_0_mission_0_score", score);
            const size_t before = m_saved.size();
            runBackup(false);
            EXPECT_TRUE(pump([&] { return m_saved.size() > before; })) << "no save reply";
            return backupFileBytes();
        }

    public:
        void hearList(const std::vector<zbk::sSavedProfileInfo>& list) { m_lists.push_back(list); }
        void hearProfile(const rapidjson::Value* const&) { ++m_profiles; }
        void hearSaved(const int& id) { m_saved.push_back(id); }

    protected:
        static inline std::unique_ptr<nettest::cTestServer> s_server;
        zbk::cLoginClient* m_login = nullptr;
        zbk::cProfileBackupClient* m_client = nullptr;
        std::vector<std::vector<zbk::sSavedProfileInfo>> m_lists;
        int m_profiles = 0;
        std::vector<int> m_saved;
    };
}

TEST_F(ShellBackup, ABackedUpProfileComesBackWholeThroughARestart)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    // A message record gives the profile its events file.
    auto* events = dynamic_cast<cEventsStore*>(getEventsStoreAccess());
    ASSERT_NE(events, nullptr);
    events->postEvent(new cEventInfo(kEventSimpleMessage, "backup_message"), 0);
    events->flushPending(true);
    const std::map<std::string, std::string> uploaded = scoreAndBackUp(120);
    ASSERT_FALSE(m_saved.empty());
    ASSERT_EQ(uploaded.size(), 2u) << "the property file and the events file";
    const std::string eventsFile = getProfileEventsFileName();
    ASSERT_EQ(uploaded.count(eventsFile), 1u);

    // The server kept it only because the hash matched the bytes.
    const std::vector<servicestest::sLogged> log = servicestest::fetchServerLog(
        "https://127.0.0.1:" + std::to_string(s_server->ports().https) + "/log");
    const auto save = std::find_if(log.rbegin(), log.rend(), [](const auto& entry) { return entry.path == kSavePath; });
    ASSERT_NE(save, log.rend());
    EXPECT_EQ(save->value("score"), "120");
    EXPECT_EQ(save->value("human_name"), Engine::cProfile::getInstance()->getName());

    // The player goes on: other scores, a tower level bought (into the profile and the node, as
    // the shop buys it), the events emptied.
    ASSERT_NE(getTowersHierarchy(0), nullptr) << "the default content";
    cNode* root = getTowersHierarchy(0)->getRootNode(0);
    const int backedUpLevel = root->getMaxSubLevel();
    getGameState()->setInt("finish_missions_count", 9);
    getGameState()->setInt("world_0_mission_0_score", 300);
    getGameState()->setInt(formatProfileKey3(kKeyTowerMaxSubLevel, 0, 0, 0), backedUpLevel + 1);
    root->setMaxSubLevel(backedUpLevel + 1);
    getGameState()->save();
    events->clear(true);
    ASSERT_EQ(getEventsStoreAccess()->findEventByName("backup_message"), nullptr);
    ASSERT_NE(backupFileBytes(), uploaded);

    ASSERT_TRUE(m_client->listProfiles());
    ASSERT_TRUE(pump([&] { return !m_lists.empty(); }));
    const std::vector<zbk::sSavedProfileInfo>& list = m_lists.back();
    const auto entry = std::find_if(list.begin(), list.end(), [&](const auto& info) {
        return info.profileId == std::to_string(m_saved.back());
    });
    ASSERT_NE(entry, list.end());
    EXPECT_EQ(entry->score, 120);

    // The download restarts the game on the backup.
    ASSERT_TRUE(requestProfileRestore(entry->profileId));
    ASSERT_TRUE(pump([&] { return m_profiles > 0; }));
    ASSERT_NE(getGameState(), nullptr);
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 4);
    EXPECT_EQ(getGameState()->getInt("world_0_mission_0_score", 0), 120);
    EXPECT_EQ(backupScoreTotal(), 120);
    EXPECT_EQ(root->getMaxSubLevel(), backedUpLevel) << "the shop and the battle read the backup's levels";
    EXPECT_TRUE(isProfileSavingEnabled());
    const std::map<std::string, std::string> restored = backupFileBytes();
    ASSERT_EQ(restored.count(eventsFile), 1u);
    EXPECT_EQ(restored.at(eventsFile), uploaded.at(eventsFile));
    EXPECT_NE(getEventsStoreAccess()->findEventByName("backup_message"), nullptr) << "the events reloaded";
}

TEST_F(ShellBackup, ABackupArrivingAfterARestartChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startOnline());
    scoreAndBackUp(75);
    ASSERT_FALSE(m_saved.empty());

    ASSERT_TRUE(requestProfileRestore(std::to_string(m_saved.back())));
    restartGame();
    const std::map<std::string, std::string> afterRestart = backupFileBytes();
    ASSERT_TRUE(pump([&] { return m_profiles > 0; })) << "the reply still arrives";
    EXPECT_EQ(getGameState()->getInt("finish_missions_count", 0), 0);
    EXPECT_EQ(getGameState()->getInt("world_0_mission_0_score", 0), 0);
    EXPECT_EQ(backupFileBytes(), afterRestart);
}
