// Fuzzes the game controls' reading of their templates: the input is the supplies price file and
// the hero slot template at once, and the template of pack, price, upgrade, supply, commander and
// sharing buttons, floating texts, a paged slider with its dots, a drag classifier and a tabbed
// page. Each is driven through a few calls and frames; nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/herotowerproperties.h"
#include "common/pointer.h"
#include "controls/floatingtext.h"
#include "controls/packbutton.h"
#include "controls/pagedslider.h"
#include "controls/pricebutton.h"
#include "controls/sharingbuttons.h"
#include "controls/suppliescontrol.h"
#include "controls/towerheroslotbase.h"
#include "controls/towerinfobuttons.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/draganddropbase.h"
#include "ui/tabbedcontrol.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    // Made on the first call and kept for the process, so each input rewrites the same two files.
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-controls");
        return s_app;
    }

    void driveButtons(Engine::cXML& root)
    {
        // Six kinds of control are built from each child name, so one template is read in several
        // ways; input without that child drives them with no template.
        for (const char* child : {"btnfreeze", "btnupgrade_c", "missing"})
        {
            cPackCheckBox pack(9, &root, child);
            pack.onProfileCount(32);
            pack.setMouseOver(true);
            // Pressing and releasing with the pointer over the button goes through a whole click
            // before the button is disabled.
            pack.setPressed(true);
            pack.setPressed(false);
            // The button stays disabled from here, so the sprite refresh, progress and drawing
            // below all run in that state.
            pack.setEnabled(false);
            pack.refreshSprite();
            pack.setShowBack(true);
            pack.setShowPlus(true);
            pack.setProgress(0.5f);
            pack.update(0.1f);
            pack.draw();

            cUpgradeButton upgrade(2, &root, child);
            // The negative price is set together with the money check, so the update and draw
            // handle both at once.
            upgrade.setPrice(-7);
            upgrade.setCheckMoney(true);
            upgrade.update(0.1f);
            upgrade.draw();
            // The same button is drawn again after the switch, which covers the move from the
            // ordinary look to the hero one.
            upgrade.setHeroMode(true);
            upgrade.draw();
            upgrade.isInside(Engine::cVector2(10, 10));
            Engine::cVector2 top;
            upgrade.getSpriteTopCentre(top);

            cSupplyButtonWithCounter supply(8, &root, child);
            supply.showCount(29);
            supply.setPrice(5);
            supply.draw();

            cCommanderButton commander(10, &root, child);
            cHeroTowerProperties tower(0, 0.0f, 1, 1, nullptr);
            // The tower is set before the only draw, so the commander button is drawn with a hero
            // tower present.
            commander.setCommander(&tower);
            commander.draw();

            cFacebookButton facebook(100, &root, child);
            cTwitterButton twitter(101, &root, child);
            facebook.setPressed(true);
            twitter.setPressed(false);
        }
    }

    void driveLayouts(Engine::cXML& root)
    {
        cFloatingText texts(&root);
        // The two addText calls take a number and a string, so both overloads add an entry before
        // the frames run.
        texts.addText(15, Engine::cVector2(10, 10));
        texts.addText("x", Engine::cVector2(20, 20));
        for (int frame = 0; frame < 4; ++frame)
        {
            texts.update(0.3f);
            texts.render();
        }

        cSlider slider(nullptr);
        cPackButton item(1, &root);
        // The item is added before the layout is read, so load runs on a slider that already holds
        // something.
        slider.addItem(&item);
        slider.load(&root);
        for (int frame = 0; frame < 3; ++frame)
        {
            // The pointers advance before the slider in each frame, so its update works with this
            // frame's pointer state.
            updatePointers();
            slider.update(0.5f);
            slider.render();
        }
        // Only one item was added here, so page 3 asks for more than it can fill; arrange then
        // lays the slider out from that request.
        slider.setPage(3);
        slider.arrange();

        cVerticalHorizontalDragAdnDropBase drag(&root);
        drag.update(0.1f);
        drag.classify(Engine::cVector2(30, 40));

        cTabbedControlBase tabs(1, &root);
        // The page is allocated here and passed to tabs, and this function does not delete it; its
        // name "a" is what selectPage looks for below.
        auto* page = new cTabbedControlPageBase(1, &tabs, "a");
        page->load(&root);
        tabs.addPage(page);
        tabs.selectPage("a");
        // The page is disabled while it is the selected one, so the update and draw below meet a
        // current page that is off.
        page->setPageEnabled(false);
        updatePointers();
        tabs.update(0.1f);
        tabs.draw();

        cTowerHeroSlotBase slot(1, Engine::cVector2(1, 1), Engine::cVector2(2, 2));
        cHeroTowerProperties tower(0, 0.0f, 2, 3, nullptr);
        // The path is set before the tower goes to the slot, so the slot has it from the start.
        tower.m_path = "19";
        slot.setTower(&tower);
        slot.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    // Both files get the same bytes before the file manager exists, so the supplies and the slot
    // read the current input.
    for (const char* name : {"common/suppliescontrol.xml", "game/slots/tower_hero_slot_base.xml"})
        fuzzfolders::writeBytes(app + "data/" + name, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    // The result and the error text are not checked: the drivers take whatever tree the parser
    // left, even after a failure.
    root.parseText(data, size, error);
    {
        // The supplies live only in this block and are gone before the buttons are driven; the
        // kinds asked for include a negative one.
        cSuppliesControl supplies;
        for (int kind : {-1, 0, 9, 10})
            supplies.getPrice(kind);
    }
    driveButtons(root);
    driveLayouts(root);
    // Pointer state is shared by the whole process and driveLayouts advanced it, so it is reset to
    // keep one input from affecting the next.
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
