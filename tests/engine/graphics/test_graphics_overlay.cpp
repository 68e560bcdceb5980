// The statistics overlay read back from the GL device: the frame-rate lines drawn with the
// default font data's small font over the frame, and the frame logic's lines when it registered
// its readings.
#include "graphicsfixture.h"

#include "graphics/framereadings.h"

#include <gtest/gtest.h>


using namespace graphicstest;

namespace
{
    constexpr uint32_t kOverlayBack = 0xFF102030;
    const char* const kOverlaySections = "<graphics back_color=\"0xFF102030\" sys_font_color=\"0xFF00FF00\" show_fps=\"1\"/>";

    class GraphicsOverlayTest : public GraphicsTest
    {
    protected:
        void TearDown() override
        {
            setFrameReadingsSource(nullptr);
            GraphicsTest::TearDown();
        }

        // The default fonts the build made, in the case's data folder.
        void copyDefaultFonts() const
        {
            for (const char* name : {"regular_16.fnt", "regular_16.png"})
                writeData(std::string("fonts/") + name, qmtest::readFile(qmtest::builtDataPath(std::string("fonts/") + name)));
        }

        // One engine-path frame with nothing queued; the lowest row of the top-left area that
        // holds text-coloured pixels, -1 when none does, and whether anything else was drawn.
        int lowestTextRow(bool& onlyTextAndBack)
        {
            m_graphics->beginFrame();
            m_graphics->endFrame();
            const int width = 200, height = 100;
            const std::vector<uint32_t> area = pixels(0, 0, width, height);
            int lowest = -1;
            onlyTextAndBack = true;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint32_t p = area[static_cast<size_t>(y) * width + x];
                    const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                    if (p == kOverlayBack)
                        continue;
                    // The green text, or its edges blended into the back colour.
                    if (green > 0x20 && red <= 0x10 && blue <= 0x30)
                        lowest = y;
                    else
                        onlyTextAndBack = false;
                }
            return lowest;
        }
    };
}

TEST_F(GraphicsOverlayTest, WithShowFpsTheStatisticsAppearInTheFrame)
{
    copyDefaultFonts();
    startConfig(kOverlaySections);
    startGraphics();
    bool clean = false;
    const int fpsOnly = lowestTextRow(clean);
    EXPECT_GE(fpsOnly, 0) << "no overlay pixels in the read-back frame";
    EXPECT_LT(fpsOnly, 24) << "one line: FPS";
    EXPECT_TRUE(clean);
    EXPECT_EQ(pixel(400, 300), kOverlayBack);

    // The frame logic's readings add the update and timer rates below.
    setFrameReadingsSource([] { return sFrameReadings{60.0f, 59.0f, {}}; });
    const int withReadings = lowestTextRow(clean);
    EXPECT_GT(withReadings, 2 * 16) << "three lines: FPS, PPS, TPS";

    // Each frame gave back the uses it took of the font and its page.
    for (const char* name : {"fonts/regular_16.fnt", "fonts/regular_16.png"})
        ASSERT_NE(m_resources->findResource(name), nullptr) << name;
    m_resources->deleteUnused();
    for (const char* name : {"fonts/regular_16.fnt", "fonts/regular_16.png"})
        EXPECT_EQ(m_resources->findResource(name), nullptr) << name << " is still in use";
}

TEST_F(GraphicsOverlayTest, WithoutTheFontDataTheFrameGoesOnWithoutText)
{
    startConfig(kOverlaySections);
    startGraphics();
    bool clean = false;
    EXPECT_EQ(lowestTextRow(clean), -1);
    EXPECT_TRUE(clean);
}
