// The engine's run loop and the window's events: one event per turn, a frame whenever none is
// waiting, Alt+Enter, and the calls the window's rules make on the services.
#include "engineimpl.h"

#include "config/constants.h"
#include "config/settings.h"
#include "debug.h"
#include "engine/framelogic.h"
#include "engine/store.h"
#include "graphics/graphics.h"
#include "input/input.h"
#include "instancelock.h"
#include "net/networkpresence.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "sound/soundmanager.h"

namespace Engine
{
    // ---------------------------------------------------------------------------------------
    // The loop

    int cEngine::run()
    {
        // The game's callbacks may hold what a quit must save: a quit signal goes through the loop.
        platform::quitSignalsBecomeEvents();
        debugLog("(II) The run loop starts: a quit signal ends the game in order from now on.");
        // Runs before the try block below, so an exception from it leaves run() without passing
        // through endAfterFault.
        onStart();
        // Each turn takes at most one event, and a frame runs only when none was waiting. Three
        // queued events therefore take three turns before the next frame.
        for (;;)
        {
            eWindowEventResult result = eWindowEventResult::kHandled;
            try
            {
                answerRaiseRequest();
                result = processNextWindowEvent(*this);
                if (result == eWindowEventResult::kNone)
                    runFrame();
            }
            catch (...)
            {
                // The exception is handed on as a pointer, so it can be described after the finish
                // callback has been set up. No frame follows a fault.
                return endAfterFault(std::current_exception());
            }
            // Tested outside the try block because endAfterQuit catches its own faults; the finish
            // callback is thus not run a second time by endAfterFault.
            if (result == eWindowEventResult::kQuit)
                return endAfterQuit();
        }
    }

    // Returns 1 when the callback reports true and 0 when it reports false, so 0 does not stand
    // for success here. A fault in the callback gives kRunFault.
    int cEngine::endAfterQuit()
    {
        debugLog("(II) The quit event was taken: the finish callback runs.");
        try
        {
            const bool finished = onFinish();
            debugLog("(II) The finish callback returned %d.", finished ? 1 : 0);
            return finished ? 1 : 0;
        }
        catch (...)
        {
            // What the callback had not done yet stays undone; the engine's own services still
            // end in their order when the engine is deleted.
            const std::string what = describeFault(std::current_exception());
            debugLog("(EE) A fault left the finish callback after the quit: %s. The game ends.", what.c_str());
            getErrorString() = "a fault in the game's finish after the quit: " + what;
            return kRunFault;
        }
    }

    int cEngine::endAfterFault(std::exception_ptr fault)
    {
        // The frame was left half done; what the game holds is still whole enough to save, and
        // ending without the finish callback would lose the profile's progress since its last save.
        const std::string what = describeFault(fault);
        debugLog("(EE) A fault left the frame: %s. The finish callback saves the profile; the game ends.", what.c_str());
        // This runs inside run()'s catch block, where a second exception would leave the loop
        // altogether. It is therefore caught and logged.
        try
        {
            const bool finished = onFinish();
            debugLog("(II) The finish callback returned %d after the fault.", finished ? 1 : 0);
        }
        catch (...)
        {
            debugLog("(EE) The finish callback failed as well: %s", describeFault(std::current_exception()).c_str());
        }
        // The error text names the first fault, even if the callback failed too, and the return
        // value is kRunFault however the callback ended.
        getErrorString() = "a fault ended the game: " + what;
        return kRunFault;
    }

    // The store is updated after the frame logic and also without one, so its work goes on while
    // the logic is paused.
    void cEngine::runFrame()
    {
        iLogic* logic = iLogic::getInstance();
        if (logic)
            logic->update();
        if (cInAppPurchase* store = getStore())
            store->update();
        // A paused frame does no pacing of its own: without this wait a minimised game would
        // keep a whole core busy.
        if ((logic && logic->isPaused()) || (m_window && m_window->isMinimized()))
            platform::sleepMs(kIdleSleepMs);
    }

    // Handles events without running frames and returns only once the quit event is taken.
    // Exceptions from the handlers pass to the caller.
    void cEngine::processMessages()
    {
        for (;;)
        {
            const eWindowEventResult result = processNextWindowEvent(*this);
            if (result == eWindowEventResult::kQuit)
                return;
            // The short sleep applies only to an empty queue, so waiting events are handled
            // without delay.
            if (result == eWindowEventResult::kNone)
                platform::sleepMs(1);
        }
    }

    void cEngine::answerRaiseRequest()
    {
        // The request is taken before the window is tested, so one that arrives without a window
        // is used up, not kept for later.
        if (!cInstanceLock::takeRaiseRequest() || !m_window)
            return;
        debugLog("(II) A second start asked for the window: it comes forward.");
        // A minimised window has to be restored to be seen; one that is already open just needs to
        // come to the front.
        if (m_window->isMinimized())
            m_window->restore();
        else
            m_window->raise();
    }

