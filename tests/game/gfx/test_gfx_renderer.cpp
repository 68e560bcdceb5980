// The batching renderer on the real device: batches split by state and drawn in call order,
// stencil clip rectangles, camera and zoom, and the logical size.
#include "gfxtestkit.h"

#include "gfx/gfxbatchqueue.h"
#include "gfx/gfxcells.h"

#include <cmath>

using namespace gfxtest;

namespace
{
    TEST_F(GfxTest, BatchesSplitOnStateAndDrawInCallOrder)
    {
        startScene();
        auto node = parseNode("<sprite texture=\"quad.raw\" rect=\"0 0 4 4\" sprite_size=\"40 40\"/>");
        gfxSprite textured(node.get(), nullptr);
        auto plain = plainSprite(40, 40, kBlue);

        // An empty batch draws nothing.
        const uint32_t start = m_renderer->getDrawCallCount();
        m_renderer->flush();
        EXPECT_EQ(m_renderer->getDrawCallCount(), start);

        // Same texture and blend: one call for two quads.
        textured.renderAt(100, 100);
        textured.renderAt(200, 100);
        m_renderer->flush();
        EXPECT_EQ(m_renderer->getDrawCallCount(), start + 1);

        // Textured, untextured, textured again on top: three batches, the last one above.
        textured.renderAt(300, 100);
        plain->renderAt(310, 110);
        textured.renderAt(320, 120);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 3u);
        EXPECT_TRUE(near(at(312, 112), kBlue));     // second above the first
        EXPECT_TRUE(near(at(325, 125), kRed, 8));   // third above the second
        EXPECT_EQ(m_renderer->getDrawCallCount(), start + 4);

