// Fuzzes the bitmaps-file reader: the bytes are read into a bitmaps file on the particle
// library's recording device and every name the seeds use is looked up, each of its frames and
// one past them. A damaged file must read as empty, and no texture may outlive its file.
#include "ember/emberrecording.h"
#include "gfx/gfxparticlefiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 24)
        return 0;
    EmberParticles::EmberGraphics::CRecordingDevice device;
    {
        EmberBitmapsFile file("fuzz.bin", &device);
        const bool read = file.readFrom(data, size);
        if (!read && (file.getTexture() || file.getFrameCount("spark") != 0))
            std::abort();
        for (const char* name : {"spark", "ring", "smoke", ""})
        {
            const int32_t frames = file.getFrameCount(name);
            for (int32_t frame = 0; frame <= frames && frame < 64; ++frame)
            {
                int32_t width = 0, height = 0;
                float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
                EmberParticles::EmberGraphics::ITexture* texture =
                    file.getBitmap(name, frame, &width, &height, &u0, &v0, &u1, &v1);
                if (frame == frames && texture)
                    std::abort();
            }
        }
    }
    if (device.m_nLiveObjects != 0)
        std::abort();
    return 0;
}
