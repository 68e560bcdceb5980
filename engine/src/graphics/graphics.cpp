// The graphics device's life: construction over the game window with its drawing device, the
// settings it saves at shut-down, and the small queries of the interface.
#include "graphics/graphics.h"

#include "clock.h"
#include "config/settings.h"
#include "enginestring.h"
#include "imagedata.h"
#include "platform/gldevice.h"

namespace Engine
{
    namespace
    {
        // Builds the device in a fixed order: game size, desktop, display mode, window, and only
        // then the drawing device, which needs the final back-buffer size. The device comes from a
        // factory, by default the GL one here, and a missing device ends construction with an
        // exception. Destruction saves the settings and frees the buffers before the device.
        std::unique_ptr<iDevice> makeGLDevice(iWindow& window, int width, int height, std::string& error)
        {
            return createGLDevice(window.getNativeHandle(), width, height, error);
        }
    }

    cGraphics::cGraphics(iWindow& window) : cGraphics(window, makeGLDevice)
    {
    }

    cGraphics::cGraphics(iWindow& window, const DeviceFactory& makeDevice) : m_window(window)
    {
        m_clockStart = getClock().monotonicMicroseconds();
        const ColorValue white(1.0f, 1.0f, 1.0f, 1.0f);
        m_material.diffuse = m_material.ambient = m_material.specular = m_material.emissive = white;
        m_material.power = 7.0f;
        // Must come before readDesktop(), which divides the box by the game size.
        readGameSize();
        m_textRect = {0, 0, m_gameWidth, m_gameHeight};

        windowFrame();
        readDesktop();
        setupDisplayMode();
        m_window.show();
        m_window.raise();
        // The frame of a window that was hidden is known now, or at one of the first frames.
        m_frameLooksLeft = kFrameLooks;
        // A second setup has to happen before the device exists, so that the factory gets the
        // resulting back-buffer size.
        if (checkWindowFit())
        {
            setupDisplayMode();
            m_modeChangePending = false;
        }

        std::string error;
        if (makeDevice)
            m_device = makeDevice(m_window, static_cast<int>(m_presentParameters.m_backBufferWidth),
                                  static_cast<int>(m_presentParameters.m_backBufferHeight), error);
        // An empty factory ends here too. After the throw the destructor does not run, so
        // saveSettings() is not reached.
        if (!m_device)
            throw cString<char>("The graphics device could not be created: " + (error.empty() ? std::string("no cause was given") : error));

        reserveSprites(m_reservedSprites);
        m_device->setMaterial(m_material);
        // Depth starts at 0 because meshes are drawn with a "greater" depth test.
        m_device->clear(0, nullptr, kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 0.0f, 0);
        setupRenderStates();
    }

    cGraphics::~cGraphics()
    {
        saveSettings();
        // An open frame still uses the sprite buffers, so they are closed before they are freed.
        if (m_inFrame)
            closeSpriteBuffers();
        // The buffers were made by the device and go before it.
        m_barsVertexBuffer.reset();
        m_spriteIndexBuffer.reset();
        m_spriteVertexBuffer.reset();
        m_device.reset();
    }

    void cGraphics::saveSettings()
    {
        iSettings* settings = iSettings::getInstance();
        if (!settings)
            return;
        settings->setBool("graphics", "fullscreen", m_fullscreen);
        settings->setUInt("graphics", "reserve_sprite_count", m_reservedSprites);
    }

    int32_t cGraphics::getBackBufferWidth() const
    {
        return static_cast<int32_t>(m_presentParameters.m_backBufferWidth);
    }

    int32_t cGraphics::getBackBufferHeight() const
    {
        return static_cast<int32_t>(m_presentParameters.m_backBufferHeight);
    }

    bool cGraphics::isImageData(const uint8_t* data, int32_t size) const
    {
        return hasImageSignature(data, size);
    }
}
