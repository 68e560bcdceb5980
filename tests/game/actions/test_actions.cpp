// The timed promotions over the real game state, events store and notices on the offscreen
// device: the actions file, the bonus action's starts, pauses and profile values, the server's
// clock, the effective defence, the New Year bonus, and the purchases' bonus.
#include "mainmenutestkit.h"
#include "servicestest.h"

#include "../common/gamestatekit.h"
#include "../common/recordingreports.h"

#include "actions/actionsmanager.h"
#include "actions/bonusaction.h"
#include "actions/effectivedefenseaction.h"
#include "actions/newyear2014bonusaction.h"
#include "bank/transactions.h"
#include "common/purchases.h"
#include "common/shellaccess.h"
#include "common/utils.h"
#include "controls/notification.h"
#include "events/eventsstore.h"
#include "actions/newyear2014view.h"
#include "events/seasonalmanagers.h"
#include "effects/santaclauseffect.h"
#include "game/game.h"
#include "gfx/gfxrenderer.h"
#include "gui/guitext.h"

#include "clock.h"
#include "services/servertime.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "xml/xml.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{
    using namespace mainmenutest;
    using progresstest::cScopedReports;

    const char* const kViewFile = "game/new_year_2014_view.xml";
    const int64_t kNow = 1700000000;

    class ActionsTest : public MainMenuTest
    {
    protected:
        void SetUp() override
        {
            MainMenuTest::SetUp();
            m_clock.setWallSeconds(kNow);
            Engine::setClock(&m_clock);
            // The file manager indexes the data files when the content starts.
            if (m_withFile)
                writeActions("<actions/>");
            startContent();
            startState();
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            setNotification(new cNotification());
        }

        void TearDown() override
        {
            installActionsManager(nullptr);
            setNewYear2015Manager(nullptr);
            zbk::destroyServiceManager();
            delete getNotification();
            setNotification(nullptr);
            setEventsStore(nullptr);
            m_store.reset();
            Engine::setClock(nullptr);
            MainMenuTest::TearDown();
        }

        void writeActions(const std::string& content)
        {
            const std::string name = dataFolder() + "actions/actions.xml";
            std::filesystem::create_directories(std::filesystem::path(name).parent_path());
            std::ofstream(name, std::ios::trunc) << content;
        }

        // The process's manager over that file content.
        cActionsManager& load(const std::string& content)
        {
            writeActions(content);
            return *loadActions();
        }

        cBonusAction& bonus(const std::string& condition = "", const std::string& settings = "percent=\"30\"")
        {
            cActionsManager& manager = load("<actions><a tag=\"bonusaction\"><condition " + condition + "/><action " + settings +
                                            "/></a></actions>");
            auto* action = dynamic_cast<cBonusAction*>(manager.getAction(kActionBonus));
            if (!action)
                throw std::runtime_error("no bonus action");
            return *action;
        }

        // The state saved and read back as at the next run (no version update).
        void nextRun()
        {
            m_state->save();
            setGameState(nullptr);
            m_state.reset();
            startState();
        }

        // The next run as it finds the profile's file: nothing is written at this run's end.
        void nextRunFromFile()
        {
            const std::string name = Engine::cProfile::getInstance()->getName();
            gamestatetest::endGameState(m_state);
            addProfile(name);
            startState();
        }

        void advance(double seconds) { m_clock.advanceMicroseconds(static_cast<uint64_t>(seconds * 1e6)); }

        bool noticeStored(const char* name)
        {
            m_store->flushPending();
            return m_store->findEventByName(name) != nullptr;
        }

        std::unique_ptr<guiText> textControl(const std::string& string)
        {
            const std::string xml = "<text font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" size=\"300,20\" string=\"" +
                                    string + "\"/>";
            m_nodes.push_back(std::make_unique<Engine::cXML>(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
            return std::make_unique<guiText>(1, m_nodes.back().get());
        }

        bool m_withFile = true;
        Engine::cManualClock m_clock;
        std::unique_ptr<cEventsStore> m_store;
        std::vector<std::unique_ptr<Engine::cXML>> m_nodes;
    };

    class ActionsWithoutFileTest : public ActionsTest
    {
    protected:
        void SetUp() override
        {
            m_withFile = false;
            ActionsTest::SetUp();
        }
    };

    class cTestNewYear2015Manager : public cNewYear2015Manager
    {
    };

    // The bonus action over the loopback services server's "servertime" client: the test scripts
    // the server's answer, asks for the time as the game does and waits until the answer is in.
    class ActionsOnServerTest : public ActionsTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>("servers/services_server.py"); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            ActionsTest::SetUp();
            ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
            // The content's settings: the test CA, and online on a loopback-only machine.
            m_settings->setString("network", "ca_file", nettest::caFile());
            m_settings->setInt("network", "force_online", 1);
            ASSERT_NO_FATAL_FAILURE(control(R"({"clear": true})"));
            nextRun();
            const int userId = 0;
            zbk::createServiceManager(servicestest::kSigningKey, url("/services.xml"), zbk::kServiceServerTime, &userId, 4);
            ASSERT_TRUE(pump([] { return zbk::getServiceManager()->getConfiguredClient(zbk::names::kServerTime) != nullptr; }));
            m_client = dynamic_cast<zbk::cServerTime*>(zbk::getServiceManager()->getConfiguredClient(zbk::names::kServerTime));
            ASSERT_NE(m_client, nullptr);
            m_client->getTimeListeners().add(zbq::delegates::newDelegate(this, &ActionsOnServerTest::hear));
        }

        static std::string url(const std::string& path) { return "https://127.0.0.1:" + std::to_string(s_server->ports().https) + path; }

        static bool pump(const std::function<bool()>& done)
        {
            return servicestest::pumpUntil([] { zbk::updateServiceManager(0.0f); }, done);
        }

        void control(const std::string& order)
        {
            std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
            nettest::sCompletion done;
            ASSERT_TRUE(transport->post(url("/control").c_str(), 0, {}, order, nettest::keep(done), 0));
            ASSERT_TRUE(nettest::pumpUntil(*transport, [&done] { return done.calls > 0; }));
            ASSERT_TRUE(done.result.succeeded()) << done.result.errorText;
        }

        // The server's next answer to the time request: a JSON object holding that body.
        void scriptTime(const std::string& answer)
        {
            control(R"({"path": "/login/quillmarch/get_server_time", "answers": [)" + answer + "]}");
        }

        // Asks for the time and waits until the client has told its listeners.
        void askTime()
        {
            const int heard = m_heard;
            ASSERT_TRUE(m_client->requestServerTime());
            ASSERT_TRUE(pump([&] { return m_heard > heard; })) << "no time reply";
        }

    public:
        void hear(const zbk::sServerTime&) { ++m_heard; }

    protected:
        static inline std::unique_ptr<nettest::cTestServer> s_server;
        zbk::cServerTime* m_client = nullptr;
        int m_heard = 0;
    };

    // A battle that records its pause.
    class cPausedBattle : public cGame
    {
    public:
        cPausedBattle() { setRunningMission(this); }
        void setPaused(bool paused) override { m_pausedNow = paused; }
        bool m_pausedNow = true;
    };

}

