// The engine object over its real services (SDL's offscreen driver, OpenAL's null driver): the
// orders of construction and destruction, a failing service, the run loop with the game's
// callbacks, the paused loop, the close request, Alt+Enter, the internet checks and the class
// name of the window.
#include "enginetestclock.h"
#include "enginetestkit.h"
#include "graphics/graphicsfixture.h"
#include "input/inputtestkit.h"

#include "debug.h"
#include "enginestring.h"
#include "net/httptransport.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <pthread.h>

using namespace Engine;
using namespace enginetest;

namespace
{
    // What the game's callbacks saw.
    struct sGameSide
    {
        std::vector<std::string> log;
        int frames = 0;
        int quitAfterFrames = 3;
        bool finishResult = true;
        int closeRequests = 0;
        std::function<void()> atStart;
        std::function<void()> atFinish;
    };

    sGameSide s_game;

    void countFrame(float)
    {
        if (++s_game.frames == s_game.quitAfterFrames)
            platform::quitApplication();
    }

    bool gameStart(uint32_t userData)
    {
        s_game.log.push_back("start " + std::to_string(userData) + (iLogic::getInstance() ? " with logic" : ""));
        iLogic::getInstance()->setUpdateCallback(countFrame);
        if (s_game.atStart)
            s_game.atStart();
        return true;
    }

    bool gameFinish(uint32_t userData)
    {
        s_game.log.push_back("finish " + std::to_string(userData) + (iGraphics::getInstance() ? " with graphics" : ""));
        if (s_game.atFinish)
            s_game.atFinish();
        return s_game.finishResult;
    }

    void gameClose()
    {
        ++s_game.closeRequests;
    }

    class EngineRun : public EngineTest
    {
    protected:
        void SetUp() override
        {
            EngineTest::SetUp();
            s_game = sGameSide();
            m_desc.onInit = gameStart;
            m_desc.onDeinit = gameFinish;
            m_desc.userData = 7;
        }

        void build() { m_engine.reset(createEngine(m_desc)); }

        enginetest::cTestClock m_clock;
    };

    // A transport the game would have made; its polls are counted and end the run after 20.
    class cCountedTransport : public iHttpTransport
    {
    public:
        void update() override
        {
            if (++m_polls == 20)
                platform::quitApplication();
        }
        bool post(const char*, int32_t, const HttpHeaders&, const std::string&, HttpCallback, intptr_t) override { return false; }
        bool postForm(const char*, int32_t, HttpCallback, intptr_t, ...) override { return false; }
        bool postParts(const char*, int32_t, const HttpFormParts&, HttpCallback, intptr_t) override { return false; }
        bool get(const char*, int32_t, const HttpHeaders&, const char*, HttpCallback, intptr_t) override { return false; }
        bool download(const char*, int32_t, HttpCallback, intptr_t) override { return false; }
        bool send(const char*, int32_t, const HttpHeaders&, const std::string&, HttpCallback, intptr_t) override { return false; }

        int m_polls = 0;
    };

    SDL_Window* sdlWindowOf(iEngine& engine)
    {
        return static_cast<SDL_Window*>(engine.getWindowHandle()->getNativeHandle());
    }

    void pushEvent(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // The window's close button, as the window system reports it.
    void pushCloseRequest()
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(sdlWindowOf(*iEngine::getInstance()));
        pushEvent(e);
    }

