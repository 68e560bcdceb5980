// Fuzzes the widgets' reading of screen XML: every kind of button, image and text is built from
// the document's root and from a named child, then driven through frames, state changes, resets
// and reloads in a GUI manager. Nothing may crash or hang, and a widget's layers always belong to
// one of its groups.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "controls/glowbuttons.h"
#include "controls/mailbutton.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gui/glow.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    // A program folder with a texture and a glyph file the layouts may name.
    const std::string& appFolder()
    {
        // Made on the first input and kept for the process; the inputs themselves are parsed from
        // memory and never written here.
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-widgets");
        return s_app;
    }

    // Runs plain frames first, then changes each widget, then applies the manager-wide calls, so
    // that drawing meets the widgets as built, as changed and after a reset.
    void drive(guiManager& manager)
    {
        for (int frame = 0; frame < 3; ++frame)
        {
            updatePointers();
            manager.update(0.05f);
            manager.draw();
        }
        for (guiObject* widget : manager.getObjects())
        {
            // Widgets that are not buttons skip this part and take only the common calls below it.
            if (auto* button = dynamic_cast<guiButton*>(widget))
            {
                // The last request is -1, so the hover, press, text and alpha calls below act on
                // whatever state the button made of it.
                for (int state : {1, 0, 7, -1})
                    button->setState(state);
                button->setMouseOver(true);
                button->setPressed(true);
                button->setPressed(false);
                button->setText(L"x", 0);
                button->setAlpha(0.5f);
                gfxSprite* current = button->getCurrentLayer();
                // No current layer is accepted; otherwise it must be the very sprite of one of the
                // three groups, so a pointer left over from an earlier state aborts.
                if (current && current != button->getNormalLayer() && current != button->getPressedLayer() &&
                    current != button->getDisabledLayer())
                    std::abort();
            }
            widget->activate();
            widget->setOffset(Engine::cVector2(3, 4));
            widget->setPosition(Engine::cVector2(10, 20));
            // Comes last so that the widget is reloaded after it has been activated and moved, not
            // fresh from its constructor.
            widget->reload();
        }
        manager.setColor(0x80FFFFFF);
        // One step twenty times as long as the frames above.
        manager.update(1.0f);
        manager.draw();
        manager.deactivateAll();
        manager.resetAll();
        manager.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    // The result is not checked: the widgets are built from whatever the root holds, even when
    // parsing failed.
    root.parseText(data, size, error);
    {
        // Everything that draws lives in this block and is gone before the pointers and the
        // renderer are torn down below. The root is declared outside it and outlives the widgets
        // built from it.
        guiManager manager;
        int id = 1;
        manager.add(new guiButton(id++, &root));
        manager.add(new guiButtonEx(id++, &root));
        manager.add(new guiCheckBox(id++, &root));
        manager.add(new cMailButton(id++, &root, 1));
        manager.add(new guiImage(id++, &root));
        manager.add(new guiAnimation(id++, &root));
        manager.add(new guiImageBackground(id++, &root));
        manager.add(new guiText(id++, &root));
        manager.add(new guiTextUrgent(id++, &root));
        // Each name is tried whether or not the document has such a child. The ids stay unique: 1
        // to 9 above, then seven for each name, up to 30.
        for (const char* child : {"btn", "caption", "missing"})
        {
            manager.add(new guiButton(id++, &root, child));
            manager.add(new guiCheckBox(id++, &root, child));
            manager.add(new cGlowButton(id++, &root, child));
            manager.add(new cGlowCheckBox(id++, &root, child));
            manager.add(new cMailButton(id++, &root, child, 2));
            manager.add(new guiImage(id++, &root, child));
            manager.add(new guiText(id++, &root, child));
        }
        cGlow glow(&root);
        glow.setEnabled(true);
        glow.update(0.1f);
        // The glow's rendering stays open around the whole of drive, so every draw there happens
        // inside it.
        glow.beginRender();
        drive(manager);
        glow.endRender();
    }
    resetPointers();
    // The renderer is process-wide, so it is dropped here, while the resources and files still
    // exist, and the next input starts without it.
    gfxRenderer::destroyInstance();
    return 0;
}
