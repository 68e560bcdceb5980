// The game window on SDL2: created hidden with an OpenGL-capable pixel format, with the caption
// and icon it is made with; placement and showing are the device's.
#include "sdlwindow.h"

#include "debug.h"
#include "enginestring.h"
#include "platform/folders.h"
#include "platform/gldevice.h"
#include "textencoding.h"

namespace Engine::platform
{
    namespace
    {
        // The open game window: what the cursor position and the event translation refer to.
        struct sOpenWindow
        {
            // Not owned: the cSdlWindow that set it destroys the window and clears this pointer
            // first.
            SDL_Window* window = nullptr;
        };

        sOpenWindow s_open;

        struct sSdlWindowState
        {
            // Owned, and never null once the constructor has finished, because a failed creation
            // throws. The methods therefore use it unchecked.
            SDL_Window* window = nullptr;
        };

        // Holds one SDL window and one use of SDL's video system from constructor to destructor.
        // Most methods pass straight through to SDL; the ones that can fail return false, and
        // setIcon and setFullscreenDesktop also leave the cause in getErrorString.
        class cSdlWindow : public iWindow
        {
        public:
            // Starts the video system and makes the hidden window; throws cString<char>.
            cSdlWindow(const std::string& title, int width, int height);
            ~cSdlWindow() override;

            void setTitle(const std::wstring& title) override;
            bool setIcon(const std::string& path) override;
            void setClientSize(int width, int height) override;
            void setPosition(int x, int y) override;
            bool setFullscreenDesktop(bool fullscreen) override;
            void show() override;
            void restore() override;
            void raise() override;
            bool isMinimized() const override;
            bool isFullscreen() const override;
            bool getClientRect(sWindowRect& rect) const override;
            bool getWindowRect(sWindowRect& rect) const override;
            bool getFrameSize(sWindowRect& frame) const override;
            void getDrawableSize(int& width, int& height) const override;
            // getSdlWindow casts this pointer back to SDL_Window, so it must stay exactly that
            // type.
            void* getNativeHandle() const override { return m_state.window; }

        private:
            sSdlWindowState m_state;
        };

        cSdlWindow::cSdlWindow(const std::string& title, int width, int height)
        {
            // Closing the window asks the player first; only SDL_QUIT (or a signal) ends the game.
            SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
            // SDL counts the starts of a subsystem, so each success needs one SDL_QuitSubSystem. A
            // failure here leaves nothing to undo.
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                throw cString<char>(std::string("The video system did not start: ") + SDL_GetError());
            // Some drivers (X11) fix the pixel format with the window: the device layer's needs
            // are stated before it is made.
            setGLWindowAttributes();
            m_state.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!m_state.window)
            {
                // The message is copied first because shutting down the video system may change
                // SDL's error text. The destructor does not run when a constructor throws, so the
                // video system is released here.
                const std::string cause = SDL_GetError();
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                throw cString<char>("The game window could not be created: " + cause);
            }
            // Set last, so that a window that failed to open is never published. From here on
            // translateSdlEvent recognises this window's events by its ID.
            s_open.window = m_state.window;
        }

