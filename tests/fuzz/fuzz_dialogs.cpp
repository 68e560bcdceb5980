// Fuzzes the dialogs built from arbitrary layout XML: the older dialog base, the message box's
// lines and the stars dialog's numbers and button swap (read as the layout file), and a template
// and a simple dialog stacked by the dialog manager, shown, clicked through frames, hidden and
// closed. Nothing may crash or hang.
#include "dialogdrive.h"
#include "fuzzfolders.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "controls/dialog.h"
#include "controls/messagebox.h"
#include "controls/starsdialog.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/dialogsmanager.h"
#include "ui/simple_dialog.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-dialogs");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes are also the layout file that the file-based dialogs read.
    fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data/fuzz/layout.xml", data, size);
    fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data/common/messagebox.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);
    {
        cDialog plain(&root);
        fuzztest::driveDialog(plain);
        cMessageBox box;
        box.setText(L"line", 0);
        box.getText(5);
        fuzztest::driveDialog(box);
        cStarsDialog stars("fuzz/layout.xml", 50, 20);
        fuzztest::driveDialog(stars);

        g_dialogsManager = new cDialogsManager();
        cTemplateDialog dialog;
        dialog.load(&root);
        dialog.setCloseButtonId(dialog.getChildId("close_btn"));
        auto simple = std::make_unique<cSimpleDialog>("fuzz/layout.xml");
        dialog.show();
        simple->show();
        for (int frame = 0; frame < 4; ++frame)
        {
            updatePointers();
            backPressed = frame == 2;
            g_dialogsManager->update(0.2f);
            g_dialogsManager->render();
        }
        simple->hide();
        dialog.hide();
        for (int frame = 0; frame < 4; ++frame)
        {
            g_dialogsManager->update(0.2f);
            g_dialogsManager->render();
        }
        g_dialogsManager->popTopLayer();
        g_dialogsManager->removeDialog(&dialog);
        dialog.close();
        // The manager leaves open dialogs to their owners.
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        simple.reset();
        gfxRenderer::getInstance()->setClipRect(nullptr);
    }
    backPressed = false;
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
