// The game window on a real X display (the test's own Xvfb): the device layer's
// quads are on the screen where the client area says, the title and icon reach the X server,
// and the cursor position comes in client coordinates.
#include "runprogram.h"
#include "screenshot.h"
#include "windoweventlog.h"

#include "device/device.h"
#include "platform/gldevice.h"
#include "platform/inputdevices.h"
#include "platform/platform.h"
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace
{
    using windowtest::sPicture;
    using windowtest::takeScreenshot;

    std::unique_ptr<Engine::iWindow> openWindow(int width, int height, const std::wstring& title = L"")
    {
        Engine::sEngineWindowDesc desc;
        desc.title = title;
        desc.iconPath = qmtest::sourcePath("../data/sys/icon.bmp");
        desc.width = width;
        desc.height = height;
        return Engine::createEngineWindow(desc);
    }

    SDL_Window* sdlOf(const Engine::iWindow& window)
    {
        return static_cast<SDL_Window*>(window.getNativeHandle());
    }

    // A pre-transformed vertex with its colour, as the engine's sprites are drawn.
    struct sScreenVertex
    {
        float x, y, z, rhw;
        uint32_t color;
    };

    // A quad of one 0xAARRGGBB colour over the pixels x..x+width-1, y..y+height-1.
    void drawQuad(Engine::iDevice& device, float x, float y, float width, float height, uint32_t color)
    {
        const sScreenVertex quad[4] = {
            {x, y, 0.0f, 1.0f, color},
            {x + width, y, 0.0f, 1.0f, color},
            {x + width, y + height, 0.0f, 1.0f, color},
            {x, y + height, 0.0f, 1.0f, color},
        };
        device.drawPrimitiveUP(Engine::ePrimitiveType::kTriangleFan, 2, quad, sizeof(sScreenVertex));
    }
}

TEST(XvfbDisplay, OpensAWindowOnTheX11Driver)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST(XvfbWindow, AScreenshotFindsTheQuadsTheDeviceDrewWhereTheClientAreaIs)
{
    constexpr int kWidth = 320, kHeight = 240;
    constexpr uint32_t kBackground = 0x2050C0, kRed = 0xE02020, kGreen = 0x20C040;
    struct sBox
    {
        int x, y, width, height;
        uint32_t color;
    };
    const sBox boxes[] = {{20, 30, 100, 60, kRed}, {180, 140, 120, 80, kGreen}};

    auto window = openWindow(kWidth, kHeight);
    window->setPosition(96, 72);
    window->show();
    std::string error;
    auto device = Engine::createGLDevice(window->getNativeHandle(), kWidth, kHeight, error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");

    Engine::sWindowRect client;
    ASSERT_TRUE(window->getClientRect(client));
    EXPECT_EQ(client.right - client.left, kWidth);
    EXPECT_EQ(client.bottom - client.top, kHeight);

    // A swap reaches the screen through the X server on its own time: try a few frames.
    sPicture screen;
    const std::string shot = qmtest::caseDir() + "/screen.ppm";
    bool found = false;
    for (int attempt = 0; attempt < 5 && !found; ++attempt)
    {
        device->clear(0, nullptr, Engine::kClearTarget, 0xFF000000u | kBackground, 0.0f, 0);
        ASSERT_EQ(device->beginScene(), Engine::eDeviceResult::kOk);
        device->setTexture(0, nullptr);
        device->setVertexFormat(Engine::kVertexXYZRHW | Engine::kVertexDiffuse);
        for (const sBox& box : boxes)
            drawQuad(*device, static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.width),
                     static_cast<float>(box.height), 0xFF000000u | box.color);
        device->endScene();
        ASSERT_EQ(device->present(), Engine::eDeviceResult::kOk);
        ASSERT_TRUE(takeScreenshot(shot, screen)) << "import failed";
        found = screen.at(client.left + 1, client.top + 1) == kBackground;
    }
    ASSERT_TRUE(found) << "the window's background is not on the screen";

    // Edges are checked two pixels in and out: where exactly a quad's edge falls is the
    // device's business, that it lands at the right place of the screen is this test's.
    for (const sBox& box : boxes)
    {
        const int left = client.left + box.x, top = client.top + box.y;
        const int right = left + box.width - 1, bottom = top + box.height - 1;
        EXPECT_EQ(screen.at(left + 2, top + 2), box.color) << "top-left of box at " << box.x;
        EXPECT_EQ(screen.at(right - 2, bottom - 2), box.color) << "bottom-right of box at " << box.x;
        EXPECT_EQ(screen.at((left + right) / 2, (top + bottom) / 2), box.color) << "middle of box at " << box.x;
        EXPECT_EQ(screen.at(left - 2, top - 2), kBackground) << "above-left of box at " << box.x;
        EXPECT_EQ(screen.at(right + 2, bottom + 2), kBackground) << "below-right of box at " << box.x;
    }
    EXPECT_EQ(screen.at(client.right - 1, client.top), kBackground);
    EXPECT_EQ(screen.at(client.left, client.bottom - 1), kBackground);
    EXPECT_NE(screen.at(client.left - 1, client.top - 1), kBackground) << "the picture spills out of the window";
    EXPECT_NE(screen.at(client.right, client.bottom), kBackground) << "the picture spills out of the window";
}

