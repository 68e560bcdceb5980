// The recording device: keeps every state and call the drawing code makes and draws nothing.
// Unit tests read its log; CPU benchmarks measure the code above the device with it.
#pragma once

#include "device/device.h"
#include "device/devicebase.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine
{
    // The calls the log tells apart.
    enum class eDeviceCall
    {
        kClear,
        kBeginScene,
        kEndScene,
        kPresent,
        kSetRenderState,
        kSetTextureStageState,
        kSetTexture,
        kSetTransform,
        kSetMaterial,
        kSetLight,
        kLightEnable,
        kSetVertexFormat,
        kSetStreamSource,
        kSetIndices,
        kDrawPrimitive,
        kDrawIndexedPrimitive,
        kDrawPrimitiveUP,
        kDrawIndexedPrimitiveUP,
        kSetViewport,
        kCreateTexture,
        kCreateVertexBuffer,
        kCreateIndexBuffer,
        kCreateVertexShader,
        kSetVertexShader,
        kDeleteVertexShader,
        kSetVertexShaderConstant,
        kResizeBackBuffer,
    };

    // One logged call: its arguments as numbers in call order, the object it named (texture or
    // buffer) and, while data is captured, a copy of the vertices a draw read (from vertex
    // minIndex for indexed draws; a draw from the stream buffer from its base vertex on) and of the
    // indices it was given, and the matrix a transform was set to (row after row).
    struct sRecordedCall
    {
        eDeviceCall call = eDeviceCall::kClear;
        std::vector<uint32_t> args;
        const void* object = nullptr;
        eDeviceResult result = eDeviceResult::kOk;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        std::vector<float> matrix;
    };

    // The shared device's bookkeeping and checks (the backends' base) with a log of the calls
    // on top: every call that sets, draws or makes something is logged with its result; the
    // queries are the shared device's own.
    class cRecordingDevice : public cDeviceBase
    {
    public:
        // A device whose back buffer has the given size.
        cRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight);
        ~cRecordingDevice() override;

        // The calls since creation or the last clearLog.
        const std::vector<sRecordedCall>& getLog() const { return m_log; }
        // Forgets the logged calls; states stay.
        void clearLog() { m_log.clear(); }
        // How many logged calls are of this kind.
        size_t countCalls(eDeviceCall call) const;
        // Whether draws copy their vertices and indices, and transforms their matrix, into the log
        // (default on).
        void setCaptureData(bool capture) { m_capture = capture; }
        // Whether the log is kept at all (default on); benchmarks switch it off.
        void setLogging(bool logging) { m_logging = logging; }
        // Draw calls and primitives drawn since creation.
        uint64_t getDrawCallCount() const { return m_drawCalls; }
        uint64_t getPrimitiveCount() const { return m_primitives; }

        // The logged iDevice calls as documented there.
        eDeviceResult clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) override;
        eDeviceResult beginScene() override;
        eDeviceResult endScene() override;
        eDeviceResult present() override;
        eDeviceResult setRenderState(eRenderState state, uint32_t value) override;
        eDeviceResult setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value) override;
        eDeviceResult setTexture(uint32_t stage, iTexture* texture) override;
        eDeviceResult setTransform(eTransform slot, const cMatrix4& matrix) override;
        eDeviceResult setMaterial(const sMaterial& material) override;
        eDeviceResult setLight(uint32_t index, const sLight& light) override;
        eDeviceResult lightEnable(uint32_t index, bool enable) override;
        eDeviceResult setVertexFormat(uint32_t format) override;
        eDeviceResult setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride) override;
        eDeviceResult setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex) override;
        eDeviceResult drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
        eDeviceResult drawIndexedPrimitive(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) override;
        eDeviceResult drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
        eDeviceResult drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount, const uint16_t* indices, const void* vertices, uint32_t stride) override;
        eDeviceResult setViewport(const sViewport& viewport) override;
        eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture) override;
        eDeviceResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer) override;
        eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer) override;
        eDeviceResult createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle) override;
        eDeviceResult setVertexShader(uint32_t handle) override;
        eDeviceResult deleteVertexShader(uint32_t handle) override;
        eDeviceResult setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count) override;
        // Unlogged: a checked rectangle of black pixels (nothing is drawn).
        eDeviceResult readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels) override;
        eDeviceResult resizeBackBuffer(uint32_t width, uint32_t height) override;

    protected:
        // Checked draws only count.
        void drawFromBuffers(const sDrawPlan& plan) override;
        void drawFromMemory(const sDrawPlan& plan) override;

    private:
        // Appends the call to the log (when logging) and passes the result through.
        eDeviceResult record(eDeviceCall call, eDeviceResult result, std::initializer_list<uint32_t> args, const void* object = nullptr);

        std::vector<sRecordedCall> m_log;
        bool m_capture = true;
        bool m_logging = true;
        uint64_t m_drawCalls = 0;
        uint64_t m_primitives = 0;
    };
}
