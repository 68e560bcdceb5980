// The default campaign's battlefields as the build made them: every mission of both worlds
// loads, each road builds and starts outside the visible field, each mask has the grid's size,
// and the background, cell skin, base and object pictures all reach the graphics device; each
// battlefield drawn at the reset view covers the screen, its tower places quiet at rest and clear
// while a tower is placed; the effects the battlefield plays by name are in the default catalogue.
#include "game/world.h"

#include "common/gameconfig.h"
#include "common/shellaccess.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "convert.h"
#include "effects/emitters/emitter.h"
#include "effects/emitters/explodingmanager.h"
#include "effects/particleeffect.h"
#include "game/box.h"
#include "game/missionmanager.h"
#include "gfx/gfxanimation.h"
#include "gfx/gfxsprite.h"
#include "game/panzoom.h"
#include "motion/path.h"

#include "gfxtestkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace gfxtest;

namespace
{
    // Rec. 601 luma of a back-buffer pixel, 0 to 255.
    double luma(uint32_t argb)
    {
        return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
    }

    // How strongly a drawing stands out from what lies under it: the 95th percentile of the
    // pixels' luma differences, over the pixels it changes (by more than 2), darkening and
    // lightening alike, or darkening only.
    double standOut(const std::vector<uint32_t>& under, const std::vector<uint32_t>& over, bool darkeningOnly)
    {
        std::vector<double> changes;
        for (size_t i = 0; i < under.size() && i < over.size(); ++i)
        {
            const double d = darkeningOnly ? luma(under[i]) - luma(over[i]) : std::abs(luma(under[i]) - luma(over[i]));
            if (d > 2.0)
                changes.push_back(d);
        }
        if (changes.empty())
            return 0.0;
        const auto at = changes.begin() + static_cast<std::ptrdiff_t>(changes.size() * 95 / 100);
        std::nth_element(changes.begin(), at, changes.end());
        return *at;
    }