TEST(XvfbWindow, TitleAndIconReachTheXServer)
{
    auto window = openWindow(200, 150, L"Quillmarch Xvfb Title");
    window->show();
    std::string output;
    ASSERT_EQ(windowtest::runProgram({"xprop", "-name", "Quillmarch Xvfb Title", "WM_NAME", "_NET_WM_ICON"}, output), 0)
        << output;
    EXPECT_NE(output.find("WM_NAME(STRING) = \"Quillmarch Xvfb Title\""), std::string::npos) << output;
    EXPECT_NE(output.find("Icon (32 x 32)"), std::string::npos) << output;
}

TEST(XvfbWindow, TheCursorPositionIsInClientCoordinates)
{
    auto window = openWindow(200, 150);
    window->setPosition(300, 200);
    window->show();
    Engine::sWindowRect client;
    ASSERT_TRUE(window->getClientRect(client));

    int x = 0, y = 0;
    SDL_WarpMouseInWindow(sdlOf(*window), 17, 23);
    SDL_PumpEvents();
    ASSERT_TRUE(Engine::platform::getCursorPosition(x, y));
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);

    // Outside the window the position goes on counting from the client area's corner.
    SDL_WarpMouseGlobal(client.left - 40, client.top - 30);
    SDL_PumpEvents();
    ASSERT_TRUE(Engine::platform::getCursorPosition(x, y));
    EXPECT_EQ(x, -40);
    EXPECT_EQ(y, -30);
}

// A window moved under a pointer that stays still gets no motion; the input devices take the
// pointer's place again from the system when asked (as the input layer does after a display
// change), in the moved client area.
TEST(XvfbWindow, APointerLeftStillWhileTheWindowMovesIsTakenAgainWhereItIs)
{
    auto window = openWindow(200, 150);
    window->setPosition(300, 200);
    window->show();
    Engine::platform::cInputDevices devices;
    SDL_WarpMouseInWindow(sdlOf(*window), 57, 63);
    SDL_PumpEvents();
    ASSERT_EQ(SDL_GetMouseFocus(), sdlOf(*window));

    window->setPosition(320, 220);
    SDL_PumpEvents();
    Engine::sWindowRect client;
    ASSERT_TRUE(window->getClientRect(client));
    ASSERT_EQ(client.left, 320);
    devices.refreshPointerPosition();
    int x = 0, y = 0;
    ASSERT_TRUE(devices.getPointerPosition(x, y));
    EXPECT_EQ(x, 37);
    EXPECT_EQ(y, 43);
}
