// The appear effect over the renderer's camera offset and zoom: the start point, the linear
// motion and zoom, the delay spent once per load, the order of the four signals, and that a
// finished effect leaves the renderer alone.
#include "gfx/gfxrenderer.h"
#include "ui/appeareffect.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    enum eSignal : uint32_t
    {
        kAppearStarted,
        kAppeared,
        kDisappearStarted,
        kDisappeared,
    };

    struct sListener
    {
        void onSignal(uint32_t which) { heard.push_back(static_cast<eSignal>(which)); }
        std::vector<eSignal> heard;
    };

    class AppearEffectTest : public ::testing::Test
    {
    protected:
        // A renderer without a device on a 960 x 640 logical screen, camera at (0, 0).
        void SetUp() override
        {
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(100, 960, 640);
            m_renderer->setCameraOffset(0, 0);
            m_renderer->setZoom(1);
            m_effect.m_onAppearStarted.connect(&m_listener, &sListener::onSignal, kAppearStarted);
            m_effect.m_onAppeared.connect(&m_listener, &sListener::onSignal, kAppeared);
            m_effect.m_onDisappearStarted.connect(&m_listener, &sListener::onSignal, kDisappearStarted);
            m_effect.m_onDisappeared.connect(&m_listener, &sListener::onSignal, kDisappeared);
        }

        void TearDown() override { gfxRenderer::destroyInstance(); }

        void load(const std::string& text, const char* child = "appearing_effect")
        {
            Engine::cXML node;
            std::string error;
            ASSERT_TRUE(node.parseText(text.data(), text.size(), error)) << error;
            m_effect.load(&node, child);
        }

        // The camera offset and zoom while the effect is applied; restored afterwards.
        void applied(float& x, float& y, float& zoom)
        {
            m_effect.apply(true);
            m_renderer->getCameraOffset(x, y);
            zoom = m_renderer->getZoom();
            m_effect.apply(false);
        }

        gfxRenderer* m_renderer = nullptr;
        cAppearEffect m_effect;
        sListener m_listener;
    };

    TEST_F(AppearEffectTest, WithoutKeysTheEffectIsFinishedAtOnceAndChangesNothing)
    {
        load("<dialog/>");
        EXPECT_TRUE(m_effect.isFinished());
        m_effect.start(true);
        EXPECT_TRUE(m_effect.isFinished());
        m_renderer->setCameraOffset(5, 6);
        m_renderer->setZoom(2);
        m_effect.apply(true);
        float x = 0, y = 0;
        m_renderer->getCameraOffset(x, y);
        EXPECT_EQ(x, 5.0f);
        EXPECT_EQ(y, 6.0f);
        EXPECT_EQ(m_renderer->getZoom(), 2.0f);
    }

    TEST_F(AppearEffectTest, TheRunMovesFromTheAnchoredPointAndGrowsLinearly)
    {
        load("<dialog><appearing_effect appear_pos=\"0,0\" appear_anchor=\"0\" appear_time=\"0.4\" appear_use_zoom=\"1\"/></dialog>");
        EXPECT_TRUE(m_effect.isFinished());
        m_effect.start(true);
        EXPECT_EQ(m_effect.getStartOffset().x, -480.0f);
        EXPECT_EQ(m_effect.getStartOffset().y, -320.0f);
        EXPECT_FALSE(m_effect.isDisappearing());
        m_effect.update(0.2f);
        float x = 0, y = 0, zoom = 0;
        applied(x, y, zoom);
        EXPECT_FLOAT_EQ(zoom, 0.5f);
        EXPECT_NEAR(x, 0.0f, 1e-3f);
        EXPECT_NEAR(y, 0.0f, 1e-3f);
        // Restored after drawing.
        m_renderer->getCameraOffset(x, y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(m_renderer->getZoom(), 1.0f);

        // Without zoom, at the start of the run the dialog's centre sits on the top-left corner.
        load("<appearing_effect appear_time=\"0.4\"/>", nullptr);
        EXPECT_EQ(m_effect.getStartZoom(), 1.0f);
        m_effect.start(true);
        applied(x, y, zoom);
        EXPECT_EQ(zoom, 1.0f);
        EXPECT_EQ(x, 480.0f);
        EXPECT_EQ(y, 320.0f);
        // A disappear run goes back the same way: at its start the dialog is in place.
        m_effect.start(false);
        EXPECT_TRUE(m_effect.isDisappearing());
        applied(x, y, zoom);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
    }

    TEST_F(AppearEffectTest, TheDelayIsSpentOnceAfterEachLoad)
    {
        load("<dialog appear_time=\"0.4\" delay=\"1.0\"/>");
        m_effect.start(true);
        m_effect.update(0.5f);
        m_effect.update(0.5f);
        // The frame that uses up the delay does not advance the run.
        EXPECT_EQ(m_effect.getElapsed(), 0.0f);
        m_effect.update(0.1f);
        EXPECT_FLOAT_EQ(m_effect.getElapsed(), 0.1f);
        m_effect.update(0.3f);
        EXPECT_TRUE(m_effect.isFinished());
        m_effect.start(false);
        m_effect.update(0.1f);
        EXPECT_FLOAT_EQ(m_effect.getElapsed(), 0.1f);
    }

    TEST_F(AppearEffectTest, SignalsFireInOrderAndAnInterruptedAppearNeverReportsAppeared)
    {
        load("<dialog appear_time=\"0.4\"/>");
        m_effect.start(true);
        m_effect.update(0.4f);
        m_effect.start(false);
        m_effect.update(0.4f);
        EXPECT_EQ(m_listener.heard, (std::vector<eSignal>{kAppearStarted, kAppeared, kDisappearStarted, kDisappeared}));

        m_listener.heard.clear();
        m_effect.start(true);
        m_effect.update(0.1f);
        m_effect.start(false);
        m_effect.update(0.2f);
        m_effect.update(0.2f);
        EXPECT_EQ(m_listener.heard, (std::vector<eSignal>{kAppearStarted, kDisappearStarted, kDisappeared}));
    }
}
