// The game window on a display that carries out a switch to full screen: SDL's offscreen driver
// leaves a full-screen window at its own size, where a desktop gives it the whole display. The
// real window does everything; only its drawable reads as the display's size while full screen,
// and a test may give it the frame a window manager puts on (reported as 0 until it is known).
#pragma once

#include "platform/window.h"

#include <memory>

namespace graphicstest
{
    class cWindowOnDisplay : public Engine::iWindow
    {
    public:
        cWindowOnDisplay(std::unique_ptr<Engine::iWindow> window, int displayWidth, int displayHeight)
            : m_window(std::move(window)), m_displayWidth(displayWidth), m_displayHeight(displayHeight)
        {
        }

        void setTitle(const std::wstring& title) override { m_window->setTitle(title); }
        bool setIcon(const std::string& path) override { return m_window->setIcon(path); }
        void setClientSize(int width, int height) override { m_window->setClientSize(width, height); }
        void setPosition(int x, int y) override { m_window->setPosition(x, y); }
        bool setFullscreenDesktop(bool fullscreen) override { return m_window->setFullscreenDesktop(fullscreen); }
        void show() override
        {
            m_window->show();
            if (m_frameAtShow)
                m_frameKnown = true;
        }
        void restore() override { m_window->restore(); }
        void raise() override { m_window->raise(); }
        bool isMinimized() const override { return m_window->isMinimized(); }
        bool isFullscreen() const override { return m_window->isFullscreen(); }
        bool getClientRect(Engine::sWindowRect& rect) const override { return m_window->getClientRect(rect); }
        bool getWindowRect(Engine::sWindowRect& rect) const override { return m_window->getWindowRect(rect); }
        bool getFrameSize(Engine::sWindowRect& frame) const override
        {
            if (!m_managed)
                return m_window->getFrameSize(frame);
            frame = m_frameKnown ? m_frame : Engine::sWindowRect{};
            return true;
        }
        void getDrawableSize(int& width, int& height) const override
        {
            if (m_window->isFullscreen())
            {
                width = m_displayWidth;
                height = m_displayHeight;
                return;
            }
            m_window->getDrawableSize(width, height);
        }
        void* getNativeHandle() const override { return m_window->getNativeHandle(); }

        // A window manager's frame: 0 on every side until it is known, which the window's
        // showing makes it when atShow is set, else knowFrame.
        void manageFrame(const Engine::sWindowRect& frame, bool atShow)
        {
            m_managed = true;
            m_frame = frame;
            m_frameAtShow = atShow;
        }
        void knowFrame() { m_frameKnown = true; }

    private:
        std::unique_ptr<Engine::iWindow> m_window;
        bool m_managed = false;
        Engine::sWindowRect m_frame{};
        bool m_frameAtShow = false;
        bool m_frameKnown = false;
        int m_displayWidth = 0;
        int m_displayHeight = 0;
    };
}