TEST_F(ActionsTest, FileBuildsOneActionPerKnownKind)
{
    struct sCase
    {
        const char* content;
        std::vector<int> kinds;
        float percent; // of the bonus action, when there is one
    };
    const sCase cases[] = {
        // Exact tags only; "happy_hours" has no action.
        {"<r><a tag=\"BonusAction\"/><b tag=\"happy_hours\"/><c tag=\"other\"/><d/></r>", {}, 0.0f},
        {"<r><a tag=\"effective_defence\"/><a tag=\"new_year_2014\"/><a tag=\"bonusaction\"/></r>", {0, 1, 3}, 0.0f},
        // Two entries of a kind under one element name: the first in the file.
        {"<r><a tag=\"bonusaction\"><action percent=\"30\"/></a><a tag=\"bonusaction\"><action percent=\"50\"/></a></r>", {1}, 30.0f},
        // Under two names: the one whose name sorts first.
        {"<r><z tag=\"bonusaction\"><action percent=\"30\"/></z><b tag=\"bonusaction\"><action percent=\"50\"/></b></r>", {1}, 50.0f},
    };
    for (const sCase& c : cases)
    {
        cActionsManager& manager = load(c.content);
        std::vector<int> kinds;
        for (int kind = 0; kind <= kActionNone; ++kind)
            if (manager.getAction(kind))
                kinds.push_back(kind);
        EXPECT_EQ(kinds, c.kinds) << c.content;
        if (auto* action = dynamic_cast<cBonusAction*>(manager.getAction(kActionBonus)))
        {
            EXPECT_FLOAT_EQ(action->getPercent(), c.percent) << c.content;
        }
    }
    EXPECT_EQ(actionKindFromTag("new_year_2014"), 3);
    EXPECT_EQ(actionKindFromTag("bonusaction "), 4);
}

TEST_F(ActionsWithoutFileTest, NoFileGivesAnEmptyManager)
{
    EXPECT_EQ(loadActions()->getActionCount(), 0u);
    EXPECT_EQ(getActionsManager()->getAction(kActionBonus), nullptr);
}

