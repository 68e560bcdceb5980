// Fuzzes the mesh factory and the filling of the device buffers: the buffers come from a
// recording device (no GL needed), which also refuses empty buffers as a real one does. Every
// input is refused with one of the mesh texts or loads a mesh whose blocks fit inside the bytes.
// The device lives for the whole run with its call log off, so the run's memory stays flat and
// libFuzzer's leak check stays on: a leak of one input shows.
#include "device/recordingdevice.h"
#include "enginestring.h"
#include "graphics/graphics.h"
#include "resource/mesh.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
    // The buffer factory of the graphics device, over a recording device.
    class cRecordingCreator : public Engine::iGraphResourceCreator
    {
    public:
        Engine::eDeviceResult createIndexBuffer(uint32_t count, std::unique_ptr<Engine::iIndexBuffer>& buffer, Engine::ePool pool) override
        {
            const uint64_t bytes = uint64_t{count} * 2;
            if (bytes > UINT32_MAX)
                return Engine::eDeviceResult::kOutOfVideoMemory;
            return m_device->createIndexBuffer(static_cast<uint32_t>(bytes), Engine::kUsageWriteOnly, pool, buffer);
        }
        Engine::eDeviceResult createVertexBuffer(uint32_t count, uint32_t stride, uint32_t format, std::unique_ptr<Engine::iVertexBuffer>& buffer,
                                                 Engine::ePool pool) override
        {
            const uint64_t bytes = uint64_t{count} * stride;
            if (bytes > UINT32_MAX)
                return Engine::eDeviceResult::kOutOfVideoMemory;
            return m_device->createVertexBuffer(static_cast<uint32_t>(bytes), Engine::kUsageWriteOnly, format, pool, buffer);
        }
        Engine::eDeviceResult createVertexShader(const void*, uint32_t, uint32_t&) override { return Engine::eDeviceResult::kInvalidCall; }
        Engine::eDeviceResult createTexture(const uint8_t*, uint32_t, std::unique_ptr<Engine::iTexture>&, Engine::ePool, Engine::sImageSize&, uint32_t,
                                            uint32_t) override
        {
            return Engine::eDeviceResult::kInvalidCall;
        }
        void deleteVertexShader(uint32_t) override {}
        void platformHook6() override {}

    private:
        static std::unique_ptr<Engine::cRecordingDevice> makeDevice()
        {
            auto device = std::make_unique<Engine::cRecordingDevice>(64, 64);
            device->setLogging(false);
            return device;
        }

        std::unique_ptr<Engine::cRecordingDevice> m_device = makeDevice();
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static cRecordingCreator s_creator;
    try
    {
        std::unique_ptr<Engine::iMesh> mesh(Engine::createMesh("fuzz.mesh", data, size));
        const uint64_t blocks = uint64_t{mesh->getVertexCount()} * mesh->getVertexSize() + uint64_t{mesh->getTriangleCount()} * 6;
        if (24 + blocks > size)
            std::abort();
        // Buffers come in pairs holding the whole blocks, or not at all.
        if ((mesh->getVertexBuffer() == nullptr) != (mesh->getIndexBuffer() == nullptr))
            std::abort();
        if (mesh->getVertexBuffer() && mesh->getVertexBuffer()->getSize() != mesh->getVertexCount() * mesh->getVertexSize())
            std::abort();
        mesh->invalidate();
        mesh->restore();
    }
    catch (const char* text)
    {
        if (std::strcmp(text, "Invalid resource format") != 0 && std::strcmp(text, "Unexpected end of source") != 0)
            std::abort();
    }
    catch (const Engine::cString<char>& text)
    {
        if (text != "Invalid mesh format. File:fuzz.mesh" && text != "Undefined vertex format. Resource:fuzz.mesh")
            std::abort();
    }
    return 0;
}
