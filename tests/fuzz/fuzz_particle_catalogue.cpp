// Fuzzes the exploding manager's reading of its effect catalogue ("particles/particles.xml"):
// the input becomes the catalogue, the manager (without a graphics device, so without the
// particle library) reads it, and records are looked up by name and variant. Nothing may crash.
#include "fuzzfolders.h"

#include "effects/emitters/explodingmanager.h"
#include "effects/emitters/particlerecord.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-particle-catalogue");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(appFolder() + "data/particles/particles.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cExplodingManager manager;
    for (const auto& [name, record] : manager.getRecords())
    {
        for (int variant : {-1, 0, record->m_variantIndex, 1000})
            manager.findParticle(name.c_str(), variant);
        manager.explode(name.c_str(), nullptr, true);
    }
    manager.findParticle("", -1);
    manager.updateAll(0.1f);
    manager.freeUnusedParticles();
    return 0;
}
