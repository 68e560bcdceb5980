// The frame logic over the real window, graphics device, input device, timer and views: the
// fixed order of a frame's steps, what a paused or background frame leaves out, the mouse in
// game coordinates, the Print Screen key and the close request.
#include "enginetestclock.h"
#include "graphics/graphicsfixture.h"
#include "input/inputtestkit.h"

#include "engine/engine.h"
#include "engine/framelogic.h"
#include "engine/timer.h"
#include "net/httptransport.h"
#include "net/socktransition.h"
#include "scavenger.h"
#include "socket/packetserver.h"
#include "ui/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace Engine;

namespace
{
    std::vector<std::string> s_log;

    void record(const std::string& step)
    {
        s_log.push_back(step);
    }

    // The engine's fields that the frame logic reads; no services of its own.
    class cEngineFields : public iEngine
    {
    public:
        iWindow* getWindowHandle() const override { return nullptr; }
        void* getInstanceHandle() const override { return nullptr; }
        bool isInternetConnected() override { return false; }
    };

    // Stands in for the game's transport: the real one's poll cannot be seen from outside.
    class cPolledTransport : public iHttpTransport
    {
    public:
        void update() override { record("http"); }
        bool post(const char*, int32_t, const HttpHeaders&, const std::string&, HttpCallback, intptr_t) override { return false; }
        bool postForm(const char*, int32_t, HttpCallback, intptr_t, ...) override { return false; }
        bool postParts(const char*, int32_t, const HttpFormParts&, HttpCallback, intptr_t) override { return false; }
        bool get(const char*, int32_t, const HttpHeaders&, const char*, HttpCallback, intptr_t) override { return false; }
        bool download(const char*, int32_t, HttpCallback, intptr_t) override { return false; }
        bool send(const char*, int32_t, const HttpHeaders&, const std::string&, HttpCallback, intptr_t) override { return false; }
    };

    // The socket connection manager whose per-frame step leaves a mark.
    class cWatchedSockets : public cSockTransition
    {
    public:
        void update() override
        {
            record("socket");
            cSockTransition::update();
        }
    };

    class cWatchedTimer : public cTimer
    {
    public:
        void update() override
        {
            record("timer");
            cTimer::update();
        }
    };

    class cWatchedInput : public cInput
    {
    public:
        using cInput::cInput;
        void update() override
        {
            record("input");
            cInput::update();
        }
    };

    class cWatchedGraphics : public cGraphics
    {
    public:
        using cGraphics::cGraphics;
        void beginFrame() override
        {
            record("beginFrame");
            cGraphics::beginFrame();
        }
        void endFrame() override
        {
            record("endFrame");
            cGraphics::endFrame();
        }
        void present() override
        {
            record("present");
            cGraphics::present();
        }
        void saveScreenshot(const std::wstring& fileName, int32_t left, int32_t top, int32_t width, int32_t height) override
        {
            record("screenshot " + wideToUtf8(fileName) + " " + std::to_string(left) + " " + std::to_string(top) + " "
                   + std::to_string(width) + " " + std::to_string(height));
        }
    };

    class cWatchedView : public cView
    {
    public:
        cWatchedView() : cView(nullptr) {}
        ~cWatchedView() override { record("view deleted"); }
        void update() override { record("view update"); }
        void render() override { record("view render"); }
    };

    // The cursor where a test puts it; quitting is counted instead of posted.
    class cFrameDesk : public graphicstest::cFakeDesktop
    {
    public:
        bool getCursorPosition(int& x, int& y) override
        {
            x = m_cursorX;
            y = m_cursorY;
            return m_hasCursor;
        }
        void postQuit() override { ++m_quits; }

        bool m_hasCursor = false;
        int m_cursorX = 0;
        int m_cursorY = 0;
        int m_quits = 0;
    };

