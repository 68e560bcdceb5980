// The recording device: the shared bookkeeping plus a log of calls; nothing is drawn.
#include "graphics/recordingdevice.h"

#include "devicebase.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        class cRecordedTexture : public cStoredTexture
        {
        public:
            using cStoredTexture::cStoredTexture;
        };

        class cRecordedVertexBuffer : public cStoredVertexBuffer
        {
        public:
            using cStoredVertexBuffer::cStoredVertexBuffer;
        };

        class cRecordedIndexBuffer : public cStoredIndexBuffer
        {
        public:
            using cStoredIndexBuffer::cStoredIndexBuffer;
        };

        uint32_t floatBits(float value)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        }

        // The bookkeeping device underneath; draws only count.
        class cCountingDevice : public cDeviceBase
        {
        public:
            using cDeviceBase::cDeviceBase;

            eDeviceResult clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t, float, uint32_t) override
            {
                return checkClear(rectCount, rects, flags);
            }
            eDeviceResult present() override { return eDeviceResult::kOk; }

            eDeviceResult readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels) override
            {
                if (!insideBackBuffer(rect))
                    return eDeviceResult::kInvalidCall;
                pixels.assign(static_cast<size_t>(rect.right - rect.left) * static_cast<size_t>(rect.bottom - rect.top), 0u);
                return eDeviceResult::kOk;
            }

            eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool, std::unique_ptr<iTexture>& texture) override
            {
                const eDeviceResult result = checkTexture(width, height, format);
                if (succeeded(result))
                    texture = std::make_unique<cRecordedTexture>(link(), width, height, format);
                return result;
            }

            eDeviceResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool, std::unique_ptr<iVertexBuffer>& buffer) override
            {
                const eDeviceResult result = checkBuffer(length);
                if (succeeded(result))
                    buffer = std::make_unique<cRecordedVertexBuffer>(link(), length, usage, format);
                return result;
            }

            eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool, std::unique_ptr<iIndexBuffer>& buffer) override
            {
                const eDeviceResult result = checkBuffer(length);
                if (succeeded(result))
                    buffer = std::make_unique<cRecordedIndexBuffer>(link(), length, usage);
                return result;
            }

            uint64_t drawCalls = 0;
            uint64_t primitives = 0;

        protected:
            void drawFromBuffers(const sDrawPlan& plan) override { count(plan); }
            void drawFromMemory(const sDrawPlan& plan) override { count(plan); }

        private:
            void count(const sDrawPlan& plan)
            {
                ++drawCalls;
                primitives += plan.primitiveCount;
            }
        };
    }

    struct cRecordingDevice::sData
    {
        explicit sData(uint32_t width, uint32_t height) : device(width, height) {}

        cCountingDevice device;
        std::vector<sRecordedCall> log;
        bool capture = true;
        bool logging = true;
    };

    namespace
    {
        // Appends a call to the log (when logging) and passes the result through.
        template <class Data>
        eDeviceResult record(Data& data, eDeviceCall call, eDeviceResult result, std::initializer_list<uint32_t> args, const void* object = nullptr)
        {
            if (data.logging)
            {
                sRecordedCall entry;
                entry.call = call;
                entry.args = args;
                entry.object = object;
                entry.result = result;
                data.log.push_back(std::move(entry));
            }
            return result;
        }
    }

    cRecordingDevice::cRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight)
        : m_data(std::make_unique<sData>(backBufferWidth, backBufferHeight))
    {
    }

    cRecordingDevice::~cRecordingDevice() = default;

    std::unique_ptr<iDevice> createRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight)
    {
        return std::make_unique<cRecordingDevice>(backBufferWidth, backBufferHeight);
    }

    const std::vector<sRecordedCall>& cRecordingDevice::getLog() const { return m_data->log; }
    void cRecordingDevice::clearLog() { m_data->log.clear(); }

    size_t cRecordingDevice::countCalls(eDeviceCall call) const
    {
        return static_cast<size_t>(std::count_if(m_data->log.begin(), m_data->log.end(), [call](const sRecordedCall& entry) { return entry.call == call; }));
    }

    void cRecordingDevice::setCaptureData(bool capture) { m_data->capture = capture; }
    void cRecordingDevice::setLogging(bool logging) { m_data->logging = logging; }
    uint64_t cRecordingDevice::getDrawCallCount() const { return m_data->device.drawCalls; }
    uint64_t cRecordingDevice::getPrimitiveCount() const { return m_data->device.primitives; }

    // ---- Frame ----

    eDeviceResult cRecordingDevice::clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil)
    {
        const eDeviceResult result = m_data->device.clear(rectCount, rects, flags, color, z, stencil);
        return record(*m_data, eDeviceCall::kClear, result, {rectCount, flags, color, floatBits(z), stencil});
    }

    eDeviceResult cRecordingDevice::beginScene() { return record(*m_data, eDeviceCall::kBeginScene, m_data->device.beginScene(), {}); }
    eDeviceResult cRecordingDevice::endScene() { return record(*m_data, eDeviceCall::kEndScene, m_data->device.endScene(), {}); }
    eDeviceResult cRecordingDevice::present() { return record(*m_data, eDeviceCall::kPresent, m_data->device.present(), {}); }

    // ---- States ----

    eDeviceResult cRecordingDevice::setRenderState(eRenderState state, uint32_t value)
    {
        return record(*m_data, eDeviceCall::kSetRenderState, m_data->device.setRenderState(state, value), {static_cast<uint32_t>(state), value});
    }

    eDeviceResult cRecordingDevice::getRenderState(eRenderState state, uint32_t& value) const { return m_data->device.getRenderState(state, value); }

    eDeviceResult cRecordingDevice::setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value)
    {
        return record(*m_data, eDeviceCall::kSetTextureStageState, m_data->device.setTextureStageState(stage, state, value),
                      {stage, static_cast<uint32_t>(state), value});
    }

    eDeviceResult cRecordingDevice::getTextureStageState(uint32_t stage, eTextureStageState state, uint32_t& value) const
    {
        return m_data->device.getTextureStageState(stage, state, value);
    }

    eDeviceResult cRecordingDevice::setTexture(uint32_t stage, iTexture* texture)
    {
        return record(*m_data, eDeviceCall::kSetTexture, m_data->device.setTexture(stage, texture), {stage}, texture);
    }

    iTexture* cRecordingDevice::getTexture(uint32_t stage) const { return m_data->device.getTexture(stage); }

    eDeviceResult cRecordingDevice::setTransform(eTransform slot, const cMatrix4& matrix)
    {
        const eDeviceResult result = record(*m_data, eDeviceCall::kSetTransform, m_data->device.setTransform(slot, matrix), {static_cast<uint32_t>(slot)});
        if (m_data->logging && m_data->capture)
            m_data->log.back().matrix.assign(&matrix.m[0][0], &matrix.m[0][0] + 16);
        return result;
    }

    eDeviceResult cRecordingDevice::getTransform(eTransform slot, cMatrix4& matrix) const { return m_data->device.getTransform(slot, matrix); }

    eDeviceResult cRecordingDevice::setMaterial(const sMaterial& material)
    {
        return record(*m_data, eDeviceCall::kSetMaterial, m_data->device.setMaterial(material), {});
    }

    eDeviceResult cRecordingDevice::getMaterial(sMaterial& material) const { return m_data->device.getMaterial(material); }

    eDeviceResult cRecordingDevice::setLight(uint32_t index, const sLight& light)
    {
        return record(*m_data, eDeviceCall::kSetLight, m_data->device.setLight(index, light), {index});
    }

    eDeviceResult cRecordingDevice::lightEnable(uint32_t index, bool enable)
    {
        return record(*m_data, eDeviceCall::kLightEnable, m_data->device.lightEnable(index, enable), {index, enable ? 1u : 0u});
    }

    eDeviceResult cRecordingDevice::setVertexFormat(uint32_t format)
    {
        return record(*m_data, eDeviceCall::kSetVertexFormat, m_data->device.setVertexFormat(format), {format});
    }

    uint32_t cRecordingDevice::getVertexFormat() const { return m_data->device.getVertexFormat(); }

    eDeviceResult cRecordingDevice::setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride)
    {
        return record(*m_data, eDeviceCall::kSetStreamSource, m_data->device.setStreamSource(stream, buffer, stride), {stream, stride}, buffer);
    }

    eDeviceResult cRecordingDevice::setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex)
    {
        return record(*m_data, eDeviceCall::kSetIndices, m_data->device.setIndices(buffer, baseVertexIndex), {baseVertexIndex}, buffer);
    }

    // ---- Draws ----

    eDeviceResult cRecordingDevice::drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
    {
        return record(*m_data, eDeviceCall::kDrawPrimitive, m_data->device.drawPrimitive(type, startVertex, primitiveCount),
                      {static_cast<uint32_t>(type), startVertex, primitiveCount});
    }

    eDeviceResult cRecordingDevice::drawIndexedPrimitive(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
    {
        const eDeviceResult result = record(*m_data, eDeviceCall::kDrawIndexedPrimitive,
                                            m_data->device.drawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount),
                                            {static_cast<uint32_t>(type), minIndex, vertexCount, startIndex, primitiveCount});
        const sDeviceState& state = m_data->device.state();
        if (m_data->logging && m_data->capture && succeeded(result) && state.stream && state.indices)
        {
            // The vertices from the base vertex plus minIndex as the buffers hold them now.
            const size_t first = (static_cast<size_t>(state.baseVertexIndex) + minIndex) * state.streamStride;
            const size_t bytes = static_cast<size_t>(vertexCount) * state.streamStride;
            const cBufferStore& vertices = state.stream->store();
            if (first + bytes <= vertices.size())
                m_data->log.back().vertices.assign(vertices.bytes() + first, vertices.bytes() + first + bytes);
            const size_t count = primitiveElementCount(type, primitiveCount);
            const cBufferStore& indices = state.indices->store();
            if ((static_cast<size_t>(startIndex) + count) * 2 <= indices.size())
            {
                const auto* all = reinterpret_cast<const uint16_t*>(indices.bytes());
                m_data->log.back().indices.assign(all + startIndex, all + startIndex + count);
            }
        }
        return result;
    }

    eDeviceResult cRecordingDevice::drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
    {
        const eDeviceResult result = m_data->device.drawPrimitiveUP(type, primitiveCount, vertices, stride);
        record(*m_data, eDeviceCall::kDrawPrimitiveUP, result, {static_cast<uint32_t>(type), primitiveCount, stride});
        if (m_data->logging && m_data->capture && succeeded(result) && vertices)
        {
            const auto* bytes = static_cast<const uint8_t*>(vertices);
            m_data->log.back().vertices.assign(bytes, bytes + static_cast<size_t>(primitiveElementCount(type, primitiveCount)) * stride);
        }
        return result;
    }

    eDeviceResult cRecordingDevice::drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                                           const uint16_t* indices, const void* vertices, uint32_t stride)
    {
        const eDeviceResult result = m_data->device.drawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, vertices, stride);
        record(*m_data, eDeviceCall::kDrawIndexedPrimitiveUP, result, {static_cast<uint32_t>(type), minIndex, vertexCount, primitiveCount, stride});
        if (m_data->logging && m_data->capture && succeeded(result) && primitiveCount > 0)
        {
            // Only vertices from minIndex are known to exist: the copy starts there.
            const auto* bytes = static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
            m_data->log.back().vertices.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
            m_data->log.back().indices.assign(indices, indices + primitiveElementCount(type, primitiveCount));
        }
        return result;
    }

    // ---- Viewport, objects, shaders ----

    eDeviceResult cRecordingDevice::setViewport(const sViewport& viewport)
    {
        return record(*m_data, eDeviceCall::kSetViewport, m_data->device.setViewport(viewport), {viewport.x, viewport.y, viewport.width, viewport.height});
    }

    eDeviceResult cRecordingDevice::getViewport(sViewport& viewport) const { return m_data->device.getViewport(viewport); }

    eDeviceResult cRecordingDevice::createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture)
    {
        const eDeviceResult result = m_data->device.createTexture(width, height, format, pool, texture);
        return record(*m_data, eDeviceCall::kCreateTexture, result, {width, height, static_cast<uint32_t>(format), static_cast<uint32_t>(pool)},
                      succeeded(result) ? texture.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer)
    {
        const eDeviceResult result = m_data->device.createVertexBuffer(length, usage, format, pool, buffer);
        return record(*m_data, eDeviceCall::kCreateVertexBuffer, result, {length, usage, format, static_cast<uint32_t>(pool)},
                      succeeded(result) ? buffer.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer)
    {
        const eDeviceResult result = m_data->device.createIndexBuffer(length, usage, pool, buffer);
        return record(*m_data, eDeviceCall::kCreateIndexBuffer, result, {length, usage, static_cast<uint32_t>(pool)},
                      succeeded(result) ? buffer.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle)
    {
        const eDeviceResult result = m_data->device.createVertexShader(tokens, tokenCount, handle);
        return record(*m_data, eDeviceCall::kCreateVertexShader, result, {tokenCount, succeeded(result) ? handle : 0u});
    }

    eDeviceResult cRecordingDevice::setVertexShader(uint32_t handle)
    {
        return record(*m_data, eDeviceCall::kSetVertexShader, m_data->device.setVertexShader(handle), {handle});
    }

    eDeviceResult cRecordingDevice::deleteVertexShader(uint32_t handle)
    {
        return record(*m_data, eDeviceCall::kDeleteVertexShader, m_data->device.deleteVertexShader(handle), {handle});
    }

    eDeviceResult cRecordingDevice::setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count)
    {
        return record(*m_data, eDeviceCall::kSetVertexShaderConstant, m_data->device.setVertexShaderConstant(registerIndex, data, count),
                      {registerIndex, count});
    }

    std::vector<uint32_t> cRecordingDevice::getVertexShaderTokens(uint32_t handle) const { return m_data->device.getVertexShaderTokens(handle); }

    eDeviceResult cRecordingDevice::readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels) { return m_data->device.readPixels(rect, pixels); }

    void cRecordingDevice::getBackBufferSize(uint32_t& width, uint32_t& height) const { m_data->device.getBackBufferSize(width, height); }

    eDeviceResult cRecordingDevice::resizeBackBuffer(uint32_t width, uint32_t height)
    {
        return record(*m_data, eDeviceCall::kResizeBackBuffer, m_data->device.resizeBackBuffer(width, height), {width, height});
    }
}
