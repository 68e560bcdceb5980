// The part of the drawing device both backends share: the state record with its defaults,
// checking of calls at the boundary, and the range checks of draws. A backend adds the drawing.
#pragma once

#include "device/device.h"
#include "device/devicestore.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace Engine
{
    constexpr uint32_t kRenderStateSlots = 256;
    constexpr uint32_t kStageCount = 2;
    constexpr uint32_t kStageStateSlots = 32;
    constexpr uint32_t kLightCount = 8;
    constexpr uint32_t kShaderConstantCount = 96;

    // Everything a draw depends on, as the caller set it.
    struct sDeviceState
    {
        std::array<uint32_t, kRenderStateSlots> renderStates{};
        std::array<std::array<uint32_t, kStageStateSlots>, kStageCount> stageStates{};
        std::array<cStoredTexture*, kStageCount> textures{};
        cMatrix4 view;
        cMatrix4 projection;
        std::array<cMatrix4, kMaxWorldMatrices> world;
        sMaterial material;
        std::array<sLight, kLightCount> lights;
        std::array<bool, kLightCount> lightEnabled{};
        uint32_t vertexFormat = 0;
        uint32_t vertexShader = 0; // 0: the fixed transform with vertexFormat
        cStoredVertexBuffer* stream = nullptr;
        uint32_t streamStride = 0;
        cStoredIndexBuffer* indices = nullptr;
        uint32_t baseVertexIndex = 0;
        sViewport viewport;
        uint32_t backBufferWidth = 0;
        uint32_t backBufferHeight = 0;
        bool inScene = false;
        std::map<uint32_t, std::vector<uint32_t>> shaders;
        uint32_t nextShader = 1;
        std::array<std::array<float, 4>, kShaderConstantCount> constants{};
    };

    // What a checked draw reads. Vertex numbers are those of the source (buffer or memory).
    struct sDrawPlan
    {
        ePrimitiveType type = ePrimitiveType::kTriangleList;
        uint32_t primitiveCount = 0;
        bool indexed = false;
        uint32_t elementCount = 0;  // vertices (plain draws) or indices (indexed draws)
        uint32_t format = 0;        // vertex format of the fixed transform or the shader's layout
        uint32_t stride = 0;
        uint32_t firstVertex = 0;   // lowest vertex read
        uint32_t lastVertex = 0;    // highest vertex read
        uint32_t startIndex = 0;    // indexed draws from the index buffer
        int32_t baseVertex = 0;     // added to every index
        const uint8_t* vertices = nullptr; // draws from memory: vertex 0
        const uint16_t* indices = nullptr; // indexed draws from memory
    };

    // Vertices read by primitiveCount primitives of the type; 0 for an unknown type.
    uint32_t primitiveElementCount(ePrimitiveType type, uint32_t primitiveCount);

    class cDeviceBase : public iDevice
    {
    public:
        // A device whose back buffer and viewport have the size, every state at its default.
        cDeviceBase(uint32_t backBufferWidth, uint32_t backBufferHeight);
        ~cDeviceBase() override;

        // The iDevice calls as documented there: states are kept and checked here, checked
        // draws go to the backend's drawFrom... hooks.
        eDeviceResult beginScene() override;
        eDeviceResult endScene() override;
        eDeviceResult setRenderState(eRenderState state, uint32_t value) override;
        eDeviceResult getRenderState(eRenderState state, uint32_t& value) const override;
        eDeviceResult setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value) override;
        eDeviceResult getTextureStageState(uint32_t stage, eTextureStageState state, uint32_t& value) const override;
        eDeviceResult setTexture(uint32_t stage, iTexture* texture) override;
        iTexture* getTexture(uint32_t stage) const override;
        eDeviceResult setTransform(eTransform slot, const cMatrix4& matrix) override;
        eDeviceResult getTransform(eTransform slot, cMatrix4& matrix) const override;
        eDeviceResult setMaterial(const sMaterial& material) override;
        eDeviceResult getMaterial(sMaterial& material) const override;
        eDeviceResult setLight(uint32_t index, const sLight& light) override;
        eDeviceResult lightEnable(uint32_t index, bool enable) override;
        eDeviceResult setVertexFormat(uint32_t format) override;
        uint32_t getVertexFormat() const override;
        eDeviceResult setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride) override;
        eDeviceResult setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex) override;
        eDeviceResult drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
        eDeviceResult drawIndexedPrimitive(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) override;
        eDeviceResult drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override;
        eDeviceResult drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount, const uint16_t* indices, const void* vertices, uint32_t stride) override;
        eDeviceResult setViewport(const sViewport& viewport) override;
        eDeviceResult getViewport(sViewport& viewport) const override;
        eDeviceResult createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle) override;
        eDeviceResult setVertexShader(uint32_t handle) override;
        eDeviceResult deleteVertexShader(uint32_t handle) override;
        eDeviceResult setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count) override;
        std::vector<uint32_t> getVertexShaderTokens(uint32_t handle) const override;
        void getBackBufferSize(uint32_t& width, uint32_t& height) const override;
        eDeviceResult resizeBackBuffer(uint32_t width, uint32_t height) override;

        // Objects being destroyed unset themselves here.
        void forgetTexture(cStoredTexture* texture);
        void forgetVertexBuffer(cStoredVertexBuffer* buffer);
        void forgetIndexBuffer(cStoredIndexBuffer* buffer);

        // The state as set so far.
        const sDeviceState& state() const { return m_state; }

    protected:
        // Hooks called after a state really changed.
        virtual void onRenderState(eRenderState, uint32_t) {}
        virtual void onStageState(uint32_t, eTextureStageState, uint32_t) {}
        virtual void onTexture(uint32_t) {}
        virtual void onTransform() {}
        virtual void onLighting() {}
        virtual void onVertexProcessing() {}
        virtual void onShaderConstants() {}
        virtual void onViewport() {}
        virtual void onTextureDestroyed(cStoredTexture*) {}
        virtual void onVertexBufferDestroyed(cStoredVertexBuffer*) {}
        virtual void onIndexBufferDestroyed(cStoredIndexBuffer*) {}

        // Draws a checked plan: from the stream (and index) buffer, or from memory.
        virtual void drawFromBuffers(const sDrawPlan& plan) = 0;
        virtual void drawFromMemory(const sDrawPlan& plan) = 0;

        // Checks shared by both backends: object sizes and formats, clear arguments, and
        // rectangles that must lie inside the back buffer.
        static eDeviceResult checkTexture(uint32_t width, uint32_t height, eFormat format);
        static eDeviceResult checkBuffer(uint32_t length);
        static eDeviceResult checkClear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags);
        bool insideBackBuffer(const sDeviceRect& rect) const;

        // The link handed to every object this device makes.
        const std::shared_ptr<sDeviceLink>& link() const { return m_link; }

        sDeviceState m_state;

    private:
        // The layout of the vertices of the next draw (the shader's or the fixed format).
        eDeviceResult drawFormat(uint32_t stride, uint32_t& format) const;

        std::shared_ptr<sDeviceLink> m_link;
    };
}