    class FrameLogic : public graphicstest::GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            platform::setPlatform(&m_desk);
            s_log.clear();
            startConfig();
            openWindow(800, 600);
            m_graphics = std::make_unique<cWatchedGraphics>(*m_window);
            m_input = std::make_unique<cWatchedInput>(m_window.get());
            m_forwarder.input = m_input.get();
            m_timer = std::make_unique<cWatchedTimer>();
            m_logic = std::make_unique<cLogic>();
            m_engine.httpTransport = &m_transport;
        }

        void TearDown() override
        {
            for (cView* view : m_views)
                cScavenger::discard(view);
            cScavenger::freeDiscarded();
            m_logic.reset();
            m_timer.reset();
            m_input.reset();
            GraphicsTest::TearDown();
        }

        // A top-level view on the update and render lists.
        cWatchedView* addView()
        {
            auto* view = new cWatchedView;
            view->showNow();
            view->enable();
            view->enableUpdate();
            m_views.push_back(view);
            return view;
        }

        // One frame; returns the steps it took.
        std::vector<std::string> frame()
        {
            s_log.clear();
            m_logic->update();
            return s_log;
        }

        enginetest::cTestClock m_testClock;
        cFrameDesk m_desk;
        cEngineFields m_engine;
        cPolledTransport m_transport;
        inputtest::cInputForwarder m_forwarder;
        std::unique_ptr<cWatchedInput> m_input;
        std::unique_ptr<cWatchedTimer> m_timer;
        std::unique_ptr<cLogic> m_logic;
        std::vector<cView*> m_views;
    };

    // The game's callbacks: they log, and the update callback discards the view it is given.
    cView* s_discardInUpdate = nullptr;
    float s_lastDelta = -1.0f;

    void gameRender() { record("game render"); }
    void gameUpdate(float deltaTime)
    {
        s_lastDelta = deltaTime;
        record("game update");
        if (s_discardInUpdate)
            cScavenger::discard(s_discardInUpdate);
        s_discardInUpdate = nullptr;
    }
    void viewsChanged() { record("views changed"); }
    void appPaused(bool paused) { record(paused ? "app paused" : "app resumed"); }
    void recordGameClose() { record("game close"); }
}

TEST_F(FrameLogic, RunsTheStepsOfAFrameInTheirOrder)
{
    struct sCase
    {
        const char* name;
        bool paused;
        bool appPaused;
        std::vector<std::string> steps;
    };
    const std::vector<sCase> cases = {
        {"running", false, false,
         {"socket", "http", "timer", "input", "view update", "view render", "views changed", "game render", "present",
          "game update", "view deleted"}},
        // In the background the game goes on but the views stand still.
        {"background", false, true, {"socket", "http", "timer", "input", "game render", "present", "game update", "view deleted"}},
        // Minimised or paused by the game: only the network polls and the deferred deletion.
        {"paused", true, false, {"socket", "http", "view deleted"}},
    };
    cWatchedSockets sockets;
    m_logic->setRenderCallback(gameRender);
    m_logic->setUpdateCallback(gameUpdate);
    m_logic->setViewsChangedCallback(viewsChanged);
    addView();
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_logic->setPaused(c.paused);
        m_logic->setAppPaused(c.appPaused);
        // A view on no list, discarded by the game's update, or before the frame when no
        // update runs.
        auto* doomed = new cWatchedView;
        if (c.paused)
            cScavenger::discard(doomed);
        else
            s_discardInUpdate = doomed;
        EXPECT_EQ(frame(), c.steps);
    }
}

