// Hidden SDL windows with the GL device or a bare context, for tests and benchmarks.
#include "gltestwindow.h"

#include "platform/gldevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace Engine
{
    // Filled step by step while a window opens, so its destructor has to cope with a record that
    // is only partly built.
    struct cGLTestWindow::sData
    {
        SDL_Window* window = nullptr;
        SDL_GLContext bareContext = nullptr;
        SDL_GLContext deviceContext = nullptr; // owned by the device
        std::unique_ptr<iDevice> device;
        // Set only after SDL video has started, so that a failed start is not matched by a quit.
        // SDL counts these starts, and each record gives back its own.
        bool videoStarted = false;

        // Takes things down in reverse order: the device while its context and window still exist,
        // then the bare context, the window, and last the video subsystem.
        ~sData()
        {
            device.reset();
            if (bareContext)
                SDL_GL_DeleteContext(bareContext);
            if (window)
                SDL_DestroyWindow(window);
            if (videoStarted)
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    };

    namespace
    {
        // Returns null with the cause in error; the record then cleans up whatever had been
        // started. The size and flags go to SDL, with the hidden flag added.
        std::unique_ptr<cGLTestWindow::sData> openWindow(int width, int height, Uint32 flags, std::string& error)
        {
            auto data = std::make_unique<cGLTestWindow::sData>();
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            {
                error = std::string("cannot start SDL video: ") + SDL_GetError();
                return nullptr;
            }
            data->videoStarted = true;
            // SDL uses its GL attributes when it creates the window and the context, so they have
            // to be set before both.
            setGLWindowAttributes();
            data->window = SDL_CreateWindow("quillmarch device", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags | SDL_WINDOW_HIDDEN);
            if (!data->window)
            {
                error = std::string("cannot create a window: ") + SDL_GetError();
                return nullptr;
            }
            return data;
        }
    }

    cGLTestWindow::cGLTestWindow(std::unique_ptr<sData> data) : m_data(std::move(data)) {}
    // This body runs before m_data is destroyed, so the right context is current by the time the
    // record deletes the device.
    cGLTestWindow::~cGLTestWindow()
    {
        // GL objects are deleted in the context that made them.
        if (m_data->window && (m_data->bareContext || m_data->deviceContext))
            makeCurrent();
    }

    std::unique_ptr<cGLTestWindow> cGLTestWindow::open(int width, int height, std::string& error)
    {
        auto data = openWindow(width, height, SDL_WINDOW_OPENGL, error);
        if (!data)
            return nullptr;
        data->device = createGLDevice(data->window, width, height, error);
        if (!data->device)
            return nullptr;
        // Creating the device leaves its context current; it is noted here so that makeCurrent can
        // come back to it after another window was used.
        data->deviceContext = SDL_GL_GetCurrentContext();
        return std::unique_ptr<cGLTestWindow>(new cGLTestWindow(std::move(data)));
    }

    std::unique_ptr<cGLTestWindow> cGLTestWindow::openBare(int width, int height, std::string& error)
    {
        auto data = openWindow(width, height, SDL_WINDOW_OPENGL, error);
        if (!data)
            return nullptr;
        data->bareContext = SDL_GL_CreateContext(data->window);
        if (!data->bareContext)
        {
            error = std::string("cannot create an OpenGL context: ") + SDL_GetError();
            return nullptr;
        }
        SDL_GL_MakeCurrent(data->window, data->bareContext);
        // Without waiting for the vertical retrace, swaps do not hold a benchmark to the screen's
        // refresh rate.
        SDL_GL_SetSwapInterval(0);
        return std::unique_ptr<cGLTestWindow>(new cGLTestWindow(std::move(data)));
    }

    // The flags of 0 leave out SDL_WINDOW_OPENGL on purpose. A failure to open the window itself
    // is returned in the same way as one from the device.
    std::string cGLTestWindow::deviceErrorOnPlainWindow()
    {
        std::string error;
        auto data = openWindow(64, 64, 0, error);
        if (!data)
            return error;
        auto device = createGLDevice(data->window, 64, 64, error);
        // The device is declared after data and so is destroyed before the window it was created
        // on.
        return device ? std::string() : error;
    }

    // The window keeps ownership: the pointer must not be deleted or used after the window is
    // gone.
    iDevice* cGLTestWindow::device() { return m_data->device.get(); }

    // Asks whichever context is current, so call makeCurrent first when several windows are open.
    sGLContextInfo cGLTestWindow::contextInfo() const
    {
        sGLContextInfo info;
        const char* driver = SDL_GetCurrentVideoDriver();
        info.videoDriver = driver ? driver : "";
        // glGetString can return null, for instance on an error, and a std::string must not be
        // built from that.
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        info.renderer = renderer ? renderer : "";
        glGetIntegerv(GL_MAJOR_VERSION, &info.majorVersion);
        glGetIntegerv(GL_MINOR_VERSION, &info.minorVersion);
        GLint profile = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
        info.coreProfile = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        // The core profile has no GL_DEPTH_BITS query, so the sizes come from the framebuffer's
        // attachments. GL_DEPTH and GL_STENCIL name those of the default framebuffer, which has to
        // be the one bound for drawing.
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &info.depthBits);
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &info.stencilBits);
        return info;
    }

    void cGLTestWindow::makeCurrent()
    {
        // A window has either a bare context or the device's, depending on whether openBare or
        // open made it.
        SDL_GLContext context = m_data->bareContext ? m_data->bareContext : m_data->deviceContext;
        SDL_GL_MakeCurrent(m_data->window, context);
    }

    // GL calls may return before their work is done, so a timing has to wait here to include the
    // drawing itself.
    void cGLTestWindow::finish() { glFinish(); }

    void cGLTestWindow::swap() { SDL_GL_SwapWindow(m_data->window); }
}
