// The input device against what the platform has: the pointer under a real graphics device that
// scales the picture, and a process without any video system, so without keyboard or mouse.
#include "inputtestkit.h"

#include "../graphics/displaywindow.h"

#include "config/constants.h"
#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "graphics/graphics.h"
#include "platform/inputcodes.h"
#include "platform/platform.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <SDL.h>

using namespace inputtest;
namespace code = Engine::input;

namespace
{
    // A desktop of a fixed size in place of the real one; the other calls do nothing.
    class cFixedDesktop : public Engine::platform::iPlatform
    {
    public:
        void showMessageBox(const std::string&, const std::string&) override {}
        void setClipboardText(const std::string&) override {}
        void setCursorVisible(bool) override {}
        bool getCursorPosition(int&, int&) override { return false; }
        void postQuit() override {}
        bool isQuitPending() override { return false; }
        bool launchBrowser(const std::string&) override { return false; }
        bool getDesktopSize(int& width, int& height) override
        {
            width = 1920;
            height = 1080;
            return true;
        }
        bool getWorkArea(int& width, int& height) override { return getDesktopSize(width, height); }
    };
}

// The window, the settings asking for full screen, and the graphics device: 1.8 display pixels
// per game unit for an 800 x 600 game on a 1920 x 1080 desktop.
class InputScaledPointerTest : public InputTest
{
protected:
    void SetUp() override
    {
        Engine::platform::setPlatform(&m_desktop);
        const std::string app = qmtest::caseDir() + "/app/";
        qmtest::writeFile(app + "data/sys/constants.xml", "<constants><game app_directory=\"qm-input-test\"/></constants>");
        m_files = std::make_unique<Engine::cFileManager>(Engine::utf8ToWide(app), "pack",
                                                         Engine::readApplicationDirectory);
        m_resources = std::make_unique<Engine::cResourceManager>();
        m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
        m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
        m_settings->setBool("graphics", "fullscreen", true);
        m_window = std::make_unique<graphicstest::cWindowOnDisplay>(openWindow(800, 600), 1920, 1080);
        m_graphics = std::make_unique<Engine::cGraphics>(*m_window);
        pump();
        startInput();
    }

    void TearDown() override
    {
        m_input.reset();
        m_graphics.reset();
        m_window.reset();
        m_settings.reset();
        m_constants.reset();
        m_resources.reset();
        m_files.reset();
        Engine::platform::setPlatform(nullptr);
    }

    cFixedDesktop m_desktop;
    std::unique_ptr<Engine::cFileManager> m_files;
    std::unique_ptr<Engine::cResourceManager> m_resources;
    std::unique_ptr<Engine::cConstants> m_constants;
    std::unique_ptr<Engine::cSettings> m_settings;
    std::unique_ptr<Engine::cGraphics> m_graphics;
};

TEST_F(InputScaledPointerTest, ThePointerIsInGameUnitsTruncated)
{
    ASSERT_FLOAT_EQ(m_graphics->getScale(), 1.8f);
    const struct
    {
        int x, y;
        float gameX, gameY;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {1000, 541, 555.0f, 300.0f},
        {1919, 1079, 1066.0f, 599.0f},
        {1, 1, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        push({buttonEvent(SDL_BUTTON_LEFT, true, c.x, c.y)});
        frame();
        Engine::cVector2 position(-1.0f, -1.0f);
        ASSERT_TRUE(m_input->queryPointer(0, &position));
        EXPECT_EQ(position.x, c.gameX) << c.x;
        EXPECT_EQ(position.y, c.gameY) << c.y;
    }
    // Moving while held: the pointer follows.
    push({motionEvent(180, 360, 10, 10)});
    frame();
    Engine::cVector2 position;
    ASSERT_TRUE(m_input->queryPointer(0, &position));
    EXPECT_EQ(position.x, 100.0f);
    EXPECT_EQ(position.y, 200.0f);
}

// The wheel asks where the pointer is with no button held: the same game units as a press.
TEST_F(InputScaledPointerTest, ThePointerWithNoButtonHeldIsInTheSameGameUnits)
{
    push({motionEvent(1000, 541, 0, 0)});
    frame();
    EXPECT_FALSE(m_input->queryPointer(0, nullptr)) << "no button is down";
    Engine::cVector2 position(-1.0f, -1.0f);
    ASSERT_TRUE(m_input->getPointerPosition(position));
    EXPECT_EQ(position.x, 555.0f);
    EXPECT_EQ(position.y, 300.0f);
    push({buttonEvent(SDL_BUTTON_LEFT, true, 1000, 541)});
    frame();
    Engine::cVector2 pressed;
    ASSERT_TRUE(m_input->queryPointer(0, &pressed));
    EXPECT_EQ(pressed.x, position.x);
    EXPECT_EQ(pressed.y, position.y);
}

// No window and no video system: the device is made and runs with the joystick system alone.
TEST(InputWithoutKeyboardOrMouse, TheDeviceRunsAndReportsNothingFromThem)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Engine::cInput input(nullptr);
    cInputForwarder forwarder;
    forwarder.input = &input;
    Calls log;
    sProbe key{&log, "key", nullptr}, axes{&log, "axis", nullptr}, text{&log, "char", nullptr};
    input.addKeyHandler(code::kAnyCode, onKey, &key);
    input.addMouseHandler(onAxis, &axes);
    input.addTextHandler(onText, &text);
    input.requestWheelReset();

    SDL_Event events[] = {keyEvent(SDL_SCANCODE_A, SDLK_a, true), buttonEvent(SDL_BUTTON_LEFT, true, 3, 4), motionEvent(1, 1, 1, 1),
                          wheelEvent(1)};
    for (SDL_Event& e : events)
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    while (Engine::processNextWindowEvent(forwarder) == Engine::eWindowEventResult::kHandled)
    {
    }
    input.queueChar('q');
    input.update();
    // The wheel reset and characters do not need the devices.
    EXPECT_EQ(log, (Calls{"char 113", "axis 530 0"}));
    EXPECT_FALSE(input.isKeyDown(30));
    EXPECT_FALSE(input.isPrimaryButtonDown());
    EXPECT_FALSE(input.queryPointer(0, nullptr));
    Engine::cVector2 position;
    EXPECT_FALSE(input.getPointerPosition(position)) << "without a mouse the pointer is nowhere";
    EXPECT_TRUE(input.acquireDevices());
    EXPECT_TRUE(input.unacquireDevices());
    input.setMouseExclusive(true);
    EXPECT_TRUE(input.isMouseExclusive());
    input.resetMouseMode();
    input.setCursor(nullptr);
    input.restoreCursor();
    log.clear();
    input.update();
    EXPECT_TRUE(log.empty());
}
