// The glow on the real device: its pulse colour added over a grey sprite at the worked phases,
// and texture stage 1 left disabled however the glow ends.
#include "guitestkit.h"

#include "device/device.h"
#include "gui/glow.h"

#include <cmath>
#include <numbers>

namespace
{
    using namespace guitest;

    // Dark enough to leave room for the added colour: each channel is 64 of 255.
    constexpr uint32_t kGrey = 0xFF404040;

    // Draws one grey sprite inside or outside a glow and checks both the pixel and the device's
    // texture stage 1. The glow changes that state for whatever is drawn between beginRender and
    // endRender, so queued sprites must be flushed at both ends.
    class GlowTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            GuiTest::SetUp();
            startScene();
            m_grey = plainSprite(100, 100, kGrey);
            // The sprite covers 200 to 300 both ways, which puts its centre at (250, 250), where
            // the tests read.
            m_grey->setPosition(Engine::cVector2(200, 200));
        }

        uint32_t stage1ColorOp()
        {
            uint32_t op = 0;
            // ASSERT cannot be used in a function that returns a value; if the call fails, op
            // stays 0.
            EXPECT_TRUE(succeeded(m_renderer->getDevice()->getTextureStageState(1, eTextureStageState::kColorOp, op)));
            return op;
        }

        // The grey sprite drawn inside the glow, read back at its centre.
        uint32_t drawGlowing(cGlow& glow)
        {
            glow.beginRender();
            m_grey->render();
            glow.endRender();
            return at(250, 250);
        }

        std::unique_ptr<gfxSprite> m_grey;
    };

    TEST_F(GlowTest, ThePulseColourIsAddedAtTheWorkedPhases)
    {
        cGlow glow(0.5f, 0.9f, 0.5f);
        glow.setEnabled(true);
        const struct
        {
            float phase;
            // The colour times (sin(phase) + 1) / 2, cut to whole bytes: at phase 0 green is 0.9 x
            // 0.5 x 255 = 114.75, giving 0x72.
            uint32_t pulse;
            // Pulse plus grey, held at 0xFF: at the peak green is 0xE5 + 0x40, which is over the
            // top, and red is 0x7F + 0x40 = 0xBF.
            uint32_t seen;
        } cases[] = {
            {0.0f, 0xFF3F723F, 0xFF7FB27F},
            {static_cast<float>(std::numbers::pi / 2), 0xFF7FE57F, 0xFFBFFFBF},
            {static_cast<float>(3 * std::numbers::pi / 2), 0xFF000000, kGrey},
        };
        for (const auto& c : cases)
        {
            glow.setPhase(c.phase);
            EXPECT_EQ(glow.getPulseColor(), c.pulse) << c.phase;
            EXPECT_TRUE(near(drawGlowing(glow), c.seen)) << c.phase << ": " << std::hex << at(250, 250);
            EXPECT_EQ(stage1ColorOp(), static_cast<uint32_t>(eTextureOp::kDisable));
        }
        // A sprite queued before the glow began is drawn without it.
        m_renderer->clear(0, 0, 0, 1);
        m_grey->render();
        // The brightest phase, so a sprite wrongly caught by the glow would show clearly.
        glow.setPhase(static_cast<float>(std::numbers::pi / 2));
        glow.beginRender();
        glow.endRender();
        EXPECT_TRUE(near(at(250, 250), kGrey));
    }

    TEST_F(GlowTest, ADisabledGlowTouchesNeitherTheDeviceNorItsPhase)
    {
        cGlow glow(1.0f, 1.0f, 1.0f);
        glow.update(1.0f);
        EXPECT_EQ(glow.getPhase(), 0.0f);
        m_grey->render();
        glow.beginRender();
        // The sprite is still queued, so beginRender returned before its flush.
        EXPECT_EQ(m_renderer->getQueuedQuads(), 1u) << "no flush";
        EXPECT_EQ(stage1ColorOp(), static_cast<uint32_t>(eTextureOp::kDisable));
        glow.endRender();
        EXPECT_TRUE(near(at(250, 250), kGrey));
    }

    TEST_F(GlowTest, SwitchingOnTwiceKeepsThePulseAndOffAndOnRestartsIt)
    {
        cGlow glow(0.5f, 0.9f, 0.5f);
        glow.setEnabled(true);
        glow.update(0.5f);
        // The default speed of 3 times 0.5 s.
        EXPECT_FLOAT_EQ(glow.getPhase(), 1.5f);
        glow.setEnabled(true);
        EXPECT_FLOAT_EQ(glow.getPhase(), 1.5f);
        glow.setEnabled(false);
        glow.update(0.5f);
        EXPECT_FLOAT_EQ(glow.getPhase(), 1.5f);
        // The phase survives being switched off and goes back to 0 only on the next change from
        // off to on.
        glow.setEnabled(true);
        EXPECT_EQ(glow.getPhase(), 0.0f);
    }

    TEST_F(GlowTest, AGlowSwitchedOffOrDeletedWhileOnLeavesStageOneDisabled)
    {
        for (bool deleteIt : {false, true})
        {
            SCOPED_TRACE(deleteIt ? "deleted" : "switched off");
            // Held by pointer so that one pass can delete the glow between beginRender and
            // endRender.
            auto glow = std::make_unique<cGlow>(0.5f, 0.9f, 0.5f);
            glow->setEnabled(true);
            glow->beginRender();
            // If the glow were not active here, finding stage 1 disabled later would prove
            // nothing.
            ASSERT_EQ(stage1ColorOp(), static_cast<uint32_t>(eTextureOp::kAdd));
            m_grey->render();
            if (deleteIt)
                glow.reset();
            else
                glow->setEnabled(false);
            EXPECT_EQ(stage1ColorOp(), static_cast<uint32_t>(eTextureOp::kDisable));
            // The flush has to come before the stage is disabled, or the queued sprite would lose
            // its glow.
            EXPECT_EQ(m_renderer->getQueuedQuads(), 0u) << "the owner's sprites were drawn with the glow";
            // Later sprites get nothing added.
            m_renderer->clear(0, 0, 0, 1);
            m_grey->render();
            EXPECT_TRUE(near(at(250, 250), kGrey));
        }
    }

    // A plain TEST without the fixture, so no renderer exists; the last check depends on that.
    TEST(GlowFromXml, ReadsColourAndSpeedWithDefaults)
    {
        auto withBoth = parseNode("<glow color=\"FF8040\" speed=\"6\"/>");
        cGlow glow(withBoth.get());
        EXPECT_FLOAT_EQ(glow.getSpeed(), 6.0f);
        glow.setEnabled(true);
        glow.setPhase(static_cast<float>(std::numbers::pi / 2));
        // At the peak the factor is 1, so the pulse equals the colour read, with full alpha added
        // to the six digits.
        EXPECT_EQ(glow.getPulseColor(), 0xFFFF8040u);
        auto empty = parseNode("<glow/>");
        cGlow black(empty.get());
        // An element without attributes gives speed 3 and black, which adds nothing even at the
        // peak.
        EXPECT_FLOAT_EQ(black.getSpeed(), 3.0f);
        black.setPhase(static_cast<float>(std::numbers::pi / 2));
        EXPECT_EQ(black.getPulseColor(), 0xFF000000u);
        // Without a renderer, switching off and deleting make none.
        glow.setEnabled(false);
        EXPECT_EQ(gfxRenderer::findInstance(), nullptr);
    }
}
