// Fuzzes the particle-file reader: the bytes are loaded through the caller's-file path on the
// recording device with an atlas in memory; a file that loads gets its textures made, its
// emitters run and drawn, and its textures destroyed. Only CEmberException (and its graphics
// kind) may come out.
#include "ember/emberexception.h"
#include "ember/emberlibrary.h"
#include "ember/emberparticlefile.h"
#include "ember/emberrecording.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace EmberParticles;
    if (size > 1 << 22)
        return 0;
    EmberGraphics::CRecordingDevice device;
    CMemoryBitmapsFileLoader loader(&device);
    loader.AddAtlas("atlas.bin", 64, 32).AddFrames("ring", {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}});
    {
        CEmberParticleLibrary library(EMBER_FLAG_SHORT_VERTICES);
        library.Init(&device, &loader);
        CMemoryEmberFileIO io(data, size);
        try
        {
            std::unique_ptr<IEmberFile> file(library.LoadEmberFile(&io));
            for (int i = 0; i < file->GetNumEmitters(); ++i)
                file->GetEmitter(i)->GetName();
            file->CreateTextures();
            // Every named emitter runs for a second and draws each step; a file asking for
            // absurd numbers of particles is cut short rather than left to run for minutes.
            for (int i = 0; i < file->GetNumEmitters(); ++i)
            {
                const char* name = file->GetEmitter(i)->GetName();
                if (!name)
                    continue;
                std::unique_ptr<IEmberParticleEmitter> emitter(file->CreateEmitter(name));
                for (int step = 1; step <= 20 && emitter->GetNumParticles() < 20000; ++step)
                {
                    emitter->Move(step * 0.05f, 0.05f, 10, 20, 0, step < 10);
                    emitter->Render(step % 3 ? -1 : 5, step % 2 == 0);
                    library.Flush();
                }
            }
            int a = 0, b = 0;
            file->GetTextureInfo(&a, &b);
            file->DestroyTextures();
        }
        catch (const CEmberException&)
        {
        }
    }
    // Everything the file took is given back.
    if (device.m_nLiveObjects != 1 || loader.FindAtlas("atlas.bin")->m_nUses != 0)
        std::abort();
    return 0;
}
