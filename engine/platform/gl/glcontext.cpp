// Creation of the GL device: the context on an SDL window, checked to be what the device
// needs (version 3.3 core, 8-bit stencil), before anything is drawn with it.
#include "platform/gldevice.h"

#include "gldeviceimpl.h"

#include <SDL.h>

namespace Engine
{
    // Turns an SDL window into a GL device in steps: check the arguments, request attributes,
    // create the context, make it current, check it and build the device. The first step that
    // fails fills error and returns null. Attributes are only requests, which is why checkContext
    // reads back what was really obtained. SDL uses the framebuffer sizes when the window is
    // created, so this function has to run before that as well as before the context is made.
    // Until cGLDevice::create succeeds, createGLDevice owns the context and deletes it on failure.
    void setGLWindowAttributes()
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }

    namespace
    {
        // The bits of one part of the window's framebuffer, as GL reports them.
        GLint framebufferBits(GLenum attachment, GLenum what)
        {
            GLint bits = 0;
            // GL_STENCIL, GL_DEPTH and GL_BACK_LEFT name parts of the default framebuffer, so that
            // one must be bound for drawing, as it is in a new context.
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, what, &bits);
            return bits;
        }

        // Empty when the current context is what the device needs, else why not.
        std::string checkContext()
        {
            // The version comes as ten times the major number plus the minor one: 3.3 is 33, and a
            // 2.1 context gives 21, reported as "2.1".
            const int version = epoxy_gl_version();
            if (version < 33)
                return "OpenGL 3.3 is needed, the context has " + std::to_string(version / 10) + "." + std::to_string(version % 10);
            GLint profile = 0;
            glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
            if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0)
                return "an OpenGL core profile is needed";
            const GLint stencil = framebufferBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
            if (stencil < 8)
                return "an 8-bit stencil buffer is needed, the window has " + std::to_string(stencil) + " bits";
            const GLint depth = framebufferBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
            // 24 bits are requested, but 16 are enough to go on.
            if (depth < 16)
                return "a depth buffer of at least 16 bits is needed, the window has " + std::to_string(depth) + " bits";
            return {};
        }
    }

    std::unique_ptr<iDevice> createGLDevice(void* sdlWindow, int backBufferWidth, int backBufferHeight, std::string& error)
    {
        auto* window = static_cast<SDL_Window*>(sdlWindow);
        if (!window)
        {
            error = "OpenGL device: there is no window to draw in";
            return nullptr;
        }
        if (backBufferWidth <= 0 || backBufferHeight <= 0)
        {
            error = "OpenGL device: the back buffer size " + std::to_string(backBufferWidth) + " x " + std::to_string(backBufferHeight) +
                    " is empty";
            return nullptr;
        }
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
        {
            error = "OpenGL device: the window was not created for OpenGL";
            return nullptr;
        }

        // SDL keeps these attributes for the whole process and reads the version and profile in
        // SDL_GL_CreateContext, so they are set again in case they changed since the window was
        // made.
        setGLWindowAttributes();
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context)
        {
            error = std::string("OpenGL device: cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
            return nullptr;
        }
        if (SDL_GL_MakeCurrent(window, context) != 0)
        {
            // The SDL error text is copied before the context is deleted, because a later SDL call
            // may replace it.
            error = std::string("OpenGL device: cannot use the OpenGL context: ") + SDL_GetError();
            SDL_GL_DeleteContext(context);
            return nullptr;
        }
        const std::string problem = checkContext();
        if (!problem.empty())
        {
            error = "OpenGL device: " + problem;
            SDL_GL_DeleteContext(context);
            return nullptr;
        }
        // Frames are paced by the game's clock, never by waiting for the display.
        SDL_GL_SetSwapInterval(0);

        // No alpha bits were requested, so the window may or may not have them; the device needs
        // the answer to choose the alpha it clears with.
        const bool hasAlpha = framebufferBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) > 0;
        std::string setupError;
        auto device = cGLDevice::create(window, context, static_cast<uint32_t>(backBufferWidth), static_cast<uint32_t>(backBufferHeight),
                                        hasAlpha, setupError);
        if (!device)
        {
            error = "OpenGL device: " + setupError;
            // The failed device has already been destroyed inside create, while the context was
            // still current, and it did not own the context, so this is the single delete.
            SDL_GL_DeleteContext(context);
            return nullptr;
        }
        return device;
    }
}
