// Fuzzes the base upgrades' records of the mission save: the bytes read as the construction's
// record and then as the allied units block (counts, kinds, levels and healths from outside),
// and written back. Nothing may crash, hang or allocate beyond what the bytes can hold.
#include "bytefile.h"
#include "fuzzfolders.h"

#include "file/filemanagerimpl.h"
#include "game/baseupgrades/baseupgradesmanager.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-alliedunits");
        return s_app;
    }

    class cSink : public Engine::iFile
    {
    public:
        uint32_t getSize() override { return m_size; }
        int32_t seek(int32_t, int) override { return -1; }
        uint32_t read(void*, uint32_t) override { return 0; }
        uint32_t write(const void*, uint32_t count) override
        {
            m_size += count;
            return count;
        }
        void close() override {}
        uint32_t m_size = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    fuzztest::cByteFile file(data, size);
    cBaseUpgradesManager manager(nullptr);
    manager.loadRecord(&file);
    manager.loadUnits(&file);
    cSink sink;
    manager.save(&sink);
    manager.saveUnits(&sink);
    (void)manager.findUnitNear(Engine::cVector2(0.0f, 0.0f), 100.0f);
    return 0;
}
