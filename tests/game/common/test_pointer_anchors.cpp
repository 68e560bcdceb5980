// The shell's pointer helpers (block flags, tracking across frames) and the anchoring of points
// inside a box or the logical screen.
#include "common/anchors.h"
#include "common/pointer.h"
#include "gfx/gfxrenderer.h"
#include "input/input.h"

#include <gtest/gtest.h>

namespace
{
    // The input device with pointer presses set by the test: no mouse can be pressed headless.
    class cScriptedInput : public Engine::cInput
    {
    public:
        cScriptedInput() : Engine::cInput(nullptr) {}
        bool queryPointer(int32_t index, Engine::cVector2* position) override
        {
            if (index != 0 || !m_down)
                return false;
            if (position)
                *position = Engine::cVector2(12, 34);
            return true;
        }
        bool m_down = false;
    };

    class PointerTest : public ::testing::Test
    {
    protected:
        void SetUp() override { resetPointers(); }
        void TearDown() override { resetPointers(); }
        cScriptedInput m_input;
    };

    TEST_F(PointerTest, BlockFlagsLastOneFrameAndHighPointersShareOne)
    {
        m_input.m_down = true;
        Engine::cVector2 at;
        EXPECT_TRUE(isPointerDown(0, &at));
        EXPECT_FLOAT_EQ(at.y, 34.0f);
        EXPECT_TRUE(isPointerDownUnblocked(0));
        blockPointer(0);
        EXPECT_TRUE(isPointerDown(0));
        EXPECT_FALSE(isPointerDownUnblocked(0));
        blockPointer(12);
        EXPECT_TRUE(isPointerBlocked(9));
        EXPECT_FALSE(isPointerBlocked(8));
        updatePointers();
        EXPECT_FALSE(isPointerBlocked(0));
        EXPECT_FALSE(isPointerBlocked(9));
        EXPECT_FALSE(isPointerDown(1));
    }

    TEST_F(PointerTest, ChangesAreSeenFromTheFrameAfterTracking)
    {
        m_input.m_down = true;
        EXPECT_FALSE(isPointerChanged(0)); // first sight answers false even while down
        updatePointers();
        EXPECT_FALSE(isPointerChanged(0));
        m_input.m_down = false;
        updatePointers();
        EXPECT_TRUE(isPointerChanged(0));
        updatePointers();
        EXPECT_FALSE(isPointerChanged(0));
    }

    struct sAnchorCase
    {
        int kind;
        float x, y;
    };

    TEST(AnchorTest, OffsetsPointInwardFromTheAnchoredEdge)
    {
        gfxRenderer::getInstance()->init(1, 960, 640);
        gfxRenderer::getInstance()->setCameraOffset(0, 0);
        const int size[2] = {50, 40};
        const Engine::cVector2 centre(100, 100);
        const sAnchorCase cases[] = {{0, 85, 100}, {1, 115, 100}, {2, 115, 100}, {3, 85, 100}, {4, 110, 120},
                                     {5, 110, 100}, {6, 115, 120}, {7, 110, 100}, {8, 85, 120}, {9, 10, 20}};
        for (const sAnchorCase& c : cases)
        {
            float x = 10;
            float y = 20;
            anchorToRect(c.kind, centre, size, x, y);
            EXPECT_FLOAT_EQ(x, c.x) << c.kind;
            EXPECT_FLOAT_EQ(y, c.y) << c.kind;
        }
        // The screen box, then the camera offset on top.
        gfxRenderer::getInstance()->setCameraOffset(3, 4);
        float x = 10;
        float y = 20;
        anchorToScreen(2, x, y);
        EXPECT_FLOAT_EQ(x, 953.0f);
        EXPECT_FLOAT_EQ(y, 624.0f);
        gfxRenderer::destroyInstance();
    }
}
