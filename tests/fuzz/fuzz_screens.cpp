// Fuzzes the building of screens from arbitrary screen XML: a union and a configurable union
// load the document (nested containers build their children at once), a tiled image, a
// scissors widget and an appear effect read it too; all are then driven through frames,
// placement changes, activation and removal. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "gui/guitiledimage.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/appeareffect.h"
#include "ui/commandhandler.h"
#include "ui/configurableguiunion.h"
#include "ui/guiscissors.h"
#include "ui/guiunion.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    // A program folder with a texture the layouts may name.
    const std::string& appFolder()
    {
        static const std::string s_app = [] {
            const auto root = fuzzfolders::makeGameFolders("fuzz-screens", "app_directory=\"fuzz-screens\"");
            const char raw[] = {'R', 'A', 'W', 0, 2, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
            fuzzfolders::writeBytes(root / "app/data/one.raw", raw, sizeof(raw));
            return (root / "app").string() + "/";
        }();
        return s_app;
    }

    class cNamesHandler : public cCommandHandler
    {
    public:
        void onCommand(const std::string& name) override { m_last = name; }

    private:
        std::string m_last;
    };

    void drive(guiUnion& screen)
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            updatePointers();
            screen.update(0.05f);
            screen.draw();
        }
        screen.setOffset(Engine::cVector2(3, 4));
        screen.setPosition(Engine::cVector2(-50, 2000));
        screen.setSize(10.5f, -3.0f);
        screen.setActive(false);
        screen.draw();
        screen.setActive(true);
        for (const char* name : {"union", "button", "image", ""})
        {
            screen.setChildVisible(name, false);
            delete screen.removeChild(screen.getChildId(name));
        }
        screen.draw();
        screen.removeAllChildren();
        screen.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);
    {
        guiUnion screen(1);
        screen.load(&root);
        drive(screen);

        cConfigurableGuiUnion configurable(2, new cNamesHandler, nullptr);
        configurable.load(&root);
        drive(configurable);

        guiTiledImage tiled(3, &root);
        cGuiScissors scissors(4, &root);
        tiled.draw();
        scissors.draw();
        gfxRenderer::getInstance()->flush();

        cAppearEffect effect;
        effect.load(&root, "appearing_effect");
        for (bool appearing : {true, false})
        {
            effect.start(appearing);
            for (int frame = 0; frame < 3; ++frame)
            {
                effect.update(0.1f);
                effect.apply(true);
                effect.apply(false);
            }
        }
        gfxRenderer::getInstance()->setClipRect(nullptr);
    }
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
