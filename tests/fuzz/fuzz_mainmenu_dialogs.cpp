// Fuzzes the main menu's dialogs built from arbitrary layout XML (the bytes are each dialog's
// layout file): the create-profile and profiles dialogs driven as their owner does, and the
// credits, damaged-profile notice and message box stacked by the dialog manager, shown, scrolled,
// backed out of and closed. Nothing may crash or hang. The stack is drawn on the first frame,
// after the last back key and once the notice is hidden, not on every frame: drawing fuzzed
// tiled images is most of an input's time.
#include "dialogdrive.h"
#include "fuzzfolders.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "common/shellaccess.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/defectiveprofiledlg.h"
#include "mainmenu/messageboxdlg.h"
#include "mainmenu/profiles.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/dialogsmanager.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-mainmenu-dialogs");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* layout : {"mainmenu/profile_create.xml", "mainmenu/profiles.xml", "mainmenu/credits.xml",
                               "mainmenu/defective_profile_dlg.xml", "game/message_box_dlg.xml"})
        fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data" / layout, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        cCreateProfile create(false);
        fuzztest::driveDialog(create);
        cProfiles profiles;
        fuzztest::driveDialog(profiles);

        g_dialogsManager = new cDialogsManager();
        auto* credits = new cCredits();
        credits->m_deleteOnClose = true;
        credits->show();
        cDefectiveProfileDlg notice;
        notice.show();
        cMessageBoxDlg box;
        box.setText("text");
        box.show();
        for (int frame = 0; frame < 6; ++frame)
        {
            updatePointers();
            backPressed = frame % 2 == 1;
            g_dialogsManager->update(0.5f);
            if (frame == 0 || frame == 5)
                g_dialogsManager->render();
        }
        notice.hide();
        for (int frame = 0; frame < 4; ++frame)
        {
            g_dialogsManager->update(0.5f);
            if (frame == 3)
                g_dialogsManager->render();
        }
        notice.close();
        box.close();
        // Credits still open are closed, so the manager deletes them with its queue.
        if (cCredits* open = getCredits())
            open->close();
        delete g_dialogsManager;
        g_dialogsManager = nullptr;
        gfxRenderer::getInstance()->setClipRect(nullptr);
    }
    backPressed = false;
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
