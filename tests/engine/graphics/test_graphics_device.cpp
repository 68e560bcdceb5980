// What the graphics device asks of its drawing device, read from the recording device: the draw
// calls its batches make, and a failing or lost device that must neither hold the program nor
// be ignored. A device that cannot be made ends the construction with its cause.
#include "graphicsfixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace graphicstest;

namespace
{
    // Runs the graphics device over recording devices and reads back what it asked of them. The
    // batch and reset tests hand their device over through startGraphicsOn but keep a plain
    // reference, good for as long as m_graphics lives, to read the log and to steer failures. The
    // batch cases compare the indexed draws issued by one endFrame. The reset cases make present
    // or resizeBackBuffer fail, then count attempts and clock time frame by frame. The last test
    // passes no device and expects the constructor to throw.
    class GraphicsDeviceTest : public GraphicsTest
    {
    };

    // One indexed draw: first vertex, vertex count, first index, triangles.
    struct sDraw
    {
        uint32_t minIndex, vertexCount, startIndex, triangles;
        bool operator==(const sDraw&) const = default;
    };

    // Picks the indexed draws out of the log in call order. The four numbers compared are
    // arguments 1 to 4; argument 0 is skipped, and an entry with fewer than five arguments is
    // passed over rather than read past its end.
    std::vector<sDraw> indexedDraws(const cRecordingDevice& device)
    {
        std::vector<sDraw> draws;
        for (const sRecordedCall& call : device.getLog())
            if (call.call == eDeviceCall::kDrawIndexedPrimitive && call.args.size() >= 5)
                draws.push_back({call.args[1], call.args[2], call.args[3], call.args[4]});
        return draws;
    }

    struct sQuadSpec
    {
        uint32_t subdivisions;
        uint32_t flags;
    };

    struct sBatchCase
    {
        const char* name;
        std::vector<sQuadSpec> quads;
        std::vector<sDraw> draws;
    };

    class GraphicsBatchTest : public GraphicsTest, public ::testing::WithParamInterface<sBatchCase>
    {
    };