TEST_F(FrameLogic, AnswersFromTheFrameServerArriveThroughTheFramesAlsoWhilePaused)
{
    socktest::cPacketServer server;
    ASSERT_NE(server.port(), 0) << "the frame server did not start";
    cSockTransition sockets;
    sockets.open("127.0.0.1", server.port());
    auto ask = [&](const std::string& command, std::string& answer) {
        cSockTransition::sRequest& r = sockets.pushRequest(1, 0, false, [&answer](uint32_t, uint32_t, cSockRecvPacket* packet, int32_t code) {
            record("answer");
            answer = code == 1 ? "" : "failed";
            if (packet)
            {
                std::string bytes(packet->getExpectedSize() - packet->getSize(), '\0');
                packet->serialize(bytes.data(), uint32_t(bytes.size()));
                answer += bytes;
            }
        });
        std::string framed = socktest::frame(command);
        r.packet.serialize(framed.data(), uint32_t(framed.size()));
    };
    // Frames until the answer comes (the socket runs in real time: a bound far beyond a loaded
    // machine's need); the steps of that frame.
    auto framesUntil = [&](const std::string& answer) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (answer.empty() && std::chrono::steady_clock::now() < end)
        {
            frame();
            if (answer.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return s_log;
    };

    std::string probe, running, paused;
    ask("O", probe); // the manager's first exchange is the probe: a one-byte answer
    ask("Arunning", running);
    framesUntil(running);
    EXPECT_EQ(running, "running");

    // Paused, the frame is only the polls and the deferred deletion; the answer still comes.
    m_logic->setPaused(true);
    ask("Apaused", paused);
    const std::vector<std::string> steps = framesUntil(paused);
    EXPECT_EQ(paused, "paused");
    EXPECT_EQ(steps, (std::vector<std::string>{"answer", "http"}));
}

TEST_F(FrameLogic, GivesTheGameTheTimersScaledStep)
{
    m_logic->setUpdateCallback(gameUpdate);
    m_timer->setTimeScale(0.5f);
    m_testClock.advanceMs(10);
    frame();
    EXPECT_FLOAT_EQ(s_lastDelta, m_timer->getDeltaTime());
    EXPECT_FLOAT_EQ(s_lastDelta, 0.5f * m_timer->getRealDeltaTime());
}

TEST_F(FrameLogic, WithoutARenderCallbackDrawsOnlyWhenTheTimerOwesADraw)
{
    EXPECT_EQ(frame(), (std::vector<std::string>{"http", "timer", "input", "beginFrame", "endFrame"}))
        << "a draw is owed at start";
    m_timer->setRenderFlag(false);
    // With no draw owed, render draws nothing.
    s_log.clear();
    m_logic->render();
    EXPECT_TRUE(s_log.empty());
}

TEST_F(FrameLogic, AppPausedCallbackHearsTheFlagBeforeItIsStored)
{
    m_logic->setAppPausedCallback(appPaused);
    m_logic->setAppPaused(true);
    EXPECT_TRUE(m_logic->isAppPaused());
    m_logic->setAppPaused(false);
    EXPECT_FALSE(m_logic->isAppPaused());
    EXPECT_EQ(s_log, (std::vector<std::string>{"app paused", "app resumed"}));
}

TEST_F(FrameLogic, MouseIsTheCursorInTheClientAreaInGameCoordinates)
{
    // The window sits away from the desktop's corner: its offset must not be taken off twice.
    m_window->setPosition(200, 100);
    sWindowRect client;
    ASSERT_TRUE(m_window->getClientRect(client));
    ASSERT_EQ(client.left, 200);
    m_desk.m_hasCursor = true;
    m_desk.m_cursorX = 120;
    m_desk.m_cursorY = 45;
    frame();
    EXPECT_FLOAT_EQ(m_logic->getMousePosition().x, 120.0f);
    EXPECT_FLOAT_EQ(m_logic->getMousePosition().y, 45.0f);

    // Without a window to ask, the last position stays.
    m_desk.m_hasCursor = false;
    m_desk.m_cursorX = 7;
    frame();
    EXPECT_FLOAT_EQ(m_logic->getMousePosition().x, 120.0f);
}

TEST_F(FrameLogic, PrintScreenAsksForAScreenshotOncePerPress)
{
    using inputtest::keyEvent;
    const SDL_Event down = keyEvent(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, true);
    const SDL_Event up = keyEvent(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, false);
    for (SDL_Event e : {down, up})
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    while (processNextWindowEvent(m_forwarder) == eWindowEventResult::kHandled)
    {
    }
    const std::vector<std::string> steps = frame();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "screenshot screenshot.jpg 0 0 0 0"), 1);

    // Gone with the frame logic.
    m_logic.reset();
    for (SDL_Event e : {down, up})
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    while (processNextWindowEvent(m_forwarder) == eWindowEventResult::kHandled)
    {
    }
    s_log.clear();
    m_input->update();
    EXPECT_EQ(std::count(s_log.begin(), s_log.end(), "screenshot screenshot.jpg 0 0 0 0"), 0);
}

TEST_F(FrameLogic, CloseRequestGoesToTheGameOrEndsTheRunLoop)
{
    EXPECT_EQ(m_logic->close(), 0);
    EXPECT_EQ(m_desk.m_quits, 1) << "no game answer registered: the program ends";
    m_logic->setCloseCallback(recordGameClose);
    m_logic->close();
    EXPECT_EQ(m_desk.m_quits, 1);
    EXPECT_EQ(s_log, std::vector<std::string>{"game close"});
}
