// The device resources on a real graphics device under SDL's offscreen driver: meshes drawn from
// their buffers, dropped and rebuilt around a reset, a skinned mesh following its animation, a
// mesh whose buffer the device refuses, and vertex shaders made, dropped and made again.
#include "formatkit.h"

#include "graphics/graphicsfixture.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/shader.h"

#include <gtest/gtest.h>

using namespace graphicstest;
using namespace formattest;

namespace
{
    constexpr uint32_t kBack = 0xFF102030;
    constexpr uint32_t kWhite = 0xFFFFFFFF;
    const char* const kBackColorSection = "<graphics back_color=\"0xFF102030\"/>";

    // A square of format 258 (position, texture coordinates) over the rectangle.
    std::string texturedSquare(float left, float top, float right, float bottom)
    {
        cBytes vertices;
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        for (const auto& corner : corners)
            vertices.f32(corner[0]).f32(corner[1]).f32(0.0f).f32(0.0f).f32(0.0f);
        return meshFile(258, 4, vertices.str(), {0, 1, 2, 1, 3, 2});
    }

    // A vertex-shader token stream: version, two instruction tokens, end.
    std::string shaderTokens() { return cBytes().u32(0xFFFE0101u).u32(0x00000001u).u32(0x12345678u).u32(0x0000FFFFu).str(); }

    class FormatsDeviceTest : public GraphicsTest
    {
    protected:
        // Draws one frame with the item queued and returns the pixel at (x, y).
        uint32_t drawAndRead(const sMeshDrawItem& item, int x, int y)
        {
            m_graphics->beginFrame();
            m_graphics->queueMesh(item, 0);
            m_graphics->endFrame();
            return pixel(x, y);
        }
    };
}

TEST_F(FormatsDeviceTest, MeshesDrawFromTheirBuffersAndAreRebuiltAfterAReset)
{
    writeData("models/square.mesh", texturedSquare(150, 150, 350, 350));
    startConfig(kBackColorSection);
    startGraphics();
    iMesh* mesh = m_resources->getMesh("models/square.mesh");
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    ASSERT_NE(mesh->getIndexBuffer(), nullptr);
    EXPECT_EQ(mesh->getVertexBuffer()->getSize(), 80u);
    EXPECT_EQ(mesh->getIndexBuffer()->getSize(), 12u);

    sMeshDrawItem item;
    item.m_mesh = mesh;
    EXPECT_EQ(drawAndRead(item, 250, 250), kWhite);
    EXPECT_EQ(pixel(349, 349), kWhite);
    EXPECT_EQ(pixel(100, 100), kBack);

    m_resources->invalidateAll();
    EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
    EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
    EXPECT_EQ(drawAndRead(item, 250, 250), kBack);

    m_resources->restoreAll();
    EXPECT_EQ(drawAndRead(item, 250, 250), kWhite);
}

TEST_F(FormatsDeviceTest, SkinnedMeshFollowsItsAnimationThroughTheBindPose)
{
    // Bone 0 rests at (100, 0, 0); the animation holds it at (300, 0, 0): the square moves by 200.
    writeData("units/square.mesh", meshFile(4380, 4, skinnedSquare(150, 150, 250, 250), {0, 1, 2, 1, 3, 2},
                                            {cMatrix4::makeTranslation(cVector3(100, 0, 0))}));
    writeData("units/slide.anim", animationFile(1.0f, {{-1, {{cMatrix4::makeTranslation(cVector3(300, 0, 0)), 0.0f}}}}));
    startConfig(kBackColorSection);
    startGraphics();

    sMeshDrawItem item;
    item.m_mesh = m_resources->getMesh("units/square.mesh");
    item.m_animation = m_resources->getAnimation("units/slide.anim");
    item.m_animTime = 0.5f;
    EXPECT_EQ(drawAndRead(item, 200, 200), kBack);
    EXPECT_EQ(pixel(400, 200), kWhite);
}

TEST_F(FormatsDeviceTest, AMeshWhoseBufferIsRefusedHasNoBuffersAndIsNotDrawn)
{
    // No vertices: the device refuses an empty vertex buffer.
    writeData("models/hollow.mesh", meshFile(258, 0, "", {0, 1, 2}));
    writeData("models/square.mesh", texturedSquare(150, 150, 350, 350));
    startConfig(kBackColorSection);
    auto recording = std::make_unique<cRecordingDevice>(800, 600);
    cRecordingDevice& device = *recording;
    startGraphicsOn(std::move(recording));
    device.clearLog();

    iMesh* hollow = m_resources->getMesh("models/hollow.mesh");
    EXPECT_EQ(hollow->getVertexBuffer(), nullptr);
    EXPECT_EQ(hollow->getIndexBuffer(), nullptr);
    ASSERT_EQ(device.countCalls(eDeviceCall::kCreateVertexBuffer), 1u);
    for (const sRecordedCall& call : device.getLog())
    {
        if (call.call == eDeviceCall::kCreateVertexBuffer)
        {
            EXPECT_TRUE(failed(call.result));
        }
    }

    iMesh* square = m_resources->getMesh("models/square.mesh");
    sMeshDrawItem hollowItem, squareItem;
    hollowItem.m_mesh = hollow;
    squareItem.m_mesh = square;
    device.clearLog();
    m_graphics->beginFrame();
    m_graphics->queueMesh(hollowItem, 0);
    m_graphics->queueMesh(squareItem, 0);
    m_graphics->endFrame();
    EXPECT_EQ(device.countCalls(eDeviceCall::kDrawIndexedPrimitive), 1u) << "only the square is drawn";
}

TEST_F(FormatsDeviceTest, ShadersAreMadeFromTheirFileDroppedAndMadeAgain)
{
    const std::string tokens = shaderTokens();
    writeData("fx/glow.vsh", tokens);
    writeData("fx/broken.vsh", tokens.substr(0, 12)); // no end token
    startConfig(kBackColorSection);
    startGraphics();
    iDevice& device = *m_graphics->getDevice();
    const std::vector<uint32_t> expected{0xFFFE0101u, 0x00000001u, 0x12345678u, 0x0000FFFFu};

    cShader* shader = m_resources->getShader("FX/Glow.vsh");
    const uint32_t first = shader->getShaderHandle();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(device.getVertexShaderTokens(first), expected);
    EXPECT_EQ(shader->getType(), kResourceShader);

    m_resources->invalidateAll();
    EXPECT_EQ(shader->getShaderHandle(), 0u);
    EXPECT_TRUE(device.getVertexShaderTokens(first).empty()) << "deleted on the device";
    m_resources->restoreAll();
    const uint32_t second = shader->getShaderHandle();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(device.getVertexShaderTokens(second), expected);

    // A refused or missing file gives a shader without a handle, registered all the same.
    for (const char* name : {"fx/broken.vsh", "fx/missing.vsh"})
    {
        EXPECT_EQ(m_resources->getShader(name)->getShaderHandle(), 0u) << name;
        EXPECT_NE(m_resources->findResource(name), nullptr) << name;
    }

    // Deleting the shader deletes its vertex shader.
    m_resources->releaseResource("fx/glow.vsh");
    EXPECT_EQ(m_resources->findResource("fx/glow.vsh"), nullptr);
    EXPECT_TRUE(device.getVertexShaderTokens(second).empty());
}
