// Fuzzes the overlays' reading of their layouts: the input is the notices' file, the hint
// bubbles' file and the loading bar's file at once, and the element of an edit box, a radial
// bar, a percentage bar and a progress button. Each is driven through requests and frames;
// nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "controls/notification.h"
#include "controls/radialprogressbar.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "gui/guieditbox.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "ui/guiprogressbutton.h"
#include "ui/progressbar.h"
#include "ui/tooltip.h"
#include "ui/tooltipback.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    // The folder is made on the first call and kept for the life of the process, so each later
    // input overwrites the layouts in the same place instead of making a new folder.
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-overlays");
        return s_app;
    }

    void driveNotices()
    {
        cNotification notification;
        for (int kind : {53, 45, 999, 60, -1})
            notification.notify({kind, nullptr, false, [](guiObject*, int) {}, kind});
        // Bounded: a layout whose motion cannot arrive still moves on, a long "idle_time" only
        // stretches the wait.
        for (int frame = 0; frame < 400 && !notification.isIdle(); ++frame)
        {
            // Steps of 0.5 over at most 400 frames give up to 200 units of time; the loop ends
            // sooner once the notices are idle.
            notification.update(0.5f);
            notification.draw();
        }
    }

    void driveTips()
    {
        cToolTip tip;
        for (int hint : {0, 1, 2, 7, 100, -3})
        {
            // The parity test is true for 0, 2 and 100 and false for 1, 7 and -3, since -3 % 2 is
            // -1 in C++.
            tip.requestTip(hint, Engine::cVector2(100, 500), hint % 2 == 0, true);
            tip.requestTipBeside(hint, Engine::cVector2(900, 100), false);
            tip.requestTipAtOwnPosition(hint, false, true);
        }
        // Hint 1 was requested in three ways above, and it is withdrawn before any frame has
        // advanced.
        tip.removeRequest(1);
        for (int frame = 0; frame < 6; ++frame)
        {
            updatePointers();
            tip.advance(0.6f);
            tip.draw();
        }
        tip.loadShownFlags();
    }

    void driveWidgets(Engine::cXML& root)
    {
        for (const char* child : {"editbox", "progress", "missing"})
        {
            guiEditBox box(1, &root, child);
            box.activate();
            // The characters are a letter, backspace, carriage return, space and the highest
            // Unicode code point, which does not fit in one 16-bit unit.
            for (uint32_t character : {65u, 8u, 13u, 0x20u, 0x10FFFFu})
                guiEditBox::onTextInput(character, &box);
            box.update(0.3f);
            box.draw();
            // This is a slash followed by the letter n, two ordinary characters, not a newline
            // escape.
            box.setText(L"/n");
            box.deactivate();

            cRadialProgressBar radial(2, &root, child);
            // Values below 0 and above 1 go through the setter, but 0.7 comes last, so it is the
            // one set when the bar is drawn.
            for (float value : {0.25f, -1.0f, 1.5f, 0.7f})
                radial.setProgress(value);
            radial.setOffset(Engine::cVector2(5, 5));
            radial.draw();

            guiProgressBar bar(3, &root, child);
            // Here an out-of-range value, 1000, is the last one set before drawing.
            for (int percent : {37, 100, -5, 1000})
                bar.setValue(percent);
            bar.draw();

            guiProgressButton button(4, &root, child, 10.0f, 90.0f);
            button.update(0.5f);
            button.setValues(50.0f, 20.0f);
            button.update(2.0f);
            button.draw();
        }
        cRadialProgressBar radial(5, &root);
        radial.setProgress(0.5f);
        radial.draw();
        cToolTipBack back(6, &root);
        back.showAt(Engine::cVector2(700, 100), 150);
        back.setText(L"x");
        back.draw();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // File paths are built by plain concatenation below, so this string has to end with a slash.
    const std::string& app = appFolder();
    for (const char* name : {"common/notifications.xml", "common/tooltip.xml", "progressbar/progressbar.xml"})
        fuzzfolders::writeBytes(app + "data/" + name, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML root;
    std::string error;
    // The result is ignored on purpose: after a failed parse the widgets are still built from
    // whatever the root then holds.
    root.parseText(data, size, error);
    {
        cProgressBar bar;
        bar.setVisible(true);
        bar.showRandomTip();
        // The sequence repeats a value, reaches the full 1.0, then drops below zero and recovers.
        for (float fraction : {0.5f, 0.5f, 1.0f, -2.0f, 0.301f})
            bar.setProgress(fraction);
        bar.render();
        bar.setVisible(false);
        bar.render();
    }
    driveNotices();
    driveTips();
    driveWidgets(root);
    // Pointer and renderer state outlive one call, and the fuzzer makes many calls in one process,
    // so both are cleared for the next input.
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
