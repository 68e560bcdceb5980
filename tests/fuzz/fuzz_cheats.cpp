// Fuzzes the cheats dialog's reader of its layout: the bytes are "game/cheats.xml" (the dialog,
// its slider and its button template), and the dialog is built, shown, updated, drawn, its table
// changed and its layout read again. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "cheats/cheats.h"
#include "common/gamestate.h"
#include "common/pointer.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-cheats");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    fuzzfolders::writeBytes(app + "data/game/cheats.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    {
        cCheats cheats;
        cheats.show();
        for (int frame = 0; frame < 3; ++frame)
        {
            updatePointers();
            cheats.update(0.1f);
            cheats.draw();
        }
        cheats.addCommand("add_100_stars", [] {});
        cheats.removeCommand("add_100_stars");
        cheats.addCheatButton("ghost");
        cheats.load();
        cheats.update(0.1f);
        cheats.draw();
    }
    setGameState(nullptr);
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
