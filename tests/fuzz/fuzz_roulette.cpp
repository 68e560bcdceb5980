// Fuzzes the roulette's readers: the bytes are split at the first "\n--\n" into
// "shop/roulette/roulette.xml" and "shop/roulette/chests_and_prizes.xml" (all of them the first
// when there is no mark); the dialog is built, every chest of the shop (and an unknown one) set,
// spun with chests held, updated until its arrows stop or the frames run out, drawn and closed.
// Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "common/pointer.h"
#include "controls/suppliescontrol.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "shop/roulette/roulettemodel.h"
#include "shop/roulette/rouletteview.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-roulette");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t mark = bytes.find("\n--\n");
    const std::string layout = bytes.substr(0, mark);
    const std::string prizes = mark == std::string::npos ? std::string() : bytes.substr(mark + 4);
    fuzzfolders::writeBytes(app + "data/shop/roulette/roulette.xml", layout.data(), layout.size());
    fuzzfolders::writeBytes(app + "data/shop/roulette/chests_and_prizes.xml", prizes.data(), prizes.size());
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    {
        cRouletteView view;
        view.show();
        for (const char* chest : {"newby_chest", "warrior_chest", "veteran_chest", "elite_chest", "no_such_chest"})
        {
            addSupplies(getSupplyTypeByName(chest), 1);
            view.setChest(chest);
            view.getModel()->startSpin();
            // At most 2 s of frames: arrows of any content stop or are left spinning.
            for (int frame = 0; frame < 20 && view.getModel()->isSpinning(); ++frame)
            {
                updatePointers();
                view.update(0.1f);
            }
            view.draw();
        }
        view.getModel()->reset();
    }
    setGameState(nullptr);
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
