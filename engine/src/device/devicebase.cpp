// Shared device bookkeeping: state defaults, checks at the boundary, draw range checks.
#include "device/devicebase.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // The enum value is used directly as an array index by renderSlot, so a number cast to the
        // enum has to be refused here first. A new state must be listed below, or setRenderState
        // and getRenderState will reject it.
        bool isKnownRenderState(eRenderState state)
        {
            switch (state)
            {
            case eRenderState::kZEnable:
            case eRenderState::kFillMode:
            case eRenderState::kZWriteEnable:
            case eRenderState::kAlphaTestEnable:
            case eRenderState::kSrcBlend:
            case eRenderState::kDestBlend:
            case eRenderState::kCullMode:
            case eRenderState::kZFunc:
            case eRenderState::kAlphaRef:
            case eRenderState::kAlphaFunc:
            case eRenderState::kDitherEnable:
            case eRenderState::kAlphaBlendEnable:
            case eRenderState::kStencilEnable:
            case eRenderState::kStencilFail:
            case eRenderState::kStencilZFail:
            case eRenderState::kStencilPass:
            case eRenderState::kStencilFunc:
            case eRenderState::kStencilRef:
            case eRenderState::kStencilMask:
            case eRenderState::kStencilWriteMask:
            case eRenderState::kTextureFactor:
            case eRenderState::kLighting:
            case eRenderState::kAmbient:
            case eRenderState::kVertexBlend:
            case eRenderState::kIndexedVertexBlendEnable:
            case eRenderState::kColorWriteEnable:
            case eRenderState::kBlendOp:
                return true;
            }
            return false;
        }

        // Does the same for the second index of stageStates. The stage number is a separate index,
        // which the callers compare with kStageCount themselves.
        bool isKnownStageState(eTextureStageState state)
        {
            switch (state)
            {
            case eTextureStageState::kColorOp:
            case eTextureStageState::kColorArg1:
            case eTextureStageState::kColorArg2:
            case eTextureStageState::kAlphaOp:
            case eTextureStageState::kAlphaArg1:
            case eTextureStageState::kAlphaArg2:
            case eTextureStageState::kTexCoordIndex:
            case eTextureStageState::kAddressU:
            case eTextureStageState::kAddressV:
            case eTextureStageState::kMagFilter:
            case eTextureStageState::kMinFilter:
            case eTextureStageState::kMipFilter:
                return true;
            }
            return false;
        }

        // Neither slot helper checks its arguments. Callers pass constants or values that have
        // already been through the checks above.
        uint32_t& renderSlot(sDeviceState& state, eRenderState which) { return state.renderStates[static_cast<uint32_t>(which)]; }
        uint32_t& stageSlot(sDeviceState& state, uint32_t stage, eTextureStageState which)
        {
            return state.stageStates[stage][static_cast<uint32_t>(which)];
        }

        // The defaults a fresh device has; the game code sets what it relies on.
        void setDefaults(sDeviceState& s)
        {
            // These writes go straight to the slots and run no change hook, so code that mirrors
            // the state has to read it once at the start.
            renderSlot(s, eRenderState::kZEnable) = 1;
            renderSlot(s, eRenderState::kFillMode) = static_cast<uint32_t>(eFillMode::kSolid);
            renderSlot(s, eRenderState::kZWriteEnable) = 1;
            // One and zero with the add operation below mean that the source colour replaces what
            // is in the target, even if blending is switched on without further setup.
            renderSlot(s, eRenderState::kSrcBlend) = static_cast<uint32_t>(eBlend::kOne);
            renderSlot(s, eRenderState::kDestBlend) = static_cast<uint32_t>(eBlend::kZero);
            renderSlot(s, eRenderState::kCullMode) = static_cast<uint32_t>(eCull::kCounterClockwise);
            renderSlot(s, eRenderState::kZFunc) = static_cast<uint32_t>(eCompare::kLessEqual);
            renderSlot(s, eRenderState::kAlphaFunc) = static_cast<uint32_t>(eCompare::kAlways);
            renderSlot(s, eRenderState::kStencilFail) = static_cast<uint32_t>(eStencilOp::kKeep);
            renderSlot(s, eRenderState::kStencilZFail) = static_cast<uint32_t>(eStencilOp::kKeep);
            renderSlot(s, eRenderState::kStencilPass) = static_cast<uint32_t>(eStencilOp::kKeep);
            renderSlot(s, eRenderState::kStencilFunc) = static_cast<uint32_t>(eCompare::kAlways);
            // All bits set, so the stencil masks hide nothing until they are narrowed.
            renderSlot(s, eRenderState::kStencilMask) = 0xFFFFFFFFu;
            renderSlot(s, eRenderState::kStencilWriteMask) = 0xFFFFFFFFu;
            renderSlot(s, eRenderState::kTextureFactor) = 0xFFFFFFFFu;
            renderSlot(s, eRenderState::kLighting) = 1;
            renderSlot(s, eRenderState::kColorWriteEnable) = kColorWriteAll;
            renderSlot(s, eRenderState::kBlendOp) = static_cast<uint32_t>(eBlendOp::kAdd);
            for (uint32_t stage = 0; stage < kStageCount; ++stage)
            {
                const auto disable = static_cast<uint32_t>(eTextureOp::kDisable);
                // Stage 0 multiplies the texture with the current colour and the later stages are
                // off, so a fresh device draws with a single texture.
                stageSlot(s, stage, eTextureStageState::kColorOp) = stage == 0 ? static_cast<uint32_t>(eTextureOp::kModulate) : disable;
                stageSlot(s, stage, eTextureStageState::kColorArg1) = static_cast<uint32_t>(eTextureArg::kTexture);
                stageSlot(s, stage, eTextureStageState::kColorArg2) = static_cast<uint32_t>(eTextureArg::kCurrent);
                stageSlot(s, stage, eTextureStageState::kAlphaOp) = stage == 0 ? static_cast<uint32_t>(eTextureOp::kSelectArg1) : disable;
                stageSlot(s, stage, eTextureStageState::kAlphaArg1) = static_cast<uint32_t>(eTextureArg::kTexture);
                stageSlot(s, stage, eTextureStageState::kAlphaArg2) = static_cast<uint32_t>(eTextureArg::kCurrent);
                // Each stage starts with the coordinate set of its own number: stage 1 reads set
                // 1.
                stageSlot(s, stage, eTextureStageState::kTexCoordIndex) = stage;
                stageSlot(s, stage, eTextureStageState::kAddressU) = static_cast<uint32_t>(eTextureAddress::kWrap);
                stageSlot(s, stage, eTextureStageState::kAddressV) = static_cast<uint32_t>(eTextureAddress::kWrap);
                stageSlot(s, stage, eTextureStageState::kMagFilter) = static_cast<uint32_t>(eTextureFilter::kPoint);
                stageSlot(s, stage, eTextureStageState::kMinFilter) = static_cast<uint32_t>(eTextureFilter::kPoint);
                stageSlot(s, stage, eTextureStageState::kMipFilter) = static_cast<uint32_t>(eTextureFilter::kNone);
            }
        }

        // The lowest and highest of count indices; false when count is 0.
        void indexBounds(const uint16_t* indices, uint32_t count, uint32_t& low, uint32_t& high)
        {
            // Starting from the opposite extremes lets the first index replace both. With no
            // indices low stays 65535 and high stays 0; the draw calls have turned away an element
            // count of zero before they get here.
            uint32_t lo = 0xFFFF;
            uint32_t hi = 0;
            for (uint32_t i = 0; i < count; ++i)
            {
                const uint32_t value = indices[i];
                lo = std::min(lo, value);
                hi = std::max(hi, value);
            }
            low = lo;
            high = hi;
        }

        // How many whole vertices of the format fit in size bytes read stride apart.
        uint64_t vertexCapacity(uint64_t size, uint32_t stride, uint32_t format)
        {
            const uint32_t vertexSize = vertexFormatSize(format);
            // Too little data for one vertex gives 0. This test also keeps the unsigned
            // subtraction below from wrapping and the division from meeting a zero stride.
            if (size < vertexSize || stride == 0)
                return 0;
            // The last vertex needs its own bytes but not the padding up to the next stride. 88
            // bytes, stride 32 and a 24-byte vertex give 64 / 32 + 1 = 3, where size / stride
            // would give 2.
            return (size - vertexSize) / stride + 1;
        }
    }

    cDeviceBase::cDeviceBase(uint32_t backBufferWidth, uint32_t backBufferHeight)
        : m_link(std::make_shared<sDeviceLink>())
    {
        // The link is a separate shared object that can outlive the device. Its holders reach the
        // device through this pointer and have to test it for null, because the destructor clears
        // it.
        m_link->device = this;
        setDefaults(m_state);
        m_state.backBufferWidth = backBufferWidth;
        m_state.backBufferHeight = backBufferHeight;
        // The viewport starts as the whole back buffer with the full depth range, the same as
        // after resizeBackBuffer.
        m_state.viewport = {0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
    }

    cDeviceBase::~cDeviceBase() { m_link->device = nullptr; }

    // ---- Frame ----

    eDeviceResult cDeviceBase::beginScene()
    {
        // Scenes do not nest: a second begin without an end fails and leaves the open scene as it
        // is.
        if (m_state.inScene)
            return eDeviceResult::kInvalidCall;
        m_state.inScene = true;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::endScene()
    {
        // An end without a matching begin is refused in the same way.
        if (!m_state.inScene)
            return eDeviceResult::kInvalidCall;
        m_state.inScene = false;
        return eDeviceResult::kOk;
    }

    // ---- States ----

    eDeviceResult cDeviceBase::setRenderState(eRenderState state, uint32_t value)
    {
        // Has to come before renderSlot, which indexes without a check.
        if (!isKnownRenderState(state))
            return eDeviceResult::kInvalidCall;
        uint32_t& slot = renderSlot(m_state, state);
        // The hook runs on real changes, so setting the same value again costs one comparison. The
        // slot is written first, so that a hook reading m_state sees the new value.
        if (slot != value)
        {
            slot = value;
            onRenderState(state, value);
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::getRenderState(eRenderState state, uint32_t& value) const
    {
        // On failure value is left as the caller had it.
        if (!isKnownRenderState(state))
            return eDeviceResult::kInvalidCall;
        value = m_state.renderStates[static_cast<uint32_t>(state)];
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value)
    {
        // Both indexes of the two-dimensional table must be valid before stageSlot forms the
        // reference.
        if (stage >= kStageCount || !isKnownStageState(state))
            return eDeviceResult::kInvalidCall;
        uint32_t& slot = stageSlot(m_state, stage, state);
        // Same order as in setRenderState: compare, store, then tell the hook.
        if (slot != value)
        {
            slot = value;
            onStageState(stage, state, value);
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::getTextureStageState(uint32_t stage, eTextureStageState state, uint32_t& value) const
    {
        if (stage >= kStageCount || !isKnownStageState(state))
            return eDeviceResult::kInvalidCall;
        value = m_state.stageStates[stage][static_cast<uint32_t>(state)];
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setTexture(uint32_t stage, iTexture* texture)
    {
        if (stage >= kStageCount)
            return eDeviceResult::kInvalidCall;
        // A null texture casts to null and is accepted below as a request to unbind the stage.
        auto* stored = dynamic_cast<cStoredTexture*>(texture);
        // Textures of another implementation fail the cast, and those of another device fail the
        // owner test. This matters because forgetTexture clears the stages of this device and no
        // other.
        if (texture && (!stored || stored->owner() != this))
            return eDeviceResult::kInvalidCall;
        // The pointer is compared, not the contents, so binding the same texture again does not
        // run the hook.
        if (m_state.textures[stage] != stored)
        {
            m_state.textures[stage] = stored;
            onTexture(stage);
        }
        return eDeviceResult::kOk;
    }

    iTexture* cDeviceBase::getTexture(uint32_t stage) const
    {
        // An invalid stage and an empty stage both give null, so the caller cannot tell them apart
        // here.
        return stage < kStageCount ? m_state.textures[stage] : nullptr;
    }

    eDeviceResult cDeviceBase::setTransform(eTransform slot, const cMatrix4& matrix)
    {
        // World matrices are addressed by number from 256 on: 256 is world[0], 257 is world[1], up
        // to kMaxWorldMatrices entries. The range is tested before 256 is subtracted, since a
        // smaller number would wrap to a huge index.
        const auto number = static_cast<uint32_t>(slot);
        cMatrix4* target = nullptr;
        if (slot == eTransform::kView)
            target = &m_state.view;
        else if (slot == eTransform::kProjection)
            target = &m_state.projection;
        else if (number >= 256 && number < 256 + kMaxWorldMatrices)
            target = &m_state.world[number - 256];
        if (!target)
            return eDeviceResult::kInvalidCall;
        // The whole matrix is compared first, so an unchanged transform does not trigger the hook.
        // The hook is not told which slot changed.
        if (*target != matrix)
        {
            *target = matrix;
            onTransform();
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::getTransform(eTransform slot, cMatrix4& matrix) const
    {
        // Uses the same numbering as setTransform, so the two have to be changed together. On
        // failure matrix is left untouched.
        const auto number = static_cast<uint32_t>(slot);
        if (slot == eTransform::kView)
            matrix = m_state.view;
        else if (slot == eTransform::kProjection)
            matrix = m_state.projection;
        else if (number >= 256 && number < 256 + kMaxWorldMatrices)
            matrix = m_state.world[number - 256];
        else
            return eDeviceResult::kInvalidCall;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setMaterial(const sMaterial& material)
    {
        // There is no comparison here, so the lighting hook runs on each call, even for an
        // identical material.
        m_state.material = material;
        onLighting();
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::getMaterial(sMaterial& material) const
    {
        material = m_state.material;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setLight(uint32_t index, const sLight& light)
    {
        if (index >= kLightCount)
            return eDeviceResult::kInvalidCall;
        // The light is stored whether or not it is enabled, and the hook runs in both cases.
        // Enabling is separate, through lightEnable.
        m_state.lights[index] = light;
        onLighting();
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::lightEnable(uint32_t index, bool enable)
    {
        if (index >= kLightCount)
            return eDeviceResult::kInvalidCall;
        // Unlike setLight, this compares first, so repeated enabling does not reach the hook.
        if (m_state.lightEnabled[index] != enable)
        {
            m_state.lightEnabled[index] = enable;
            onLighting();
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setVertexFormat(uint32_t format)
    {
        // Setting a format also deselects the vertex shader. The same format therefore still
        // counts as a change while a shader is selected, and the hook must run.
        if (m_state.vertexFormat != format || m_state.vertexShader != 0)
        {
            m_state.vertexFormat = format;
            m_state.vertexShader = 0;
            onVertexProcessing();
        }
        return eDeviceResult::kOk;
    }

    // Gives the last format set, even while a shader is selected and drawFormat uses the fixed
    // shader layout instead.
    uint32_t cDeviceBase::getVertexFormat() const { return m_state.vertexFormat; }

    eDeviceResult cDeviceBase::setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride)
    {
        auto* stored = dynamic_cast<cStoredVertexBuffer*>(buffer);
        // Stream 0 is the one stream supported. A buffer must be of the stored kind and belong to
        // this device, because the draw calls read its size and lock state, and forgetVertexBuffer
        // unbinds it here when it goes away.
        if (stream != 0 || (buffer && (!stored || stored->owner() != this)))
            return eDeviceResult::kInvalidCall;
        // No hook runs for streams or indices: the draw calls read both from m_state each time.
        // The stride is not judged here either, since it can be checked only against the format in
        // force at the draw, in drawFormat.
        m_state.stream = stored;
        m_state.streamStride = stride;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex)
    {
        auto* stored = dynamic_cast<cStoredIndexBuffer*>(buffer);
        if (buffer && (!stored || stored->owner() != this))
            return eDeviceResult::kInvalidCall;
        m_state.indices = stored;
        // The base is kept with the index buffer and added to each index at the draw. Indices 0 to
        // 3 with base 100 read vertices 100 to 103.
        m_state.baseVertexIndex = baseVertexIndex;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setViewport(const sViewport& viewport)
    {
        // The sums are made in 64 bits. In 32 bits x = 0xFFFFFFFF with width 2 would wrap to 1 and
        // pass the test.
        const uint64_t right = static_cast<uint64_t>(viewport.x) + viewport.width;
        const uint64_t bottom = static_cast<uint64_t>(viewport.y) + viewport.height;
        // The depth test is a negated conjunction, so a NaN in minZ or maxZ fails it. Equal depths
        // are allowed, an empty area is not.
        if (viewport.width == 0 || viewport.height == 0 || right > m_state.backBufferWidth ||
            bottom > m_state.backBufferHeight || !(viewport.minZ >= 0.0f && viewport.minZ <= viewport.maxZ && viewport.maxZ <= 1.0f))
            return eDeviceResult::kInvalidCall;
        m_state.viewport = viewport;
        onViewport();
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::getViewport(sViewport& viewport) const
    {
        viewport = m_state.viewport;
        return eDeviceResult::kOk;
    }

    void cDeviceBase::getBackBufferSize(uint32_t& width, uint32_t& height) const
    {
        width = m_state.backBufferWidth;
        height = m_state.backBufferHeight;
    }

    eDeviceResult cDeviceBase::resizeBackBuffer(uint32_t width, uint32_t height)
    {
        // Refused before anything is stored, so a failed resize keeps the old size and viewport.
        if (width == 0 || height == 0)
            return eDeviceResult::kInvalidCall;
        m_state.backBufferWidth = width;
        m_state.backBufferHeight = height;
        // The old viewport could reach outside a smaller buffer, which setViewport would not
        // allow, so it is replaced by the full area. A caller with its own viewport has to set it
        // again afterwards.
        m_state.viewport = {0, 0, width, height, 0.0f, 1.0f};
        onViewport();
        return eDeviceResult::kOk;
    }

    // ---- Vertex shaders ----

    eDeviceResult cDeviceBase::createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle)
    {
        // A version token (0xFFFE....) first, and the end token within the given count: the
        // stream is read no further than the caller said it reaches.
        constexpr uint32_t kEndToken = 0x0000FFFFu;
        // Two tokens are the least a stream can have, the version and the end. The count is tested
        // before tokens[0] is read.
        if (!tokens || tokenCount < 2 || (tokens[0] >> 16) != 0xFFFEu)
            return eDeviceResult::kInvalidCall;
        const uint32_t* end = std::find(tokens, tokens + tokenCount, kEndToken);
        // No end token within the count means the stream is cut off, and nothing is stored or
        // numbered.
        if (end == tokens + tokenCount)
            return eDeviceResult::kInvalidCall;
        const uint32_t id = m_state.nextShader++;
        // Keeps a private copy, end token included, so the caller may free its array after the
        // call. Handles count upwards and a deleted one is not handed out again by this step.
        m_state.shaders[id].assign(tokens, end + 1);
        handle = id;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setVertexShader(uint32_t handle)
    {
        // Only handles that are still stored can be selected. The way back to fixed vertex
        // processing is setVertexFormat, which sets the handle to 0.
        if (m_state.shaders.find(handle) == m_state.shaders.end())
            return eDeviceResult::kInvalidCall;
        if (m_state.vertexShader != handle)
        {
            m_state.vertexShader = handle;
            onVertexProcessing();
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::deleteVertexShader(uint32_t handle)
    {
        // Erasing reports how many entries went, so one lookup both finds and removes the shader.
        // A second delete of the same handle gets kInvalidCall.
        if (m_state.shaders.erase(handle) == 0)
            return eDeviceResult::kInvalidCall;
        // A deleted shader must not stay selected, or later draws would refer to tokens that are
        // gone. Draws then fall back to the stored vertex format.
        if (m_state.vertexShader == handle)
        {
            m_state.vertexShader = 0;
            onVertexProcessing();
        }
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count)
    {
        // The count is compared with the room left instead of adding it to the index, because that
        // sum could wrap. The subtraction cannot, as registerIndex is already known to be smaller.
        // A count of 0 passes and copies nothing.
        if (!data || registerIndex >= kShaderConstantCount || count > kShaderConstantCount - registerIndex)
            return eDeviceResult::kInvalidCall;
        // A register is four floats, 16 bytes, so a count of 4 copies 64 bytes. The copy runs on
        // from the first register into those after it, which relies on constants being contiguous.
        std::memcpy(m_state.constants[registerIndex].data(), data, static_cast<size_t>(count) * 4 * sizeof(float));
        // The hook runs when the written range touches registers 0 to 3. Writes that start at
        // register 4 or above are stored without notice.
        if (registerIndex < 4 && count > 0)
            onShaderConstants();
        return eDeviceResult::kOk;
    }

    std::vector<uint32_t> cDeviceBase::getVertexShaderTokens(uint32_t handle) const
    {
        const auto it = m_state.shaders.find(handle);
        // Returns a copy that stays valid after the shader is deleted. An unknown handle gives an
        // empty vector, which no stored shader can be, since it holds at least its version and end
        // tokens.
        return it == m_state.shaders.end() ? std::vector<uint32_t>() : it->second;
    }

    // ---- Draws ----

    eDeviceResult cDeviceBase::drawFormat(uint32_t stride, uint32_t& format) const
    {
        // Shaders read the fixed layout position, colour, one texture set.
        format = m_state.vertexShader ? (kVertexXYZ | kVertexDiffuse | kVertexTex1) : m_state.vertexFormat;
        const uint32_t size = vertexFormatSize(format);
        // Size 0 marks a format that vertexFormatSize does not support. The stride may exceed the
        // size, which leaves unused bytes between vertices, but a smaller one would make them
        // overlap.
        if (size == 0 || stride < size)
            return eDeviceResult::kInvalidCall;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
    {
        sDrawPlan plan;
        plan.type = type;
        plan.primitiveCount = primitiveCount;
        plan.elementCount = primitiveElementCount(type, primitiveCount);
        // Drawing nothing succeeds, even with no stream bound, so this comes before the other
        // checks. The element count is 0 in this case too and would otherwise be taken for an
        // error.
        if (primitiveCount == 0)
            return eDeviceResult::kOk;
        // With a nonzero primitive count, an element count of 0 stands for an unknown primitive
        // type. A locked buffer is refused because its contents may be in the middle of a change.
        if (plan.elementCount == 0 || !m_state.stream || m_state.stream->store().isLocked())
            return eDeviceResult::kInvalidCall;
        plan.stride = m_state.streamStride;
        const eDeviceResult result = drawFormat(plan.stride, plan.format);
        if (failed(result))
            return result;
        const uint64_t capacity = vertexCapacity(m_state.stream->getSize(), plan.stride, plan.format);
        // With a capacity of 10, start 7 and 3 elements just fit; start 8 does not. The addition
        // is 64-bit so that a large start cannot wrap.
        if (static_cast<uint64_t>(startVertex) + plan.elementCount > capacity)
            return eDeviceResult::kInvalidCall;
        plan.firstVertex = startVertex;
        // The range is inclusive, hence the minus one. The element count is at least 1 here.
        plan.lastVertex = startVertex + plan.elementCount - 1;
        drawFromBuffers(plan);
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::drawIndexedPrimitive(ePrimitiveType type, uint32_t, uint32_t, uint32_t startIndex, uint32_t primitiveCount)
    {
        // The caller's vertex range is a hint in the interface; the indices themselves are
        // checked against the buffers, so a wrong hint cannot make the draw read out of range.
        sDrawPlan plan;
        plan.type = type;
        plan.primitiveCount = primitiveCount;
        plan.elementCount = primitiveElementCount(type, primitiveCount);
        if (primitiveCount == 0)
            return eDeviceResult::kOk;
        if (plan.elementCount == 0 || !m_state.stream || !m_state.indices || m_state.stream->store().isLocked() ||
            m_state.indices->store().isLocked())
            return eDeviceResult::kInvalidCall;
        // Indices are 16 bits wide, so two bytes each; an odd last byte is dropped.
        const uint64_t indexCapacity = m_state.indices->getSize() / 2;
        // Must pass before indexBounds runs, since that reads the buffer from startIndex on.
        if (static_cast<uint64_t>(startIndex) + plan.elementCount > indexCapacity)
            return eDeviceResult::kInvalidCall;
        plan.stride = m_state.streamStride;
        const eDeviceResult result = drawFormat(plan.stride, plan.format);
        if (failed(result))
            return result;
        uint32_t low = 0;
        uint32_t high = 0;
        // Goes through just the indices this draw uses, so the check costs time in proportion to
        // the element count. Both buffers are known to be unlocked by now.
        indexBounds(m_state.indices->indices() + startIndex, plan.elementCount, low, high);
        const uint64_t capacity = vertexCapacity(m_state.stream->getSize(), plan.stride, plan.format);
        // Checking the highest index covers all lower ones. Base 10 with highest index 5 reads
        // vertex 15 and needs a capacity of at least 16.
        if (static_cast<uint64_t>(m_state.baseVertexIndex) + high >= capacity)
            return eDeviceResult::kInvalidCall;
        plan.indexed = true;
        plan.startIndex = startIndex;
        plan.baseVertex = static_cast<int32_t>(m_state.baseVertexIndex);
        // The vertex range in the plan already includes the base, while the indices themselves
        // stay as stored and need baseVertex added.
        plan.firstVertex = m_state.baseVertexIndex + low;
        plan.lastVertex = m_state.baseVertexIndex + high;
        drawFromBuffers(plan);
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
    {
        sDrawPlan plan;
        plan.type = type;
        plan.primitiveCount = primitiveCount;
        plan.elementCount = primitiveElementCount(type, primitiveCount);
        if (primitiveCount == 0)
            return eDeviceResult::kOk;
        // The length of the caller's memory is not known here. The caller must supply elementCount
        // vertices, stride bytes apart.
        if (plan.elementCount == 0 || !vertices)
            return eDeviceResult::kInvalidCall;
        plan.stride = stride;
        const eDeviceResult result = drawFormat(stride, plan.format);
        if (failed(result))
            return result;
        // A draw from caller memory drops the bound stream, so the next drawPrimitive fails until
        // setStreamSource is called again. This comes after the checks, so a refused draw keeps
        // its binding.
        m_state.stream = nullptr;
        m_state.streamStride = 0;
        plan.vertices = static_cast<const uint8_t*>(vertices);
        plan.firstVertex = 0;
        plan.lastVertex = plan.elementCount - 1;
        drawFromMemory(plan);
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                                      const uint16_t* indices, const void* vertices, uint32_t stride)
    {
        sDrawPlan plan;
        plan.type = type;
        plan.primitiveCount = primitiveCount;
        plan.elementCount = primitiveElementCount(type, primitiveCount);
        if (primitiveCount == 0)
            return eDeviceResult::kOk;
        // Only vertices minIndex .. minIndex + vertexCount - 1 are known to exist in the
        // caller's memory, and 16-bit indices reach no further than 65535.
        if (plan.elementCount == 0 || !indices || !vertices || vertexCount == 0 ||
            static_cast<uint64_t>(minIndex) + vertexCount > 65536)
            return eDeviceResult::kInvalidCall;
        plan.stride = stride;
        // The stride comes from the caller here, not from m_state, but has to pass the same test
        // against the format.
        const eDeviceResult result = drawFormat(stride, plan.format);
        if (failed(result))
            return result;
        uint32_t low = 0;
        uint32_t high = 0;
        indexBounds(indices, plan.elementCount, low, high);
        // With minIndex 100 and 50 vertices the valid indices are 100 to 149. The 32-bit sum
        // cannot wrap, because it was limited to 65536 above.
        if (low < minIndex || high >= minIndex + vertexCount)
            return eDeviceResult::kInvalidCall;
        // Here the index buffer and its base are dropped as well as the stream, since the call
        // replaces both. The base is cleared because these indices are used without one.
        m_state.stream = nullptr;
        m_state.streamStride = 0;
        m_state.indices = nullptr;
        m_state.baseVertexIndex = 0;
        // The pointer is passed on unshifted and stands for vertex 0, not for minIndex, which
        // matches the indices, also passed unchanged.
        plan.vertices = static_cast<const uint8_t*>(vertices);
        plan.indexed = true;
        plan.indices = indices;
        plan.firstVertex = low;
        plan.lastVertex = high;
        drawFromMemory(plan);
        return eDeviceResult::kOk;
    }

    // ---- Objects ----

    eDeviceResult cDeviceBase::checkTexture(uint32_t width, uint32_t height, eFormat format)
    {
        constexpr uint32_t kMaxSide = 8192;
        // A format with no known pixel size counts as unsupported, so storage sizes worked out
        // from it cannot be 0. Sides need not be powers of two.
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || formatBytesPerPixel(format) == 0)
            return eDeviceResult::kInvalidCall;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::checkBuffer(uint32_t length)
    {
        // 256 shifted by 20 is 268435456 bytes, or 256 MiB; exactly that length is still accepted.
        constexpr uint32_t kMaxBuffer = 256u << 20;
        if (length == 0)
            return eDeviceResult::kInvalidCall;
        // Too large has its own result, so a caller can tell it from a bad argument such as length
        // 0.
        if (length > kMaxBuffer)
            return eDeviceResult::kOutOfVideoMemory;
        return eDeviceResult::kOk;
    }

    eDeviceResult cDeviceBase::checkClear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags)
    {
        const uint32_t known = kClearTarget | kClearZBuffer | kClearStencil;
        // Null rects are fine with a count of 0. At least one known flag is required, and a single
        // unknown bit refuses the whole call.
        if ((rectCount > 0 && !rects) || flags == 0 || (flags & ~known) != 0)
            return eDeviceResult::kInvalidCall;
        return eDeviceResult::kOk;
    }

    bool cDeviceBase::insideBackBuffer(const sDeviceRect& rect) const
    {
        // The sides are signed. Left and top are tested for negatives first, and right and bottom
        // must exceed them, so both are positive by the time they are cast to unsigned. Right and
        // bottom are exclusive and may equal the buffer size; empty rectangles fail.
        return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
               static_cast<uint32_t>(rect.right) <= m_state.backBufferWidth && static_cast<uint32_t>(rect.bottom) <= m_state.backBufferHeight;
    }

    void cDeviceBase::forgetTexture(cStoredTexture* texture)
    {
        // One texture can be bound to several stages, so the loop goes on after a match. Without
        // this a later draw would follow a dangling pointer.
        for (uint32_t stage = 0; stage < kStageCount; ++stage)
            if (m_state.textures[stage] == texture)
            {
                m_state.textures[stage] = nullptr;
                onTexture(stage);
            }
        // Runs after the stages are cleared and also for a texture that was not bound, since other
        // data may be kept for it.
        onTextureDestroyed(texture);
    }

    void cDeviceBase::forgetVertexBuffer(cStoredVertexBuffer* buffer)
    {
        // The stride goes with the buffer, which leaves the state as after a draw from caller
        // memory. Later buffer draws fail on the null stream.
        if (m_state.stream == buffer)
        {
            m_state.stream = nullptr;
            m_state.streamStride = 0;
        }
        onVertexBufferDestroyed(buffer);
    }

    void cDeviceBase::forgetIndexBuffer(cStoredIndexBuffer* buffer)
    {
        // Later indexed draws then fail on the null check instead of reading a destroyed buffer.
        if (m_state.indices == buffer)
            m_state.indices = nullptr;
        onIndexBufferDestroyed(buffer);
    }
}