    bool cEngine::isInternetConnected()
    {
        return isNetworkPresent();
    }

    // ---------------------------------------------------------------------------------------
    // Alt+Enter

    void cEngine::toggleFullscreen()
    {
        iSettings* settings = iSettings::getInstance();
        iGraphics* graphics = iGraphics::getInstance();
        // Both are needed: the setting holds the wanted mode, and graphics has to be told that it
        // changed.
        if (settings && graphics)
        {
            bool fullscreen = false;
            settings->getBool("graphics", "fullscreen", fullscreen);
            bool onlyWindowed = false;
            if (iConstants* constants = iConstants::getInstance())
                constants->getBool("graphics", "only_windowed", onlyWindowed, false);
            // When only windowed mode is allowed, the toggle can turn fullscreen off but not on.
            // If the setting is already off, no mode change is requested.
            if (onlyWindowed)
            {
                if (fullscreen)
                {
                    settings->setBool("graphics", "fullscreen", false);
                    graphics->setModeChangePending(true);
                }
            }
            else if (graphics->isWindowedAvailable())
            {
                // Stores the opposite mode and marks a change as pending; the switch itself is not
                // made here.
                settings->setBool("graphics", "fullscreen", !fullscreen);
                graphics->setModeChangePending(true);
            }
        }
        // Called in every case, even when no setting changed or a service is missing.
        iEngine::toggleFullscreen();
    }

    // ---------------------------------------------------------------------------------------
    // What the window's rules call

    void cEngine::onCloseRequest()
    {
        // The first of the three that exists decides: the handler, then the frame logic, then a
        // plain quit. With a handler set, neither of the others is called, so closing is up to the
        // handler.
        if (closeHandler)
            closeHandler();
        else if (iLogic* logic = iLogic::getInstance())
            logic->close();
        else
            platform::quitApplication();
    }

    void cEngine::onAcquireInput(bool acquire)
    {
        // Null before build has made the input and after destroyServices has reset it; window
        // events at those times are ignored.
        if (cInput* input = m_input.get())
        {
            if (acquire)
                input->acquireDevices();
            else
                input->unacquireDevices();
        }
    }

    void cEngine::onAppPaused(bool paused)
    {
        if (iLogic* logic = iLogic::getInstance())
            logic->setAppPaused(paused);
    }

    void cEngine::onLogicPaused(bool paused)
    {
        if (iLogic* logic = iLogic::getInstance())
            logic->setPaused(paused);
    }

    void cEngine::onSoundPaused(bool paused)
    {
        // Sound pauses with the window only while a frame logic runs the game.
        if (paused && !iLogic::getInstance())
            return;
        // Resuming gets here even without a frame logic, so sound paused while one ran can start
        // again after it is gone. With noSound there may be no manager to tell.
        if (cSoundManager* sound = cSoundManager::getInstance())
            sound->setPaused(paused);
    }

    bool cEngine::hasGraphicsDevice()
    {
        return iGraphics::getInstance() != nullptr;
    }

    // Returns false without settings and leaves both outputs untouched. Without constants only
    // onlyWindowed is left alone, so the caller should give it a value beforehand.
    bool cEngine::getDisplayMode(bool& fullscreen, bool& onlyWindowed)
    {
        iSettings* settings = iSettings::getInstance();
        if (!settings)
            return false;
        if (iConstants* constants = iConstants::getInstance())
            constants->getBool("graphics", "only_windowed", onlyWindowed, false);
        settings->getBool("graphics", "fullscreen", fullscreen);
        return true;
    }

    // Changes the stored setting alone; onModeChangePending is the separate call that tells
    // graphics to act on it.
    void cEngine::onFullscreenSetting()
    {
        if (iSettings* settings = iSettings::getInstance())
            settings->setBool("graphics", "fullscreen", true);
    }

    void cEngine::onModeChangePending()
    {
        if (iGraphics* graphics = iGraphics::getInstance())
            graphics->setModeChangePending(true);
    }

    // Keys and characters are queued on the input service rather than acted on inside the event.
    // Without that service they are dropped.
    void cEngine::onKeyDown(uint32_t virtualKey)
    {
        if (iInput* input = iInput::getInstance())
            input->queueKeyDown(virtualKey);
    }

    void cEngine::onChar(uint32_t character)
    {
        if (iInput* input = iInput::getInstance())
            input->queueChar(character);
    }

    void cEngine::onRepeatedChar(uint32_t character)
    {
        if (iInput* input = iInput::getInstance())
            input->queueRepeatedChar(character);
    }
}
