// The frame logic: its key handlers, pause flags, the close request, the mouse position and the
// fixed order of one frame's steps.
#include "engine/framelogic.h"

#include "clock.h"
#include "engine/engine.h"
#include "engine/timer.h"
#include "graphics/framereadings.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "net/httptransport.h"
#include "net/socktransition.h"
#include "platform/inputcodes.h"
#include "platform/platform.h"
#include "scavenger.h"
#include "sound/soundmanager.h"
#include "ui/controldraw.h"
#include "ui/viewpasses.h"

namespace Engine
{
    namespace
    {
        constexpr int32_t kPrintScreenCode = 183;
        // The Alt keys going up and going down: taken here so the game's handlers of "any key"
        // do not see Alt+Enter and Alt+Tab.
        constexpr int32_t kAltCodes[] = {input::kScanLeftAlt, input::kScanRightAlt,
                                         input::kScanLeftAlt + input::kKeyPressed,
                                         input::kScanRightAlt + input::kKeyPressed};
        constexpr float kFrameRateSampleSeconds = 0.2f;

        void ignoreKey(void*) {}

        void screenshotKey(void* instance)
        {
            static_cast<cLogic*>(instance)->takeScreenshot();
        }

        // Milliseconds between two clock readings in microseconds.
        float millisecondsBetween(uint64_t fromUs, uint64_t toUs)
        {
            return static_cast<float>(toUs - fromUs) * 0.001f;
        }
    }

    // ---------------------------------------------------------------------------------------
    // The interface's own parts

    void iLogic::setAppPaused(bool paused)
    {
        if (m_appPausedCallback)
            m_appPausedCallback(paused);
    }

    void iLogic::onClose()
    {
        if (m_closeCallback)
            m_closeCallback();
    }

    // ---------------------------------------------------------------------------------------
    // Life, flags and small operations

    cLogic::cLogic()
    {
        if (iInput* input = iInput::getInstance())
        {
            for (int32_t code : kAltCodes)
                input->addKeyHandler(code, ignoreKey, nullptr);
            input->addKeyHandler(kPrintScreenCode, screenshotKey, this);
        }
        // The statistics overlay of the graphics device shows this frame logic's readings.
        setFrameReadingsSource([this] {
            sFrameReadings readings;
            readings.m_updateRate = m_frameRate;
            if (const iTime* timer = iTime::getInstance())
                readings.m_timerRate = timer->getFps();
            readings.m_mouse = m_mousePosition;
            return readings;
        });
    }

    cLogic::~cLogic()
    {
        setFrameReadingsSource(nullptr);
        if (iInput* input = iInput::getInstance())
        {
            for (int32_t code : kAltCodes)
                input->removeKeyHandler(code, ignoreKey, nullptr);
            input->removeKeyHandler(kPrintScreenCode, screenshotKey, this);
        }
    }

    void cLogic::setAppPaused(bool paused)
    {
        iLogic::setAppPaused(paused);
        m_appPaused = paused;
    }

    int32_t cLogic::close()
    {
        // Without a game answer to the close button (none registered yet), closing ends the game.
        if (m_closeCallback)
            onClose();
        else
            platform::quitApplication();
        return 0;
    }

    void cLogic::takeScreenshot()
    {
        if (iGraphics* graphics = iGraphics::getInstance())
            graphics->saveScreenshot(L"screenshot.jpg", 0, 0, 0, 0);
    }

    void cLogic::updateMousePosition()
    {
        // The platform gives the cursor relative to the client area's corner, which is where the
        // graphics device's picture starts: its screen offset is already taken off.
        int x = 0, y = 0;
        if (!platform::getCursorPosition(x, y))
            return;
        const cVector2 client(static_cast<float>(x), static_cast<float>(y));
        if (iGraphics* graphics = iGraphics::getInstance())
            graphics->screenToGame(client, m_mousePosition);
        else
            m_mousePosition = client;
    }

    // ---------------------------------------------------------------------------------------
    // One frame

    void cLogic::stepViewsOfFrame()
    {
        ++m_framesSinceSample;
        const iTime* timer = iTime::getInstance();
        stepViews(timer ? timer->getDeltaTime() : 0.0f);
        if (m_viewsChangedCallback)
            m_viewsChangedCallback();
    }

    void cLogic::sampleFrameRate()
    {
        const iTime* timer = iTime::getInstance();
        if (!timer)
            return;
        const float now = timer->getTotalTime();
        if (now - m_lastSampleTime > kFrameRateSampleSeconds)
        {
            m_frameRate = static_cast<float>(m_framesSinceSample) / (now - m_lastSampleTime);
            m_lastSampleTime = now;
            m_framesSinceSample = 0;
        }
    }

    void cLogic::update()
    {
        const uint64_t startUs = getClock().monotonicMicroseconds();
        // The network polls run even while paused, so answers and pushed messages keep flowing.
        if (cSockTransition* sockets = cSockTransition::getInstance())
            sockets->update();
        if (iEngine* engine = iEngine::getInstance(); engine && engine->httpTransport)
            engine->httpTransport->update();
        if (m_paused)
        {
            cScavenger::freeDiscarded();
            return;
        }

        updateMousePosition();
        iTime* timer = iTime::getInstance();
        if (timer)
            timer->update();
        if (iInput* input = iInput::getInstance())
            input->update();
        if (!m_appPaused)
            stepViewsOfFrame();
        sampleFrameRate();

        const uint64_t renderStartUs = getClock().monotonicMicroseconds();
        m_updateTime = millisecondsBetween(startUs, renderStartUs);
        render();
        const uint64_t renderEndUs = getClock().monotonicMicroseconds();
        m_renderTime = millisecondsBetween(renderStartUs, renderEndUs);

        if (cSoundManager* sound = cSoundManager::getInstance())
            sound->update();
        if (m_updateCallback)
            m_updateCallback(timer ? timer->getDeltaTime() : 0.0f);
        cScavenger::freeDiscarded();
        m_updateTime += millisecondsBetween(renderEndUs, getClock().monotonicMicroseconds());
    }

    void cLogic::render()
    {
        iGraphics* graphics = iGraphics::getInstance();
        if (m_renderCallback)
        {
            // The game begins and ends its frame itself.
            m_renderCallback();
            if (graphics)
                graphics->present();
            return;
        }
        iTime* timer = iTime::getInstance();
        if (!graphics || !timer || !timer->takeRenderFlag())
            return;
        graphics->beginFrame();
        drawControls(drawControl);
        graphics->endFrame();
    }
}
