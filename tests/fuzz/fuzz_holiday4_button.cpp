// Fuzzes the holiday-4 button's reader of its layout: the bytes are "game/holiday_4_item.xml"; the
// button is built with the exploding manager (everything read), counted, pressed, placed, drawn
// and asked for landing places and a throw without a battle. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "common/shellaccess.h"
#include "effects/emitters/explodingmanager.h"
#include "events/battle/holiday4button.h"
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
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-holiday4-button");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    fuzzfolders::writeBytes(app + "data/game/holiday_4_item.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        cExplodingManager exploding;
        setExplodingManager(&exploding);
        {
            cHoliday4Button button(11, nullptr);
            button.setItemCount(3);
            button.decrementItemCount();
            button.setMouseOver(true);
            button.setPressed(true);
            button.setPressed(false);
            button.setEnabled(false);
            button.refreshSprite();
            button.setLocked(true);
            button.setGlowing(true);
            button.setPosition(Engine::cVector2(10.0f, 20.0f));
            button.getWorldPosition();
            button.isInside(Engine::cVector2(15.0f, 25.0f));
            for (int frame = 0; frame < 3; ++frame)
            {
                button.update(0.1f);
                button.draw();
            }
            button.buildCandidates();
            button.refreshCandidates();
            button.throwItem();
            button.reset();
        }
        setExplodingManager(nullptr);
    }
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