TEST_F(ActionsTest, BonusActionDefaultsAndFirstStartAfterMissions)
{
    nextRun(); // no version update
    cBonusAction& action = bonus("", "percent=\"30\"");
    EXPECT_EQ(action.getFirstStartAfterLevel(), 5);
    EXPECT_FLOAT_EQ(action.getTime(), 86400.0f);
    EXPECT_FLOAT_EQ(action.getMinStartDelay(), 86400.0f);
    EXPECT_FLOAT_EQ(action.getMaxStartDelay(), 518400.0f);
    EXPECT_TRUE(action.isWaitingForFirstStart());

    m_state->setInt("finish_missions_count", 4);
    action.check();
    EXPECT_FALSE(action.isActive());
    // Nothing is written while it waits.
    action.save();
    EXPECT_FALSE(m_state->hasFloat("bonus_action_countdown"));
    EXPECT_FALSE(m_state->hasString("bonus_action_countdown"));

    cScopedReports reports;
    cNotification* notices = getNotification();
    const size_t queued = notices->getQueueSize() + (notices->getState() != 0 ? 1u : 0u);
    m_state->setInt("finish_missions_count", 5);
    action.check();
    EXPECT_TRUE(action.isActive());
    EXPECT_EQ(m_state->getInt("is_active_bonus_action", 0), 1);
    EXPECT_STREQ(m_state->getString("bonus_action_countdown", ""), std::to_string(kNow + 86400).c_str());
    EXPECT_TRUE(noticeStored("start_bonus_action"));
    ASSERT_EQ(reports.events().size(), 1u);
    EXPECT_EQ(reports.events()[0].name, "start_game_action");
    EXPECT_EQ(reports.events()[0].params, (std::vector<std::string>{"action_id", "bonus30"}));
    EXPECT_EQ(notices->getQueueSize() + (notices->getState() != 0 ? 1u : 0u), queued + 1);

    // After its time it stops, takes its message and pauses between the two delays.
    advance(86400);
    action.check();
    EXPECT_FALSE(action.isActive());
    EXPECT_FALSE(noticeStored("start_bonus_action"));
    const float pause = action.getCountdown().getTimeLeft();
    EXPECT_GE(pause, 86400.0f - 1.0f);
    EXPECT_LE(pause, 518400.0f + 1.0f);
}

TEST_F(ActionsTest, RestartDuringPauseKeepsThePause)
{
    nextRun();
    m_state->setInt("finish_missions_count", 10);
    cBonusAction& action = bonus("min_start_delay=\"1024\" max_start_delay=\"1024\"", "percent=\"30\" time=\"128\"");
    action.check();
    ASSERT_TRUE(action.isActive());
    advance(128);
    action.check();
    ASSERT_FALSE(action.isActive());
    action.save();
    nextRun();

    // The next run finds the stored pause: no start before it is over.
    cBonusAction& again = bonus("min_start_delay=\"1024\" max_start_delay=\"1024\"", "percent=\"30\" time=\"128\"");
    EXPECT_FALSE(again.isWaitingForFirstStart());
    again.check();
    EXPECT_FALSE(again.isActive());
    advance(1023);
    again.check();
    EXPECT_FALSE(again.isActive());
    advance(1);
    again.check();
    EXPECT_TRUE(again.isActive());
}

TEST_F(ActionsTest, VersionUpdateStartsOncePerRun)
{
    // A profile of an older version (a new one has none) counts as updated: the first check
    // starts it whatever the missions.
    m_state->setInt("game_version", 10500);
    nextRun();
    ASSERT_TRUE(m_state->isGameVersionUpgraded());
    cBonusAction& action = bonus("", "percent=\"30\" time=\"10\" first_start_after_level=\"99\"");
    action.check();
    EXPECT_TRUE(action.isActive());
    advance(10);
    action.check();
    ASSERT_FALSE(action.isActive());
    // Not again in this run, even with the pause over.
    advance(600000);
    action.check();
    EXPECT_TRUE(action.isActive()); // the pause is over: the ordinary restart
    advance(10);
    action.check();
    EXPECT_FALSE(action.isActive());
    action.check();
    EXPECT_FALSE(action.isActive());
}

