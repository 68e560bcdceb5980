// The number sweep's ways of running what the game builds from a file: a dialog through its
// frames, a mode's screen entered and left, a mission's first seconds of battle, and the temporary
// replacement of a process-wide object by one the case reads.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

class cDialog;
class cMissionScreen;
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
    // The shop entered on each of its four pages (towers, supplies, collections, base upgrades:
    // the page the profile says was open last), as runScreen enters it.
    void runShopPages();

    // What a case does in a loaded battle besides the common run (see runMission).
    using tBattleUse = std::function<void(cMissionScreen&)>;

    // A mission as the mission screen loads it (the world by index, the mission from 0), its
    // first wave started and a second of the battle's logic run; then a tower of each kind
    // built, upgraded, repaired and sold (useTowers), the case's own use, the wave run to its
    // end at the highest speed (runWaveToEnd) and one drawing. The camera stays finite and the
    // balances within 0 and the int's end throughout.
    void runMission(int worldIndex, int mission, const tBattleUse& use = {});
    // Only the start of that: the mission loaded, its first wave started and a second of the
    // battle's logic run, one drawing.
    void runMissionStart(int worldIndex, int mission);
    // Each tower kind of the bar built on a free place with battle money, filled with
    // experience and upgraded, damaged and repaired, then sold: no price below 0, no position
    // that is not finite, no balance below 0.
    void useTowers(cMissionScreen& screen);
    // Each ability of the HUD given one in stock and clicked as the player clicks it (in a
    // mission that shows them: not the first world's first), the strike run to its end and god
    // hand and freeze to theirs, each within a bound of logic steps.
    void useAbilities(cMissionScreen& screen);
    // The running wave run at the highest speed until it ends (cleared, lost, or the next one
    // begun), within a bound of logic steps.
    void runWaveToEnd(cMissionScreen& screen);
    // Stars, coins and the battle money within 0 and the int's end; the camera's zoom above 0
    // and its offset finite.
    void expectBalancesHeld();
    void expectCameraFinite(cMissionScreen& screen);
    // A price, reward or balance of any number type: within 0 and the int's end (a negative one,
    // or one past the end that wraps to a negative int where the game stores it, fails).
    template <typename T>
    void expectWithinInt(T value, const char* what)
    {
        const long double wide = static_cast<long double>(value);
        EXPECT_TRUE(wide >= 0 && wide <= INT_MAX) << what << " is " << wide;
    }
    // The document of a data file as the resource manager holds it, if any, leaves the
    // manager's tables: the game's own objects that hold it keep it, and the next reader reads
    // the file from the disk. With deleting, the document is deleted too (one the case's reader
    // left there).
    void dropDocument(const std::string& file, bool deleting);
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
