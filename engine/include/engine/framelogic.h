// The frame logic: one frame of the engine in a fixed order (network polls, mouse, timer, input,
// views, drawing, sound, the game's update, deferred view deletion), the two pause flags and
// the game's frame callbacks.
#pragma once

#include "singleton.h"
#include "vector2.h"

#include <cstdint>

namespace Engine
{
    // The game's frame callbacks.
    using RenderCallback = void (*)();
    using UpdateCallback = void (*)(float deltaTime);
    using AppPausedCallback = void (*)(bool paused);
    using CloseCallback = void (*)();
    using ViewsChangedCallback = void (*)();

    class iLogic : public cSingleton<iLogic>
    {
    public:
        ~iLogic() override = default;

        // Tells the app-paused callback (when set) that the window went to the background
        // (true) or came back (false).
        virtual void setAppPaused(bool paused);
        // True while the window is in the background.
        virtual bool isAppPaused() const = 0;
        // Runs one frame.
        virtual void update() = 0;
        // Draws the frame: the game's render callback and present, or the engine's own controls.
        virtual void render() = 0;
        // The mouse in game coordinates, as of the last frame that was not paused.
        virtual const cVector2& getMousePosition() const = 0;
        // The window's close request: the game's close callback, or the quit event when the
        // game registered none. Returns 0.
        virtual int32_t close() = 0;
        // Sets the function called after the views' passes of every frame that ran them.
        virtual void setViewsChangedCallback(ViewsChangedCallback callback) = 0;
        // Sets the paused flag (minimised or paused by the game): frames then only poll the
        // network and delete discarded views.
        virtual void setPaused(bool paused) = 0;
        // The paused flag.
        virtual bool isPaused() const = 0;
        // Sets the game's drawing of a frame; the frame logic presents after it.
        void setRenderCallback(RenderCallback callback) { m_renderCallback = callback; }
        // Sets the game's per-frame update, given the scaled step in seconds.
        void setUpdateCallback(UpdateCallback callback) { m_updateCallback = callback; }
        // Sets the game's reaction to the window going to the background and back.
        void setAppPausedCallback(AppPausedCallback callback) { m_appPausedCallback = callback; }
        // Sets the game's answer to the window's close request.
        void setCloseCallback(CloseCallback callback) { m_closeCallback = callback; }
        // Calls the close callback when set.
        void onClose();

    protected:
        RenderCallback m_renderCallback = nullptr;
        UpdateCallback m_updateCallback = nullptr;
        AppPausedCallback m_appPausedCallback = nullptr;
        CloseCallback m_closeCallback = nullptr;
    };

    class cLogic : public iLogic
    {
    public:
        // Registers the Alt keys (empty handlers, so they reach no one else's default) and Print
        // Screen (a screenshot request) with the input device, when one exists.
        cLogic();
        // Removes those key handlers.
        ~cLogic() override;

        cLogic(const cLogic&) = delete;
        cLogic& operator=(const cLogic&) = delete;

        void setAppPaused(bool paused) override;
        bool isAppPaused() const override { return m_appPaused; }
        void update() override;
        void render() override;
        const cVector2& getMousePosition() const override { return m_mousePosition; }
        int32_t close() override;
        void setViewsChangedCallback(ViewsChangedCallback callback) override { m_viewsChangedCallback = callback; }
        void setPaused(bool paused) override { m_paused = paused; }
        bool isPaused() const override { return m_paused; }

        // Asks the graphics device to save the whole frame as "screenshot.jpg".
        void takeScreenshot();
        // Reads the cursor into the mouse position, in game coordinates; unchanged without a
        // window.
        void updateMousePosition();
        // Frames per second that reached the views' passes, measured every 0.2 s.
        float getFrameRate() const { return m_frameRate; }
        // Milliseconds of the last frame spent outside drawing.
        float getUpdateTime() const { return m_updateTime; }
        // Milliseconds of the last frame spent drawing.
        float getRenderTime() const { return m_renderTime; }

    private:
        void stepViewsOfFrame();
        void sampleFrameRate();

        float m_frameRate = 0.0f;
        float m_updateTime = 0.0f;
        float m_renderTime = 0.0f;
        ViewsChangedCallback m_viewsChangedCallback = nullptr;
        bool m_appPaused = false;
        bool m_paused = false;
        cVector2 m_mousePosition;
        float m_lastSampleTime = 0.0f;
        int32_t m_framesSinceSample = 0;
    };
}
