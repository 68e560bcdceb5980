// Fuzzes the scrolling controls' reading of screen XML: lists (plain, advanced and extended),
// sliders and slide controls are built from the document's root and from its "list" and "slide"
// children, filled with items, then driven through frames, scrolling, value changes, removals
// and drawing. Nothing may crash or hang, and every value stays a number inside its range.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "controls/slidecontrols.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gui/guibutton.h"
#include "gui/guimanager.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/guilist.h"
#include "ui/guilistadv.h"
#include "ui/guislider.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    // Built on the first call and kept for the whole process, so every later input finds the same
    // folder and texture.
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-scrolling");
        return s_app;
    }

    // A slider's value is a number within its range (an inverted range clamps to its maximum).
    void checkSlider(guiSlider* slider)
    {
        // No slider, or a bound that is not a number, leaves nothing to compare with, so the check
        // ends here.
        if (!slider || std::isnan(slider->getMin()) || std::isnan(slider->getMax()))
            return;
        const float value = slider->getValue();
        // The bounds count only when min <= max: with 0 and 10 a value of 11 aborts, while with 10
        // and 0 it passes. A value that is not a number aborts in both cases.
        if (std::isnan(value) || (slider->getMin() <= slider->getMax() && (value < slider->getMin() || value > slider->getMax())))
            std::abort();
    }

    // Takes the base type, so one sequence drives all three kinds of list. The buttons are read
    // from root even when the list itself was built from another node.
    void driveList(guiList& list, Engine::iXML* root)
    {
        for (int i = 0; i < 6; ++i)
            list.addItem(new guiButton(100 + i, root));
        // A frame with no time passed, an ordinary one and a full second in a single step.
        for (float dt : {0.0f, 0.05f, 1.0f})
        {
            updatePointers();
            list.update(dt);
            list.draw();
        }
        // With six items added, 0 and 3 are ordinary indices; 65535 is the largest uint16_t and
        // lies far past the end.
        for (uint16_t index : {uint16_t(0), uint16_t(3), uint16_t(65535)})
        {
            list.scrollToItem(index);
            checkSlider(list.getSlider());
        }
        list.setSelection(5);
        list.scrollToSelected();
        // Orders by falling id, which asks for the reverse of the order of adding (105 down to
        // 100) while a selection is already set.
        list.sortItems([](guiObject* a, guiObject* b) { return a->getId() > b->getId(); });
        list.setOffset(Engine::cVector2(7, -3));
        list.setAnchor(4);
        // The cast gives null for the other lists, which skip these two searches.
        if (auto* extended = dynamic_cast<guiExtendedList*>(&list))
        {
            extended->findNearestItem(Engine::cVector2(10, 10), Engine::cVector2(40, 40));
            extended->findDropIndex(Engine::cVector2(-1e30f, 1e30f), Engine::cVector2(0, 0));
        }
        // The higher index goes first: taking item 0 out before it would leave five items and
        // nothing at index 5.
        list.removeItem(list.getItem(5));
        list.removeItem(list.getItem(0));
        list.update(0.05f);
        list.draw();
        // An emptied list must accept items again, so one button is added and run through a frame.
        list.clear();
        list.addItem(new guiButton(200, root));
        list.update(0.05f);
        list.draw();
        checkSlider(list.getSlider());
    }

    void driveSlider(guiSlider& slider)
    {
        // Values far below and above the range, one ordinary value and NaN. The range is checked
        // after each call, so a failure points to the setter or to the mouse move.
        for (float v : {-1e30f, 0.5f, 1e30f, NAN})
        {
            slider.setValue(v);
            checkSlider(&slider);
            slider.onMouseMove(Engine::cVector2(v, v));
            checkSlider(&slider);
        }
        slider.setValue(0.0f);
        // The range shrinks to a single point, so the check at the end accepts nothing but 0 after
        // the wheel has turned both ways.
        slider.setRange(0.0f, 0.0f);
        slider.setFlickLength(0.0f);
        slider.setFlickArea(Engine::cRect(0, 0, 10, 10));
        guiSlider::onWheel(530, 120, &slider);
        guiSlider::onWheel(530, -120, &slider);
        for (float v : {0.0f, -1e30f, 1e30f, NAN})
            slider.isInWheelBox(Engine::cVector2(v, v));
        updatePointers();
        slider.update(0.05f);
        slider.draw();
        checkSlider(&slider);
    }

    void driveColumn(cSlideControls& column, Engine::iXML* root)
    {
        for (int i = 0; i < 6; ++i)
            column.addItem(new guiButton(300 + i, root));
        for (float dt : {0.0f, 0.05f, 1.0f})
        {
            updatePointers();
            column.update(dt);
            column.draw();
        }
        checkSlider(column.getSlider());
        column.removeItemAt(5);
        // Past the end on purpose: at most five items are left by now.
        column.removeItemAt(99);
        column.removeItem(column.getItem(0));
        column.scrollToSelected();
        column.setPosition(Engine::cVector2(1, 2));
        column.update(0.05f);
        column.draw();
        column.clear();
        column.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    // The result is ignored, so a text that fails to parse still drives the controls with whatever
    // root holds.
    root.parseText(data, size, error);
    {
        // Null until getChild sets them; if it leaves them alone, the controls below are built
        // over a null node.
        Engine::iXML* listNode = nullptr;
        Engine::iXML* slideNode = nullptr;
        root.getChild("list", listNode);
        root.getChild("slide", slideNode);
        for (Engine::iXML* node : {static_cast<Engine::iXML*>(&root), listNode})
        {
            guiList list(1, node);
            driveList(list, &root);
            guiListAdv adv(2, node);
            driveList(adv, &root);
            guiExtendedList extended(3, node);
            driveList(extended, &root);
            guiSlider slider(4, node, "slider");
            driveSlider(slider);
        }
        for (Engine::iXML* node : {static_cast<Engine::iXML*>(&root), slideNode})
        {
            cSlideControls column(5, node);
            driveColumn(column, &root);
        }
        gfxRenderer::getInstance()->setClipRect(nullptr);
    }
    // The controls died with the block above, while the renderer and resources still existed. Only
    // then is the shared state dropped, so that the next input starts afresh.
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