    // Quads are only collected by drawSprite and drawn in endFrame. The log is cleared between the
    // two, so set-up calls don't count and a draw made too early would be missing from the result.
    TEST_P(GraphicsBatchTest, QuadsOfOneStateShareADrawCall)
    {
        auto owned = std::make_unique<cRecordingDevice>(800, 600);
        cRecordingDevice& device = *owned;
        startConfig();
        startGraphicsOn(std::move(owned));

        m_graphics->beginFrame();
        for (const sQuadSpec& quad : GetParam().quads)
            m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF, quad.subdivisions), nullptr, quad.flags);
        device.clearLog();
        m_graphics->endFrame();

        EXPECT_EQ(indexedDraws(device), GetParam().draws);
    }

    // A quad of n subdivisions has (n + 1) x (n + 1) vertices and 2 x n x n triangles: 4 and 2 for
    // n = 1, 9 and 8 for n = 2, nothing to draw for 0. Two quads of one state merge into 8
    // vertices and 4 triangles. With differing flags the second draw starts at vertex 4 and index
    // 6, just past the first quad's two triangles.
    INSTANTIATE_TEST_SUITE_P(Frames, GraphicsBatchTest,
                             ::testing::Values(sBatchCase{"SameState", {{1, 0}, {1, 0}}, {{0, 8, 0, 4}}},
                                               sBatchCase{"FlagsDiffer", {{1, 0}, {1, kRenderLinear}}, {{0, 4, 0, 2}, {4, 4, 6, 2}}},
                                               sBatchCase{"TwoSubdivisions", {{2, 0}}, {{0, 9, 0, 8}}},
                                               sBatchCase{"NoSubdivisions", {{0, 0}}, {}},
                                               // The stencil mask is drawn once into the stencil, then visibly.
                                               sBatchCase{"StencilWrite", {{1, kRenderStencilWrite}}, {{0, 4, 0, 2}, {0, 4, 0, 2}}}),
                             [](const ::testing::TestParamInfo<sBatchCase>& info) { return std::string(info.param.name); });

    // A device whose present reports it lost and whose resets fail a number of times.
    class cStubbornDevice : public cRecordingDevice
    {
    public:
        using cRecordingDevice::cRecordingDevice;

        // The base call still logs the present; only its result is replaced, by a loss that lasts
        // until a reset succeeds.
        eDeviceResult present() override
        {
            cRecordingDevice::present();
            return m_lost ? eDeviceResult::kDeviceLost : eDeviceResult::kOk;
        }
        // Counts every attempt, failed ones too. A failing attempt returns before the base is
        // reached, so the back buffer keeps its size; the first one that goes through also ends
        // the loss.
        eDeviceResult resizeBackBuffer(uint32_t width, uint32_t height) override
        {
            ++m_resets;
            if (m_failingResets > 0)
            {
                --m_failingResets;
                return eDeviceResult::kNotAvailable;
            }
            m_lost = false;
            return cRecordingDevice::resizeBackBuffer(width, height);
        }

        bool m_lost = false;
        int m_failingResets = 0;
        int m_resets = 0;
    };

    // Three resets fail and the fourth works. Two presents use up two failures and the engine
    // frame the third, so the next present is the one that recovers.
    TEST_F(GraphicsDeviceTest, AResetThatFailsIsTriedOncePerFrameUntilItWorks)
    {
        // The manual clock makes the waits exact numbers and spares the test the real time.
        setClock(&m_clock);
        auto owned = std::make_unique<cStubbornDevice>(800, 600);
        cStubbornDevice& device = *owned;
        startConfig();
        startGraphicsOn(std::move(owned));

        device.m_lost = true;
        device.m_failingResets = 3;
        // The game's frames: one present each, one reset attempt each, and a 10 ms wait on the
        // engine's clock instead of a loop.
        m_graphics->present();
        EXPECT_EQ(device.m_resets, 1);
        m_graphics->present();
        EXPECT_EQ(device.m_resets, 2);
        EXPECT_EQ(m_clock.monotonicMicroseconds(), 20000u);
        // An engine-path frame tries too, and is skipped while the reset fails.
        device.clearLog();
        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF), nullptr, 0);
        m_graphics->endFrame();
        EXPECT_EQ(device.m_resets, 3);
        // The frame was given up before its scene began, so the sprite queued in it must not reach
        // the device.
        EXPECT_EQ(device.countCalls(eDeviceCall::kBeginScene), 0u);
        // Three failed attempts at 10 ms each make 30000 microseconds.
        EXPECT_EQ(m_clock.monotonicMicroseconds(), 30000u);

        m_graphics->present();
        EXPECT_EQ(device.m_resets, 4);
        device.clearLog();
        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF), nullptr, 0);
        m_graphics->endFrame();
        // Exactly one quad: the sprite of the skipped frame must not turn up in this one.
        EXPECT_EQ(indexedDraws(device), (std::vector<sDraw>{{0, 4, 0, 2}}));
    }

    // The device is never lost here; only the resize for the new mode fails, once. The request is
    // made a single time, so the second present has to remember the unfinished change by itself.
    TEST_F(GraphicsDeviceTest, AModeChangeWhoseResetFailsIsAppliedByALaterPresent)
    {
        setClock(&m_clock);
        auto owned = std::make_unique<cStubbornDevice>(800, 600);
        cStubbornDevice& device = *owned;
        startConfig();
        startGraphicsOn(std::move(owned));

        device.m_failingResets = 1;
        m_settings->setBool("graphics", "fullscreen", true);
        m_graphics->setModeChangePending(true);
        m_graphics->present();
        EXPECT_EQ(device.m_resets, 1);
        m_graphics->present();
        EXPECT_EQ(device.m_resets, 2);
        EXPECT_TRUE(m_graphics->isFullscreen());
        uint32_t width = 0, height = 0;
        device.getBackBufferSize(width, height);
        // After the retry the device's buffer and the size the graphics object reports must agree,
        // or drawing would be laid out for a buffer of another size.
        EXPECT_EQ(width, static_cast<uint32_t>(m_graphics->getBackBufferWidth()));
        EXPECT_EQ(height, static_cast<uint32_t>(m_graphics->getBackBufferHeight()));
    }

    // A window the system knows nothing of: no native handle, so no device can be made on it.
    class cHandleLessWindow : public iWindow
    {
    public:
        void setTitle(const std::wstring&) override {}
        bool setIcon(const std::string&) override { return true; }
        void setClientSize(int, int) override {}
        void setPosition(int, int) override {}
        bool setFullscreenDesktop(bool) override { return true; }
        void show() override {}
        void restore() override {}
        void raise() override {}
        bool isMinimized() const override { return false; }
        bool isFullscreen() const override { return false; }
        bool getClientRect(sWindowRect&) const override { return false; }
        bool getWindowRect(sWindowRect&) const override { return false; }
        bool getFrameSize(sWindowRect&) const override { return false; }
        void getDrawableSize(int& width, int& height) const override { width = height = 0; }
        void* getNativeHandle() const override { return nullptr; }
    };

    // No device maker is passed, so the constructor makes its own device and fails on the null
    // handle. The error is thrown as a cString, and its text must carry both the general message
    // and the cause.
    TEST_F(GraphicsDeviceTest, ADeviceThatCannotBeMadeEndsTheConstructionWithItsCause)
    {
        startConfig();
        cHandleLessWindow window;
        try
        {
            cGraphics graphics(window);
            FAIL() << "the construction went through";
        }
        catch (const cString<char>& error)
        {
            EXPECT_NE(error.find("The graphics device could not be created"), std::string::npos) << error;
            EXPECT_NE(error.find("no window"), std::string::npos) << error;
        }
        // A constructor that throws never gets its destructor run, so neither instance pointer may
        // be left pointing at the dead object.
        EXPECT_EQ(iGraphics::getInstance(), nullptr);
        EXPECT_EQ(iGraphResourceCreator::getInstance(), nullptr);
    }
}
