// Drawing of the engine path's batches in call order: stencil, blend and filter states by render
// flags, sprite triangles from the sprite buffers, lit and skinned meshes, and full-screen bars.
#include "graphics/graphics.h"

#include "debug.h"
#include "devicestates.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Draws the collected batches in their stored order. For each one flushBatches() sets the
        // texture, the stencil, then the blending, and hands it to the mesh or the sprite path; a
        // stencil-writing batch is drawn once more beforehand as a mask. The sprite buffers are
        // bound once for the whole run, so a mesh draw that binds its own must put them back.
        // Device state carries over from batch to batch, which is why each step sets what it
        // relies on. The full-screen bars have their own buffer, built once and drawn separately.
        constexpr uint32_t kBarVertices = 12;
        // The device's fixed lighting has this many lights.
        constexpr uint32_t kDeviceLights = 8;
    }

    // Repeated calls do nothing while m_sceneOpen is set, so what is already drawn is not cleared
    // again.
    void cGraphics::openScene()
    {
        if (m_sceneOpen)
            return;
        iDevice& device = *m_device;
        // Depth is cleared to 0, the far end for the "greater" test of beginMeshState(). Showing
        // triangles replaces the background colour with black.
        device.clear(0, nullptr, kClearTarget | kClearZBuffer | kClearStencil, m_showTriangles ? 0xFF000000 : m_backColor, 0.0f, 0);
        device.beginScene();
        device.setTransform(eTransform::kProjection, m_drawProjection);
        m_sceneOpen = true;
    }

    void cGraphics::flushBatches()
    {
        iDevice& device = *m_device;
        // Sprite batches address these buffers by first vertex and first index, so the binding has
        // to hold for the whole loop.
        device.setIndices(m_spriteIndexBuffer.get(), 0);
        device.setStreamSource(0, m_spriteVertexBuffer.get(), sizeof(sSpriteVertex));
        device.setVertexFormat(kSpriteVertexFormat);
        for (const sDrawBatch& batch : m_batches)
        {
            const uint32_t flags = batch.m_renderFlags;
            // For a mesh batch drawMeshBatch() replaces this with the item's own texture.
            changeTexture(device, 0, m_wireframe ? nullptr : batch.m_texture);
            // Has to run before the blend states are set: its mask pass leaves its own blend
            // factors and the alpha test behind, and the lines below overwrite them.
            setBatchStencil(batch);
            // With additive blending the result is source * dest + dest * source alpha. A dest of
            // 0.8 under a source of 0.25 with alpha 0.5 gives 0.2 + 0.4 = 0.6.
            if (flags & (kRenderMultiply | kRenderMultiplyPlain))
            {
                changeRenderState(device, eRenderState::kSrcBlend, eBlend::kDestColor);
                changeRenderState(device, eRenderState::kDestBlend, eBlend::kSrcAlpha);
            }
            else
            {
                changeRenderState(device, eRenderState::kSrcBlend, eBlend::kSrcAlpha);
                changeRenderState(device, eRenderState::kDestBlend, eBlend::kInvSrcAlpha);
            }
            // An opaque batch switches off blending and the alpha test together, so the factors
            // chosen above have no effect on it.
            const bool blended = (flags & kRenderOpaque) == 0;
            changeRenderState(device, eRenderState::kAlphaBlendEnable, blended);
            changeRenderState(device, eRenderState::kAlphaTestEnable, blended);
            if (batch.m_meshItem)
                drawMeshBatch(batch, false);
            else
                drawSpriteBatch(batch);
        }
    }

    // Prepares the stencil for the visible draw that follows. A writing batch first draws itself
    // as a mask of ones, which stays in the stencil buffer for later testing batches. With both
    // flags set, the batch is masked by the stencil it has just written to.
    void cGraphics::setBatchStencil(const sDrawBatch& batch)
    {
        iDevice& device = *m_device;
        const uint32_t flags = batch.m_renderFlags;
        if (flags & kRenderStencilWrite)
        {
            changeRenderState(device, eRenderState::kStencilEnable, true);
            // "Always" with reference 1 and "replace" stores 1 wherever a pixel passes the alpha
            // and depth tests; "keep" leaves the other pixels as they were.
            changeRenderState(device, eRenderState::kStencilFunc, eCompare::kAlways);
            changeRenderState(device, eRenderState::kStencilRef, 1u);
            changeRenderState(device, eRenderState::kStencilMask, 0xFFFFFFFFu);
            changeRenderState(device, eRenderState::kStencilWriteMask, 0xFFFFFFFFu);
            changeRenderState(device, eRenderState::kStencilZFail, eStencilOp::kKeep);
            changeRenderState(device, eRenderState::kStencilFail, eStencilOp::kKeep);
            changeRenderState(device, eRenderState::kStencilPass, eStencilOp::kReplace);
            // The mask compares alpha with 0x88, which is 136 of 255 or about 0.53.
            changeRenderState(device, eRenderState::kAlphaRef, 0x88u);
            changeRenderState(device, eRenderState::kSrcBlend, eBlend::kZero);
            changeRenderState(device, eRenderState::kDestBlend, eBlend::kOne);
            // The mask is cut by the alpha test whatever the batch before left switched on.
            changeRenderState(device, eRenderState::kAlphaTestEnable, true);
            if (batch.m_meshItem)
            {
                drawMeshBatch(batch, true);
            }
            else if (batch.m_triangleCount > 0)
            {
                // The mask uses the same vertex processing as the visible draw, so a vertex shader
                // moves both alike.
                setSpriteVertexProcessing(batch);
                if (succeeded(device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, batch.m_firstVertex, batch.m_vertexCount,
                                                          batch.m_firstIndex, batch.m_triangleCount)))
                    m_triangles += batch.m_triangleCount;
            }
            // The visible draw comes next and must not inherit the mask's alpha reference or go on
            // writing the stencil.
            changeRenderState(device, eRenderState::kAlphaRef, 0u);
            changeRenderState(device, eRenderState::kStencilEnable, false);
        }
        // Tested separately from the write flag, so a batch with both turns the stencil on again
        // here.
        if (flags & kRenderStencilTest)
        {
            changeRenderState(device, eRenderState::kStencilEnable, true);
            changeRenderState(device, eRenderState::kStencilRef, 1u);
            changeRenderState(device, eRenderState::kStencilFunc, eCompare::kEqual);
            changeRenderState(device, eRenderState::kStencilPass, eStencilOp::kKeep);
        }
        if ((flags & (kRenderStencilWrite | kRenderStencilTest)) == 0)
        {
            changeRenderState(device, eRenderState::kStencilEnable, false);
            // The high reference, 160 of 255, is only considered for batches without a stencil
            // flag.
            changeRenderState(device, eRenderState::kAlphaRef, (flags & kRenderHighAlphaRef) ? 0xA0u : 0u);
        }
    }

    // Linear wins when both filter flags are set; with neither, the filter is point.
    void cGraphics::setBatchFilters(uint32_t renderFlags)
    {
        eTextureFilter filter = eTextureFilter::kPoint;
        if (renderFlags & kRenderLinear)
            filter = eTextureFilter::kLinear;
        else if (renderFlags & kRenderAnisotropic)
            filter = eTextureFilter::kAnisotropic;
        changeStageState(*m_device, 0, eTextureStageState::kMinFilter, filter);
        changeStageState(*m_device, 0, eTextureStageState::kMagFilter, filter);
    }

    void cGraphics::drawSpriteBatch(const sDrawBatch& batch)
    {
        iDevice& device = *m_device;
        const uint32_t flags = batch.m_renderFlags;
        setBatchFilters(flags);
        const eTextureAddress address = (flags & kRenderMirror) ? eTextureAddress::kMirror : eTextureAddress::kClamp;
        changeStageState(device, 0, eTextureStageState::kAddressU, address);
        changeStageState(device, 0, eTextureStageState::kAddressV, address);
        setSpriteVertexProcessing(batch);
        // In full screen this overrides the magnification filter from setBatchFilters(), so it
        // must come after that call. The minification filter stays as the flags chose it.
        if (m_fullscreen)
            changeStageState(device, 0, eTextureStageState::kMagFilter,
                             (flags & kRenderMultiply) ? eTextureFilter::kPoint : eTextureFilter::kAnisotropic);
        if (batch.m_triangleCount == 0)
            return;
        // Triangles are counted only when the device accepted the draw.
        if (succeeded(device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, batch.m_firstVertex, batch.m_vertexCount,
                                                  batch.m_firstIndex, batch.m_triangleCount)))
            m_triangles += batch.m_triangleCount;
    }

    // Chooses between the batch's vertex shader and the fixed vertex format. A shader the device
    // refuses falls back to the fixed format, so the batch is still drawn.
    void cGraphics::setSpriteVertexProcessing(const sDrawBatch& batch)
    {
        iDevice& device = *m_device;
        if (batch.m_vertexShader != 0 && succeeded(device.setVertexShader(batch.m_vertexShader)))
        {
            // The matrix fills registers 0 to 3. The batch's constants are uploaded afterwards, so
            // one aimed at those registers replaces part of it.
            device.setVertexShaderConstant(0, &m_viewProjectionT.m[0][0], 4);
            if (batch.m_shaderConstants)
                for (const sShaderConstant& constant : *batch.m_shaderConstants)
                    device.setVertexShaderConstant(constant.m_register, constant.m_data, constant.m_count);
            return;
        }
        device.setVertexFormat(kSpriteVertexFormat);
    }

    // Draws one mesh, either as a stencil mask or visibly. The mask pass skips lighting, filters
    // and material and leaves the mesh buffers bound; flushBatches() then draws the same item
    // visibly, and that call restores the sprite state.
    void cGraphics::drawMeshBatch(const sDrawBatch& batch, bool stencilPass)
    {
        iDevice& device = *m_device;
        const sMeshDrawItem& item = *batch.m_meshItem;
        iDrawMesh* mesh = item.m_mesh;
        // Returns before any state is changed, so the sprite buffers remain bound.
        if (!mesh || !mesh->getVertexBuffer() || !mesh->getIndexBuffer())
            return;
        if (!stencilPass)
        {
            beginMeshState(item.m_lightTable, item.m_lighting);
            setBatchFilters(batch.m_renderFlags);
        }
        // Needed in the mask pass too, where the alpha test cuts the mask by the texture.
        changeTexture(device, 0, item.m_texture ? item.m_texture->getDeviceTexture() : nullptr);
        device.setIndices(mesh->getIndexBuffer(), 0);
        device.setStreamSource(0, mesh->getVertexBuffer(), mesh->getVertexSize());
        device.setVertexFormat(mesh->getVertexFormat());
        if (!stencilPass)
            device.setMaterial(item.m_material);

        cMatrix4 toScreen = item.m_world;
        toScreen *= m_screenMatrix;
        if (item.m_animation)
        {
            changeRenderState(device, eRenderState::kIndexedVertexBlendEnable, true);
            changeRenderState(device, eRenderState::kVertexBlend, eVertexBlend::kThreeWeights);
            changeRenderState(device, eRenderState::kDitherEnable, true);
            const std::vector<cMatrix4>& bones = item.m_animation->evaluate(item.m_animTime, mesh->getBones());
            // Bones past the device's matrix limit are not uploaded.
            const size_t count = std::min<size_t>(bones.size(), kMaxWorldMatrices);
            const float weight = item.m_poseWeight;
            for (size_t i = 0; i < count; ++i)
            {
                cMatrix4 bone = bones[i];
                // Mixes in the second pose by weight: 0.25 takes three quarters of the animated
                // bone and one quarter of m_pose2. Bones without a counterpart there keep the
                // animated matrix.
                if (!stencilPass && weight > 0.0f && i < item.m_pose2.size())
                    bone = bone * (1.0f - weight) + item.m_pose2[i] * weight;
                // Applied after the mix, so both poses are blended in the same space.
                bone *= toScreen;
                device.setTransform(worldMatrix(static_cast<uint32_t>(i)), bone);
            }
        }
        else
        {
            device.setTransform(eTransform::kWorld, toScreen);
        }
        if (succeeded(device.drawIndexedPrimitive(ePrimitiveType::kTriangleList, 0, mesh->getVertexCount(), 0, mesh->getTriangleCount())))
            m_triangles += mesh->getTriangleCount();
        // Undone in both passes, because an unskinned mesh or a sprite drawn next would otherwise
        // still be vertex-blended.
        if (item.m_animation)
        {
            changeRenderState(device, eRenderState::kDitherEnable, false);
            changeRenderState(device, eRenderState::kVertexBlend, eVertexBlend::kDisable);
            changeRenderState(device, eRenderState::kIndexedVertexBlendEnable, false);
        }
        if (!stencilPass)
        {
            // flushBatches() does not bind the sprite buffers again for the next batch.
            device.setIndices(m_spriteIndexBuffer.get(), 0);
            device.setStreamSource(0, m_spriteVertexBuffer.get(), sizeof(sSpriteVertex));
            endMeshState();
        }
    }

    // Turns on depth testing and culling for a mesh and loads its light table. An index outside
    // m_lightConfigs draws the mesh unlit and is logged only if lighting was asked for.
    // endMeshState() is the counterpart.
    void cGraphics::beginMeshState(int32_t lightTable, bool lighting)
    {
        iDevice& device = *m_device;
        changeRenderState(device, eRenderState::kCullMode, eCull::kCounterClockwise);
        changeRenderState(device, eRenderState::kZEnable, true);
        changeRenderState(device, eRenderState::kZWriteEnable, true);
        changeRenderState(device, eRenderState::kZFunc, eCompare::kGreater); // depth is cleared to 0
        const bool known = lightTable >= 0 && static_cast<size_t>(lightTable) < m_lightConfigs.size();
        if (lighting && !known)
            debugLog("(EE) cGraphics: light table %d does not exist; drawn unlit", lightTable);
        if (!lighting || !known)
        {
            changeRenderState(device, eRenderState::kLighting, false);
            return;
        }
        const sLightConfig& table = m_lightConfigs[static_cast<size_t>(lightTable)];
        const ColorValue& ambient = table.m_ambient;
        changeRenderState(device, eRenderState::kAmbient, DXColor(ambient.r, ambient.g, ambient.b, ambient.a).toArgb());
        changeRenderState(device, eRenderState::kLighting, true);
        // A table of 10 lights is cut to its first 8. A table of 3 sets lights 0 to 2, and the
        // second loop switches off 3 to 7.
        const uint32_t lights = static_cast<uint32_t>(std::min<size_t>(table.m_lights.size(), kDeviceLights));
        for (uint32_t j = 0; j < lights; ++j)
        {
            device.setLight(j, table.m_lights[j]);
            device.lightEnable(j, true);
        }
        // Lights a larger table switched on before do not belong to this one.
        for (uint32_t j = lights; j < kDeviceLights; ++j)
            device.lightEnable(j, false);
    }

    // Returns to what sprites expect: no lighting, culling or depth, and m_view as the world
    // matrix. The depth function and ambient colour stay as the mesh set them, which has no effect
    // while depth testing and lighting are off.
    void cGraphics::endMeshState()
    {
        iDevice& device = *m_device;
        changeStageState(device, 0, eTextureStageState::kMagFilter, eTextureFilter::kPoint);
        device.setMaterial(m_material);
        device.setTransform(eTransform::kWorld, m_view);
        changeRenderState(device, eRenderState::kLighting, false);
        changeRenderState(device, eRenderState::kCullMode, eCull::kNone);
        changeRenderState(device, eRenderState::kZEnable, false);
        changeRenderState(device, eRenderState::kZWriteEnable, false);
        device.setVertexFormat(kSpriteVertexFormat);
    }

    // Fills the buffer once from the desktop size and the box offsets; later calls return at once.
    // If creation or locking fails, the member stays null and drawBars() draws nothing.
    void cGraphics::createBarsBuffer()
    {
        if (m_barsVertexBuffer)
            return;
        std::unique_ptr<iVertexBuffer> buffer;
        const uint32_t usage = kUsageDynamic | kUsageWriteOnly;
        const uint32_t bytes = kBarVertices * sizeof(sSpriteVertex);
        if (failed(m_device->createVertexBuffer(bytes, usage, kSpriteVertexFormat, ePool::kDefault, buffer)) &&
            failed(m_device->createVertexBuffer(bytes, usage, kSpriteVertexFormat, ePool::kManaged, buffer)))
        {
            debugLog("(EE) cGraphics: the full-screen bars could not be made");
            return;
        }
        void* data = nullptr;
        if (failed(buffer->lock(0, 0, data, true)))
            return;
        sSpriteVertex bars[kBarVertices];
        for (sSpriteVertex& vertex : bars)
            vertex.m_color = 0xFF000000;
        const float width = static_cast<float>(m_desktopMode.m_width);
        const float height = static_cast<float>(m_desktopMode.m_height);
        const float ox = m_boxOffsetX, oy = m_boxOffsetY;
        auto put = [&bars](int i, float x, float y) {
            bars[i].m_x = x;
            bars[i].m_y = y;
        };
        // On a 1920x1080 desktop the box is 1440 wide and ox is 240, so shift is 1680 and the
        // right bar covers 1680 to 1920.
        if (ox > 0.0f)
        {
            // Bars left and right of the box.
            const float shift = static_cast<float>(m_boxWidth) + ox;
            const float left[6][2] = {{0, 0}, {ox, oy}, {ox, height}, {0, 0}, {ox, height}, {0, height}};
            for (int i = 0; i < 6; ++i)
            {
                put(i, left[i][0], left[i][1]);
                put(i + 6, left[i][0] + shift, left[i][1]);
            }
        }
        else
        {
            // Bars above and below it.
            const float shift = static_cast<float>(m_boxHeight) + oy;
            // On 1280x1024 the box is 960 high and oy is 32, so shift is 992 and the lower bar
            // covers 992 to 1024. An exact 4:3 desktop also comes here, with bars of zero height.
            const float top[6][2] = {{0, 0}, {width, 0}, {width, oy}, {0, 0}, {width, oy}, {0, oy}};
            for (int i = 0; i < 6; ++i)
            {
                put(i, top[i][0], top[i][1]);
                put(i + 6, top[i][0], top[i][1] + shift);
            }
        }
        std::memcpy(data, bars, sizeof(bars));
        buffer->unlock();
        // Stored only once filled, so a non-null member means the bars can be drawn.
        m_barsVertexBuffer = std::move(buffer);
    }

    // Leaves its own vertex stream and no texture bound; flushBatches() binds its stream and
    // textures anew.
    void cGraphics::drawBars()
    {
        if (!m_barsVertexBuffer)
            return;
        iDevice& device = *m_device;
        changeRenderState(device, eRenderState::kSrcBlend, eBlend::kSrcAlpha);
        changeRenderState(device, eRenderState::kDestBlend, eBlend::kInvSrcAlpha);
        device.setVertexFormat(kSpriteVertexFormat);
        // Without a texture the bars show their vertex colour, opaque black.
        changeTexture(device, 0, nullptr);
        device.setStreamSource(0, m_barsVertexBuffer.get(), sizeof(sSpriteVertex));
        // Four triangles use all 12 vertices, two for each bar.
        device.drawPrimitive(ePrimitiveType::kTriangleList, 0, 4);
    }
}
