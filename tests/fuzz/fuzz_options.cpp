// Fuzzes the options screen built from an arbitrary "options/options.xml" (the same bytes are
// its confirmation's layout): entered, loaded, run through frames with the back key and the
// apply period, drawn and left. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "options/options.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/dialogsmanager.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-options");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path folder = std::filesystem::path(appFolder()) / "data/options";
    fuzzfolders::writeBytes(folder / "options.xml", data, size);
    fuzzfolders::writeBytes(folder / "confirmation.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    g_dialogsManager = new cDialogsManager();
    {
        cOptions options;
        options.setOpenedFrom(size % 2 == 1, 1);
        options.enter();
        for (int step = 0; step < 50 && !options.loadPending(); ++step)
        {
        }
        for (int frame = 0; frame < 4; ++frame)
        {
            updatePointers();
            backPressed = frame == 2;
            options.update(0.15f);
            options.draw();
        }
        options.unloadAll();
    }
    delete g_dialogsManager;
    g_dialogsManager = nullptr;
    backPressed = false;
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