TEST_F(ActionsTest, NewProfileStartsAtItsFirstCheck)
{
    // The placeholder made before the player has a profile is new too, but no player's.
    cBonusAction& action = bonus("", "percent=\"30\" first_start_after_level=\"99\"");
    ASSERT_EQ(m_state->getInt("is_first_launch", 0), 1);
    ASSERT_FALSE(m_state->isGameVersionUpgraded());
    action.check();
    EXPECT_FALSE(action.isActive());

    // The player's first profile, as the first-profile form makes it.
    addProfile("Alice");
    m_state->resetProfile();
    m_state->load();
    action.check();
    EXPECT_TRUE(action.isActive());
    EXPECT_TRUE(noticeStored("start_bonus_action"));
    EXPECT_EQ(m_state->getInt("is_active_bonus_action", 0), 1);

    // A second profile made later in the run has its own action: the first one's running
    // period stays with the first profile.
    advance(1000);
    addProfile("Bob");
    m_state->resetProfile();
    m_state->load();
    EXPECT_FALSE(action.isActive());
    EXPECT_TRUE(action.isWaitingForFirstStart());
    action.check();
    EXPECT_TRUE(action.isActive());
    EXPECT_NEAR(action.getCountdown().getTimeLeft(), 86400.0f, 1.0f);

    // Its next run (shut-down clears the first-launch mark) starts nothing new: after the
    // period the action pauses as usual.
    m_state->setInt("is_first_launch", 0);
    nextRun();
    cBonusAction& again = bonus("min_start_delay=\"1024\" max_start_delay=\"1024\"", "percent=\"30\" first_start_after_level=\"99\"");
    EXPECT_TRUE(again.isActive());
    advance(86400);
    again.check();
    EXPECT_FALSE(again.isActive());
    again.check();
    EXPECT_FALSE(again.isActive());
}

TEST_F(ActionsTest, BonusTextFillsTimeLeftThenPercent)
{
    nextRun();
    m_state->setInt("finish_missions_count", 5);
    cBonusAction& action = bonus();
    action.check();
    advance(1);
    std::unique_ptr<guiText> both = textControl("%s left, +%d%");
    fillBonusActionText(both.get(), &action);
    EXPECT_EQ(both->getText(), L"23:59:59 left, +30%");
    // Each fill starts from the control's layout text: the next frame shows the new time.
    advance(1);
    fillBonusActionText(both.get(), &action);
    EXPECT_EQ(both->getText(), L"23:59:58 left, +30%");

    std::unique_ptr<guiText> percentOnly = textControl("+%d%");
    fillBonusActionText(percentOnly.get(), &action);
    EXPECT_EQ(percentOnly->getText(), L"+%d%");
    fillBonusActionText(percentOnly.get(), nullptr);
    EXPECT_EQ(percentOnly->getText(), L"+%d%");
}

TEST_F(ActionsTest, DaysBetweenCountsCalendarDays)
{
    struct sCase
    {
        const char* from;
        const char* to;
        int days;
    };
    const sCase cases[] = {
        {"2014-11-01 23:10:00", "2014-11-05", 4},
        {"2014-12-30", "2015-01-02", 3},
        {"2016-02-28", "2016-03-01", 2}, // 29 February counts
        {"2015-02-28", "2015-03-01", 1},
        {"2014-06-01", "2016-06-01", 731},
        {"2014-11-06", "2014-11-05", -1},
    };
    for (const sCase& c : cases)
    {
        std::tm from{};
        std::tm to{};
        parseDateTime(c.from, from);
        parseDateTime(c.to, to);
        EXPECT_EQ(daysBetween(from, to), c.days * 86400) << c.from << " to " << c.to;
    }
}