    SDL_Event quitEvent()
    {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return e;
    }
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

TEST_F(EngineTest, BuildsAfterTheLockAndDeletesInTheFixedOrder)
{
    for (bool noSound : {false, true})
    {
        SCOPED_TRACE(noSound ? "without sound" : "with sound");
        serviceLog().clear();
        m_desc.singleInstance = true;
        m_desc.noSound = noSound;
        m_engine = std::make_unique<cEngine>(m_desc, loggedMakers());
        EXPECT_TRUE(isLockHeld(ownLockPath()));
        EXPECT_EQ(m_desc.windowHandle, m_engine->getWindowHandle());
        EXPECT_EQ(static_cast<cEngine&>(*m_engine).getWindowClassName(), L"vornlake_engine_engine_tests");
        m_engine.reset();

        std::vector<std::string> expected = {"lock held"};
        for (const std::string& name : serviceNames())
            if (!(noSound && name == "sound"))
                expected.push_back("+" + name);
        for (const char* name : {"logic", "strings", "sound", "timer", "input", "graphics", "settings", "constants",
                                 "resources", "files", "store", "achievements", "report", "window"})
            if (!(noSound && std::string(name) == "sound"))
                expected.push_back(std::string("-") + name);
        EXPECT_EQ(serviceLog(), expected);
        EXPECT_TRUE(liveServices().empty());
        EXPECT_FALSE(isLockHeld(ownLockPath())) << "the lock goes with the engine";
        EXPECT_EQ(m_desc.windowHandle, nullptr) << "the descriptor keeps no window that is gone";
    }
}

TEST_F(EngineTest, UsesAWindowItIsGivenWithoutOwningIt)
{
    std::unique_ptr<iWindow> window = createEngineWindow();
    m_desc.windowHandle = window.get();
    m_engine.reset(createEngine(m_desc));
    EXPECT_EQ(m_engine->getWindowHandle(), window.get());
    EXPECT_TRUE(static_cast<cEngine&>(*m_engine).getWindowClassName().empty());
    m_engine.reset();
    EXPECT_EQ(m_desc.windowHandle, window.get());
    window->show(); // still there
}

TEST_F(EngineTest, ASecondEngineIsRefused)
{
    m_engine.reset(createEngine(m_desc));
    ApplicationDesc other;
    try
    {
        createEngine(other);
        FAIL() << "a second engine was made";
    }
    catch (const cString<char>& message)
    {
        EXPECT_EQ(message, "Object already exist.");
    }
    EXPECT_EQ(iEngine::getInstance(), m_engine.get());
}

class EngineStartFailure : public EngineTest, public ::testing::WithParamInterface<std::string>
{
};

// A service that cannot start ends construction with its message; what was built is deleted in
// the destructor's order and nothing is left for the next start to trip over.
TEST_P(EngineStartFailure, DeletesWhatWasBuiltAndPassesTheMessageOn)
{
    const std::string failing = GetParam();
    try
    {
        cEngine engine(m_desc, loggedMakers(failing));
        FAIL() << "the engine started";
    }
    catch (const cString<char>& message)
    {
        EXPECT_EQ(message, failing + " could not start");
    }
    std::vector<std::string> built;
    for (const std::string& name : serviceNames())
    {
        if (name == failing)
            break;
        built.push_back(name);
    }
    std::vector<std::string> expected;
    for (const std::string& name : built)
        expected.push_back("+" + name);
    for (const char* name : {"logic", "strings", "sound", "timer", "input", "graphics", "settings", "constants",
                             "resources", "files", "store", "achievements", "report", "window"})
        if (std::find(built.begin(), built.end(), name) != built.end())
            expected.push_back(std::string("-") + name);
    EXPECT_EQ(serviceLog(), expected);
    EXPECT_TRUE(liveServices().empty());
}

INSTANTIATE_TEST_SUITE_P(EachService, EngineStartFailure, ::testing::ValuesIn(serviceNames()),
                         [](const auto& info) { return info.param; });

TEST(EngineWindowClass, IsTheProgramsFileNameLowerCased)
{
    EXPECT_EQ(makeWindowClassName("/opt/games/game.EXE"), L"vornlake_game.exe");
    EXPECT_EQ(makeWindowClassName("/usr/games/Quillmarch"), L"vornlake_quillmarch");
    EXPECT_EQ(makeWindowClassName("quillmarch"), L"") << "no folder part";
    EXPECT_EQ(makeWindowClassName("/opt/games/"), L"") << "no file name";
    EXPECT_EQ(makeWindowClassName(""), L"");
    const std::string own = readProgramFile();
    EXPECT_EQ(own.substr(own.rfind('/')), "/engine_engine_tests");
}

// ---------------------------------------------------------------------------------------------
// The run loop

TEST_F(EngineRun, StartAndFinishCallbacksFrameTheLoop)
{
    for (bool finishResult : {true, false})
    {
        SCOPED_TRACE(finishResult);
        s_game.log.clear();
        s_game.frames = 0;
        s_game.finishResult = finishResult;
        build();
        EXPECT_TRUE(s_game.log.empty()) << "the start callback waits for run";
        EXPECT_EQ(m_engine->run(), finishResult ? 1 : 0);
        EXPECT_EQ(s_game.frames, 3);
        EXPECT_EQ(s_game.log, (std::vector<std::string>{"start 7 with logic", "finish 7 with graphics"}));
        m_engine.reset();
    }
}

TEST_F(EngineRun, FramesOnlyRunWhenNoEventIsWaiting)
{
    s_game.atStart = [] {
        for (int i = 0; i < 100; ++i)
        {
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            pushEvent(e);
        }
        pushEvent(quitEvent());
    };
    build();
    m_engine->run();
    EXPECT_EQ(s_game.frames, 0);
    EXPECT_EQ(s_game.log.back(), "finish 7 with graphics");
}

TEST_F(EngineRun, APausedLoopOnlyPollsAndWaitsAFewMillisecondsATurn)
{
    cCountedTransport transport;
    s_game.atStart = [&transport] {
        iEngine::getInstance()->httpTransport = &transport;
        iLogic::getInstance()->setPaused(true);
        iLogic::getInstance()->setRenderCallback([] { s_game.log.push_back("render"); });
    };
    build();
    m_clock.m_sleeps.clear();
    m_engine->run();
    EXPECT_EQ(transport.m_polls, 20);
    EXPECT_EQ(s_game.frames, 0) << "no game update while paused";
    EXPECT_EQ(std::count(s_game.log.begin(), s_game.log.end(), "render"), 0);
    EXPECT_EQ(m_clock.m_sleeps, std::vector<uint64_t>(20, cEngine::kIdleSleepMs * 1000));
    m_engine->httpTransport = nullptr;
}

TEST_F(EngineRun, ARunningLoopIsPacedByTheTimer)
{
    s_game.quitAfterFrames = 60;
    build();
    const uint64_t start = m_clock.monotonicMicroseconds();
    m_engine->run();
    // MaxFps 60: each frame sleeps out the rest of its 16.7 ms (truncated to whole ms).
    const uint64_t elapsedMs = (m_clock.monotonicMicroseconds() - start) / 1000;
    EXPECT_GE(elapsedMs, 60u * 16u);
    EXPECT_LE(elapsedMs, 60u * 17u);
}

TEST_F(EngineRun, TheWindowsCloseButtonAsksTheGameOrEndsTheLoop)
{
    struct sCase
    {
        const char* name;
        bool gameAnswers;
        int closeRequests;
    };
    // Without an answer the quit event follows at once; SDL's poll may still report one empty
    // queue before an event pushed while it handed out others.
    for (const sCase& c : {sCase{"no game answer", false, 0}, sCase{"game answers", true, 1}})
    {
        SCOPED_TRACE(c.name);
        s_game = sGameSide();
        s_game.atStart = [gameAnswers = c.gameAnswers] {
            if (gameAnswers)
                iLogic::getInstance()->setCloseCallback(gameClose);
            pushCloseRequest();
        };
        build();
        m_engine->run();
        EXPECT_EQ(s_game.closeRequests, c.closeRequests);
        if (c.gameAnswers)
            EXPECT_EQ(s_game.frames, 3) << "the game answered: the loop goes on until it quits";
        else
            EXPECT_LE(s_game.frames, 1);
        EXPECT_EQ(s_game.log.back(), "finish 7 with graphics");
        m_engine.reset();
    }
}

// A fault (an exception) that leaves a frame or a window event's handling ends the loop through
// the finish callback, which saves the profile; the trace and the last-error text say what it
// was, and run answers the fault. (The trace is checked where the engine_engine_trace test turns
// it on.)
TEST_F(EngineRun, AFaultLeavingAFrameOrAnEventEndsTheLoopThroughTheFinishCallback)
{
    static std::function<void()> s_fault;
    struct sCase
    {
        const char* where;
        std::function<void()> fault;
        const char* says;
    };
    const sCase cases[] = {
        {"a frame", [] { throw std::runtime_error("a broken frame"); }, "a broken frame"},
        {"a frame", [] { throw cString<char>("the engine's own text"); }, "the engine's own text"},
        {"a frame", [] { throw cString<wchar_t>(L"a wide text \u00e9"); }, "a wide text \xc3\xa9"},
        {"a frame", [] { throw 7; }, "unknown cause"},
        {"the close request", [] { throw std::logic_error("a broken handler"); }, "a broken handler"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.where) + ": " + c.says);
        s_game = sGameSide();
        s_fault = c.fault;
        const bool inFrame = std::string(c.where) == "a frame";
        s_game.atStart = [inFrame] {
            if (inFrame)
            {
                iLogic::getInstance()->setUpdateCallback([](float) {
                    if (++s_game.frames == 2)
                        s_fault();
                });
                return;
            }
            iLogic::getInstance()->setCloseCallback([] { s_fault(); });
            pushCloseRequest();
        };
        build();
        if (isTraceEnabled())
            testing::internal::CaptureStderr();
        EXPECT_EQ(m_engine->run(), cEngine::kRunFault);
        if (isTraceEnabled())
        {
            const std::string trace = testing::internal::GetCapturedStderr();
            EXPECT_NE(trace.find(std::string("(EE) A fault left the frame: ") + c.says), std::string::npos) << trace;
        }
        EXPECT_EQ(s_game.log.back(), "finish 7 with graphics");
        EXPECT_EQ(getErrorString(), std::string("a fault ended the game: ") + c.says);
        if (inFrame)
        {
            EXPECT_EQ(s_game.frames, 2) << "the loop went on after the fault";
        }
        m_engine.reset();
    }
    getErrorString().clear();
}

