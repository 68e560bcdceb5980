// The number sweep's ways of running what the game builds from a file: a dialog through its
// frames, a mode's screen entered and left, a mission's first seconds of battle, and the temporary
// replacement of a process-wide object by one the case reads.
#pragma once

#include <functional>

class cDialog;
class cTemplateDialog;

namespace datanumbers
{
    constexpr float kSweepFrame = 1.0f / 60.0f;

    // A dialog of the older base: shown, three frames of its input, one drawing, hidden.
    void runDialog(cDialog& dialog);
    // An XML dialog: shown in the dialog manager, three frames of the manager, one drawing,
    // closed.
    void runTemplateDialog(cTemplateDialog& dialog);
    // A mode's screen as the shell enters it (its loading run to the end at once), three frames
    // of its update, one drawing, and its unloading; the current mode's screen is unloaded
    // first and loaded again after.
    void runScreen(int mode);
    // A mission as the mission screen loads it (the world by index, the mission from 0), its
    // first wave started and a second of the battle's logic run, then one drawing.
    void runMission(int worldIndex, int mission);
    // Draws what was queued on the device.
    void flushDrawing();

    // Runs the body with the process-wide object the setter installs replaced by made, then puts
    // the old one back: setter(made) and setter(old) around the body.
    template <typename T>
    void withInstalled(T* (*getter)(), void (*setter)(T*), T* made, const std::function<void()>& body)
    {
        T* old = getter();
        setter(made);
        body();
        setter(old);
    }
}
