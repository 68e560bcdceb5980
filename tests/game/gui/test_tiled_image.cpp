// Tiled images: a 30 x 30 picture cut into nine 10 x 10 pieces and repeated into frames of the
// sizes "extents" and "tiles_count" ask for, read back from the real device's pixels.
#include "guitestkit.h"

#include "gfx/gfxsprite.h"
#include "gui/guitiledimage.h"

#include <cstdlib>
#include <memory>

namespace
{
    using namespace guitest;

    // One colour per piece of the 3 x 3 grid, index = column + 3 x row.
    constexpr uint32_t kPieceColors[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF,
                                          0xFF00FFFF, 0xFF808080, 0xFFFF8000, 0xFF8000FF};

    class TiledImageTest : public GuiTest
    {
    protected:
        void start()
        {
            writeData("frame.raw", rawImage(30, 30, [](int x, int y) { return kPieceColors[x / 10 + 3 * (y / 10)]; }));
            startGui();
        }

        std::unique_ptr<guiTiledImage> tiled(const std::string& keys)
        {
            auto image = std::make_unique<guiTiledImage>(1, node("<tiled_image texture=\"frame.raw\" rect=\"0,0,30,30\" tile_size=\"10,10\" " + keys + "/>"));
            return image;
        }

        static Engine::cRect rectOf(guiTiledImage& image, int piece)
        {
            Engine::cRect rect;
            image.getSprite(piece)->getRect(rect);
            return rect;
        }

        // The piece whose colour lies under a game point, or -1 for the black background.
        int pieceAt(float x, float y)
        {
            const uint32_t color = at(x, y);
            for (int i = 0; i < 9; ++i)
                if (near(color, kPieceColors[i], 8))
                    return i;
            return near(color, kBlack, 8) ? -1 : -2;
        }
    };

    TEST_F(TiledImageTest, ExtentsGiveTheRepeatCountsAndTheFrameCoversThemExactly)
    {
        start();
        auto image = tiled("extents=\"100,50\" position=\"100,100\"");
        EXPECT_EQ(image->getTilesCountX(), 8);
        EXPECT_EQ(image->getTilesCountY(), 3);
        image->draw();

        // Sampled in the middle of pieces: filtering blends across their edges.
        struct sProbe
        {
            float x, y;
            int piece;
        };
        const sProbe probes[] = {{105, 105, 0}, {115, 105, 1}, {185, 105, 1}, {195, 105, 2}, {105, 125, 3}, {155, 135, 4},
                                 {195, 135, 5}, {105, 145, 6}, {145, 145, 7}, {195, 145, 8}, {95, 105, -1}, {205, 125, -1},
                                 {150, 95, -1}, {150, 155, -1}};
        for (const sProbe& probe : probes)
            EXPECT_EQ(pieceAt(probe.x, probe.y), probe.piece) << probe.x << "," << probe.y;
    }

    TEST_F(TiledImageTest, CountsWithAndWithoutExtentsShapeTheFarColumnAndRow)
    {
        start();
        // With extents, the far column and row take what is left: 100 - 10 - 50 and 50 - 10 - 20.
        auto withExtents = tiled("tiles_count=\"5,2\" extents=\"100,50\"");
        EXPECT_EQ(rectOf(*withExtents, 2).right, 40.0f);
        EXPECT_EQ(rectOf(*withExtents, 2).left, 20.0f);
        EXPECT_EQ(rectOf(*withExtents, 8).bottom, 20.0f);
        EXPECT_EQ(rectOf(*withExtents, 8).top, 20.0f);

        // Without extents the far pieces match the near ones: 10 + 5 x 10 + 10 wide.
        auto plain = tiled("tiles_count=\"5,2\" position=\"100,100\"");
        EXPECT_EQ(rectOf(*plain, 2).right, 10.0f);
        plain->draw();
        EXPECT_EQ(pieceAt(165, 105), 2);
        EXPECT_EQ(pieceAt(171, 105), -1);
        EXPECT_EQ(pieceAt(105, 135), 6);
        EXPECT_EQ(pieceAt(105, 141), -1);
    }

    TEST_F(TiledImageTest, OddSizesGiveSafeCounts)
    {
        start();
        struct sCase
        {
            const char* keys;
            int across, down;
        };
        const sCase cases[] = {
            // Too small by a whole tile or more: one repeat (with a trace line).
            {"extents=\"5,5\"", 1, 1},
            // Too small by less than a tile: no repeats.
            {"extents=\"15,15\"", 0, 0},
            // No tile size and no count in a direction: nothing to repeat there.
            {"tile_size=\"0,10\" extents=\"100,50\"", 0, 3},
            {"tile_size=\"10,0\" extents=\"100,50\"", 8, 0},
            // Counts beyond reason are held to the limit.
            {"tiles_count=\"100000,3\"", guiTiledImage::kMaxTilesCount, 3},
            {"extents=\"1e30,50\"", guiTiledImage::kMaxTilesCount, 3},
        };
        for (const sCase& c : cases)
        {
            auto image = std::make_unique<guiTiledImage>(1, node(std::string("<tiled_image texture=\"frame.raw\" rect=\"0,0,30,30\" ") +
                                                                  (std::string(c.keys).find("tile_size") == std::string::npos ? "tile_size=\"10,10\" " : "") +
                                                                  c.keys + "/>"));
            EXPECT_EQ(image->getTilesCountX(), c.across) << c.keys;
            EXPECT_EQ(image->getTilesCountY(), c.down) << c.keys;
            // Drawn before the image (and its texture) goes.
            image->draw();
            m_renderer->flush();
        }
    }

    TEST_F(TiledImageTest, ANegativeCountIsTracedAsItBecomesOne)
    {
        // The trace is read once per process: a child started afresh with it on shows the line.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        setenv("QUILLMARCH_TRACE", "1", 1);
        start();
        EXPECT_EXIT(
            {
                guiTiledImage image(1, node("<tiled_image texture=\"frame.raw\" rect=\"0,0,30,30\" tile_size=\"10,10\" extents=\"100,5\"/>"));
                std::exit(image.getTilesCountY() == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "guiTiledImage::create, m_tiles_count\\.y < 0\\. Set Value to 1");
        unsetenv("QUILLMARCH_TRACE");
    }

    TEST_F(TiledImageTest, TheAnchorPlacesTheCornerAndColourChangesNothing)
    {
        start();
        auto image = tiled("extents=\"100,50\" anchor=\"4\"");
        EXPECT_EQ(image->getAnchor(), 4);
        EXPECT_EQ(image->getSprite(0)->getAnchor(), 0u);
        image->setColor(0xFF000000);
        image->draw();
        const float cx = static_cast<float>(gfxRenderer::getScreenWidth()) * 0.5f;
        const float cy = static_cast<float>(gfxRenderer::getScreenHeight()) * 0.5f;
        EXPECT_EQ(pieceAt(cx + 5, cy + 5), 0);
        EXPECT_EQ(pieceAt(cx - 5, cy - 5), -1);
        EXPECT_EQ(pieceAt(cx + 95, cy + 45), 8);

        // Placed inside a parent: the anchor no longer applies.
        image->setAnchorRelativeParent(true);
        EXPECT_TRUE(image->isAnchorRelativeParent());
        EXPECT_TRUE(image->getSprite(8)->isAnchorRelativeParent());
        m_renderer->clear(0, 0, 0, 1);
        image->setOffset(Engine::cVector2(20, 30));
        image->draw();
        EXPECT_EQ(pieceAt(25, 35), 0);
    }
}