// A fault that leaves the finish callback after a normal quit ends the run as a fault in a frame
// does: traced, told in the last-error text and answered by run (not thrown on as a failed
// start), and the engine then ends in order and a new one starts and quits cleanly.
TEST_F(EngineRun, AFaultLeavingTheFinishCallbackAfterTheQuitEndsTheRunInOrder)
{
    s_game.atFinish = [] { throw std::runtime_error("a broken save"); };
    build();
    if (isTraceEnabled())
        testing::internal::CaptureStderr();
    EXPECT_EQ(m_engine->run(), cEngine::kRunFault);
    if (isTraceEnabled())
    {
        const std::string trace = testing::internal::GetCapturedStderr();
        EXPECT_NE(trace.find("(EE) A fault left the finish callback after the quit: a broken save"), std::string::npos) << trace;
    }
    EXPECT_EQ(s_game.frames, 3);
    EXPECT_EQ(s_game.log, (std::vector<std::string>{"start 7 with logic", "finish 7 with graphics"}));
    EXPECT_EQ(getErrorString(), "a fault in the game's finish after the quit: a broken save");
    m_engine.reset();
    EXPECT_EQ(iEngine::getInstance(), nullptr);

    s_game = sGameSide();
    getErrorString().clear();
    build();
    EXPECT_EQ(m_engine->run(), 1);
    EXPECT_EQ(s_game.log, (std::vector<std::string>{"start 7 with logic", "finish 7 with graphics"}));
    EXPECT_TRUE(getErrorString().empty());
}

