// The game's older dialog base: a widget manager filled from one layout with a left button (id 1),
// a right button (id 2) and static elements (ids 3 and up); the owner shows it, runs its input
// and drawing every frame, and gets a callback when a button (or the back key) fires. Also the
// back-request helpers the dialogs share.
#pragma once

#include "vector2.h"

#include <cstdint>
#include <memory>

class guiButtonEx;
class guiManager;
class guiObject;

namespace Engine
{
    class iXML;
}

// True while the player's back request of this frame is pending.
bool isBackPressed();
// Consumes the back request.
void clearBackPressed();
// True in a frame in which the logical screen size changed.
bool isScreenSizeChanged();

class cDialog
{
public:
    using tCallback = void (*)(void* data);

    // Empty and unloaded, with an empty widget manager; derived dialogs load themselves.
    cDialog();
    // Loaded from the node.
    explicit cDialog(Engine::iXML* node);
    // Loaded from the layout file through the resource manager; a missing file leaves the dialog
    // unloaded.
    explicit cDialog(const char* layoutFile);
    // Deactivates the widgets when shown, then deletes them.
    virtual ~cDialog();

    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;

    // Re-centres on a screen-size change, then draws the widgets when loaded and shown.
    virtual void draw();
    // Updates the widgets and turns a click (or the back key) into a result and a callback;
    // true when something fired. A shown dialog whose layout is missing answers 2 (the right
    // button) once, so no owner waits for ever. The first run of a showing traces
    // "<class>: appeared, takes clicks". A click or back key that fires takes the pointer and
    // runs the pointer hook.
    virtual bool processInput(float dt);
    // Shows (activating the widgets) or hides (deactivating them) the dialog.
    virtual void show(bool shown);
    virtual bool isShown();

    // Replaces the widgets with those of the node: "offset", "autocenter", "bounding_box",
    // the "static" elements, "btnleft" and "btnright".
    void load(Engine::iXML* node);
    void setLeftCallback(tCallback callback, void* data);
    void setRightCallback(tCallback callback, void* data);
    // The answer a shown dialog without its layout gives once (2, its cancel, unless set): a
    // question whose cancel throws something away names its harmless answer here.
    void setMissingLayoutAnswer(int answer) { m_missingLayoutAnswer = answer; }
    // Hands the widget to the manager and gives every widget the dialog's position as origin.
    void addObject(guiObject* widget);
    // The widget with the id, or null.
    guiObject* findObject(int id);
    // With "autocenter", centres the bounding box on the logical screen again.
    void recenter();

    // The id that fired at the last processInput; 0 when none.
    int getResult() const { return m_result; }
    bool isLoaded() const { return m_loaded; }
    const Engine::cVector2& getPosition() const { return m_position; }
    guiButtonEx* getLeftButton() const { return m_leftButton; }
    guiButtonEx* getRightButton() const { return m_rightButton; }
    guiManager& getGui() { return *m_gui; }

    // Runs whenever a dialog's click or back key takes the pointer: the battle installs one that
    // drops its camera's drag, so the same press never also drags the battlefield. Null (the
    // start) runs nothing.
    static void setPointerTakenHook(void (*hook)());

protected:
    // The layout document from the resource manager; null (traced) when the file is missing.
    static Engine::iXML* findLayout(const char* layoutFile);
    // The centred position from the bounding box and the offset, handed to the widgets.
    void placeCentred();
    // Centres again when the screen's size is not the one it was centred for.
    void followScreenSize();

    bool m_loaded = false;
    bool m_shown = false;
    Engine::cVector2 m_offset;
    Engine::cVector2 m_position;
    bool m_autoCenter = false;
    int32_t m_boundingBox[2] = {0, 0};
    // The screen size the last centring was for.
    int m_centredFor[2] = {0, 0};
    int32_t m_result = 0;
    tCallback m_leftCallback = nullptr;
    void* m_leftData = nullptr;
    tCallback m_rightCallback = nullptr;
    void* m_rightData = nullptr;
    guiButtonEx* m_leftButton = nullptr;
    guiButtonEx* m_rightButton = nullptr;
    std::unique_ptr<guiManager> m_gui;

private:
    // Set once a shown dialog without a layout has given its one answer.
    bool m_missingLayoutAnswered = false;
    int m_missingLayoutAnswer = 2;
    // Set once the showing's first input run has traced that the dialog takes clicks.
    bool m_appearedTraced = false;
};
