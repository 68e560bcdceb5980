// The recording device: the shared bookkeeping plus a log of calls; nothing is drawn.
#include "device/recordingdevice.h"

#include "device/devicebase.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Overrides none of the hooks that lockRect and unlockRect call, so the base's versions
        // run and the pixels live in its store.
        class cRecordedTexture : public cStoredTexture
        {
        public:
            using cStoredTexture::cStoredTexture;
        };

        // Keeps the written bytes in the base's store, which is where drawIndexedPrimitive later
        // reads the vertices it captures.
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

        // Log arguments are 32-bit integers, so a float is stored by its bit pattern rather than
        // rounded: 1.0f becomes 0x3F800000. Copying the bytes avoids reading a float through an
        // integer pointer, which the language does not allow.
        uint32_t floatBits(float value)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        }
    }

    // Appends one entry, failed calls included, and hands the result back unchanged. Callers can
    // therefore pass the base class's call as an argument: it has finished by the time the entry
    // is made. With logging off nothing is appended, so m_log.back() belongs to the current call
    // only while m_logging is set.
    eDeviceResult cRecordingDevice::record(eDeviceCall call, eDeviceResult result, std::initializer_list<uint32_t> args, const void* object)
    {
        if (m_logging)
        {
            sRecordedCall entry;
            entry.call = call;
            entry.args = args;
            // Kept as a bare address to tell objects apart. It does not keep the object alive, so
            // it must not be followed once the object may be gone.
            entry.object = object;
            entry.result = result;
            m_log.push_back(std::move(entry));
        }
        return result;
    }

    cRecordingDevice::cRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight)
        : cDeviceBase(backBufferWidth, backBufferHeight)
    {
    }

    cRecordingDevice::~cRecordingDevice() = default;

    std::unique_ptr<iDevice> createRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight)
    {
        return std::make_unique<cRecordingDevice>(backBufferWidth, backBufferHeight);
    }

    // Counts calls of this kind whatever their result, because record also logs the ones that were
    // refused. Calls made while logging was off are missing from the count.
    size_t cRecordingDevice::countCalls(eDeviceCall call) const
    {
        return static_cast<size_t>(std::count_if(m_log.begin(), m_log.end(), [call](const sRecordedCall& entry) { return entry.call == call; }));
    }

    // Drawing amounts to two totals: one more draw, and the plan's primitives. They do not depend
    // on m_logging, so they keep counting when the log is off.
    void cRecordingDevice::drawFromBuffers(const sDrawPlan& plan)
    {
        ++m_drawCalls;
        m_primitives += plan.primitiveCount;
    }

    void cRecordingDevice::drawFromMemory(const sDrawPlan& plan)
    {
        // Memory draws go into the same two totals, so these cover both kinds of draw.
        drawFromBuffers(plan);
    }

    // ---- Frame ----

    eDeviceResult cRecordingDevice::clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil)
    {
        // The arguments are only checked, as there is no picture to clear. The log keeps the
        // number of rectangles but not their coordinates.
        const eDeviceResult result = checkClear(rectCount, rects, flags);
        return record(eDeviceCall::kClear, result, {rectCount, flags, color, floatBits(z), stencil});
    }

    eDeviceResult cRecordingDevice::beginScene() { return record(eDeviceCall::kBeginScene, cDeviceBase::beginScene(), {}); }
    eDeviceResult cRecordingDevice::endScene() { return record(eDeviceCall::kEndScene, cDeviceBase::endScene(), {}); }
    // There is nothing to show and no check to fail, so the result is fixed and the entry just
    // marks the end of a frame in the log.
    eDeviceResult cRecordingDevice::present() { return record(eDeviceCall::kPresent, eDeviceResult::kOk, {}); }

    // ---- States ----

    eDeviceResult cRecordingDevice::setRenderState(eRenderState state, uint32_t value)
    {
        return record(eDeviceCall::kSetRenderState, cDeviceBase::setRenderState(state, value), {static_cast<uint32_t>(state), value});
    }

    eDeviceResult cRecordingDevice::setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value)
    {
        return record(eDeviceCall::kSetTextureStageState, cDeviceBase::setTextureStageState(stage, state, value),
                      {stage, static_cast<uint32_t>(state), value});
    }

    eDeviceResult cRecordingDevice::setTexture(uint32_t stage, iTexture* texture)
    {
        // The stage goes into the arguments and the texture into the object field, which is null
        // when a stage is being emptied.
        return record(eDeviceCall::kSetTexture, cDeviceBase::setTexture(stage, texture), {stage}, texture);
    }

    eDeviceResult cRecordingDevice::setTransform(eTransform slot, const cMatrix4& matrix)
    {
        // The entry must exist before the matrix is attached, since the next step writes into the
        // last one.
        const eDeviceResult result = record(eDeviceCall::kSetTransform, cDeviceBase::setTransform(slot, matrix), {static_cast<uint32_t>(slot)});
        // Without the m_logging test, back() would reach an older entry or an empty log. The
        // result is not tested, so the matrix of a refused call is captured too. The 16 floats are
        // copied in memory order, row by row of m.
        if (m_logging && m_capture)
            m_log.back().matrix.assign(&matrix.m[0][0], &matrix.m[0][0] + 16);
        return result;
    }

    eDeviceResult cRecordingDevice::setMaterial(const sMaterial& material)
    {
        // Only the fact of the call and its result are logged; the material's values are not.
        return record(eDeviceCall::kSetMaterial, cDeviceBase::setMaterial(material), {});
    }

    eDeviceResult cRecordingDevice::setLight(uint32_t index, const sLight& light)
    {
        return record(eDeviceCall::kSetLight, cDeviceBase::setLight(index, light), {index});
    }

    eDeviceResult cRecordingDevice::lightEnable(uint32_t index, bool enable)
    {
        // The switch is logged as 1 or 0 after the index, so light 3 turned off reads 3, 0.
        return record(eDeviceCall::kLightEnable, cDeviceBase::lightEnable(index, enable), {index, enable ? 1u : 0u});
    }

    eDeviceResult cRecordingDevice::setVertexFormat(uint32_t format)
    {
        return record(eDeviceCall::kSetVertexFormat, cDeviceBase::setVertexFormat(format), {format});
    }

    eDeviceResult cRecordingDevice::setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride)
    {
        return record(eDeviceCall::kSetStreamSource, cDeviceBase::setStreamSource(stream, buffer, stride), {stream, stride}, buffer);
    }

    eDeviceResult cRecordingDevice::setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex)
    {
        return record(eDeviceCall::kSetIndices, cDeviceBase::setIndices(buffer, baseVertexIndex), {baseVertexIndex}, buffer);
    }

    // ---- Draws ----

    eDeviceResult cRecordingDevice::drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
    {
        return record(eDeviceCall::kDrawPrimitive, cDeviceBase::drawPrimitive(type, startVertex, primitiveCount),
                      {static_cast<uint32_t>(type), startVertex, primitiveCount});
    }

    // Logs the draw, then in capture mode copies the vertices and indices it refers to. The copy
    // is needed because the buffers may be rewritten later, while the log should show what this
    // draw used.
    eDeviceResult cRecordingDevice::drawIndexedPrimitive(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
    {
        const eDeviceResult result = record(eDeviceCall::kDrawIndexedPrimitive,
                                            cDeviceBase::drawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount),
                                            {static_cast<uint32_t>(type), minIndex, vertexCount, startIndex, primitiveCount});
        const sDeviceState& state = cDeviceBase::state();
        // Refused draws are not captured, and both buffers must be bound because both are read
        // below.
        if (m_logging && m_capture && succeeded(result) && state.stream && state.indices)
        {
            // The vertices from the base vertex plus minIndex as the buffers hold them now.
            const size_t first = (static_cast<size_t>(state.baseVertexIndex) + minIndex) * state.streamStride;
            // With base vertex 100, minIndex 4, a stride of 32 and 10 vertices, the copy starts at
            // byte 104 * 32 = 3328 and is 320 bytes long.
            const size_t bytes = static_cast<size_t>(vertexCount) * state.streamStride;
            const cBufferStore& vertices = state.stream->store();
            // A range past the buffer's end is not copied at all, leaving the entry's vertices
            // empty instead of cut short. The indices below are judged separately.
            if (first + bytes <= vertices.size())
                m_log.back().vertices.assign(vertices.bytes() + first, vertices.bytes() + first + bytes);
            const size_t count = primitiveElementCount(type, primitiveCount);
            const cBufferStore& indices = state.indices->store();
            // Indices are 16 bits wide and the store's size is in bytes, hence the factor 2: start
            // 6 with 12 indices needs 36 bytes.
            if ((static_cast<size_t>(startIndex) + count) * 2 <= indices.size())
            {
                const auto* all = reinterpret_cast<const uint16_t*>(indices.bytes());
                // Index values are copied as they stand, while the captured vertices begin at
                // minIndex. To look one up, subtract minIndex: with minIndex 4, index 7 means
                // captured vertex 3.
                m_log.back().indices.assign(all + startIndex, all + startIndex + count);
            }
        }
        return result;
    }

    eDeviceResult cRecordingDevice::drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
    {
        const eDeviceResult result = cDeviceBase::drawPrimitiveUP(type, primitiveCount, vertices, stride);
        record(eDeviceCall::kDrawPrimitiveUP, result, {static_cast<uint32_t>(type), primitiveCount, stride});
        // The caller's memory is valid for certain only during this call, so the vertices are
        // copied now. The pointer is tested separately from the result because it is about to be
        // read.
        if (m_logging && m_capture && succeeded(result) && vertices)
        {
            const auto* bytes = static_cast<const uint8_t*>(vertices);
            // There is no index list, so each element of the primitives is one vertex: 6 elements
            // with a stride of 24 make 144 bytes.
            m_log.back().vertices.assign(bytes, bytes + static_cast<size_t>(primitiveElementCount(type, primitiveCount)) * stride);
        }
        return result;
    }

    eDeviceResult cRecordingDevice::drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                                           const uint16_t* indices, const void* vertices, uint32_t stride)
    {
        const eDeviceResult result = cDeviceBase::drawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount, indices, vertices, stride);
        record(eDeviceCall::kDrawIndexedPrimitiveUP, result, {static_cast<uint32_t>(type), minIndex, vertexCount, primitiveCount, stride});
        // A draw of no primitives is logged without vertices or indices, and its pointers are not
        // read.
        if (m_logging && m_capture && succeeded(result) && primitiveCount > 0)
        {
            // Only vertices from minIndex are known to exist: the copy starts there.
            const auto* bytes = static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
            // The first captured vertex is number minIndex, as in drawIndexedPrimitive, so the
            // same subtraction applies when reading the indices.
            m_log.back().vertices.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
            m_log.back().indices.assign(indices, indices + primitiveElementCount(type, primitiveCount));
        }
        return result;
    }

    // ---- Viewport, objects, shaders ----

    eDeviceResult cRecordingDevice::setViewport(const sViewport& viewport)
    {
        return record(eDeviceCall::kSetViewport, cDeviceBase::setViewport(viewport), {viewport.x, viewport.y, viewport.width, viewport.height});
    }

    // The output is replaced only on success, and an object it already owned is then destroyed.
    // The pool is logged but has no effect on the storage.
    eDeviceResult cRecordingDevice::createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture)
    {
        const eDeviceResult result = checkTexture(width, height, format);
        if (succeeded(result))
            texture = std::make_unique<cRecordedTexture>(link(), width, height, format);
        // After a failure the output may still hold a texture from an earlier call, so null is
        // logged in its place.
        return record(eDeviceCall::kCreateTexture, result, {width, height, static_cast<uint32_t>(format), static_cast<uint32_t>(pool)},
                      succeeded(result) ? texture.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer)
    {
        const eDeviceResult result = checkBuffer(length);
        // The buffer gets the shared link, through which its detach later finds the device, if
        // there still is one.
        if (succeeded(result))
            buffer = std::make_unique<cRecordedVertexBuffer>(link(), length, usage, format);
        return record(eDeviceCall::kCreateVertexBuffer, result, {length, usage, format, static_cast<uint32_t>(pool)},
                      succeeded(result) ? buffer.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer)
    {
        const eDeviceResult result = checkBuffer(length);
        if (succeeded(result))
            buffer = std::make_unique<cRecordedIndexBuffer>(link(), length, usage);
        return record(eDeviceCall::kCreateIndexBuffer, result, {length, usage, static_cast<uint32_t>(pool)},
                      succeeded(result) ? buffer.get() : nullptr);
    }

    eDeviceResult cRecordingDevice::createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle)
    {
        // Kept apart from the record call because the handle is filled in here. As arguments of
        // one call, the two could be evaluated in either order and the old handle be logged.
        const eDeviceResult result = cDeviceBase::createVertexShader(tokens, tokenCount, handle);
        // A failed creation logs 0 instead of whatever the caller's variable held.
        return record(eDeviceCall::kCreateVertexShader, result, {tokenCount, succeeded(result) ? handle : 0u});
    }

    eDeviceResult cRecordingDevice::setVertexShader(uint32_t handle)
    {
        return record(eDeviceCall::kSetVertexShader, cDeviceBase::setVertexShader(handle), {handle});
    }

    eDeviceResult cRecordingDevice::deleteVertexShader(uint32_t handle)
    {
        return record(eDeviceCall::kDeleteVertexShader, cDeviceBase::deleteVertexShader(handle), {handle});
    }

    eDeviceResult cRecordingDevice::setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count)
    {
        // The log holds the first register and the count; the constants' values are not copied.
        return record(eDeviceCall::kSetVertexShaderConstant, cDeviceBase::setVertexShaderConstant(registerIndex, data, count),
                      {registerIndex, count});
    }

    // Stands in for a picture with zeros and, unlike most calls here, leaves no entry in the log.
    // A refused rectangle leaves the caller's vector as it was.
    eDeviceResult cRecordingDevice::readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels)
    {
        if (!insideBackBuffer(rect))
            return eDeviceResult::kInvalidCall;
        // One value per pixel: a rectangle from (10, 20) to (14, 23) gives 4 * 3 = 12 zeros.
        pixels.assign(static_cast<size_t>(rect.right - rect.left) * static_cast<size_t>(rect.bottom - rect.top), 0u);
        return eDeviceResult::kOk;
    }

    eDeviceResult cRecordingDevice::resizeBackBuffer(uint32_t width, uint32_t height)
    {
        return record(eDeviceCall::kResizeBackBuffer, cDeviceBase::resizeBackBuffer(width, height), {width, height});
    }
}