TEST_F(EngineRun, TheMaximiseButtonTurnsTheFullScreenSettingOn)
{
    // The window's rules ask the engine for the settings and the constants; without an
    // only_windowed constant the game may go full screen.
    s_game.atStart = [] {
        bool fullscreen = false;
        iSettings::getInstance()->getBool("graphics", "fullscreen", fullscreen);
        s_game.log.push_back(fullscreen ? "full screen before" : "windowed before");
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MAXIMIZED;
        e.window.windowID = SDL_GetWindowID(sdlWindowOf(*iEngine::getInstance()));
        pushEvent(e);
    };
    build();
    m_engine->run();
    bool fullscreen = false;
    iSettings::getInstance()->getBool("graphics", "fullscreen", fullscreen);
    EXPECT_TRUE(fullscreen);
    EXPECT_NE(std::find(s_game.log.begin(), s_game.log.end(), "windowed before"), s_game.log.end());
}

TEST_F(EngineRun, ARaiseRequestBringsTheWindowForward)
{
    m_desc.singleInstance = true;
    m_engine = std::make_unique<cEngine>(m_desc, loggedMakers());
    cLoggedWindow::s_raises = 0;
    cLoggedWindow::s_restores = 0;
    // What a second start sends to the holder of the lock. Sent to this thread, so it is taken
    // before run() starts (a process-wide signal may land on a library's thread later).
    ASSERT_EQ(pthread_kill(pthread_self(), SIGUSR1), 0);
    m_engine->run();
    EXPECT_EQ(cLoggedWindow::s_raises + cLoggedWindow::s_restores, 1);
    EXPECT_FALSE(cInstanceLock::takeRaiseRequest()) << "answered once";
}