        // Only the filter flag differs: a new batch.
        plain->renderAt(0, 0);
        plain->setUseFilter(true);
        plain->renderAt(0, 50);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 2u);
        m_renderer->flush();
        EXPECT_EQ(m_renderer->getDrawCallCount(), start + 6);
    }

    TEST_F(GfxTest, AQuadJoinsTheLatestBatchOfItsStateUnlessALaterBatchOverlapsIt)
    {
        startScene();
        auto node = parseNode("<sprite texture=\"quad.raw\" rect=\"0 0 4 4\" sprite_size=\"40 40\"/>");
        gfxSprite textured(node.get(), nullptr);
        auto plain = plainSprite(40, 40, kBlue);

        // Textured, untextured over it, textured far away (joins the first), textured over the
        // untextured one (a batch of its own above it): three draws.
        uint32_t start = m_renderer->getDrawCallCount();
        textured.renderAt(100, 100);
        plain->renderAt(110, 110);
        textured.renderAt(300, 100);
        textured.renderAt(130, 130);
        m_renderer->flush();
        EXPECT_EQ(m_renderer->getDrawCallCount(), start + 3);
        EXPECT_TRUE(near(at(115, 115), kBlue));  // the untextured quad over the first
        EXPECT_TRUE(near(at(135, 135), kRed));   // the last one's red quarter over it
        EXPECT_TRUE(near(at(305, 105), kRed));   // the one far away drawn with the first

        // Additive quads pass over the additive batches they overlap, not over the others.
        auto quad = [](float x, uint32_t color, bool additive, bool filter) {
            sSpriteDrawState q;
            const float xs[4] = {x, x + 20, x, x + 20};
            const float ys[4] = {400, 400, 420, 420};
            for (int i = 0; i < 4; ++i)
            {
                q.m_vertices[i].m_x = xs[i];
                q.m_vertices[i].m_y = ys[i];
                q.m_vertices[i].m_color = color;
            }
            if (additive)
                q.m_dstBlend = static_cast<uint32_t>(Engine::eBlend::kOne);
            q.m_useFilter = filter;
            return q;
        };
        for (const bool blocked : {false, true})
        {
            m_renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
            start = m_renderer->getDrawCallCount();
            m_renderer->addQuad(quad(400, kRed, true, false));
            m_renderer->addQuad(quad(405, kGreen, !blocked, true));
            m_renderer->addQuad(quad(410, kBlue, true, false));
            m_renderer->flush();
            EXPECT_EQ(m_renderer->getDrawCallCount(), start + (blocked ? 3 : 2)) << blocked;
            // All three added, or the blue one added over the green one that covered the red.
            EXPECT_TRUE(near(at(412, 410), blocked ? 0xFF00FFFFu : kWhite)) << std::hex << at(412, 410);
        }
    }

    TEST_F(GfxTest, AFullBatchIsDrawnBeforeTheNextQuad)
    {
        startScene();
        m_renderer->init(3, -1, -1);
        auto plain = plainSprite(10, 10, kGreen);
        for (int i = 0; i < 6; ++i)
            plain->renderAt(static_cast<float>(20 * i), 0);
        m_renderer->flush();
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(near(at(static_cast<float>(20 * i + 5), 5), kGreen)) << i;
    }

    TEST_F(GfxTest, ClipRectanglesLimitDrawingAndWrapTheirReference)
    {
        startScene();
        const cRect clip(100, 100, 200, 150);
        m_renderer->setClipRect(&clip);
        plainSprite(400, 300, kGreen)->renderAt(0, 0);
        EXPECT_TRUE(near(at(150, 120), kGreen));
        EXPECT_TRUE(near(at(90, 120), kBlack));
        EXPECT_TRUE(near(at(150, 160), kBlack));
        m_renderer->setClipRect(nullptr);
        plainSprite(50, 50, kRed)->renderAt(0, 0);
        EXPECT_TRUE(near(at(10, 10), kRed));

        // References run 2..254 from here, then the stencil is cleared and 1 is used again.
        uint32_t ref = 0;
        for (int i = 0; i < 253; ++i)
            m_renderer->setClipRect(&clip);
        m_graphics->getDevice()->getRenderState(eRenderState::kStencilRef, ref);
        EXPECT_EQ(ref, 254u);
        m_renderer->setClipRect(&clip);
        m_graphics->getDevice()->getRenderState(eRenderState::kStencilRef, ref);
        EXPECT_EQ(ref, 1u);
        m_renderer->setClipRect(nullptr);
    }

    TEST_F(GfxTest, CameraAndZoomShowTheirPartOfTheWorld)
    {
        startScene();
        m_renderer->setCameraOffset(100, 50);
        m_renderer->setZoom(2.0f);
        float x = 0;
        float y = 0;
        m_renderer->getCameraOffset(x, y);
        EXPECT_FLOAT_EQ(x, 100.0f);
        m_renderer->updateProjection();
        // World (100, 50) to (110, 60) fills screen (0, 0) to (20, 20).
        plainSprite(10, 10, kGreen)->renderAt(100, 50);
        m_renderer->flush();
        const auto px = [&](int gx, int gy) { return pixel(static_cast<int>(gx * sx()), static_cast<int>(gy * sy())); };
        EXPECT_TRUE(near(px(18, 18), kGreen));
        EXPECT_TRUE(near(px(22, 10), kBlack));
        // The bottom-right of the view is world (100 + W/2, 50 + H/2).
        const float W = static_cast<float>(gfxRenderer::getScreenWidth());
        const float H = static_cast<float>(gfxRenderer::getScreenHeight());
        plainSprite(10, 10, kRed)->renderAt(100 + W / 2 - 10, 50 + H / 2 - 10);
        m_renderer->flush();
        EXPECT_TRUE(near(px(static_cast<int>(W) - 5, static_cast<int>(H) - 5), kRed));
    }

    TEST_F(GfxTest, InitKeepsASideGivenAsMinusOneAndSceneBeginTakesTheGameSize)
    {
        startScene();
        m_renderer->endScene();
        m_renderer->init(100, 500, -1);
        EXPECT_EQ(gfxRenderer::getScreenWidth(), 500);
        EXPECT_EQ(gfxRenderer::getScreenHeight(), m_graphics->getHeight());
        EXPECT_TRUE(gfxRenderer::getDeveloperMode()->isEnabled());
        m_renderer->beginScene();
        EXPECT_EQ(gfxRenderer::getScreenWidth(), m_graphics->getWidth());
        EXPECT_TRUE(gfxRenderer::isScreenSizeChanged());
        m_renderer->endScene();
        EXPECT_FALSE(gfxRenderer::isScreenSizeChanged());
    }

    // The queue alone: more states than its table first holds, each keeping its latest batch
    // through the table's growth, and a queue emptied and used again.
    TEST(GfxBatchQueue, ManyStatesKeepTheirLatestBatchThroughGrowthAndClear)
    {
        gfxBatchQueue queue;
        constexpr int kStates = 1000;
        const auto stateOf = [](int i) {
            sBatchState state;
            state.m_deviceTexture = reinterpret_cast<Engine::iTexture*>(static_cast<uintptr_t>(0x1000 + 16 * i));
            return state;
        };
        // A quad of four vertices numbered from first, inside one cell of its own.
        const auto add = [&](int state, int cell, float first, bool around = false) {
            Engine::sSpriteVertex v[4] = {};
            for (int k = 0; k < 4; ++k)
                v[k].m_u = first + static_cast<float>(k);
            const float x = -1024.0f + 32.0f * static_cast<float>(cell % 100) + 4.0f;
            const float y = -1024.0f + 32.0f * static_cast<float>(cell / 100) + 4.0f;
            queue.add(stateOf(state), v, {x, y, x + 8.0f, y + 8.0f}, around);
        };
        for (int round = 0; round < 2; ++round)
        {
            // Every state once, then every state again on its own cell: each joins its batch.
            for (int i = 0; i < kStates; ++i)
                add(i, i, 0.0f);
            for (int i = 0; i < kStates; ++i)
                add(i, i, 4.0f, i == 7);
            ASSERT_EQ(queue.getCount(), static_cast<size_t>(kStates)) << round;
            EXPECT_EQ(queue.getQuads(), 2u * kStates);
            for (int i = 0; i < kStates; ++i)
            {
                const gfxBatchQueue::sBatch& batch = queue.getBatch(static_cast<size_t>(i));
                EXPECT_EQ(batch.m_state, stateOf(i));
                ASSERT_EQ(batch.m_vertices.size(), 8u);
            }
            // Corners going round take the sprite order: the first two change places.
            const auto& seventh = queue.getBatch(7).m_vertices;
            EXPECT_EQ(seventh[4].m_u, 5.0f);
            EXPECT_EQ(seventh[5].m_u, 4.0f);
            EXPECT_EQ(seventh[6].m_u, 6.0f);
            // The first state over the last one's cell goes above it, in a batch of its own,
            // which is then the first state's latest.
            add(0, kStates - 1, 8.0f);
            add(0, 500, 12.0f);
            ASSERT_EQ(queue.getCount(), static_cast<size_t>(kStates) + 1);
            EXPECT_EQ(queue.getBatch(kStates).m_vertices.size(), 8u);
            queue.clear();
            EXPECT_EQ(queue.getCount(), 0u);
            EXPECT_EQ(queue.getQuads(), 0u);
        }
    }

    // A quad far off the screen (a damaged layout's place) lies in the grid's edge cells: its
    // coordinate has no int, and converting it unclamped gave a cell far outside the grid.
    TEST(GfxBatchQueue, QuadsFarOffTheScreenLandInTheGridsEdgeCells)
    {
        const float nan = std::nanf("");
        struct sCase
        {
            float coordinate;
            int cell;
        } cases[] = {{-1e30f, 0}, {-1024.0f, 0}, {nan, 0}, {0.0f, 32}, {3071.0f, 127}, {3.0e9f, 127}, {1e30f, 127}};
        for (const sCase& c : cases)
            EXPECT_EQ(gfxCells::cellOf(c.coordinate), c.cell) << c.coordinate;

        // Two states in turn: each quad asks which later batch lies over its cells.
        gfxBatchQueue queue;
        sBatchState states[2];
        states[1].m_deviceTexture = reinterpret_cast<Engine::iTexture*>(static_cast<uintptr_t>(0x1000));
        Engine::sSpriteVertex v[4] = {};
        int added = 0;
        for (const float far : {1e30f, -1e30f, 3.0e9f, 1e30f})
            queue.add(states[added++ % 2], v, {far, far, far + 8.0f, far + 8.0f}, false);
        EXPECT_EQ(queue.getQuads(), 4u);
    }
}