TEST_F(ActionsOnServerTest, ServerTimeStartsOnceUntilTheEndDate)
{
    struct sCase
    {
        const char* now;
        const char* end;
        float seconds; // the start's length; 0 for none
    };
    const sCase cases[] = {
        // The end date's time of day is not read: 1 November 23:10 to 5 November is 4 days.
        {"2014-11-01 23:10:00", "2014-11-05 12:00:00", 4 * 86400.0f},
        {"2014-12-30 10:00:00", "2015-01-02", 3 * 86400.0f},
        // Past the end: only the mark, saved, so the start never comes again.
        {"2014-11-20 10:00:00", "2014-11-05", 0.0f},
    };
    cTestNewYear2015Manager event;
    setNewYear2015Manager(&event);
    for (const sCase& c : cases)
    {
        // A profile on which neither the action nor the server-time start has run.
        m_state->setInt("WAS_STARTED_NEWYEAR_2015_ACTION", 0);
        m_state->setInt("is_active_bonus_action", 0);
        m_state->deleteString("bonus_action_countdown");
        cBonusAction& action =
            bonus(std::string("halloween2014_end_time=\"") + c.end + "\"", "percent=\"30\" first_start_after_level=\"99\"");
        action.update(0.0f);
        ASSERT_TRUE(action.isSubscribed());
        ASSERT_NO_FATAL_FAILURE(scriptTime(std::string(R"({"body": "{\"utc_time\": \")") + c.now + R"(\", \"tz_offset\": 0}"})"));
        ASSERT_NO_FATAL_FAILURE(askTime());
        EXPECT_EQ(action.isActive(), c.seconds > 0.0f) << c.now;
        if (c.seconds > 0.0f)
        {
            EXPECT_NEAR(action.getCountdown().getTimeLeft(), c.seconds, 1.0f) << c.now;
        }
        EXPECT_FLOAT_EQ(action.getTime(), 86400.0f);
        // The mark is in the saved profile.
        nextRun();
        EXPECT_EQ(m_state->getInt("WAS_STARTED_NEWYEAR_2015_ACTION", 0), 1) << c.now;
    }

    // Once per profile: a later answer starts nothing.
    cBonusAction& action = bonus("halloween2014_end_time=\"2014-11-05\"", "percent=\"30\" first_start_after_level=\"99\"");
    action.update(0.0f);
    ASSERT_NO_FATAL_FAILURE(scriptTime(R"({"body": "{\"utc_time\": \"2014-11-02 00:00:00\"}"})"));
    ASSERT_NO_FATAL_FAILURE(askTime());
    EXPECT_FALSE(action.isActive());
    // The action's end unsubscribes from the client that stays.
    installActionsManager(nullptr);
    ASSERT_NO_FATAL_FAILURE(scriptTime(R"({"body": "{\"utc_time\": \"2014-11-02 00:00:00\"}"})"));
    ASSERT_NO_FATAL_FAILURE(askTime());
    setNewYear2015Manager(nullptr);
}

TEST_F(ActionsOnServerTest, ErrorRepliesAreIgnored)
{
    const std::string condition = "halloween2014_end_time=\"2014-11-05\"";
    cBonusAction& action = bonus(condition, "percent=\"30\" first_start_after_level=\"99\"");
    // Without the New Year 2015 event nothing subscribes.
    action.update(0.0f);
    EXPECT_FALSE(action.isSubscribed());
    cTestNewYear2015Manager event;
    setNewYear2015Manager(&event);
    action.update(0.0f);
    ASSERT_TRUE(action.isSubscribed());

    // A server error, an error object and an answer without a readable date decide nothing: the
    // one start stays due.
    for (const char* answer : {R"({"status": 500, "body": "{}"})", R"({"body": "{\"errorCode\": 1003, \"errorMessage\": \"down\"}"})",
                               R"({"body": "{\"utc_time\": 5}"})", R"({"body": "{\"utc_time\": \"soon\"}"})"})
    {
        ASSERT_NO_FATAL_FAILURE(scriptTime(answer));
        ASSERT_NO_FATAL_FAILURE(askTime());
    }
    EXPECT_EQ(m_state->getInt("WAS_STARTED_NEWYEAR_2015_ACTION", 0), 0);
    EXPECT_FALSE(action.isActive());

    ASSERT_NO_FATAL_FAILURE(scriptTime(R"({"body": "{\"utc_time\": \"2014-11-03 08:00:00\"}"})"));
    ASSERT_NO_FATAL_FAILURE(askTime());
    EXPECT_TRUE(action.isActive());
    EXPECT_NEAR(action.getCountdown().getTimeLeft(), 2 * 86400.0f, 1.0f);
    EXPECT_EQ(m_state->getInt("WAS_STARTED_NEWYEAR_2015_ACTION", 0), 1);
    setNewYear2015Manager(nullptr);
}

TEST_F(ActionsTest, TheEffectiveDefencesStartIsInTheProfilesFileAtOnce)
{
    cActionsManager& manager = load("<r><a tag=\"effective_defence\"><condition repeat_mission_count=\"3\" period=\"3600\"/>"
                                    "<action bonus_money_multiplier=\"2\"/></a></r>");
    m_state->setInt("continuos_defeat_count", 3);
    manager.onMissionFinished(0);
    ASSERT_TRUE(manager.getAction(kActionEffectiveDefence)->isActive());
    // The game ends here without another save: the next run finds the defence running.
    nextRunFromFile();
    EXPECT_EQ(m_state->getInt("is_active_effective_defence_action", 0), 1);
}

TEST_F(ActionsTest, EffectiveDefenceRunsItsHourFromTheThirdDefeatInARow)
{
    const std::string file = "<r><a tag=\"effective_defence\"><condition repeat_mission_count=\"3\" period=\"3600\"/>"
                             "<action bonus_money_multiplier=\"2\"/></a></r>";
    const char* const notice = "start_effective_defense_action";
    auto defenceOf = [](cActionsManager& manager) { return manager.getAction(kActionEffectiveDefence); };
    cActionsManager* manager = &load(file);
    m_state->setInt("continuos_defeat_count", 2);
    manager->onMissionFinished(0);
    EXPECT_FALSE(defenceOf(*manager)->isActive());
    m_state->setInt("continuos_defeat_count", 3);
    manager->onMissionFinished(0);
    ASSERT_TRUE(defenceOf(*manager)->isActive());
    EXPECT_TRUE(noticeStored(notice));
    // Not during a tournament battle.
    m_state->setTournamentBattle(true);
    EXPECT_FALSE(defenceOf(*manager)->isActive());
    m_state->setTournamentBattle(false);

    // The next missions' ends within the hour keep it; the frames end it when the hour is over,
    // take its row and store the end in the profile's file.
    advance(1800);
    for (int defeats : {4, 0})
    {
        m_state->setInt("continuos_defeat_count", defeats);
        manager->onMissionFinished(0);
    }
    advance(1799);
    manager->updateAll(0.02f);
    EXPECT_TRUE(defenceOf(*manager)->isActive());
    EXPECT_TRUE(noticeStored(notice));
    advance(2);
    manager->updateAll(0.02f);
    EXPECT_FALSE(defenceOf(*manager)->isActive());
    EXPECT_FALSE(noticeStored(notice));
    nextRunFromFile();
    EXPECT_EQ(m_state->getInt("is_active_effective_defence_action", 1), 0);

    // An hour's pause follows: three defeats in a row within it start nothing, after it they do.
    manager = &load(file);
    m_state->setInt("continuos_defeat_count", 3);
    advance(3590);
    manager->onMissionFinished(0);
    EXPECT_FALSE(defenceOf(*manager)->isActive());
    advance(20);
    manager->onMissionFinished(0);
    ASSERT_TRUE(defenceOf(*manager)->isActive());

    // A restart keeps the time left.
    advance(1000);
    nextRun();
    manager = &load(file);
    auto* restored = dynamic_cast<cEffectiveDefenseAction*>(defenceOf(*manager));
    ASSERT_TRUE(restored && restored->isActive());
    EXPECT_NEAR(restored->getCountdown().getTimeLeft(), 2600.0f, 0.01f);
    advance(2601);
    manager->updateAll(0.02f);
    EXPECT_FALSE(restored->isActive());

    // A multiplier that would take money away reads as 1.
    for (auto [multiplier, expected] : {std::pair{"2", L"x2 money"}, std::pair{"1.5", L"x1.5 money"}, std::pair{"-2", L"x1 money"}})
    {
        cActionsManager& other = load(std::string("<r><a tag=\"effective_defence\"><action bonus_money_multiplier=\"") + multiplier +
                                      "\"/></a></r>");
        auto* defence = dynamic_cast<cEffectiveDefenseAction*>(other.getAction(kActionEffectiveDefence));
        std::unique_ptr<guiText> text = textControl("x%d money");
        fillEffectiveDefenceText(text.get(), defence);
        EXPECT_EQ(text->getText(), expected);
        fillEffectiveDefenceText(text.get(), defence);
        EXPECT_EQ(text->getText(), expected);
    }
}

TEST_F(ActionsTest, NewYearBonusRunsItsTimeOnceMarked)
{
    struct sCase
    {
        const char* time;
        const wchar_t* text;
    };
    for (const sCase& c : {sCase{"86400", L"24:00:00"}, sCase{"3725", L"1:02:05"}, sCase{"59.9", L"0:00:59"}, sCase{"-5", L"0:00:00"}})
    {
        cActionsManager& manager = load(std::string("<r><a tag=\"new_year_2014\"><action time=\"") + c.time + "\"/></a></r>");
        auto* action = dynamic_cast<cNewYear2014BonusAction*>(manager.getAction(kActionNewYear2014));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getDurationText(), c.text) << c.time;
    }

    cActionsManager& manager = load("<r><a tag=\"new_year_2014\"><action percent=\"20\" time=\"7200\" bonus_stars=\"50\"/></a></r>");
    auto* action = dynamic_cast<cNewYear2014BonusAction*>(manager.getAction(kActionNewYear2014));
    EXPECT_EQ(action->getBonusStars(), 50u);
    manager.updateAll(1.0f);
    EXPECT_FALSE(action->isActive());
    manager.markAction(kActionNewYear2014, true);
    EXPECT_TRUE(action->isActive());
    EXPECT_EQ(m_state->getInt("is_active_new_year_bonus_action", 0), 1);
    EXPECT_EQ(action->getTimeLeftText(), L"02:00:00");
    advance(7200);
    manager.updateAll(1.0f);
    EXPECT_FALSE(action->isActive());
    // No marking of an absent kind.
    manager.markAction(kActionBonus, true);
}

TEST_F(ActionsTest, FinishTimesRoundTripExactly)
{
    const char* const file = "<r><a tag=\"effective_defence\"><condition repeat_mission_count=\"1\" period=\"3600\"/></a>"
                             "<b tag=\"bonusaction\"><action percent=\"30\" time=\"86400\" first_start_after_level=\"1\"/></b>"
                             "<c tag=\"new_year_2014\"><action time=\"7200\"/></c></r>";
    const std::pair<int, const char*> keys[] = {{kActionEffectiveDefence, "bonus_effective_defence_countdown"},
                                                {kActionBonus, "bonus_action_countdown"},
                                                {kActionNewYear2014, "new_year_bonus_action_countdown"}};
    nextRun();
    m_state->setInt("finish_missions_count", 1);
    m_state->setInt("continuos_defeat_count", 1);
    // An instant a float cannot hold, to the millisecond.
    advance(77.125);
    cActionsManager& manager = load(file);
    manager.onMissionFinished(0);
    manager.updateAll(0.0f);
    manager.markAction(kActionNewYear2014, true);
    std::map<int, double> finishes;
    for (const auto& [kind, key] : keys)
    {
        ASSERT_TRUE(manager.getAction(kind)->isActive()) << key;
        finishes[kind] = kNow + 77.125 + (kind == kActionEffectiveDefence ? 3600 : kind == kActionBonus ? 86400 : 7200);
    }
    manager.saveAll();
    nextRun();
    cActionsManager& again = load(file);
    for (const auto& [kind, key] : keys)
        EXPECT_TRUE(m_state->hasString(key)) << key;
    auto finishOf = [&again](int kind) -> double {
        if (auto* bonus = dynamic_cast<cBonusAction*>(again.getAction(kind)))
            return bonus->getCountdown().getFinishTime();
        if (auto* defence = dynamic_cast<cEffectiveDefenseAction*>(again.getAction(kind)))
            return defence->getCountdown().getFinishTime();
        return dynamic_cast<cNewYear2014BonusAction*>(again.getAction(kind))->getCountdown().getFinishTime();
    };
    for (const auto& [kind, key] : keys)
        EXPECT_EQ(finishOf(kind), finishes[kind]) << key;

    // A profile of the float form still reads; damaged text falls back to it.
    for (const char* text : {"", "soon", "1e999", "1e300", "nan", "1700086400.5x"})
    {
        nextRun();
        m_state->setFloat("bonus_action_countdown", 1700086400.0f);
        m_state->setInt("is_active_bonus_action", 0);
        if (*text)
            m_state->setString("bonus_action_countdown", text);
        else
            m_state->deleteString("bonus_action_countdown");
        cActionsManager& old = load(file);
        auto* bonus = dynamic_cast<cBonusAction*>(old.getAction(kActionBonus));
        EXPECT_EQ(bonus->getCountdown().getFinishTime(), static_cast<double>(1700086400.0f)) << text;
        EXPECT_FALSE(bonus->isWaitingForFirstStart()) << text;
    }
}

TEST_F(ActionsTest, PurchasesGainTheActiveBonus)
{
    nextRun();
    m_state->setInt("finish_missions_count", 5);
    cPurchases purchases;
    sPurchaseInfo pack;
    pack.m_amount = 100;
    pack.m_priceText = L"1.99";
    purchases.addPurchase("pack", pack);
    EXPECT_EQ(purchases.getPurchase("pack").m_bonusAmount, 0);

    cBonusAction& action = bonus();
    EXPECT_EQ(purchases.getPurchase("pack").m_bonusAmount, 0);
    action.check();
    ASSERT_TRUE(action.isActive());
    const sPurchaseInfo info = purchases.getPurchase("pack");
    EXPECT_EQ(info.m_bonusAmount, 30);
    EXPECT_EQ(info.m_basePriceText, L"1.99");
    installActionsManager(nullptr);
    EXPECT_EQ(purchases.getPurchase("pack").m_bonusAmount, 0);
}

TEST_F(ActionsTest, ThePurchaseReportNamesTheRunningBonusAction)
{
    nextRun();
    m_state->setInt("finish_missions_count", 5);
    cScopedReports reports;
    const auto package = [&] {
        reports.events().clear();
        cTransactions::reportPurchase("pack");
        return reports.events().empty() ? std::string() : reports.events().back().params.at(1);
    };
    EXPECT_EQ(package(), "pack") << "no actions";
    cBonusAction& action = bonus();
    EXPECT_EQ(package(), "pack") << "the action waits for its start";
    action.check();
    ASSERT_TRUE(action.isActive());
    EXPECT_EQ(package(), "pack_Bonus30");
    installActionsManager(nullptr);
    EXPECT_EQ(package(), "pack");
}

TEST_F(ActionsTest, NewYearViewDescriptionAndApply)
{
    load("<r><a tag=\"new_year_2014\"><action percent=\"20\" time=\"7200\" bonus_stars=\"50\"/></a></r>");
    struct sCase
    {
        const char* layout;
        const wchar_t* shown;
    };
    const sCase cases[] = {
        {"%t: +%p%, %s stars", L"2:00:00: +20%, 50 stars"},
        {"+%p%, %s stars", L"+%p%, %s stars"},
    };
    for (const sCase& c : cases)
    {
        const std::string name = dataFolder() + kViewFile;
        std::ofstream(name, std::ios::trunc) << "<v><view><appearing_effect appear_time=\"0\"/><text tag=\"description\" "
                                                "font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" size=\"300,20\" string=\""
                                             << c.layout << "\"/></view></v>";
        cNewYear2014View view;
        auto* description = dynamic_cast<guiText*>(view.getChild("description"));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->getText(), c.shown) << c.layout;
    }

    // Apply: the battle goes on, the bonus runs, the stars come, the notice rises, all saved.
    cPausedBattle battle;
    cNewYear2014View view;
    const int stars = m_state->getStars();
    cNotification* notices = getNotification();
    const size_t queued = notices->getQueueSize() + (notices->getState() != 0 ? 1u : 0u);
    view.apply();
    EXPECT_EQ(notices->getQueueSize() + (notices->getState() != 0 ? 1u : 0u), queued + 1);
    EXPECT_FALSE(battle.m_pausedNow);
    EXPECT_TRUE(getActionsManager()->getAction(kActionNewYear2014)->isActive());
    EXPECT_EQ(m_state->getStars(), stars + 50);
    EXPECT_EQ(m_state->getInt("is_active_new_year_bonus_action", 0), 1);
    nextRun();
    EXPECT_EQ(m_state->getStars(), stars + 50);
}

TEST_F(ActionsTest, NewYearViewWithoutTheBonusGrantsNothing)
{
    cPausedBattle battle;
    cNewYear2014View view;
    const int stars = m_state->getStars();
    view.apply();
    EXPECT_FALSE(battle.m_pausedNow);
    EXPECT_EQ(m_state->getStars(), stars);
}

TEST_F(ActionsTest, NewYearAppearEffectZoomsSlidesAndRunsTheShow)
{
    gfxRenderer* renderer = gfxRenderer::getInstance();
    ASSERT_NE(renderer, nullptr);
    struct sCase
    {
        const char* keys;
        float halfwayZoom;
    };
    for (const sCase& c : {sCase{"appear_time=\"1\" appear_use_zoom=\"1\"", 0.5f}, sCase{"appear_time=\"1\"", 1.0f}})
    {
        const std::string xml = std::string("<e ") + c.keys + "/>";
        Engine::cXML node(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
        cNewYear2014AppearEffect effect;
        effect.load(&node, nullptr);
        EXPECT_TRUE(effect.isFinished());
        effect.start(true);
        ASSERT_NE(effect.getSanta(), nullptr);
        EXPECT_TRUE(effect.getSanta()->isStarted());
        // No battle and no floating texts: the run still goes on.
        effect.update(0.5f);
        const float zoom = renderer->getZoom();
        effect.apply(true);
        EXPECT_NEAR(renderer->getZoom(), c.halfwayZoom, 1e-4f) << c.keys;
        effect.apply(false);
        EXPECT_FLOAT_EQ(renderer->getZoom(), zoom);
        effect.update(0.5f);
        EXPECT_TRUE(effect.isFinished());
        effect.apply(true);
        EXPECT_FLOAT_EQ(renderer->getZoom(), zoom);
        // Disappearing to the end drops the show.
        effect.start(false);
        effect.update(1.0f);
        EXPECT_EQ(effect.getSanta(), nullptr);
    }

    // A delay holds the run while the show already plays.
    Engine::cXML delayed(reinterpret_cast<const uint8_t*>("<e appear_time=\"1\" delay=\"0.5\"/>"), 32);
    cNewYear2014AppearEffect effect;
    effect.load(&delayed, nullptr);
    effect.start(true);
    effect.update(0.4f);
    EXPECT_FLOAT_EQ(effect.getElapsed(), 0.0f);
    EXPECT_TRUE(effect.getSanta()->isStarted());
    effect.update(0.2f);
    effect.update(0.25f);
    EXPECT_FLOAT_EQ(effect.getElapsed(), 0.25f);
}
