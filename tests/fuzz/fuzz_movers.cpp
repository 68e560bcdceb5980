// Fuzzes the movers' and the tuning values' reading of XML: a flying effect and an arc flight are
// built from the document's root and from named children and driven through their whole course;
// the tuning values are read from the root. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/appsettings.h"
#include "effects/arcflight.h"
#include "effects/flyingeffect.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-movers");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);
    readAppSettingsFrom(&root);
    resetAppSettings();
    for (const char* child : {"award", "hearts", "missing"})
    {
        cFlyingEffect flight(&root, child);
        cArcFlight hearts(&root, child);
        flight.start();
        hearts.flyTo(Engine::cVector2(1, 2));
        // Long enough for any sane flight and fade; bounded for any other.
        for (int frame = 0; frame < 200; ++frame)
        {
            flight.update(0.05f);
            hearts.update(0.05f);
            flight.draw();
            hearts.draw();
        }
        hearts.load(&root, child);
        hearts.reset();
    }
    gfxRenderer::destroyInstance();
    return 0;
}
