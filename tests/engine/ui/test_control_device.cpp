// Controls drawn by the controls' draw pass through the real graphics device under SDL's
// offscreen driver and read back: plain and rotated quads in depth order, a frame of a texture
// grid, an atlas sub-texture, a frame of an animation description and a textured mesh.
#include "uitestkit.h"

#include "formats/formatkit.h"
#include "graphics/graphicsfixture.h"
#include "ui/controldraw.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace
{
    constexpr uint32_t kBack = 0xFF102030;
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kGreen = 0xFF00FF00;
    constexpr uint32_t kBlue = 0xFF0000FF;
    constexpr uint32_t kWhite = 0xFFFFFFFF;

    // A 2 x 2 RAW picture, bytes red, green, blue, alpha: red, green / blue, white.
    const std::string kCells = std::string("RAW\0\2\0\2\0", 8) + std::string("\xFF\0\0\xFF" "\0\xFF\0\xFF" "\0\0\xFF\xFF" "\xFF\xFF\xFF\xFF", 16);

    class ControlDeviceTest : public tUiFixture<graphicstest::GraphicsTest>
    {
    protected:
        void SetUp() override
        {
            tUiFixture::SetUp();
            writeData("pics/cells.png", kCells);
            writeData("pics/atlas.png", kCells);
            writeData("atlases.xml", "<Atlases><Atlas><Path>pics/atlas.png</Path><Map>pics/atlas.xml</Map></Atlas></Atlases>");
            writeData("pics/atlas.xml", "<Map><Sub><Name>cell/blue</Name><Pos>0,1</Pos><Size>1,1</Size></Sub></Map>");
            writeData("anims/cells.xml", "<anim frame_size='1,1' texture='pics/cells.png' count='2'>"
                                         "<frame frame_offset='0,0' rect='1,0,2,1'/><frame frame_offset='0,0' rect='1,1,2,2'/></anim>");
            // A textured unit square in the model's x-y plane, in both windings so that no
            // culling hides it.
            formattest::cBytes square;
            const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (const auto& corner : corners)
                square.f32(corner[0]).f32(corner[1]).f32(0.0f).f32(corner[0]).f32(corner[1]);
            writeData("models/square.mesh", formattest::meshFile(258, 4, square.str(), {0, 1, 2, 1, 3, 2, 2, 1, 0, 2, 3, 1}));
            startConfig("<graphics back_color=\"0xFF102030\"/>");
            startGraphics();
        }

        cProbeControl* loaded(const std::string& name, const std::string& attributes)
        {
            cProbeControl* made = control(name);
            made->load(element("<c Visible='1' " + attributes + "/>").get());
            return made;
        }

        void drawFrame()
        {
            m_graphics->beginFrame();
            drawControls(drawControl);
            m_graphics->endFrame();
        }
    };

    TEST_F(ControlDeviceTest, PlainQuadsAreDrawnRotatedAndInDepthOrder)
    {
        cProbeControl* red = loaded("red", "position='100,100' size='100,50' color='0xFFFF0000' deep='1'");
        loaded("blue", "position='150,100' size='100,50' color='0xFF0000FF' deep='2'");
        loaded("bar", "position='400,100' size='100,20' color='0xFF00FF00' angle='90'");

        drawFrame();
        EXPECT_EQ(pixel(70, 100), kRed);
        EXPECT_EQ(pixel(125, 100), kBlue); // the deeper one is drawn later, on top
        EXPECT_EQ(pixel(190, 100), kBlue);
        EXPECT_EQ(pixel(100, 130), kBack);
        EXPECT_EQ(pixel(400, 140), kGreen); // turned upright
        EXPECT_EQ(pixel(440, 100), kBack);

        red->setDeep(3.0f);
        drawFrame();
        EXPECT_EQ(pixel(125, 100), kRed);

        red->hideNow();
        drawFrame();
        EXPECT_EQ(pixel(70, 100), kBack);
    }

    TEST_F(ControlDeviceTest, TexturedControlsShowTheirFrameOrSubTexture)
    {
        cProbeControl* grid = loaded("grid", "position='150,300' size='100,100' Picture='pics/cells.png' anim_columns='2' frames_count='2'");
        grid->setFrame(1);
        loaded("atlas", "position='300,300' size='60,60' Picture='cell/blue'");
        cProbeControl* described = loaded("described", "position='450,300' size='60,60' AnimXML='anims/cells.xml'");
        described->setFrame(1);
        loaded("mirrored", "position='600,300' size='100,100' Picture='pics/cells.png' InverceX='1'");

        drawFrame();
        // Frame 1 of two columns: the right column, green over white.
        EXPECT_EQ(pixel(110, 270), kGreen);
        EXPECT_EQ(pixel(190, 270), kGreen);
        EXPECT_EQ(pixel(150, 330), kWhite);
        EXPECT_EQ(pixel(300, 300), kBlue);
        EXPECT_EQ(pixel(450, 300), kWhite);
        EXPECT_EQ(pixel(570, 270), kGreen); // mirrored: the right half shows on the left
        EXPECT_EQ(pixel(630, 330), kBlue);

        described->setFrame(0);
        drawFrame();
        EXPECT_EQ(pixel(450, 300), kGreen);
    }

    TEST_F(ControlDeviceTest, AMeshControlIsDrawnThroughItsWorldMatrix)
    {
        // The unit square scaled by 100 and moved to (300, 450): y grows upwards in the model,
        // so its first texel row (red, green) lies at the bottom of the screen.
        cProbeControl* made = loaded("mesh", "position='300,450' scale='100,100,1' Mesh='models/square.mesh' Picture='pics/cells.png'");
        ASSERT_NE(made->getMesh(), nullptr);

        drawFrame();
        EXPECT_EQ(pixel(325, 425), kRed);
        EXPECT_EQ(pixel(375, 425), kGreen);
        EXPECT_EQ(pixel(325, 375), kBlue);
        EXPECT_EQ(pixel(375, 375), kWhite);
        EXPECT_EQ(pixel(325, 460), kBack);
        EXPECT_EQ(pixel(290, 400), kBack);
    }
}
