// The battlefield camera over a world whose map is a plain background of a chosen size, on the
// renderer's logical screen: the fit zoom and reset, clamping on small maps, centring, the
// round trip of points, and the re-clamp after the screen size changes.
#include "game/panzoom.h"

#include "common/gameconfig.h"
#include "common/worldtable.h"
#include "game/world.h"
#include "gfx/gfxrenderer.h"

#include "gfxtestkit.h"

#include <gtest/gtest.h>

using namespace gfxtest;

namespace
{
    struct sMap
    {
        int width;
        int height;
    };
    // One mission per map size, in this order.
    const sMap kMaps[] = {{1920, 1280}, {960, 640}, {1000, 700}};

    class PanZoomTest : public GfxTest
    {
    protected:
        void SetUp() override
        {
            GfxTest::SetUp();
            std::string missions;
            for (const sMap& map : kMaps)
                missions += "<a><background rect=\"0,0," + std::to_string(map.width) + "," + std::to_string(map.height) + "\"/></a>";
            writeData("game/worlds.xml", "<d world_size=\"1024 768\"><worlds><w world_number=\"0\" path=\"game/w.xml\"/></worlds></d>");
            writeData("game/w.xml", "<m>" + missions + "</m>");
            writeData("game/game_configs.xml", "<c><worlds><w world_number=\"0\"/></worlds></c>");
            startScene(960, 640);
            // The logical screen of the game's default size.
            m_renderer->init(20000, 960, 640);
            new cGameConfig();
            loadWorldTable(nullptr);
            resetWorldSize();
            m_world = std::make_unique<cWorld>();
            ASSERT_TRUE(m_world->selectWorld(0));
        }

        void TearDown() override
        {
            m_world.reset();
            clearWorldTable();
            delete cGameConfig::getInstance();
            resetWorldSize();
            GfxTest::TearDown();
        }

        std::unique_ptr<cWorld> m_world;
    };
}

TEST_F(PanZoomTest, ResetFitsAndCentresTheMapWithinTheZoomBounds)
{
    struct sCase
    {
        int mission;
        float maxZoom, initialZoom;
        float zoom, offsetX, offsetY, minZoom;
    };
    const sCase cases[] = {
        {0, 1.0f, 1.0f, 1.0f, 480.0f, 320.0f, 0.5f},  // a large map: fit 0.5, the initial zoom kept
        {1, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f},      // exactly the screen
        {1, 0.8f, 1.0f, 0.8f, -240.0f, -160.0f, 1.0f}, // the max zoom below the fit wins; the far edges meet
        {0, 1.0f, 0.2f, 0.5f, 0.0f, 0.0f, 0.5f},      // an initial zoom below the fit is raised to it
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + " max " + std::to_string(c.maxZoom));
        ASSERT_TRUE(m_world->loadMission(c.mission));
        cPanZoom camera(m_world.get(), c.maxZoom, c.initialZoom);
        camera.resetView();
        EXPECT_FLOAT_EQ(camera.getZoom(), c.zoom);
        EXPECT_FLOAT_EQ(camera.getMinZoom(), c.minZoom);
        EXPECT_FLOAT_EQ(camera.getOffset().x, c.offsetX);
        EXPECT_FLOAT_EQ(camera.getOffset().y, c.offsetY);
    }
}

TEST_F(PanZoomTest, PointsRoundTripAndCentringIgnoresTheBounds)
{
    ASSERT_TRUE(m_world->loadMission(1));
    cPanZoom camera(m_world.get(), 1.5f, 1.0f);
    camera.setZoomCentered(2.0f);
    EXPECT_FLOAT_EQ(camera.getZoom(), 2.0f) << "above the max zoom, unclamped";
    EXPECT_FLOAT_EQ(camera.getOffset().x, 240.0f);
    EXPECT_FLOAT_EQ(camera.getOffset().y, 160.0f);
    Engine::cVector2 p(333.3f, 97.25f);
    camera.worldToScreen(p);
    EXPECT_FLOAT_EQ(p.x, (333.3f - 240.0f) * 2.0f);
    camera.screenToWorld(p);
    EXPECT_NEAR(p.x, 333.3f, 1e-3f);
    EXPECT_NEAR(p.y, 97.25f, 1e-3f);
}

TEST_F(PanZoomTest, ANewScreenSizeReclampsTheOffsetButKeepsTheZoom)
{
    ASSERT_TRUE(m_world->loadMission(2));
    cPanZoom camera(m_world.get(), 2.0f, 1.0f);
    camera.resetView();
    EXPECT_FLOAT_EQ(camera.getOffset().x, 20.0f);
    EXPECT_FLOAT_EQ(camera.getOffset().y, 30.0f);
    const float minZoom = camera.getMinZoom();
    // The screen grows (as the renderer records a new drawing surface): a 1000 x 700 map now
    // fits, so the offset's upper bound falls to 0.
    m_renderer->init(20000, 1000, 700);
    camera.checkScreenSize(0.0f);
    EXPECT_FLOAT_EQ(camera.getOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(camera.getOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(camera.getZoom(), 1.0f);
    EXPECT_FLOAT_EQ(camera.getMinZoom(), minZoom);
}
