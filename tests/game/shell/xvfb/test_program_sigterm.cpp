// SIGTERM at each stage of the program's start (the splash, the staged initialisation, the main
// menu's building), on a plain profile and on one whose events file holds 100,000 messages: the
// program ends soon (the goal is 1 s) through its orderly finish (exit status 0), the profile's
// property file and its backup still parse and hold the progress, and the events file every
// message. SIGTERM during the engine's own start (held in its window set-up by a display that
// never answers) ends the program at once, with exit status 0 and nothing written.
#include "startfolders.h"

#include "platform/socket.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

using namespace menuprogram;
using namespace std::chrono_literals;

TEST(SigtermProgramOnX, EachStageOfTheStartEndsSoonWithTheProfileWhole)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the test starts its own Xvfb and sets DISPLAY";
    struct sStage
    {
        const char* name;
        const char* line; // traced as the stage begins
    };
    const sStage stages[] = {
        {"splash", " --- Precaching resources for mode: 0"},
        // The step that reads the profile and its events.
        {"init", "initGameStep 2"},
        {"menu", " --- Precaching resources for mode: 1"},
    };
    for (const bool manyEvents : {false, true})
        for (const sStage& stage : stages)
        {
            const std::string name = std::string(stage.name) + (manyEvents ? "-many" : "-plain");
            SCOPED_TRACE(name);
            const std::string home = qmtest::caseDir() + "/" + name + "-home";
            startfolders::prepare(home, manyEvents);
            sRun run;
            ASSERT_NO_FATAL_FAILURE(launch(run, name, home));
            ASSERT_TRUE(run.traced(stage.line, 120s)) << run.text();
            const auto sent = std::chrono::steady_clock::now();
            ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
            // The goal is 1 s; the guard leaves a busy machine room.
            const std::optional<int> status = run.game->waitFor(20s);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
            const std::string trace = run.text();
            EXPECT_EQ(status, std::optional<int>(0)) << trace.substr(trace.size() > 4000 ? trace.size() - 4000 : 0);
            std::printf("SIGTERM in the %s: the program ended %.3f s later (goal: 1 s)\n", name.c_str(), seconds);
            RecordProperty(name + "_seconds", std::to_string(seconds));

            EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
            EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home) + ".backup"), startfolders::kCoins);
            if (manyEvents)
            {
                EXPECT_EQ(startfolders::preparedEventsIn(startfolders::eventsFile(home)), startfolders::kManyEvents);
            }
        }
}

TEST(SigtermProgramOnX, DuringTheEnginesWindowSetUpItEndsAtOnceWithoutWritingAProfile)
{
    // A display that takes the connection and never answers holds the program inside its window
    // set-up (the X connection waits for the server's greeting) for as long as the test likes.
    Engine::cSocket display(Engine::kSockFamilyInet, Engine::kSockStream, 0);
    Engine::cNetAddrIn address("127.0.0.1", 0);
    ASSERT_TRUE(display.bind(address) && display.listen(1) && display.getSockName(address) && display.setNonBlocking(true));
    ASSERT_GT(address.getPort(), 6000) << "an X display number is the port less 6000";
    const std::string home = qmtest::caseDir() + "/home";
    startfolders::prepare(home, false);
    const std::string number = std::to_string(address.getPort() - 6000);
    sRun run;
    run.dir = qmtest::caseDir() + "/run";
    run.trace = run.dir + "/trace.txt";
    std::filesystem::create_directories(run.dir + "/run");
    run.game = std::make_unique<cChildProgram>(underTimeout({qmtest::pathFromEnvironment("QM_GAME_PROGRAM")}),
                                               std::map<std::string, std::optional<std::string>>{{"DISPLAY", "127.0.0.1:" + number},
                                                                                                 {"SDL_VIDEODRIVER", "x11"},
                                                                                                 {"XDG_RUNTIME_DIR", run.dir + "/run"},
                                                                                                 {"XDG_DATA_HOME", home},
                                                                                                 {"QUILLMARCH_TRACE", "1"}},
                                               run.trace);
    ASSERT_TRUE(run.game->started());
    Engine::cSocket connection;
    ASSERT_TRUE(waitUntil([&] {
        connection = display.accept();
        return connection.isValid() || run.game->waitFor(0ms);
    }, 120s)) << run.text();
    ASSERT_TRUE(connection.isValid()) << "the program ended before it reached the display\n" << run.text();

    ASSERT_EQ(kill(run.game->pid(), SIGTERM), 0);
    // At once: nothing is waited for; the guard leaves a busy machine room.
    EXPECT_EQ(run.game->waitFor(20s), std::optional<int>(0)) << run.text();
    EXPECT_NE(run.text().find("A quit signal during the engine's start: the program ends at once."), std::string::npos) << run.text();
    // The profile, written before, is as it was; nothing else was saved.
    EXPECT_EQ(startfolders::coinsIn(startfolders::propertyFile(home)), startfolders::kCoins);
    EXPECT_FALSE(std::filesystem::exists(startfolders::eventsFile(home)));
    connection.close();
    display.close();
}
