// The GL device's context under SDL's offscreen driver, and device creation that fails cleanly.
#include "devicetestutil.h"

#include "platform/gldevice.h"

namespace devicetest
{
    TEST(GLDeviceContext, OffscreenDriverGivesCoreContextWithEightBitStencil)
    {
        std::string error;
        auto window = cGLTestWindow::open(kWidth, kHeight, error);
        ASSERT_NE(window, nullptr) << error;
        const sGLContextInfo info = window->contextInfo();
        EXPECT_EQ(info.videoDriver, "offscreen");
        // Major and minor are folded into one number, so 3.3 gives 33 and 4.1 gives 41, and a
        // single comparison sets 3.3 as the lowest version accepted.
        EXPECT_GE(info.majorVersion * 10 + info.minorVersion, 33) << info.majorVersion << "." << info.minorVersion;
        EXPECT_TRUE(info.coreProfile);
        EXPECT_EQ(info.stencilBits, 8);
        EXPECT_GE(info.depthBits, 24);

        uint32_t width = 0;
        uint32_t height = 0;
        window->device()->getBackBufferSize(width, height);
        EXPECT_EQ(width, uint32_t(kWidth));
        EXPECT_EQ(height, uint32_t(kHeight));
    }

    TEST(GLDeviceContext, CreationWithoutUsableWindowFailsWithMessage)
    {
        std::string error;
        // The failure shows in two places, a null device and the text left in error, so both are
        // checked.
        EXPECT_EQ(createGLDevice(nullptr, kWidth, kHeight, error), nullptr);
        EXPECT_NE(error.find("no window"), std::string::npos) << error;

        const std::string plain = cGLTestWindow::deviceErrorOnPlainWindow();
        EXPECT_NE(plain.find("not created for OpenGL"), std::string::npos) << plain;
    }

    TEST(GLDeviceContext, BackBufferResizeResetsViewport)
    {
        std::string error;
        auto window = cGLTestWindow::open(kWidth, kHeight, error);
        ASSERT_NE(window, nullptr) << error;
        iDevice* device = window->device();
        // A viewport that differs from the resized back buffer is set first, so a resize that left
        // it alone would be caught below.
        ASSERT_EQ(device->setViewport({8, 8, 16, 16, 0.0f, 1.0f}), eDeviceResult::kOk);
        // This one reaches x = 60 + 16 = 76 and has to be refused, not trimmed to fit.
        EXPECT_EQ(device->setViewport({60, 0, 16, 16, 0.0f, 1.0f}), eDeviceResult::kInvalidCall);
        ASSERT_EQ(device->resizeBackBuffer(32, 48), eDeviceResult::kOk);
        sViewport viewport;
        device->getViewport(viewport);
        EXPECT_EQ(viewport.x, 0u);
        EXPECT_EQ(viewport.width, 32u);
        EXPECT_EQ(viewport.height, 48u);
        // A zero in just one dimension is enough for a refusal.
        EXPECT_EQ(device->resizeBackBuffer(0, 48), eDeviceResult::kInvalidCall);
    }
}
