// A hidden SDL window with an OpenGL context, for the device tests and benchmarks, which include
// neither SDL nor GL: it opens the window, puts the device (or a bare context) on it and says
// what context it got.
#pragma once

#include "device/device.h"

#include <memory>
#include <string>

namespace Engine
{
    // What the window's context turned out to be.
    struct sGLContextInfo
    {
        std::string videoDriver;
        std::string renderer;
        int majorVersion = 0;
        int minorVersion = 0;
        bool coreProfile = false;
        int depthBits = 0;
        int stencilBits = 0;
    };

    class cGLTestWindow
    {
    public:
        // A hidden OpenGL window of the size with the device on it; null with the cause in error.
        static std::unique_ptr<cGLTestWindow> open(int width, int height, std::string& error);
        // A hidden OpenGL window with a bare current context and no device, for plain GL drawing.
        static std::unique_ptr<cGLTestWindow> openBare(int width, int height, std::string& error);
        // What creating the device on a window made without OpenGL reports (empty: it worked).
        static std::string deviceErrorOnPlainWindow();
        ~cGLTestWindow();

        // The device, or null for a bare window.
        iDevice* device();
        // The context now current (this window's).
        sGLContextInfo contextInfo() const;
        // Makes this window's context current.
        void makeCurrent();
        // Waits until GL has finished everything asked of it.
        void finish();
        // Shows a bare window's back buffer.
        void swap();

        // The state record (defined with the code).
        struct sData;

    private:
        explicit cGLTestWindow(std::unique_ptr<sData> data);
        std::unique_ptr<sData> m_data;
    };
}