    class WorldContentTest : public GfxTest
    {
    protected:
        // The build's worlds, masks and pictures in the case's data folder, then the scene, the
        // campaign configuration and the world table.
        void startWithGameData()
        {
            namespace fs = std::filesystem;
            const fs::path from = qmtest::pathFromEnvironment("QM_GAME_DATA");
            for (const char* relative : {"game", "backgrounds", "gui", "particles", "textures.xml", "atlases.xml"})
            {
                const fs::path to = fs::path(dataFolder()) / relative;
                fs::create_directories(to.parent_path());
                fs::copy(from / relative, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            }
            startScene();
            m_effects = std::make_unique<cExplodingManager>();
            setExplodingManager(m_effects.get());
            new cGameConfig();
            loadWorldTable(nullptr);
            resetWorldSize();
        }

        void TearDown() override
        {
            setExplodingManager(nullptr);
            m_effects.reset();
            clearMissionIconConfigs();
            clearWorldTable();
            delete cGameConfig::getInstance();
            resetWorldSize();
            GfxTest::TearDown();
        }

        // The whole back buffer after drawing, over a black clear.
        std::vector<uint32_t> drawn(const std::function<void()>& draw)
        {
            m_renderer->clear(0, 0, 0, 1);
            draw();
            m_renderer->flush();
            return pixels(0, 0, m_graphics->getBackBufferWidth(), m_graphics->getBackBufferHeight());
        }

        std::unique_ptr<cExplodingManager> m_effects;
    };
}

TEST_F(WorldContentTest, EveryDefaultMissionLoadsWithRoadsFromOutsideAndFullMasks)
{
    startWithGameData();

    cWorld world;
    ASSERT_NE(world.getCellSkin(), nullptr);
    EXPECT_EQ(world.getCellSize(), 64);
    EXPECT_EQ(world.getCellSkin()->getFramesCount(), 6);
    for (int frame = 0; frame < 6; ++frame)
    {
        world.getCellSkin()->setFrame(frame);
        EXPECT_TRUE(world.getCellSkin()->hasDeviceTexture()) << "cell frame " << frame;
    }
    // Two campaign worlds of five missions, and the tournament world with three.
    const int missionCounts[] = {5, 5, 3};
    ASSERT_EQ(world.getWorldCount(), 3);
    for (int worldIndex = 0; worldIndex < 3; ++worldIndex)
    {
        ASSERT_TRUE(world.selectWorld(worldIndex));
        const int missions = missionCounts[worldIndex];
        ASSERT_EQ(world.getMissionNodeCount(), missions) << "world " << worldIndex;
        for (int mission = 0; mission < missions; ++mission)
        {
            SCOPED_TRACE("world " + std::to_string(worldIndex) + " mission " + std::to_string(mission));
            ASSERT_TRUE(world.loadMission(mission));
            ASSERT_NE(world.getBackground(), nullptr);
            EXPECT_TRUE(world.getBackground()->hasDeviceTexture());
            EXPECT_EQ(world.getMapWidth(), 1024);
            EXPECT_EQ(world.getMapHeight(), 768);
            EXPECT_EQ(world.getColumns(), 16);
            EXPECT_EQ(world.getRows(), 12);
            EXPECT_EQ(world.getMask().size(), 16u * 12u);
            EXPECT_GT(std::count_if(world.getMask().begin(), world.getMask().end(), [](uint8_t v) { return v > 0; }), 10)
                << "the mask file was read (a wrong length leaves every cell 0)";
            EXPECT_GT(world.getLives(), 0);
            ASSERT_FALSE(world.getPaths().empty());
            EXPECT_EQ(world.getReversedPaths().size(), world.getPaths().size());
            for (const auto& path : world.getPaths())
            {
                EXPECT_GE(path->getBasePointsCount(), 4u);
                Engine::cVector2 first;
                ASSERT_TRUE(path->getPoint(0, first)) << "road " << path->getId() << " built";
                EXPECT_TRUE(first.x < 0 || first.y < 0 || first.x >= 1024 || first.y >= 768)
                    << "road " << path->getId() << " starts at " << first.x << "," << first.y;
                for (cPath* next : path->getNextPaths())
                    EXPECT_GT(next->getPointsCount(), 0u) << "satellite " << next->getId();
            }
            EXPECT_FALSE(world.getBoxExplodingPositions().empty());
            EXPECT_FALSE(world.getExtraTowerPlaces().empty());

            // The base and the objects, their pictures on the device, the shield's effect made.
            cMissionManager* manager = world.getMissionManager();
            ASSERT_NE(manager, nullptr);
            cBox* base = manager->getBox();
            for (gfxAnimation2* picture : {base->getBox(), base->getRuins()})
            {
                ASSERT_NE(picture, nullptr);
                EXPECT_TRUE(picture->hasDeviceTexture());
            }
            ASSERT_NE(base->getShieldEffect(), nullptr);
            EXPECT_NE(base->getShieldEffect()->getEmitter(), nullptr);
            EXPECT_EQ(base->getBurns().size(), world.getBoxExplodingPositions().size());
            EXPECT_FALSE(manager->getObjects().empty());
            ASSERT_FALSE(manager->getObjectAnimations().empty());
            for (const auto& object : manager->getObjectAnimations())
                EXPECT_TRUE(object->hasDeviceTexture());

            // At the reset view the picture covers the whole screen.
            cPanZoom camera(&world, 1.0f, 1.0f);
            camera.resetView();
            camera.applyToRenderer();
            m_renderer->clear(0, 0, 0, 1);
            world.drawBackground();
            for (int level : {0, 1, 2})
            {
                world.setPlacementLevel(level);
                world.drawCells(true);
                world.drawCells(false);
            }
            world.setPlacementLevel(0);
            const float w = static_cast<float>(gfxRenderer::getScreenWidth());
            const float h = static_cast<float>(gfxRenderer::getScreenHeight());
            for (auto [x, y] : {std::pair{2.0f, 2.0f}, {w * 0.5f, h * 0.5f}, {w - 2.0f, h - 2.0f}})
                EXPECT_FALSE(near(at(x, y), kBlack, 0)) << "screen point " << x << "," << y << " left black";
        }
    }
}

TEST_F(WorldContentTest, EveryEffectTheBattlefieldPlaysByNameIsInTheCatalogue)
{
    startWithGameData();
    std::vector<std::string> names = {"box_hit", "box_exploding", getWorldWeatherName(0)};
    Engine::iXML* burns = nullptr;
    ASSERT_TRUE(openDataXml("game/game.xml")->getChild("burn_box", burns));
    ASSERT_GE(burns->getChildCount(), 2u);
    Engine::iXML* entry = nullptr;
    for (unsigned i = 0; burns->getChildAt(i, entry, nullptr); ++i)
    {
        std::string effect;
        wstringToString(effect, entry->getAttribute("effect"));
        names.push_back(effect);
    }
    for (const std::string& name : names)
    {
        std::unique_ptr<cEmitter> emitter(m_effects->createEmitter(name.c_str(), nullptr, true));
        EXPECT_NE(emitter, nullptr) << "\"" << name << "\"";
    }
}

TEST_F(WorldContentTest, OnlyAMissionWithItsOwnIconGetsAnIconRecord)
{
    startWithGameData();
    auto own = getMissionIconConfig(0, 0);
    ASSERT_NE(own->icon, nullptr) << "the first mission has its own medals";
    EXPECT_EQ(own->icon->getFramesCount(), 4);
    EXPECT_TRUE(own->icon->hasDeviceTexture());
    EXPECT_TRUE(own->showIndex);
    for (auto [worldIndex, mission] : {std::pair{0, 1}, {1, 4}, {1, 9}, {7, 0}})
        EXPECT_EQ(getMissionIconConfig(worldIndex, mission)->icon, nullptr) << worldIndex << "/" << mission << " shows the shared medals";
    own.reset();
}

// At rest the tower places are quiet marks on the ground: on every battlefield of the campaign
// they stand out from it clearly less than the road's dark edge does (at most 0.6 of it; heavy
// squares stood out 1.2 to 3 times as much), while the places offered to a tower being placed
// stand out more than it. Each is measured against the same picture drawn without it: the ground
// for the road; the ground with the mission's objects and base (what the ground pass draws
// before the places) for the places.
TEST_F(WorldContentTest, TowerPlacesAtRestAreQuieterThanTheRoadsEdgeAndClearWhilePlacing)
{
    startWithGameData();
    cWorld world;
    ASSERT_NE(world.getCellSkin(), nullptr);
    for (int worldIndex = 0; worldIndex < 2; ++worldIndex)
    {
        ASSERT_TRUE(world.selectWorld(worldIndex));
        for (int mission = 0; mission < world.getMissionNodeCount(); ++mission)
        {
            SCOPED_TRACE("world " + std::to_string(worldIndex) + " mission " + std::to_string(mission));
            ASSERT_TRUE(world.loadMission(mission));
            cPanZoom camera(&world, 1.0f, 1.0f);
            camera.resetView();
            camera.applyToRenderer();
            const auto ground = drawn([&] { world.getBackground()->render(); });
            const double roadEdge = standOut(ground, drawn([&] { world.drawBackground(); }), true);
            const auto objects = drawn([&] {
                world.getBackground()->render();
                world.getMissionManager()->draw();
            });
            auto places = [&](int level) {
                world.setPlacementLevel(level);
                return drawn([&] {
                    world.getBackground()->render();
                    world.drawCells(true);
                    world.drawCells(false);
                });
            };
            const double atRest = standOut(objects, places(0), false);
            const double placing = standOut(objects, places(1), false);
            world.setPlacementLevel(0);
            EXPECT_GT(roadEdge, 10.0) << "the road's edge is drawn";
            EXPECT_GT(atRest, 0.0) << "the places at rest are drawn";
            EXPECT_LT(atRest, roadEdge * 0.6);
            EXPECT_GT(placing, roadEdge);
        }
    }
}
