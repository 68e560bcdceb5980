// The engine's drawing device: textures, buffers, render and texture-stage states, stencil,
// transforms and draw calls in the shape the game's drawing code expects. No platform types here.
#pragma once

#include "dxcolor.h"
#include "matrix4.h"
#include "vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
    // Results of device calls: 0 for success, negative for failure. Callers report the number.
    enum class eDeviceResult : int32_t
    {
        kOk = 0,
        kOutOfVideoMemory = -1,
        kInvalidCall = -2,
        kDeviceLost = -3,
        kNotAvailable = -4,
    };

    // True for kOk.
    inline bool succeeded(eDeviceResult result) { return result == eDeviceResult::kOk; }
    // True for every failure.
    inline bool failed(eDeviceResult result) { return result != eDeviceResult::kOk; }
    // The result as the number that logs and checks print.
    inline int32_t resultCode(eDeviceResult result) { return static_cast<int32_t>(result); }

    // Render states. The numbers are the ones the game code and its content pass around.
    enum class eRenderState : uint32_t
    {
        kZEnable = 7,                   // bool
        kFillMode = 8,                  // eFillMode
        kZWriteEnable = 14,             // bool
        kAlphaTestEnable = 15,          // bool
        kSrcBlend = 19,                 // eBlend
        kDestBlend = 20,                // eBlend
        kCullMode = 22,                 // eCull
        kZFunc = 23,                    // eCompare
        kAlphaRef = 24,                 // 0..255
        kAlphaFunc = 25,                // eCompare
        kDitherEnable = 26,             // bool, kept only
        kAlphaBlendEnable = 27,         // bool
        kStencilEnable = 52,            // bool
        kStencilFail = 53,              // eStencilOp
        kStencilZFail = 54,             // eStencilOp
        kStencilPass = 55,              // eStencilOp
        kStencilFunc = 56,              // eCompare
        kStencilRef = 57,               // reference value
        kStencilMask = 58,              // read mask
        kStencilWriteMask = 59,         // write mask
        kTextureFactor = 60,            // 0xAARRGGBB
        kLighting = 137,                // bool
        kAmbient = 139,                 // 0xAARRGGBB
        kVertexBlend = 151,             // eVertexBlend
        kIndexedVertexBlendEnable = 167, // bool
        kColorWriteEnable = 168,        // eColorWrite bits
        kBlendOp = 171,                 // eBlendOp
    };

    enum class eFillMode : uint32_t { kPoint = 1, kWireframe = 2, kSolid = 3 };
    enum class eCull : uint32_t { kNone = 1, kClockwise = 2, kCounterClockwise = 3 };

    enum class eCompare : uint32_t
    {
        kNever = 1, kLess = 2, kEqual = 3, kLessEqual = 4,
        kGreater = 5, kNotEqual = 6, kGreaterEqual = 7, kAlways = 8,
    };

    enum class eBlend : uint32_t
    {
        kZero = 1, kOne = 2, kSrcColor = 3, kInvSrcColor = 4, kSrcAlpha = 5, kInvSrcAlpha = 6,
        kDestAlpha = 7, kInvDestAlpha = 8, kDestColor = 9, kInvDestColor = 10, kSrcAlphaSat = 11,
    };

    enum class eBlendOp : uint32_t { kAdd = 1, kSubtract = 2, kRevSubtract = 3, kMin = 4, kMax = 5 };

    enum class eStencilOp : uint32_t
    {
        kKeep = 1, kZero = 2, kReplace = 3, kIncrSat = 4, kDecrSat = 5, kInvert = 6, kIncr = 7, kDecr = 8,
    };

    // Skinning: how many blend weights each vertex carries (the last weight is 1 minus the others).
    enum class eVertexBlend : uint32_t { kDisable = 0, kOneWeight = 1, kTwoWeights = 2, kThreeWeights = 3 };

    // Bits of kColorWriteEnable.
    enum eColorWrite : uint32_t
    {
        kColorWriteRed = 1, kColorWriteGreen = 2, kColorWriteBlue = 4, kColorWriteAlpha = 8,
        kColorWriteAll = 15,
    };

    // Texture-stage states (stages 0 and 1).
    enum class eTextureStageState : uint32_t
    {
        kColorOp = 1,       // eTextureOp
        kColorArg1 = 2,     // eTextureArg
        kColorArg2 = 3,     // eTextureArg
        kAlphaOp = 4,       // eTextureOp
        kAlphaArg1 = 5,     // eTextureArg
        kAlphaArg2 = 6,     // eTextureArg
        kTexCoordIndex = 11, // texture coordinate set
        kAddressU = 13,     // eTextureAddress
        kAddressV = 14,     // eTextureAddress
        kMagFilter = 16,    // eTextureFilter
        kMinFilter = 17,    // eTextureFilter
        kMipFilter = 18,    // eTextureFilter, kept only (textures have one level)
    };

    enum class eTextureOp : uint32_t
    {
        kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4, kModulate2x = 5, kModulate4x = 6, kAdd = 7,
    };

    enum class eTextureArg : uint32_t { kDiffuse = 0, kCurrent = 1, kTexture = 2, kTextureFactor = 3 };
    enum class eTextureAddress : uint32_t { kWrap = 1, kMirror = 2, kClamp = 3 };
    enum class eTextureFilter : uint32_t { kNone = 0, kPoint = 1, kLinear = 2, kAnisotropic = 3 };

    // Pixel formats of textures; pixels are little-endian words of these layouts.
    enum class eFormat : uint32_t
    {
        kUnknown = 0,
        kA8R8G8B8 = 21,
        kX8R8G8B8 = 22,
        kR5G6B5 = 23,
        kA1R5G5B5 = 25,
        kA4R4G4B4 = 26,
    };

    // Bytes per pixel of a format; 0 for kUnknown.
    uint32_t formatBytesPerPixel(eFormat format);

    // Bytes the devices' textures hold on the CPU side (copies the GL device keeps only from a
    // lock to its unlock; the recording device keeps them all).
    uint64_t deviceTextureCopyBytes();

    // Vertex format bits: fields appear in a vertex in this order (position, blend weights and
    // indices, normal, diffuse colour, texture coordinate sets of two floats).
    enum eVertexFormat : uint32_t
    {
        kVertexXYZ = 0x002,            // three floats
        kVertexXYZRHW = 0x004,         // four floats: screen x, y in pixels, z 0..1, 1/w
        kVertexXYZB1 = 0x006,          // position and one blend float
        kVertexXYZB2 = 0x008,
        kVertexXYZB3 = 0x00A,
        kVertexXYZB4 = 0x00C,          // position and four blend floats (or three and indices)
        kVertexPositionMask = 0x00E,
        kVertexNormal = 0x010,         // three floats
        kVertexDiffuse = 0x040,        // 0xAARRGGBB
        kVertexTex1 = 0x100,           // one set of two floats
        kVertexTexCountMask = 0xF00,
        kVertexTexCountShift = 8,
        kVertexLastBetaUByte4 = 0x1000, // the last blend float holds four byte bone indices
    };

    // The size in bytes of one vertex of the format; 0 for a format without position.
    uint32_t vertexFormatSize(uint32_t format);

    enum class ePrimitiveType : uint32_t
    {
        kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4, kTriangleStrip = 5, kTriangleFan = 6,
    };

    // Transform slots; world matrix i for skinning is worldMatrix(i).
    enum class eTransform : uint32_t { kView = 2, kProjection = 3, kWorld = 256 };
    // The slot of world matrix i (0 is kWorld).
    inline eTransform worldMatrix(uint32_t index) { return static_cast<eTransform>(256 + index); }
    // How many world matrices skinning can use.
    constexpr uint32_t kMaxWorldMatrices = 64;

    // Memory pools. Accepted and kept for the callers' sake: nothing is ever lost, so the pool
    // makes no difference here.
    enum class ePool : uint32_t { kDefault = 0, kManaged = 1, kSystemMemory = 2 };

    // Buffer usage bits.
    enum eUsage : uint32_t { kUsageWriteOnly = 0x8, kUsageDynamic = 0x200 };

    // Lock bits.
    enum eLock : uint32_t { kLockReadOnly = 0x10, kLockNoOverwrite = 0x1000, kLockDiscard = 0x2000 };

    // Clear bits.
    enum eClear : uint32_t { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

    // Light kinds.
    enum class eLightType : uint32_t { kPoint = 1, kSpot = 2, kDirectional = 3 };

    // A rectangle of pixels, right and bottom excluded.
    struct sDeviceRect
    {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    // The area of the back buffer drawn into, and the depth range.
    struct sViewport
    {
        uint32_t x = 0;
        uint32_t y = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        float minZ = 0.0f;
        float maxZ = 1.0f;
    };

    // Surface colours of lit geometry.
    struct sMaterial
    {
        ColorValue diffuse;
        ColorValue ambient;
        ColorValue specular;
        ColorValue emissive;
        float power = 0.0f;
    };

    // One light of the fixed lighting.
    struct sLight
    {
        eLightType type = eLightType::kPoint;
        ColorValue diffuse;
        ColorValue specular;
        ColorValue ambient;
        cVector3 position;
        cVector3 direction;
        float range = 0.0f;
        float falloff = 0.0f;
        float attenuation0 = 0.0f;
        float attenuation1 = 0.0f;
        float attenuation2 = 0.0f;
        float theta = 0.0f;
        float phi = 0.0f;
    };

    // A locked texture level: rows are pitch bytes apart.
    struct sLockedRect
    {
        int32_t pitch = 0;
        void* bits = nullptr;
    };

    // A texture of one level.
    class iTexture
    {
    public:
        virtual ~iTexture() = default;

        // Gives the pixels of the level (whole, or the rectangle) to read and write until
        // unlockRect; kInvalidCall for another level, a rectangle outside it or a second lock.
        virtual eDeviceResult lockRect(uint32_t level, sLockedRect& locked, const sDeviceRect* rect, uint32_t flags) = 0;
        // Ends the lock; written pixels take effect for drawing now.
        virtual eDeviceResult unlockRect(uint32_t level) = 0;
        // Width in pixels.
        virtual uint32_t getWidth() const = 0;
        // Height in pixels.
        virtual uint32_t getHeight() const = 0;
        // The pixel format.
        virtual eFormat getFormat() const = 0;
        // Number of levels (always 1).
        virtual uint32_t getLevelCount() const = 0;
    };

    // A buffer of vertices.
    class iVertexBuffer
    {
    public:
        virtual ~iVertexBuffer() = default;

        // Gives size bytes from offset (size 0: to the end) until unlock; discard drops the old
        // contents. kInvalidCall for a range past the end or a second lock.
        virtual eDeviceResult lock(uint32_t offset, uint32_t size, void*& data, bool discard = false) = 0;
        // Ends the lock; written bytes take effect for drawing now.
        virtual eDeviceResult unlock() = 0;
        // Size in bytes.
        virtual uint32_t getSize() const = 0;
        // The vertex format given at creation.
        virtual uint32_t getFormat() const = 0;
    };

    // A buffer of 16-bit indices.
    class iIndexBuffer
    {
    public:
        virtual ~iIndexBuffer() = default;

        // As iVertexBuffer::lock.
        virtual eDeviceResult lock(uint32_t offset, uint32_t size, void*& data, bool discard = false) = 0;
        // Ends the lock.
        virtual eDeviceResult unlock() = 0;
        // Size in bytes.
        virtual uint32_t getSize() const = 0;
    };

    // The drawing device. Objects it creates may outlive it; they then only free their memory.
    // A texture or buffer destroyed while set on the device is unset first.
    class iDevice
    {
    public:
        virtual ~iDevice() = default;

        // Clears target (colour 0xAARRGGBB), depth and stencil as the flags say, inside the
        // rectangles (clipped to the viewport) or the whole viewport when there are none; the
        // write masks of drawing do not apply. kInvalidCall without flags or rectangles.
        virtual eDeviceResult clear(uint32_t rectCount, const sDeviceRect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil) = 0;
        // Opens a scene; kInvalidCall inside one.
        virtual eDeviceResult beginScene() = 0;
        // Closes a scene; kInvalidCall outside one.
        virtual eDeviceResult endScene() = 0;
        // Shows the back buffer.
        virtual eDeviceResult present() = 0;

        // Sets a render state; kInvalidCall for an unknown state.
        virtual eDeviceResult setRenderState(eRenderState state, uint32_t value) = 0;
        // Reads a render state.
        virtual eDeviceResult getRenderState(eRenderState state, uint32_t& value) const = 0;
        // Sets a state of texture stage 0 or 1; kInvalidCall for another stage or an unknown state.
        virtual eDeviceResult setTextureStageState(uint32_t stage, eTextureStageState state, uint32_t value) = 0;
        // Reads a state of texture stage 0 or 1.
        virtual eDeviceResult getTextureStageState(uint32_t stage, eTextureStageState state, uint32_t& value) const = 0;
        // The texture of stage 0 or 1; null draws as if the texture were opaque white.
        virtual eDeviceResult setTexture(uint32_t stage, iTexture* texture) = 0;
        // The texture of stage 0 or 1, or null.
        virtual iTexture* getTexture(uint32_t stage) const = 0;

        // Sets a transform (row vectors, translation in the last row).
        virtual eDeviceResult setTransform(eTransform slot, const cMatrix4& matrix) = 0;
        // Reads a transform.
        virtual eDeviceResult getTransform(eTransform slot, cMatrix4& matrix) const = 0;
        // The material of lit geometry.
        virtual eDeviceResult setMaterial(const sMaterial& material) = 0;
        // Reads the material.
        virtual eDeviceResult getMaterial(sMaterial& material) const = 0;
        // Sets light index (0..7).
        virtual eDeviceResult setLight(uint32_t index, const sLight& light) = 0;
        // Switches light index (0..7) on or off.
        virtual eDeviceResult lightEnable(uint32_t index, bool enable) = 0;

        // Selects the fixed transform with vertices of this format for the next draws.
        virtual eDeviceResult setVertexFormat(uint32_t format) = 0;
        // The vertex format last set.
        virtual uint32_t getVertexFormat() const = 0;
        // Stream 0's vertex buffer and its stride in bytes; null unsets it.
        virtual eDeviceResult setStreamSource(uint32_t stream, iVertexBuffer* buffer, uint32_t stride) = 0;
        // The index buffer and the number added to every index read from it.
        virtual eDeviceResult setIndices(iIndexBuffer* buffer, uint32_t baseVertexIndex) = 0;

        // Draws from the stream buffer. kInvalidCall when the vertices run past its end.
        virtual eDeviceResult drawPrimitive(ePrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
        // Draws from the index and stream buffers; minIndex and vertexCount are a hint, the
        // indices themselves are checked. kInvalidCall when the indices run past the index
        // buffer or an index plus the base past the vertex buffer.
        virtual eDeviceResult drawIndexedPrimitive(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount) = 0;
        // Draws vertices from memory; unsets the stream buffer.
        virtual eDeviceResult drawPrimitiveUP(ePrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) = 0;
        // Draws indexed vertices from memory: vertexCount vertices from minIndex are readable.
        // kInvalidCall when an index falls outside them or they pass the 16-bit index range.
        // Unsets the stream and index buffers.
        virtual eDeviceResult drawIndexedPrimitiveUP(ePrimitiveType type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount, const uint16_t* indices, const void* vertices, uint32_t stride) = 0;

        // The drawing area; kInvalidCall when it leaves the back buffer.
        virtual eDeviceResult setViewport(const sViewport& viewport) = 0;
        // Reads the drawing area.
        virtual eDeviceResult getViewport(sViewport& viewport) const = 0;

        // A texture of one level; kInvalidCall for an empty size or an unknown format,
        // kOutOfVideoMemory when it cannot be made.
        virtual eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture) = 0;
        // A texture of one level holding pixels (rows of width texels, no gaps between them),
        // failures as createTexture. A device may keep the vector's storage as the texture's
        // own, leaving pixels empty; this one copies them in through a lock.
        virtual eDeviceResult createTextureWithPixels(uint32_t width, uint32_t height, eFormat format, ePool pool,
                                                      std::vector<uint8_t>& pixels, std::unique_ptr<iTexture>& texture);
        // A vertex buffer of length bytes; kInvalidCall for 0 bytes, kOutOfVideoMemory when it
        // cannot be made.
        virtual eDeviceResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer) = 0;
        // An index buffer of length bytes of 16-bit indices; failures as createVertexBuffer.
        virtual eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer) = 0;

        // Keeps a vertex-shader token stream for vertices of position, diffuse colour and one
        // texture set; the handle (never 0) is written on success. Drawing with it transforms
        // positions by constant registers 0 to 3 (the transposed matrix), as such shaders do.
        virtual eDeviceResult createVertexShader(const uint32_t* tokens, uint32_t tokenCount, uint32_t& handle) = 0;
        // Selects a vertex shader made by createVertexShader for the next draws.
        virtual eDeviceResult setVertexShader(uint32_t handle) = 0;
        // Forgets a vertex shader; kInvalidCall for an unknown handle.
        virtual eDeviceResult deleteVertexShader(uint32_t handle) = 0;
        // Sets count four-float registers from registerIndex (96 registers).
        virtual eDeviceResult setVertexShaderConstant(uint32_t registerIndex, const void* data, uint32_t count) = 0;
        // The token stream of a vertex shader, empty for an unknown handle.
        virtual std::vector<uint32_t> getVertexShaderTokens(uint32_t handle) const = 0;

        // Reads back-buffer pixels as 0xAARRGGBB, rows from the top; call before present.
        // kInvalidCall for a rectangle not inside the back buffer.
        virtual eDeviceResult readPixels(const sDeviceRect& rect, std::vector<uint32_t>& pixels) = 0;
        // The back buffer's width and height in pixels.
        virtual void getBackBufferSize(uint32_t& width, uint32_t& height) const = 0;
        // Gives the back buffer a new size (after a display-mode change); the viewport becomes
        // the whole buffer.
        virtual eDeviceResult resizeBackBuffer(uint32_t width, uint32_t height) = 0;
    };

    // A device that records states and calls and draws nothing: for unit tests and CPU
    // benchmarks. Its back buffer has the given size and reads as zero.
    std::unique_ptr<iDevice> createRecordingDevice(uint32_t backBufferWidth, uint32_t backBufferHeight);

    // The left-handed orthographic projection of the box left..right, bottom..top, zNear..zFar
    // onto depth 0..1.
    cMatrix4 makeOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar);
    // The transposed matrix.
    cMatrix4 transposeMatrix(const cMatrix4& m);
}
