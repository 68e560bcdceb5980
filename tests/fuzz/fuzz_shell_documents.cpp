// Fuzzes the shell's documents: the input is the splash description and the precache file at
// once, and the screen description a precache path may name. The splash is entered, loaded and
// run through its fades (the staged initialisation behind it runs on the missing content), and
// a loader of every precache section collects, loads and releases its textures; nothing may
// crash or hang.
#include "fuzzfolders.h"

#include "common/loader/resourceloader.h"
#include "common/pointer.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "shell/splash.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-shell-documents");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    for (const char* name : {"splash/splash.xml", "common/precached_pathes.xml", "screens/screen.xml"})
        fuzzfolders::writeBytes(app + "data/" + name, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        cSplash splash;
        splash.enter();
        for (int step = 0; step < 4 && !splash.loadPending(); ++step)
        {
        }
        // Bounded: a picture with no speed never fades, and the frames simply run out.
        for (int frame = 0; frame < 60; ++frame)
        {
            updatePointers();
            splash.update(0.25f);
            splash.draw();
        }
        splash.unloadAll();
    }
    for (const char* section : {"game", "main_menu", "selectionmanager", "options", "missing"})
    {
        cResourceLoader loader;
        loader.readPrecacheDirsFrom(resources.getXML("common/precached_pathes.xml"), section);
        loader.startPrecache();
        loader.setShowProgress(section[0] == 'g');
        for (int step = 0; step < 64 && !loader.loadPending(); ++step)
        {
        }
        loader.unloadAll();
    }
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
