// The engine's one game window: created hidden at its final size with the title and icon of the
// default content; the graphics device places, sizes and shows it. No platform types here.
#pragma once

#include <memory>
#include <string>

namespace Engine
{
    // A rectangle in screen pixels; right and bottom lie just outside.
    struct sWindowRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    // What the window is made with.
    struct sEngineWindowDesc
    {
        // The caption text (the engine passes the constants' game window_title).
        std::wstring title;
        // The icon file (UTF-8 path); empty takes the data folder's "sys/icon.bmp".
        std::string iconPath;
        // The client area's size: the game size the graphics device will use.
        int width = 800;
        int height = 600;
    };

    class iWindow
    {
    public:
        virtual ~iWindow() = default;

        // Replaces the caption text.
        virtual void setTitle(const std::wstring& title) = 0;
        // Replaces the icon with the picture of a BMP file; false, with the cause in the
        // last-error text, when the file cannot be read as a picture.
        virtual bool setIcon(const std::string& path) = 0;
        // Resizes the client area.
        virtual void setClientSize(int width, int height) = 0;
        // Moves the client area's top-left corner to this screen position.
        virtual void setPosition(int x, int y) = 0;
        // Covers the whole desktop without a frame (true) or goes back to the framed window;
        // false, with the cause in the last-error text, when the system refuses.
        virtual bool setFullscreenDesktop(bool fullscreen) = 0;
        // Shows the window.
        virtual void show() = 0;
        // Restores a minimised or maximised window to its normal size.
        virtual void restore() = 0;
        // Brings the window to the front and gives it the keyboard.
        virtual void raise() = 0;

        // True while the window is minimised.
        virtual bool isMinimized() const = 0;
        // True while the window covers the desktop.
        virtual bool isFullscreen() const = 0;
        // The client area in screen coordinates; false when the system cannot tell.
        virtual bool getClientRect(sWindowRect& rect) const = 0;
        // The window with its frame in screen coordinates (the client area when the frame is
        // unknown); false when the system cannot tell.
        virtual bool getWindowRect(sWindowRect& rect) const = 0;
        // The frame's thickness on each side (left, top, right, bottom stored as such); false,
        // all zero, while the system does not know it (no window manager, window not shown).
        virtual bool getFrameSize(sWindowRect& frame) const = 0;
        // The size of the pixels a GL context on the window draws into.
        virtual void getDrawableSize(int& width, int& height) const = 0;
        // The platform's window object (an SDL_Window*) for the device layer.
        virtual void* getNativeHandle() const = 0;
    };

    // Creates the game window, hidden, with the title from the constants ("game"/"window_title",
    // empty when absent) and the icon. The window counts as active from here on. Throws
    // cString<char> with the cause when the video system, the window or the icon fails, so
    // start-up ends with that message.
    std::unique_ptr<iWindow> createEngineWindow(const sEngineWindowDesc& desc = sEngineWindowDesc());
}
