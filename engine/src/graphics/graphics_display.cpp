// Display modes of the graphics device: the desktop and its 4:3 box, the settings that choose
// window or full screen and the game size, placing the window, and screen/game coordinates.
#include "graphics/graphics.h"

#include "config/constants.h"
#include "config/settings.h"
#include "debug.h"
#include "devicestates.h"
#include "platform/platform.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Larger game sizes are taken for damaged settings.
        constexpr int kMaxGameSide = 16384;
        // The most sprites the settings may have reserved ahead.
        constexpr unsigned int kMaxReservedSprites = 1u << 20;

        // The game size the settings ask for ("graphics" width and height), starting from the
        // base size where they name none; false (with the numbers read) for an unusable one.
        bool settingsGameSize(int& width, int& height)
        {
            if (iSettings* settings = iSettings::getInstance())
            {
                settings->getInt("graphics", "width", width, -1, kMaxGameSide + 1);
                settings->getInt("graphics", "height", height, -1, kMaxGameSide + 1);
            }
            return width > 0 && height > 0 && width <= kMaxGameSide && height <= kMaxGameSide;
        }
    }

    void cGraphics::readDesktop()
    {
        platform::iPlatform& desktop = platform::getPlatform();
        int width = 0, height = 0;
        if (!desktop.getDesktopSize(width, height) || width <= 0 || height <= 0)
        {
            // Without a known desktop, full screen is the game size at scale 1.
            debugLog("(WW) cGraphics: the desktop size is unknown; taken as %dx%d", m_gameWidth, m_gameHeight);
            width = m_gameWidth;
            height = m_gameHeight;
        }
        m_desktopMode = {width, height};

        int workWidth = 0, workHeight = 0;
        if (!desktop.getWorkArea(workWidth, workHeight) || workWidth <= 0 || workHeight <= 0)
        {
            workWidth = width;
            workHeight = height;
        }
        m_workAreaWidth = workWidth;
        m_workAreaHeight = workHeight;

        // The largest 4:3 box of the desktop; its offsets stay as they are from here on.
        m_boxWidth = std::min(width, static_cast<int32_t>(static_cast<int64_t>(height) * 4 / 3));
        m_boxHeight = std::min(height, static_cast<int32_t>(width * 0.75));
        m_boxScaleX = static_cast<float>(m_boxWidth) / static_cast<float>(m_gameWidth);
        m_boxScaleY = static_cast<float>(m_boxHeight) / static_cast<float>(m_gameHeight);
        m_boxOffsetX = static_cast<float>(width - m_boxWidth) * 0.5f;
        m_boxOffsetY = static_cast<float>(height - m_boxHeight) * 0.5f;
    }

    void cGraphics::readGameSize()
    {
        // Read once, at start: the widened size of a full-screen mode outlives later mode changes.
        iConstants* constants = iConstants::getInstance();
        if (!constants)
            return;
        int width = 0, height = 0;
        constants->getInt("graphics", "width", width, 0, -1, kMaxGameSide + 1);
        constants->getInt("graphics", "height", height, 0, -1, kMaxGameSide + 1);
        if (width > 0 && height > 0 && width <= kMaxGameSide && height <= kMaxGameSide)
        {
            m_gameWidth = m_baseWidth = width;
            m_gameHeight = m_baseHeight = height;
        }
        else if (width != 0 || height != 0)
        {
            debugLog("(EE) cGraphics: the game size %dx%d in the constants is unusable; %dx%d kept", width, height, m_gameWidth, m_gameHeight);
        }
    }

    void cGraphics::readSettings()
    {
        // Every display setup starts from the size asked for: a size widened for one drawable
        // (full screen) never carries over into a window.
        m_gameWidth = m_baseWidth;
        m_gameHeight = m_baseHeight;
        int width = m_baseWidth, height = m_baseHeight;
        if (settingsGameSize(width, height))
        {
            m_gameWidth = m_baseWidth = width;
            m_gameHeight = m_baseHeight = height;
        }
        else
        {
            debugLog("(EE) cGraphics: the game size %dx%d in the settings is unusable; %dx%d kept", width, height, m_gameWidth, m_gameHeight);
        }
        if (iSettings* settings = iSettings::getInstance())
        {
            settings->getBool("graphics", "fullscreen", m_fullscreen);
            unsigned int reserve = m_reservedSprites;
            settings->getUInt("graphics", "reserve_sprite_count", reserve, 0, kMaxReservedSprites);
            m_reservedSprites = reserve;
        }
        if (iConstants* constants = iConstants::getInstance())
        {
            DXColor fontColor(m_debugTextColor);
            constants->getColor("graphics", "sys_font_color", fontColor);
            m_debugTextColor = fontColor.toArgb();
            constants->getBool("graphics", "show_triangles", m_showTriangles, m_showTriangles);
            constants->getBool("graphics", "show_fps", m_showFps, m_showFps);
            constants->getBool("graphics", "show_cursor_pos", m_showCursorPos, m_showCursorPos);
            DXColor backColor(m_backColor);
            constants->getColor("graphics", "back_color", backColor);
            m_backColor = backColor.toArgb();
        }
        m_lightConfigs = readLightConfigs();
    }

    void cGraphics::setupDisplayMode()
    {
        readSettings();
        if (!m_fullscreen && !isWindowedAvailable())
        {
            m_fullscreen = true;
            if (iSettings* settings = iSettings::getInstance())
                settings->setBool("graphics", "fullscreen", true);
        }
        m_boxScaleX = static_cast<float>(m_boxWidth) / static_cast<float>(m_gameWidth);
        m_boxScaleY = static_cast<float>(m_boxHeight) / static_cast<float>(m_gameHeight);
        m_textRect = {0, 0, m_gameWidth, m_gameHeight};

        m_scale = 1.0f;
        if (m_fullscreen)
        {
            // The game size widens to the display's aspect.
            if (m_desktopMode.m_width >= m_desktopMode.m_height)
            {
                m_scale = static_cast<float>(m_desktopMode.m_height) / static_cast<float>(m_gameHeight);
                m_gameWidth = static_cast<int32_t>(static_cast<float>(m_desktopMode.m_width) / m_scale);
            }
            else
            {
                m_scale = static_cast<float>(m_desktopMode.m_width) / static_cast<float>(m_gameWidth);
                m_gameHeight = static_cast<int32_t>(static_cast<float>(m_desktopMode.m_height) / m_scale);
            }
            m_presentParameters = {static_cast<uint32_t>(m_desktopMode.m_width), static_cast<uint32_t>(m_desktopMode.m_height), false};
        }
        else
        {
            m_presentParameters = {static_cast<uint32_t>(m_gameWidth), static_cast<uint32_t>(m_gameHeight), true};
        }
        placeWindow();
        // The back buffer is the window's drawable: normally the size asked for, but the system
        // (a scaled desktop, a window manager that refuses the size) has the last word.
        int drawableWidth = 0, drawableHeight = 0;
        m_window.getDrawableSize(drawableWidth, drawableHeight);
        if (drawableWidth > 0 && drawableHeight > 0)
            fitToDrawable(drawableWidth, drawableHeight);
        debugLog("cGraphics: %s, game %dx%d at scale %.3f, drawable %dx%d", m_fullscreen ? "full screen" : "window", m_gameWidth,
                 m_gameHeight, static_cast<double>(m_scale), drawableWidth, drawableHeight);
    }

    void cGraphics::fitToDrawable(int32_t width, int32_t height)
    {
        m_presentParameters.m_backBufferWidth = static_cast<uint32_t>(width);
        m_presentParameters.m_backBufferHeight = static_cast<uint32_t>(height);
        // The game units fill the drawable at one scale (the input device's pointer mapping
        // divides by it): the base size fits, the longer side gets more units.
        const float scaleX = static_cast<float>(width) / static_cast<float>(m_baseWidth);
        const float scaleY = static_cast<float>(height) / static_cast<float>(m_baseHeight);
        m_scale = std::min(scaleX, scaleY);
        // Whole units, cut as a widening cuts them; the small addition keeps the fitted side
        // from losing a unit to rounding.
        m_gameWidth = std::clamp(static_cast<int32_t>(static_cast<float>(width) / m_scale + 1e-3f), 1, kMaxGameSide);
        m_gameHeight = std::clamp(static_cast<int32_t>(static_cast<float>(height) / m_scale + 1e-3f), 1, kMaxGameSide);
        m_textRect = {0, 0, m_gameWidth, m_gameHeight};
    }

    bool cGraphics::followDrawable()
    {
        int width = 0, height = 0;
        m_window.getDrawableSize(width, height);
        if (width <= 0 || height <= 0 ||
            (static_cast<uint32_t>(width) == m_presentParameters.m_backBufferWidth && static_cast<uint32_t>(height) == m_presentParameters.m_backBufferHeight))
            return false;
        fitToDrawable(width, height);
        if (failed(m_device->resizeBackBuffer(m_presentParameters.m_backBufferWidth, m_presentParameters.m_backBufferHeight)))
            return false;
        ++m_resetCount;
        setupRenderStates();
        debugLog("cGraphics: the drawable is now %dx%d: game %dx%d at scale %.3f", width, height, m_gameWidth, m_gameHeight,
                 static_cast<double>(m_scale));
        return true;
    }

    void cGraphics::placeWindow()
    {
        if (m_fullscreen)
        {
            if (!m_window.setFullscreenDesktop(true))
                debugLog("(EE) cGraphics: %s", getErrorString().c_str());
            return;
        }
        if (m_window.isFullscreen() && !m_window.setFullscreenDesktop(false))
            debugLog("(EE) cGraphics: %s", getErrorString().c_str());
        // The client area centred in the work area, the frame around it kept on the desktop.
        const sWindowRect frame = windowFrame();
        int left = static_cast<int>((m_workAreaWidth - m_gameWidth) * 0.5) - frame.left;
        int top = static_cast<int>((m_workAreaHeight - m_gameHeight) * 0.5) - frame.top;
        left = std::max(left, 0);
        top = std::max(top, 0);
        m_window.setClientSize(m_gameWidth, m_gameHeight);
        m_window.setPosition(left + frame.left, top + frame.top);
        m_window.show();
    }

    sWindowRect cGraphics::windowFrame() const
    {
        sWindowRect frame;
        if (!m_window.isFullscreen() && m_window.getFrameSize(frame))
            m_windowFrame = frame;
        return m_windowFrame;
    }

    bool cGraphics::isWindowedAvailable() const
    {
        // The window a switch to windowed mode opens (setupDisplayMode: the game size the
        // settings ask for), not the game size of the mode shown now, which full screen widens.
        int gameWidth = m_baseWidth, gameHeight = m_baseHeight;
        if (!settingsGameSize(gameWidth, gameHeight))
        {
            gameWidth = m_baseWidth;
            gameHeight = m_baseHeight;
        }
        const sWindowRect frame = windowFrame();
        const int64_t width = int64_t{gameWidth} + frame.left + frame.right;
        const int64_t height = int64_t{gameHeight} + frame.top + frame.bottom;
        return width <= m_workAreaWidth && height <= m_workAreaHeight;
    }

    bool cGraphics::getViewportOffset(float& left, float& top, float& right, float& bottom) const
    {
        sWindowRect rect;
        const bool known = m_fullscreen ? m_window.getWindowRect(rect) : m_window.getClientRect(rect);
        if (!known)
            return false;
        left = static_cast<float>(rect.left);
        top = static_cast<float>(rect.top);
        right = static_cast<float>(rect.right);
        bottom = static_cast<float>(rect.bottom);
        return true;
    }

    void cGraphics::screenToGame(const cVector2& in, cVector2& out) const
    {
        if (!m_fullscreen)
        {
            out = in;
            return;
        }
        out = cVector2((in.x - m_boxOffsetX) / m_boxScaleX, (in.y - m_boxOffsetY) / m_boxScaleY);
    }

    void cGraphics::gameToScreen(const cVector2& in, cVector2& out) const
    {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        getViewportOffset(left, top, right, bottom);
        cVector2 point(in.x + left, in.y + top);
        if (m_fullscreen)
            point = cVector2(point.x * m_boxScaleX + m_boxOffsetX, point.y * m_boxScaleY + m_boxOffsetY);
        out = point;
    }
}