// ---------------------------------------------------------------------------------------------
// Alt+Enter, the internet checks

namespace
{
    int s_toggledCallbacks = 0;

    // A desktop whose work area decides whether the game fits in a window; browsers counted.
    class cDesk : public graphicstest::cFakeDesktop
    {
    public:
        bool launchBrowser(const std::string& url) override
        {
            m_opened.push_back(url);
            return true;
        }
        std::vector<std::string> m_opened;
    };

    class cNoInternetListener
    {
    public:
        void onNoInternet(uint32_t) { ++m_calls; }
        int m_calls = 0;
    };
}

TEST_F(EngineTest, AltEnterSwitchesAsTheConstantsAndTheDesktopAllow)
{
    struct sCase
    {
        const char* name;
        bool onlyWindowed;
        bool fits;
        bool fullscreen;
        bool fullscreenAfter;
        bool modeChange;
    };
    const sCase cases[] = {
        {"to full screen", false, true, false, true, true},
        {"back to a window", false, true, true, false, true},
        {"does not fit a window", false, false, false, false, false},
        {"only windowed, windowed", true, true, false, false, false},
        {"only windowed, full screen", true, true, true, false, true},
    };
    cDesk desk;
    platform::setPlatform(&desk);
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeUserConstants(std::string("<graphics only_windowed=\"") + (c.onlyWindowed ? "1" : "0") + "\"/>");
        desk.m_workWidth = c.fits ? 1920 : 640;
        desk.m_workHeight = c.fits ? 1040 : 480;
        m_engine.reset(createEngine(m_desc));
        m_engine->fullscreenToggledCallback = [] { ++s_toggledCallbacks; };
        s_toggledCallbacks = 0;
        iSettings::getInstance()->setBool("graphics", "fullscreen", c.fullscreen);
        iGraphics::getInstance()->setModeChangePending(false);

        // Alt+Enter through the window's rules, then the quit event ends the pump.
        SDL_Event altEnter = inputtest::keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
        altEnter.key.keysym.mod = KMOD_LALT;
        pushEvent(altEnter);
        pushEvent(quitEvent());
        m_engine->processMessages();

        bool fullscreen = !c.fullscreenAfter;
        iSettings::getInstance()->getBool("graphics", "fullscreen", fullscreen);
        EXPECT_EQ(fullscreen, c.fullscreenAfter);
        EXPECT_EQ(iGraphics::getInstance()->isModeChangePending(), c.modeChange);
        EXPECT_EQ(s_toggledCallbacks, 1) << "the game hears of every Alt+Enter";
        m_engine.reset();
    }
}

TEST_F(EngineTest, OpenUrlAndRequireInternetTellTheGameWhenOffline)
{
    cDesk desk;
    platform::setPlatform(&desk);
    m_engine.reset(createEngine(m_desc));
    cNoInternetListener listener;
    m_engine->noInternetSignal.connect(&listener, &cNoInternetListener::onNoInternet);

    iSettings::getInstance()->setInt("network", "force_online", 0);
    EXPECT_FALSE(m_engine->isInternetConnected());
    EXPECT_FALSE(m_engine->openUrl("https://example.org/", false));
    EXPECT_FALSE(m_engine->requireInternet());
    EXPECT_EQ(listener.m_calls, 2);
    EXPECT_TRUE(desk.m_opened.empty());

    iSettings::getInstance()->setInt("network", "force_online", 1);
    EXPECT_TRUE(m_engine->openUrl("https://example.org/", false));
    EXPECT_TRUE(m_engine->requireInternet());
    EXPECT_EQ(listener.m_calls, 2);
    EXPECT_EQ(desk.m_opened, std::vector<std::string>{"https://example.org/"});
    m_engine->noInternetSignal.disconnect(&listener, &cNoInternetListener::onNoInternet);
}
