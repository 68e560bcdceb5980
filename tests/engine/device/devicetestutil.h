// Helpers of the device tests: a GL device on a hidden offscreen window, screen-space quads,
// and pixel read-back with a tolerance.
#pragma once

#include "device/device.h"
#include "gltestwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace devicetest
{
    using namespace Engine;

    // Colours the device tests clear and draw with, as the read-back returns them.
    constexpr uint32_t kBlack = 0xFF000000;
    constexpr uint32_t kRed = 0xFFFF0000;

    constexpr int kWidth = 64;
    constexpr int kHeight = 64;

    // A pre-transformed vertex: screen x, y in pixels, z, 1/w, colour, one texture set.
    struct sScreenVertex
    {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t kScreenFormat = kVertexXYZRHW | kVertexDiffuse | kVertexTex1;

    // The game's sprite vertex: x, y, z, colour, u, v.
    struct sSpriteVertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    constexpr uint32_t kSpriteFormat = kVertexXYZ | kVertexDiffuse | kVertexTex1;

    // The four corners of a rectangle as a triangle strip (top-left, top-right, bottom-left,
    // bottom-right), texture coordinates 0..u1, 0..v1.
    inline std::vector<sScreenVertex> screenQuad(float left, float top, float right, float bottom, uint32_t color, float u1 = 1.0f, float v1 = 1.0f)
    {
        return {{left, top, 0.0f, 1.0f, color, 0.0f, 0.0f},
                {right, top, 0.0f, 1.0f, color, u1, 0.0f},
                {left, bottom, 0.0f, 1.0f, color, 0.0f, v1},
                {right, bottom, 0.0f, 1.0f, color, u1, v1}};
    }

    // Largest difference of the four channels of two 0xAARRGGBB colours.
    inline int channelDistance(uint32_t a, uint32_t b)
    {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    }

    inline std::string hex(uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", value);
        return text;
    }

    // A fresh GL device on a hidden window for each test, with the states the game sets up
    // before drawing: no lighting, no culling, no depth test, stage 0 modulating texture and
    // diffuse in colour and alpha.
    class cGLDeviceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            std::string error;
            m_window = cGLTestWindow::open(kWidth, kHeight, error);
            ASSERT_NE(m_window, nullptr) << error;
            m_device = m_window->device();
            m_device->setRenderState(eRenderState::kLighting, 0);
            m_device->setRenderState(eRenderState::kCullMode, static_cast<uint32_t>(eCull::kNone));
            m_device->setRenderState(eRenderState::kZEnable, 0);
            m_device->setVertexFormat(kScreenFormat);
            for (eTextureStageState op : {eTextureStageState::kColorOp, eTextureStageState::kAlphaOp})
                m_device->setTextureStageState(0, op, static_cast<uint32_t>(eTextureOp::kModulate));
            for (eTextureStageState arg : {eTextureStageState::kColorArg1, eTextureStageState::kAlphaArg1})
                m_device->setTextureStageState(0, arg, static_cast<uint32_t>(eTextureArg::kDiffuse));
            for (eTextureStageState arg : {eTextureStageState::kColorArg2, eTextureStageState::kAlphaArg2})
                m_device->setTextureStageState(0, arg, static_cast<uint32_t>(eTextureArg::kTexture));
        }

        void TearDown() override { m_window.reset(); }

        void clearTo(uint32_t color)
        {
            ASSERT_EQ(m_device->clear(0, nullptr, kClearTarget | kClearStencil | kClearZBuffer, color, 1.0f, 0), eDeviceResult::kOk);
        }

        // Draws a screen-space rectangle as a triangle strip from memory.
        eDeviceResult drawQuad(float left, float top, float right, float bottom, uint32_t color, float u1 = 1.0f, float v1 = 1.0f)
        {
            const auto quad = screenQuad(left, top, right, bottom, color, u1, v1);
            m_device->setVertexFormat(kScreenFormat);
            return m_device->drawPrimitiveUP(ePrimitiveType::kTriangleStrip, 2, quad.data(), sizeof(sScreenVertex));
        }

        uint32_t pixel(int x, int y)
        {
            std::vector<uint32_t> pixels;
            EXPECT_EQ(m_device->readPixels({x, y, x + 1, y + 1}, pixels), eDeviceResult::kOk);
            return pixels.empty() ? 0u : pixels[0];
        }

        // A row of pixels from x0 (inclusive) to x1 (exclusive).
        std::vector<uint32_t> row(int y, int x0, int x1)
        {
            std::vector<uint32_t> pixels;
            EXPECT_EQ(m_device->readPixels({x0, y, x1, y + 1}, pixels), eDeviceResult::kOk);
            return pixels;
        }

        // A texture of the format filled row by row with the given little-endian pixel words.
        std::unique_ptr<iTexture> makeTexture(uint32_t width, uint32_t height, eFormat format, const std::vector<uint32_t>& words)
        {
            std::unique_ptr<iTexture> texture;
            EXPECT_EQ(m_device->createTexture(width, height, format, ePool::kManaged, texture), eDeviceResult::kOk);
            if (!texture)
                return nullptr;
            sLockedRect locked;
            EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), eDeviceResult::kOk);
            const uint32_t bytes = formatBytesPerPixel(format);
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                {
                    const uint32_t word = words[y * width + x];
                    std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * bytes, &word, bytes);
                }
            EXPECT_EQ(texture->unlockRect(0), eDeviceResult::kOk);
            return texture;
        }

        std::unique_ptr<cGLTestWindow> m_window;
        iDevice* m_device = nullptr;
    };
}

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                                \
    EXPECT_LE(::devicetest::channelDistance((actual), (expected)), (tolerance))                                      \
        << "actual " << ::devicetest::hex(actual) << ", expected " << ::devicetest::hex(expected)
