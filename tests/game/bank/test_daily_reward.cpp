// The daily reward manager on its packs file and the real profile store: the day decided from
// the server's date and the stored one, the packs cycling, the payment with the permanent bonus,
// a damaged packs file, and when the reward dialog and the no-internet notice open; then the
// server's date asked of the online services' server-time client on the loopback services
// server, through the manager's frames.
#include "mainmenutestkit.h"
#include "servicestest.h"

#include "config/settings.h"
#include "delegates.h"
#include "mainmenu/dailyreward.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "ui/simple_dialog.h"

#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    using namespace mainmenutest;

    // Three packs: 5, 10 and 15 stars, with one autorepair and one freeze on the second day.
    const char* const kThreePacks = "<packs><pack day=\"1\"><supply type=\"0\" count=\"5\"/></pack>"
                                    "<pack day=\"2\"><supply type=\"0\" count=\"10\"/><supply type=\"1\" count=\"1\"/><supply type=\"5\" count=\"1\"/></pack>"
                                    "<pack day=\"3\"><supply type=\"0\" count=\"15\"/></pack></packs>";

    int s_opened = 0;
    cTemplateDialog* openTestDialog(cDailyRewardManager&)
    {
        ++s_opened;
        return new cSimpleDialog("mainmenu/no_internet_for_reward_confirmation.xml");
    }

    class DailyRewardTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            startContent();
            s_opened = 0;
        }

        void TearDown() override
        {
            cDailyRewardManager::setDialogOpener(nullptr);
            MainMenuTest::TearDown();
        }

        void writeRewards(const std::string& body)
        {
            std::ofstream(dataFolder() + "mainmenu/daily_reward.xml", std::ios::trunc)
                << "<daily_reward><multiplier_coefficient coefficient=\"2\" purchase_key=\"bonus_key extra\"/>" << body << "</daily_reward>";
        }

        void store(const char* date, int pack)
        {
            m_state->setString("daily_last_date", date);
            m_state->setInt("daily_last_day_pack_number", pack);
        }

        std::string storedDate() const { return m_state->getString("daily_last_date", ""); }
    };

    TEST_F(DailyRewardTest, TheServerDateAgainstTheStoredOneDecidesTodaysPack)
    {
        writeRewards(kThreePacks);
        startState();
        struct Case
        {
            const char* stored;
            int storedPack;
            const char* server;
            bool pending;
            int pack;
        };
        const Case cases[] = {
            {"", 2, "2026-03-10 09:00:00", true, 0},                    // first reward
            {"20260131 235959", 1, "2026-02-01 00:00:01", true, 2},     // month end
            {"20260430 120000", 0, "2026-05-01 12:00:00", true, 1},     // a 30-day month
            {"20260530 120000", 0, "2026-06-01 12:00:00", true, 0},     // May has 31 days
            {"20270228 120000", 0, "2027-03-01 12:00:00", true, 1},     // February of a common year
            {"20280228 120000", 0, "2028-02-29 12:00:00", true, 1},     // leap day follows
            {"20280229 120000", 0, "2028-03-01 12:00:00", true, 1},     // after the leap day
            {"20260105 120000", 0, "2026-03-06 12:00:00", true, 0},     // same day difference, months apart
            {"20261231 120000", 1, "2027-01-01 12:00:00", true, 2},     // the year turns
            {"20250115 120000", 1, "2026-01-16 12:00:00", true, 0},     // a year apart
            {"20260310 080000", 1, "2026-03-10 21:00:00", false, 1},    // the same date again
            {"20260309 080000", 7, "2026-03-10 21:00:00", true, 1},     // stored pack beyond the packs counts as 0
            {"20260309 080000", -4, "2026-03-10 21:00:00", true, 1},
            {"2026 March 9", 1, "2026-03-10 21:00:00", true, 0},       // damaged stored date: a gap
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.stored) + " -> " + c.server);
            store(c.stored, c.storedPack);
            cDailyRewardManager manager;
            manager.onServerTime(c.server);
            EXPECT_TRUE(manager.isServerTimeReceived());
            EXPECT_EQ(manager.isRewardPending(), c.pending);
            EXPECT_EQ(manager.getDayPackNumber(), c.pack);
            std::string expectedDate = c.server;
            expectedDate.erase(std::remove_if(expectedDate.begin(), expectedDate.end(), [](char ch) { return ch == '-' || ch == ':'; }),
                               expectedDate.end());
            // A reward still owed stores its day only when it is collected: a game ended with
            // the dialog open owes it again.
            if (c.pending)
            {
                EXPECT_EQ(storedDate(), c.stored);
                manager.collectReward();
            }
            EXPECT_EQ(storedDate(), expectedDate);
            EXPECT_EQ(m_state->getInt("daily_last_day_pack_number", -1), c.pack);
        }
    }

    TEST_F(DailyRewardTest, AnUnreadableServerDateDecidesNothing)
    {
        writeRewards(kThreePacks);
        startState();
        for (const char* text : {"", "garbage", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2027-02-29 10:00:00", "2026-03-10 9",
                                 "2026-03-10 10:00:00 extra", "2026/03/10"})
        {
            SCOPED_TRACE(text);
            store("20260309 080000", 1);
            cDailyRewardManager manager;
            manager.onServerTime(text);
            EXPECT_FALSE(manager.isServerTimeReceived());
            EXPECT_FALSE(manager.isRewardPending());
            EXPECT_EQ(storedDate(), "20260309 080000");
            EXPECT_EQ(m_state->getInt("daily_last_day_pack_number", -1), 1);
        }
    }

    TEST_F(DailyRewardTest, ConsecutiveDaysCycleThroughThePacks)
    {
        writeRewards(kThreePacks);
        startState();
        cDailyRewardManager manager;
        manager.onServerTime("2026-12-30 10:00:00");
        std::vector<int> packs{manager.getDayPackNumber()};
        for (int day = 0; day < 4; ++day)
        {
            manager.collectReward();
            manager.advanceDay();
            EXPECT_TRUE(manager.isRewardPending());
            packs.push_back(manager.getDayPackNumber());
        }
        EXPECT_EQ(packs, (std::vector<int>{0, 1, 2, 0, 1}));
        EXPECT_EQ(storedDate(), "20270102 000000");
        manager.collectReward();
        EXPECT_EQ(storedDate(), "20270103 000000");
    }

    TEST_F(DailyRewardTest, CollectingPaysTodaysPackWithThePermanentBonus)
    {
        writeRewards(kThreePacks);
        startState();
        struct Case
        {
            int bonus;
            int stars;
            int supplies;
        };
        for (const Case c : {Case{0, 10, 1}, Case{1, 20, 2}})
        {
            SCOPED_TRACE(c.bonus);
            m_state->setInt("daily_permanent_bonus_buy", c.bonus);
            m_state->setStars(0);
            m_state->setInt("autorepairs", 0);
            m_state->setInt("freeze", 0);
            store("20260309 080000", 0);
            cDailyRewardManager manager;
            manager.onServerTime("2026-03-10 08:00:00");
            ASSERT_EQ(manager.getDayPackNumber(), 1);
            manager.m_dialogOpen = true;
            manager.collectReward();
            EXPECT_EQ(m_state->getStars(), c.stars);
            EXPECT_EQ(m_state->getInt("autorepairs", 0), c.supplies);
            EXPECT_EQ(m_state->getInt("freeze", 0), c.supplies);
            EXPECT_EQ(m_state->getInt("ressurections", 0), 0);
            EXPECT_FALSE(manager.isRewardPending());
            EXPECT_FALSE(manager.m_dialogOpen);
        }
    }

    TEST_F(DailyRewardTest, ARewardNotCollectedBeforeTheGameEndsIsOwedAgainThatDayAndPaidOnce)
    {
        writeRewards(kThreePacks);
        startState();
        m_state->setStars(0);
        store("20260309 080000", 0);
        {
            // The dialog was open when the game ended: nothing paid, nothing stored.
            cDailyRewardManager manager;
            manager.onServerTime("2026-03-10 08:00:00");
            ASSERT_TRUE(manager.isRewardPending());
        }
        EXPECT_EQ(m_state->getStars(), 0);
        for (const bool owed : {true, false})
        {
            SCOPED_TRACE(owed ? "the next start that day" : "the start after the collect");
            cDailyRewardManager manager;
            manager.onServerTime("2026-03-10 20:00:00");
            EXPECT_EQ(manager.isRewardPending(), owed);
            EXPECT_EQ(manager.getDayPackNumber(), 1);
            if (owed)
                manager.collectReward();
            EXPECT_EQ(m_state->getStars(), 10);
            EXPECT_EQ(m_state->getInt("daily_last_day_pack_number", -1), 1);
        }
    }

    TEST_F(DailyRewardTest, AHugeBonusCoefficientIsHeldWhereItIsRead)
    {
        std::ofstream(dataFolder() + "mainmenu/daily_reward.xml", std::ios::trunc)
            << "<daily_reward><multiplier_coefficient coefficient=\"1e30\"/>" << kThreePacks << "</daily_reward>";
        startState();
        m_state->setInt("daily_permanent_bonus_buy", 1);
        m_state->setStars(0);
        m_state->setInt("autorepairs", 0);
        store("20260309 080000", 0);
        cDailyRewardManager manager;
        manager.onServerTime("2026-03-10 08:00:00");
        manager.collectReward();
        EXPECT_GT(m_state->getStars(), 0);
        // Paid as a coefficient of 100, the most the file may give, pays it.
        EXPECT_EQ(m_state->getInt("autorepairs", 0), 100);
    }

    TEST_F(DailyRewardTest, DamagedPacksFilesGiveEmptyPacksAndNoRewardWithoutPacks)
    {
        startState();
        // A day outside the packs and a type beyond the supplies are left out; the missing day
        // is an empty pack.
        writeRewards("<packs><pack day=\"1\"><supply type=\"9\" count=\"4\"/><supply type=\"0\" count=\"3\"/></pack>"
                     "<pack day=\"7\"><supply type=\"0\" count=\"50\"/></pack><pack day=\"x\"/></packs>");
        {
            cDailyRewardManager manager;
            ASSERT_EQ(manager.getPackCount(), 3u);
            EXPECT_EQ(manager.getPack(0), (cDailyRewardManager::tPack{3, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(manager.getPack(1), cDailyRewardManager::tPack{});
            EXPECT_EQ(manager.getPack(2), cDailyRewardManager::tPack{});
            EXPECT_EQ(manager.getPurchaseKey(), "bonus_key");
            store("20260309 080000", 0);
            manager.onServerTime("2026-03-10 08:00:00");
            m_state->setStars(0);
            manager.collectReward();
            EXPECT_EQ(m_state->getStars(), 0);
        }
        for (const char* body : {"", "<packs/>", "<packs><other day=\"1\"/></packs>"})
        {
            SCOPED_TRACE(body);
            writeRewards(body);
            store("", 0);
            cDailyRewardManager manager;
            manager.onServerTime("2026-03-10 08:00:00");
            EXPECT_FALSE(manager.isRewardPending());
            manager.update(0.1f, 2);
            manager.collectReward();
            EXPECT_EQ(s_opened, 0);
        }
    }

    TEST_F(DailyRewardTest, ThePendingRewardOpensItsDialogOnlyInSuitableScreens)
    {
        writeRewards(kThreePacks);
        startState();
        cDailyRewardManager::setDialogOpener(openTestDialog);
        m_state->setInt("is_first_launch", 1);
        cDailyRewardManager manager;
        manager.onServerTime("2026-03-10 08:00:00");
        ASSERT_TRUE(manager.isRewardPending());
        // Splash, mission, no mode, and the main menu on the very first launch: nothing.
        for (int mode : {0, 3, -1, 1})
            manager.update(0.1f, mode);
        EXPECT_EQ(s_opened, 0);
        EXPECT_TRUE(manager.isRewardPending());
        manager.update(0.1f, 2);
        EXPECT_EQ(s_opened, 1);
        EXPECT_FALSE(manager.isRewardPending());
        EXPECT_TRUE(manager.m_dialogOpen);
        manager.update(0.1f, 2);
        EXPECT_EQ(s_opened, 1);

        m_state->setInt("is_first_launch", 0);
        store("20260309 080000", 0);
        cDailyRewardManager second;
        second.onServerTime("2026-03-10 08:00:00");
        second.update(0.1f, 1);
        EXPECT_EQ(s_opened, 2);
    }

    TEST_F(DailyRewardTest, WithoutInternetTheNoticeShowsOncePerRunAndOkHidesIt)
    {
        writeRewards(kThreePacks);
        startState();
        {
            cDailyRewardManager manager;
            for (int frame = 0; frame < 3; ++frame)
                manager.update(1.0f / 60.0f, 2);
            EXPECT_TRUE(manager.m_dialogOpen);
            ASSERT_EQ(g_dialogsManager->getLayers().size(), 2u);
            auto* notice = dynamic_cast<cSimpleDialog*>(g_dialogsManager->getLayers().back().back());
            ASSERT_NE(notice, nullptr);
            for (int frame = 0; frame < 30; ++frame)
                managerFrame();
            // The button "ok" of the default layout (480 x 288 centred on 960 x 640).
            clickWith(240 + 150 + 40, 176 + 212 + 20, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
            for (int frame = 0; frame < 30; ++frame)
                managerFrame();
            EXPECT_FALSE(manager.m_dialogOpen);
            EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u);
            manager.update(1.0f / 60.0f, 2);
            EXPECT_FALSE(manager.m_dialogOpen);
        }
        // A notice that outlives its manager still closes.
        {
            auto manager = std::make_unique<cDailyRewardManager>();
            manager->requestServerTime();
            manager.reset();
            for (int frame = 0; frame < 30; ++frame)
                managerFrame();
            clickWith(240 + 150 + 40, 176 + 212 + 20, [&] { g_dialogsManager->update(1.0f / 60.0f); g_dialogsManager->render(); m_renderer->flush(); });
            for (int frame = 0; frame < 30; ++frame)
                managerFrame();
            EXPECT_EQ(g_dialogsManager->getLayers().size(), 1u);
        }
    }
    // The manager with the online services started against the loopback services server (the
    // server-time client only); the test scripts the server's answers and counts the requests
    // and the replies the client hands its listeners.
    class DailyRewardOnServerTest : public DailyRewardTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>("servers/services_server.py"); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            DailyRewardTest::SetUp();
            ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
            // The test CA, and online on a loopback-only machine.
            m_settings->setString("network", "ca_file", nettest::caFile());
            m_settings->setInt("network", "force_online", 1);
            ASSERT_NO_FATAL_FAILURE(control(R"({"clear": true})"));
            cDailyRewardManager::setDialogOpener(openTestDialog);
        }

        void TearDown() override
        {
            zbk::destroyServiceManager();
            DailyRewardTest::TearDown();
        }

        static std::string url(const std::string& path) { return "https://127.0.0.1:" + std::to_string(s_server->ports().https) + path; }
        static void control(const std::string& order) { servicestest::sendControl(url("/control"), order); }

        // The server's next answers to the time request: JSON bodies.
        void scriptTimes(const std::vector<std::string>& bodies)
        {
            std::string answers;
            for (const std::string& body : bodies)
            {
                // One answer as a list of one: the object inside it.
                const std::string one = servicestest::answer(body);
                answers += (answers.empty() ? "" : ", ") + one.substr(1, one.size() - 2);
            }
            ASSERT_NO_FATAL_FAILURE(control(R"({"path": "/login/quillmarch/get_server_time", "answers": [)" + answers + "]}"));
        }

        // The services started as the game starts them, until the document has configured the
        // server-time client; the test hears its replies too.
        void startServices()
        {
            const int userId = 0;
            zbk::createServiceManager(servicestest::kSigningKey, url("/services.xml"), zbk::kServiceServerTime, &userId, 4);
            ASSERT_TRUE(pump(0.0f, [] { return zbk::getServiceManager()->getConfiguredClient(zbk::names::kServerTime) != nullptr; }));
            m_client = dynamic_cast<zbk::cServerTime*>(zbk::getServiceManager()->getClient(zbk::names::kServerTime));
            ASSERT_NE(m_client, nullptr);
            m_client->getTimeListeners().add(zbq::delegates::newDelegate(this, &DailyRewardOnServerTest::hear));
        }

        // Frames of the selection screen (mode 2) of dt game seconds, the services stepped after
        // the manager in each (a reply is looked at before the manager's next frame), until
        // done() holds.
        bool pump(float dt, const std::function<bool()>& done)
        {
            return servicestest::pumpUntil(
                [this, dt] {
                    if (m_manager)
                        m_manager->update(dt, 2);
                    zbk::updateServiceManager(dt);
                },
                done);
        }

        size_t timeRequests()
        {
            size_t count = 0;
            for (const servicestest::sLogged& entry : servicestest::fetchServerLog(url("/log")))
                count += entry.path == "/login/quillmarch/get_server_time" ? 1 : 0;
            return count;
        }

    public:
        void hear(const zbk::sServerTime&) { ++m_heard; }

    protected:
        static inline std::unique_ptr<nettest::cTestServer> s_server;
        std::unique_ptr<cDailyRewardManager> m_manager;
        zbk::cServerTime* m_client = nullptr;
        int m_heard = 0;
    };

    TEST_F(DailyRewardOnServerTest, TheServersDateDecidesTheDayWhetherTheManagerOrTheServicesCameFirst)
    {
        writeRewards(kThreePacks);
        startState();
        for (bool managerFirst : {true, false})
        {
            SCOPED_TRACE(managerFirst ? "the manager first" : "the services first");
            store("20260309 080000", 1);
            s_opened = 0;
            m_heard = 0;
            ASSERT_NO_FATAL_FAILURE(control(R"({"clear": true})"));
            ASSERT_NO_FATAL_FAILURE(scriptTimes({R"({"utc_time": "2026-03-10 08:00:00", "tz_offset": 0})"}));
            if (managerFirst)
            {
                m_manager = std::make_unique<cDailyRewardManager>();
                // Without the services nothing is asked, and nothing decided.
                for (int frame = 0; frame < 3; ++frame)
                    m_manager->update(0.5f, 2);
                EXPECT_FALSE(m_manager->isServerTimeReceived());
            }
            ASSERT_NO_FATAL_FAILURE(startServices());
            if (!managerFirst)
                m_manager = std::make_unique<cDailyRewardManager>();
            ASSERT_TRUE(pump(0.0f, [&] { return m_manager->isServerTimeReceived(); })) << "no date decided";
            EXPECT_TRUE(m_manager->isRewardPending());
            EXPECT_EQ(m_manager->getDayPackNumber(), 2);
            EXPECT_EQ(timeRequests(), 1u);
            // The next frame opens the reward dialog.
            m_manager->update(0.0f, 2);
            EXPECT_EQ(s_opened, 1);

            // A reply after the manager is gone reaches only the listeners still there.
            m_manager.reset();
            const int heard = m_heard;
            ASSERT_TRUE(m_client->requestServerTime());
            ASSERT_TRUE(pump(0.0f, [&] { return m_heard > heard; }));
            zbk::destroyServiceManager();
        }
    }

    TEST_F(DailyRewardOnServerTest, ASecondServerDateWhileTheRewardDialogIsOpenOpensNoOtherDialogAndTheDayPaysOnce)
    {
        writeRewards(kThreePacks);
        startState();
        m_state->setStars(0);
        m_state->setInt("autorepairs", 0);
        store("20260309 080000", 0);
        ASSERT_NO_FATAL_FAILURE(scriptTimes({R"({"utc_time": "2026-03-10 08:00:00"})", R"({"utc_time": "2026-03-10 08:00:05"})"}));
        ASSERT_NO_FATAL_FAILURE(startServices());
        m_manager = std::make_unique<cDailyRewardManager>();
        ASSERT_TRUE(pump(0.0f, [&] { return m_heard == 1; }));
        m_manager->update(0.0f, 2);
        ASSERT_EQ(s_opened, 1);
        ASSERT_TRUE(m_manager->m_dialogOpen);

        // Another request's answer arrives while the dialog is open; the frames go on.
        ASSERT_TRUE(m_client->requestServerTime());
        ASSERT_TRUE(pump(0.1f, [&] { return m_heard == 2; }));
        for (int frame = 0; frame < 3; ++frame)
            m_manager->update(0.1f, 2);
        EXPECT_EQ(s_opened, 1);
        EXPECT_FALSE(m_manager->isRewardPending());
        EXPECT_EQ(m_manager->getDayPackNumber(), 1);

        // The dialog's collect pays the day's pack; another collect finds it paid.
        m_manager->collectReward();
        m_manager->collectReward();
        EXPECT_EQ(m_state->getStars(), 10);
        EXPECT_EQ(m_state->getInt("autorepairs", 0), 1);
        EXPECT_EQ(storedDate(), "20260310 080000");
        EXPECT_FALSE(m_manager->m_dialogOpen);
    }

    TEST_F(DailyRewardOnServerTest, AReplyWithoutADateIsAskedAgainOnlyAfterTheRequestTimeout)
    {
        writeRewards(std::string("<request_timeout seconds=\"2\"/>") + kThreePacks);
        startState();
        store("20260309 080000", 0);
        ASSERT_NO_FATAL_FAILURE(scriptTimes({"{}", R"({"utc_time": "2026-03-10 08:00:00"})"}));
        ASSERT_NO_FATAL_FAILURE(startServices());
        m_manager = std::make_unique<cDailyRewardManager>();
        ASSERT_TRUE(pump(0.0f, [&] { return m_heard == 1; }));
        EXPECT_FALSE(m_manager->isServerTimeReceived());
        EXPECT_EQ(storedDate(), "20260309 080000");

        // 1.5 of the 2 seconds: no new request; the frame after the second one asks again, and
        // its answer decides.
        for (int frame = 0; frame < 3; ++frame)
            m_manager->update(0.5f, 2);
        EXPECT_EQ(timeRequests(), 1u);
        m_manager->update(0.5f, 2);
        m_manager->update(0.5f, 2);
        ASSERT_TRUE(pump(0.0f, [&] { return m_manager->isServerTimeReceived(); })) << "no second request";
        EXPECT_EQ(timeRequests(), 2u);
        EXPECT_EQ(m_manager->getDayPackNumber(), 1);
        m_manager->collectReward();
        EXPECT_EQ(storedDate(), "20260310 080000");
    }
}
