// The graphics device's test set-up: a data folder with its constants, the settings, a desktop
// of a chosen size in place of the real one, and the game window under SDL's offscreen driver.
#pragma once

#include "testsupport.h"

#include "clock.h"
#include "config/constants.h"
#include "config/settings.h"
#include "device/recordingdevice.h"
#include "file/filemanagerimpl.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include "displaywindow.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace graphicstest
{
    using namespace Engine;

    // A desktop of a chosen size and work area; the other platform calls do nothing.
    class cFakeDesktop : public platform::iPlatform
    {
    public:
        int m_width = 1920;
        int m_height = 1080;
        int m_workWidth = 1920;
        int m_workHeight = 1040;

        void showMessageBox(const std::string&, const std::string&) override {}
        void setClipboardText(const std::string&) override {}
        void setCursorVisible(bool) override {}
        bool getCursorPosition(int&, int&) override { return false; }
        void postQuit() override {}
        bool isQuitPending() override { return false; }
        bool launchBrowser(const std::string&) override { return false; }
        bool getDesktopSize(int& width, int& height) override
        {
            width = m_width;
            height = m_height;
            return true;
        }
        bool getWorkArea(int& width, int& height) override
        {
            width = m_workWidth;
            height = m_workHeight;
            return true;
        }
    };

    // A plain quad of one colour over the rectangle, in game units.
    inline sControlQuad makeQuad(float left, float top, float right, float bottom, uint32_t color, uint32_t subdivisions = 1)
    {
        sControlQuad quad;
        quad.m_vertices[0] = {left, top, color};
        quad.m_vertices[1] = {right, top, color};
        quad.m_vertices[2] = {left, bottom, color};
        quad.m_vertices[3] = {right, bottom, color};
        quad.m_subdivisions = subdivisions;
        return quad;
    }

    class GraphicsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { platform::setPlatform(&m_desktop); }

        void TearDown() override
        {
            m_graphics.reset();
            m_window.reset();
            m_settings.reset();
            m_constants.reset();
            m_resources.reset();
            m_files.reset();
            platform::setPlatform(nullptr);
            setClock(nullptr);
        }

        std::string dataFolder() const { return qmtest::caseDir() + "/app/data/"; }

        // Writes a file into the data folder (before startConfig).
        void writeData(const std::string& relative, const std::string& bytes) const { qmtest::writeFile(dataFolder() + relative, bytes); }

        // Writes the constants with these extra sections and starts the file manager, the
        // resource manager, the constants and the settings (empty).
        void startConfig(const std::string& sections = "")
        {
            writeData("sys/constants.xml", "<constants><game app_directory=\"qm-graphics-test\"/>" + sections + "</constants>");
            m_files = std::make_unique<cFileManager>(utf8ToWide(qmtest::caseDir() + "/app/"), "pack",
                                                     readApplicationDirectory);
            m_resources = std::make_unique<cResourceManager>();
            m_constants = std::make_unique<cConstants>("sys/constants.xml");
            m_settings = std::make_unique<cSettings>("sys/settings.xml");
        }

        // Opens the game window with a client area of that size.
        void openWindow(int width, int height)
        {
            sEngineWindowDesc desc;
            desc.iconPath = qmtest::sourcePath("../data/sys/icon.bmp");
            desc.width = width;
            desc.height = height;
            auto window = std::make_unique<cWindowOnDisplay>(createEngineWindow(desc), m_desktop.m_width, m_desktop.m_height);
            m_display = window.get();
            m_window = std::move(window);
        }

        // The window, then the graphics device with its GL device.
        void startGraphics(int windowWidth = 800, int windowHeight = 600)
        {
            openWindow(windowWidth, windowHeight);
            m_graphics = std::make_unique<cGraphics>(*m_window);
        }

        // The window, then the graphics device over a device the test makes.
        void startGraphicsOn(std::unique_ptr<iDevice> device, int windowWidth = 800, int windowHeight = 600)
        {
            openWindow(windowWidth, windowHeight);
            auto handOver = std::make_shared<std::unique_ptr<iDevice>>(std::move(device));
            m_graphics = std::make_unique<cGraphics>(*m_window, [handOver](iWindow&, int, int, std::string&) { return std::move(*handOver); });
        }

        // Back-buffer pixels of the rectangle, rows from the top.
        std::vector<uint32_t> pixels(int left, int top, int right, int bottom)
        {
            std::vector<uint32_t> out;
            EXPECT_TRUE(succeeded(m_graphics->getDevice()->readPixels({left, top, right, bottom}, out)));
            return out;
        }

        // One back-buffer pixel.
        uint32_t pixel(int x, int y)
        {
            const std::vector<uint32_t> one = pixels(x, y, x + 1, y + 1);
            return one.empty() ? 0 : one[0];
        }

        cFakeDesktop m_desktop;
        // Installed by tests that time waits; TearDown puts the system clock back.
        cManualClock m_clock;
        std::unique_ptr<cFileManager> m_files;
        std::unique_ptr<cResourceManager> m_resources;
        std::unique_ptr<cConstants> m_constants;
        std::unique_ptr<cSettings> m_settings;
        std::unique_ptr<iWindow> m_window;
        // The same window, for what the display does to it.
        cWindowOnDisplay* m_display = nullptr;
        std::unique_ptr<cGraphics> m_graphics;
    };
}