        cSdlWindow::~cSdlWindow()
        {
            // A window created later may have taken the place, and its entry must survive this
            // one's end. Clearing comes before the destruction so that no caller gets a dead
            // pointer.
            if (s_open.window == m_state.window)
                s_open.window = nullptr;
            SDL_DestroyWindow(m_state.window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }

        void cSdlWindow::setTitle(const std::wstring& title)
        {
            SDL_SetWindowTitle(m_state.window, wideToUtf8(title).c_str());
        }

        bool cSdlWindow::setIcon(const std::string& path)
        {
            SDL_Surface* icon = SDL_LoadBMP(path.c_str());
            if (!icon)
            {
                getErrorString() = "The window icon \"" + path + "\" could not be read: " + SDL_GetError();
                return false;
            }
            // SDL keeps its own copy of the picture, so the surface can be freed at once.
            SDL_SetWindowIcon(m_state.window, icon);
            SDL_FreeSurface(icon);
            return true;
        }

        void cSdlWindow::setClientSize(int width, int height)
        {
            SDL_SetWindowSize(m_state.window, width, height);
        }

        void cSdlWindow::setPosition(int x, int y)
        {
            SDL_SetWindowPosition(m_state.window, x, y);
        }

        bool cSdlWindow::setFullscreenDesktop(bool fullscreen)
        {
            // The desktop variant covers the screen without changing the display's mode; 0 returns
            // to a normal window.
            if (SDL_SetWindowFullscreen(m_state.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
                return true;
            getErrorString() = std::string("The window could not change to or from full screen: ") + SDL_GetError();
            return false;
        }

        void cSdlWindow::show()
        {
            SDL_ShowWindow(m_state.window);
        }

        void cSdlWindow::restore()
        {
            SDL_RestoreWindow(m_state.window);
        }

        void cSdlWindow::raise()
        {
            SDL_RaiseWindow(m_state.window);
        }

        bool cSdlWindow::isMinimized() const
        {
            return (SDL_GetWindowFlags(m_state.window) & SDL_WINDOW_MINIMIZED) != 0;
        }

        bool cSdlWindow::isFullscreen() const
        {
            // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also holds for the mode
            // that setFullscreenDesktop sets.
            return (SDL_GetWindowFlags(m_state.window) & SDL_WINDOW_FULLSCREEN) != 0;
        }

        bool cSdlWindow::getClientRect(sWindowRect& rect) const
        {
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(m_state.window, &x, &y);
            SDL_GetWindowSize(m_state.window, &w, &h);
            // Right and bottom lie one past the last pixel: position 100, 50 and size 800 by 600
            // give 100, 50, 900, 650.
            rect = {x, y, x + w, y + h};
            return true;
        }

        bool cSdlWindow::getWindowRect(sWindowRect& rect) const
        {
            sWindowRect frame;
            // The result can be ignored: on failure the frame is all zeros and the outer rectangle
            // equals the client one. With a frame of 4 left, 30 top, 4 right and 4 bottom, a
            // client rectangle of 100, 50, 900, 650 becomes 96, 20, 904, 654.
            getFrameSize(frame);
            getClientRect(rect);
            rect.left -= frame.left;
            rect.top -= frame.top;
            rect.right += frame.right;
            rect.bottom += frame.bottom;
            return true;
        }

        bool cSdlWindow::getFrameSize(sWindowRect& frame) const
        {
            int top = 0, left = 0, bottom = 0, right = 0;
            // SDL's order is top, left, bottom, right, unlike sWindowRect's, so the values are
            // reordered below. The rectangle holds four border widths here, not coordinates.
            if (SDL_GetWindowBordersSize(m_state.window, &top, &left, &bottom, &right) != 0)
            {
                frame = {};
                return false;
            }
            frame = {left, top, right, bottom};
            return true;
        }

        void cSdlWindow::getDrawableSize(int& width, int& height) const
        {
            // Read back from the window where the system tells, not from SDL's record.
            if (readServerWindowSize(m_state.window, width, height))
                return;
            // A failed read may already have written to width and height; this call overwrites
            // both.
            SDL_GL_GetDrawableSize(m_state.window, &width, &height);
        }
    }

    SDL_Window* getEngineSdlWindow()
    {
        return s_open.window;
    }

    SDL_Window* getSdlWindow(const iWindow& window)
    {
        // Valid only for a window whose native handle is an SDL_Window, as cSdlWindow's is.
        return static_cast<SDL_Window*>(window.getNativeHandle());
    }
}

namespace Engine
{
    // The caller owns the window, which is still hidden. Failure is reported by throwing
    // cString<char>, never by a null result.
    std::unique_ptr<iWindow> createEngineWindow(const sEngineWindowDesc& desc)
    {
        auto window = std::make_unique<platform::cSdlWindow>(wideToUtf8(desc.title), desc.width, desc.height);
        // The folder is joined without a separator, so it has to end in one. A path given in the
        // description is used unchanged.
        const std::string iconPath =
            desc.iconPath.empty() ? wideToUtf8(platform::getProgramFolder()) + "data/sys/icon.bmp" : desc.iconPath;
        // A missing icon is fatal here; the throw destroys the window and releases the video
        // system through the unique_ptr.
        if (!window->setIcon(iconPath))
            throw cString<char>(getErrorString());
        return window;
    }
}
