// The engine's one graphics device: window or full screen, the logical game size, screen and game
// coordinates, the frame protocol, the engine path's draw list and the factory of device objects.
#pragma once

#include "device/device.h"
#include "dxcolor.h"
#include "graphics/controlquad.h"
#include "graphics/drawbatch.h"
#include "graphics/drawsources.h"
#include "graphics/lightconfig.h"
#include "graphics/spritevertex.h"
#include "matrix4.h"
#include "platform/window.h"
#include "singleton.h"
#include "vector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    // The size of the picture a texture was made from.
    struct sImageSize
    {
        uint32_t m_width = 0;
        uint32_t m_height = 0;
    };

    class iGraphics : public cSingleton<iGraphics>
    {
    public:
        ~iGraphics() override = default;

        // Starts an engine-path frame: shows the frame waiting from the last one, applies a
        // pending mode change, and opens the sprite buffers. Skipped while the device is lost.
        virtual void beginFrame() = 0;
        // Draws the frame's batches, the full-screen bars and the statistics; shown by the next
        // beginFrame. Nothing outside a frame.
        virtual void endFrame() = 0;
        // Shows a frame the game drew itself, then applies a pending mode change or drops it.
        virtual void present() = 0;
        // Display pixels per game unit: 1 in a window.
        virtual float getScale() const = 0;
        // True in full screen.
        virtual bool isFullscreen() const = 0;
        // Bytes of texture memory the textures reported.
        virtual uint32_t getTextureMemory() const = 0;
        // Counts bytes a texture occupies.
        virtual void addTextureMemory(uint32_t bytes) = 0;
        // Takes them out again (never below zero).
        virtual void subTextureMemory(uint32_t bytes) = 0;
        // The logical game height.
        virtual int32_t getHeight() const = 0;
        // The logical game width.
        virtual int32_t getWidth() const = 0;
        // Asks for the mode stored in the settings ("graphics"/"fullscreen") at the next frame.
        virtual void setModeChangePending(bool pending) = 0;
        // True while a mode change waits.
        virtual bool isModeChangePending() const = 0;
        // How many sprite quads the sprite buffers hold.
        virtual uint32_t getReservedSprites() const = 0;
        // Rebuilds the sprite buffers for count quads; not between beginFrame and endFrame.
        virtual void reserveSprites(uint32_t count) = 0;
        // The save-screenshot request (slot platformHook13): a file name and a rectangle (all zero:
        // the whole frame); this platform takes none.
        virtual void saveScreenshot(const std::wstring& fileName, int32_t left, int32_t top, int32_t width, int32_t height) = 0;
        // Queues a mesh at this place of the frame's draw order; the item must live until endFrame.
        virtual void queueMesh(const sMeshDrawItem& item, uint32_t renderFlags) = 0;
        // Queues a quad with a texture (or none); nothing outside a frame.
        virtual void drawSprite(const sControlQuad& quad, const iDrawTexture* texture, uint32_t renderFlags) = 0;
        // Queues a quad with the texture of that name; an empty name draws without a texture.
        virtual void drawSpriteByName(const sControlQuad& quad, const std::string& textureName, uint32_t renderFlags) = 0;
        // Adds a line to the frame's debug text.
        virtual void drawDebugText(const std::wstring& text) = 0;
        // The picture's rectangle in screen coordinates (the window in full screen, its client
        // area otherwise); false, leaving the values alone, when the window cannot tell.
        virtual bool getViewportOffset(float& left, float& top, float& right, float& bottom) const = 0;
        // Wireframe drawing without textures (true) or solid drawing.
        virtual void setWireframe(bool on) = 0;
        // Does nothing on this platform.
        virtual void platformHook20(uint32_t value) = 0;
        // Always false: nothing marks the device lost.
        virtual bool isDeviceLost() const = 0;
        // How many times the back buffer was made again since the device was made (a resized
        // window, a mode switched, a lost device recovered): each time the device's states and
        // projection went back to the engine's own, whether the game size changed or not.
        virtual uint32_t getResetCount() const = 0;
        // The image's alpha as width columns of height flags (alpha above 0.001); empty when
        // the file is missing or holds no usable image, unchanged for a PVR file.
        virtual void loadAlphaMask(const std::string& fileName, std::vector<std::vector<bool>>& grid) = 0;
        // The image's colours row by row from the top, and its size; unchanged when the file
        // is missing, too short or holds no usable image.
        virtual void getColorMask(const std::string& fileName, std::vector<DXColor>& colors, uint32_t& width, uint32_t& height) = 0;
        // The view matrix (identity).
        virtual const cMatrix4& getViewTransform() const = 0;
        // True when the game size with the window frame fits the desktop's work area.
        virtual bool isWindowedAvailable() const = 0;
        // A point of the window's client area in game coordinates.
        virtual void screenToGame(const cVector2& in, cVector2& out) const = 0;
        // A game point in screen coordinates.
        virtual void gameToScreen(const cVector2& in, cVector2& out) const = 0;
        // Nonzero exchanges width and height in the game renderer's projection.
        virtual int32_t getOrientation() const = 0;
        // Sets the orientation.
        virtual void setOrientation(int32_t orientation) = 0;
        // The game-to-display matrix: the 4:3 box in full screen, identity in a window.
        virtual const cMatrix4& getScreenMatrix() const = 0;
        // The orthographic projection of the game area (y down).
        virtual const cMatrix4& getOrthoProjection() const = 0;
        // True when the bytes start like an image the engine knows (RAW, JNG, PNG, JPEG, PVR).
        virtual bool isImageData(const uint8_t* data, int32_t size) const = 0;

    protected:
        int32_t m_orientation = 0;
    };

    class iGraphResourceCreator : public cSingleton<iGraphResourceCreator>
    {
    public:
        ~iGraphResourceCreator() override = default;

        // A write-only buffer of count 16-bit indices; out of video memory in the default pool,
        // once more in the managed pool. The buffer is set only on success.
        virtual eDeviceResult createIndexBuffer(uint32_t count, std::unique_ptr<iIndexBuffer>& buffer, ePool pool) = 0;
        // A write-only buffer of count vertices of stride bytes in that format; same retry.
        virtual eDeviceResult createVertexBuffer(uint32_t count, uint32_t stride, uint32_t format, std::unique_ptr<iVertexBuffer>& buffer, ePool pool) = 0;
        // A vertex shader from byteCount bytes of tokens, for sprite vertices; the handle is set
        // only on success.
        virtual eDeviceResult createVertexShader(const void* code, uint32_t byteCount, uint32_t& handle) = 0;
        // With data: a managed texture of the image the bytes hold (RAW; JPEG and PNG once the
        // decoders exist) and its picture size. Without: a blank A8R8G8B8 texture of width x
        // height in the pool, cleared to zero. Fails with the texture unset.
        virtual eDeviceResult createTexture(const uint8_t* data, uint32_t dataSize, std::unique_ptr<iTexture>& texture, ePool pool,
                                            sImageSize& imageSize, uint32_t width, uint32_t height) = 0;
        // Deletes a vertex shader made by createVertexShader; 0 is ignored.
        virtual void deleteVertexShader(uint32_t handle) = 0;
        // Does nothing on this platform.
        virtual void platformHook6() = 0;
    };

    // Makes the drawing device for the window with a back buffer of that size; null with the
    // cause in error when it cannot.
    using DeviceFactory = std::function<std::unique_ptr<iDevice>(iWindow& window, int width, int height, std::string& error)>;

    class cGraphics : public iGraphics, public iGraphResourceCreator
    {
    public:
        // Places and shows the game window as the settings ask and makes the GL device on it.
        // Throws cString<char> when the device cannot be made, or "Object already exist.".
        explicit cGraphics(iWindow& window);
        // The same with another maker of the device.
        cGraphics(iWindow& window, const DeviceFactory& makeDevice);
        // Saves "fullscreen" and "reserve_sprite_count" to the settings and frees the device.
        ~cGraphics() override;

        cGraphics(const cGraphics&) = delete;
        cGraphics& operator=(const cGraphics&) = delete;

        void beginFrame() override;
        void endFrame() override;
        void present() override;
        float getScale() const override { return m_scale; }
        bool isFullscreen() const override { return m_fullscreen; }
        uint32_t getTextureMemory() const override { return m_textureMemory; }
        void addTextureMemory(uint32_t bytes) override { m_textureMemory += bytes; }
        void subTextureMemory(uint32_t bytes) override { m_textureMemory -= bytes < m_textureMemory ? bytes : m_textureMemory; }
        int32_t getHeight() const override { return m_gameHeight; }
        int32_t getWidth() const override { return m_gameWidth; }
        void setModeChangePending(bool pending) override { m_modeChangePending = pending; }
        bool isModeChangePending() const override { return m_modeChangePending; }
        uint32_t getReservedSprites() const override { return m_reservedSprites; }
        void reserveSprites(uint32_t count) override;
        void saveScreenshot(const std::wstring&, int32_t, int32_t, int32_t, int32_t) override {}
        void queueMesh(const sMeshDrawItem& item, uint32_t renderFlags) override;
        void drawSprite(const sControlQuad& quad, const iDrawTexture* texture, uint32_t renderFlags) override;
        void drawSpriteByName(const sControlQuad& quad, const std::string& textureName, uint32_t renderFlags) override;
        void drawDebugText(const std::wstring& text) override;
        bool getViewportOffset(float& left, float& top, float& right, float& bottom) const override;
        void setWireframe(bool on) override;
        void platformHook20(uint32_t) override {}
        bool isDeviceLost() const override { return m_deviceLost; }
        uint32_t getResetCount() const override { return m_resetCount; }
        void loadAlphaMask(const std::string& fileName, std::vector<std::vector<bool>>& grid) override;
        void getColorMask(const std::string& fileName, std::vector<DXColor>& colors, uint32_t& width, uint32_t& height) override;
        const cMatrix4& getViewTransform() const override { return m_view; }
        bool isWindowedAvailable() const override;
        void screenToGame(const cVector2& in, cVector2& out) const override;
        void gameToScreen(const cVector2& in, cVector2& out) const override;
        int32_t getOrientation() const override { return m_orientation; }
        void setOrientation(int32_t orientation) override { m_orientation = orientation; }
        const cMatrix4& getScreenMatrix() const override { return m_screenMatrix; }
        const cMatrix4& getOrthoProjection() const override { return m_projection; }
        bool isImageData(const uint8_t* data, int32_t size) const override;

        eDeviceResult createIndexBuffer(uint32_t count, std::unique_ptr<iIndexBuffer>& buffer, ePool pool) override;
        eDeviceResult createVertexBuffer(uint32_t count, uint32_t stride, uint32_t format, std::unique_ptr<iVertexBuffer>& buffer, ePool pool) override;
        eDeviceResult createVertexShader(const void* code, uint32_t byteCount, uint32_t& handle) override;
        eDeviceResult createTexture(const uint8_t* data, uint32_t dataSize, std::unique_ptr<iTexture>& texture, ePool pool,
                                    sImageSize& imageSize, uint32_t width, uint32_t height) override;
        void deleteVertexShader(uint32_t handle) override;
        void platformHook6() override {}

        // The back buffer's width: the window's drawable, which is the desktop's width in full
        // screen and the game's in a window unless the system chose otherwise.
        int32_t getBackBufferWidth() const;
        // The back buffer's height, likewise.
        int32_t getBackBufferHeight() const;
        // The drawing device the game's renderer and effects draw on directly.
        iDevice* getDevice() const { return m_device.get(); }
        // A managed texture of the image the bytes hold, and its picture size (0 x 0 when the
        // bytes hold none); fails with the texture unset and "Failed to create texture" traced.
        eDeviceResult createTextureFromMemory(const uint8_t* data, uint32_t dataSize, std::unique_ptr<iTexture>& texture, sImageSize& imageSize);

    private:
        // What the back buffer is made with.
        struct sPresentParameters
        {
            uint32_t m_backBufferWidth = 0;
            uint32_t m_backBufferHeight = 0;
            bool m_windowed = true;
        };

        // The desktop's size.
        struct sDisplayMode
        {
            int32_t m_width = 0;
            int32_t m_height = 0;
        };

        // Display modes (graphics_display.cpp).
        void readDesktop();
        // The game's own drawing size from the constants ("graphics" width and height).
        void readGameSize();
        void readSettings();
        void setupDisplayMode();
        void placeWindow();
        // The scale and the game size for a drawable of that size: the base game size scaled
        // to fit it, widened along the drawable's longer side so that game units fill it.
        void fitToDrawable(int32_t width, int32_t height);
        // Takes the window's drawable size as it is now when it differs from the back buffer
        // (the system resized the window, or refused or delayed a mode change): the back
        // buffer, the scale and the game size follow it. True when it changed.
        bool followDrawable();
        sWindowRect windowFrame() const;
        // The fit check once the window's frame is known: a framed window that does not fit
        // the work area becomes full screen (saved, as at the start). A hidden window's frame
        // reads as 0, so the check at the start may have passed a window that does not fit;
        // this looks again at every frame until the frame shows, for a bounded number of
        // frames. True when it asked for full screen.
        bool checkWindowFit();

        // Device states and resets (graphics_states.cpp).
        void setupRenderStates();
        bool resetDevice();
        bool recoverDevice();
        void releaseDefaultPoolObjects();
        void saveSettings();

        // Frames (graphics_frame.cpp).
        bool presentWaitingFrame();
        void openSpriteBuffers();
        void closeSpriteBuffers();
        void countFrame();

        // The statistics overlay (graphics_overlay.cpp).
        void buildStatistics();
        void drawDebugTextOverlay();

        // The sprite queue (graphics_sprites.cpp).
        void pushBatch(const iDrawTexture* texture, uint32_t renderFlags, uint32_t shader, const std::vector<sShaderConstant>* constants);
        bool makeRoom(uint64_t vertices, uint64_t indices);
        void drawQueued();

        // Drawing of the batches (graphics_batches.cpp).
        void openScene();
        void flushBatches();
        void drawSpriteBatch(const sDrawBatch& batch);
        void setSpriteVertexProcessing(const sDrawBatch& batch);
        void drawMeshBatch(const sDrawBatch& batch, bool stencilPass);
        void setBatchStencil(const sDrawBatch& batch);
        void setBatchFilters(uint32_t renderFlags);
        void beginMeshState(int32_t lightTable, bool lighting);
        void endMeshState();
        void createBarsBuffer();
        void drawBars();

        iWindow& m_window;
        // The frame of the framed window, the last the system reported (it stands for the
        // window style the game size is grown by).
        mutable sWindowRect m_windowFrame;
        // Frames in which checkWindowFit still looks for a frame the system has not reported
        // (from the start: a window manager puts its frame on within the first seconds).
        static constexpr uint32_t kFrameLooks = 600;
        uint32_t m_frameLooksLeft = 0;
        float m_scale = 1.0f;
        std::unique_ptr<iDevice> m_device;
        cMatrix4 m_projection;
        cMatrix4 m_view;
        cMatrix4 m_viewProjectionT;
        bool m_modeChangePending = false;
        sPresentParameters m_presentParameters;
        bool m_fullscreen = false;
        bool m_presented = true;
        bool m_inFrame = false;
        uint32_t m_backColor = 0xFF000000;
        sMaterial m_material;
        std::unique_ptr<iIndexBuffer> m_spriteIndexBuffer;
        std::unique_ptr<iVertexBuffer> m_spriteVertexBuffer;
        std::unique_ptr<iVertexBuffer> m_barsVertexBuffer;
        uint32_t m_reservedSprites = 1024;
        uint32_t m_vertexCapacity = 0;
        uint32_t m_indexCapacity = 0;
        sSpriteVertex* m_lockedVertices = nullptr;
        uint16_t* m_lockedIndices = nullptr;
        std::vector<sDrawBatch> m_batches;
        sDrawBatch m_currentBatch;
        uint32_t m_frameVertices = 0;
        uint32_t m_frameIndices = 0;
        std::wstring m_debugText;
        sDeviceRect m_textRect;
        uint32_t m_triangles = 0;
        bool m_showTriangles = false;
        bool m_showFps = false;
        bool m_showCursorPos = false;
        uint32_t m_debugTextColor = 0xFFFFFFFF;
        bool m_wireframe = false;
        sDisplayMode m_desktopMode;
        int32_t m_gameWidth = 800;
        int32_t m_gameHeight = 600;
        // The game size the constants and settings ask for, before it is fitted to a drawable.
        int32_t m_baseWidth = 800;
        int32_t m_baseHeight = 600;
        int32_t m_workAreaWidth = 0;
        int32_t m_workAreaHeight = 0;
        int32_t m_boxWidth = 0;
        int32_t m_boxHeight = 0;
        float m_boxScaleX = 1.0f;
        float m_boxScaleY = 1.0f;
        float m_boxOffsetX = 0.0f;
        float m_boxOffsetY = 0.0f;
        cMatrix4 m_screenMatrix;
        std::vector<sLightConfig> m_lightConfigs;
        float m_fpsTime = 0.0f;
        float m_fps = 0.0f;
        uint32_t m_fpsFrames = 0;
        uint32_t m_textureMemory = 0;

        // The projection the engine path draws through: the game area in a window, the
        // display's pixels in full screen (where quads, meshes and bars are in display pixels).
        cMatrix4 m_drawProjection;
        // A reset that failed; every beginFrame and present tries it once more.
        bool m_resetPending = false;
        bool m_deviceLost = false;
        // Back buffers made again since the device was made.
        uint32_t m_resetCount = 0;
        // The scene of the current frame is open (batches drawn before the frame's end).
        bool m_sceneOpen = false;
        // Guards getColorMask against re-entry.
        bool m_colorMaskUsed = false;
        // Monotonic start of the frame-rate clock, microseconds.
        uint64_t m_clockStart = 0;
    };
}
