// Creation of the drawing device on OpenGL 3.3 core, for an SDL window handed over as an opaque
// pointer so that callers need no SDL header.
#pragma once

#include "device/device.h"

#include <memory>
#include <string>

namespace Engine
{
    // Asks SDL for the framebuffer and context the device needs (GL 3.3 core, 8-bit colour,
    // 24-bit depth, 8-bit stencil, double buffering). Call before creating the window with
    // SDL_WINDOW_OPENGL: some video drivers choose the pixel format with the window.
    void setGLWindowAttributes();

    // Makes a GL 3.3 core context with 24-bit depth and 8-bit stencil on the window (an
    // SDL_Window*) and a device drawing into its back buffer of the given size. Null with the
    // cause in error when the window is null or the context cannot be had as asked.
    std::unique_ptr<iDevice> createGLDevice(void* sdlWindow, int backBufferWidth, int backBufferHeight, std::string& error);
}
