// The base of the game's XML dialogs: a container built from one layout, stacked by the dialog
// manager, brought on and off the screen through its appear effect, reporting the child clicked
// in it and the back key as its close button.
#pragma once

#include "ui/guiunion.h"

#include <memory>

class iAppearEffect;

class cTemplateDialog : public guiUnion
{
public:
    // Id 0, a standard appear effect, inactive (invisible and disabled) until shown.
    cTemplateDialog();
    // Leaves the dialog manager's stack, then the union deletes the children.
    ~cTemplateDialog() override;

    void draw() override;
    // The clicked child's id once the effect has finished (the back key gives the close button's
    // id); 0 while the effect runs, and the dialog closes when a disappear run ends.
    int update(float dt) override;
    // The union's keys and children, then the effect's keys ("appearing_effect", or the root
    // element itself) and "fullscreen". A null node is refused with a trace and leaves the
    // dialog unloaded.
    void load(Engine::iXML* node) override;
    void setActive(bool active) override;

    // Starts the appear run unless already shown, opens the dialog in the manager and activates
    // it; nothing without a manager, an effect or a loaded layout.
    virtual void show();
    // Starts the disappear run; an effect of no duration closes the dialog at once.
    virtual void hide();
    // The manager's top dialog, not still appearing.
    virtual bool isOnTop();
    // Closes the dialog's layer in the manager (when there is one) and deactivates it; a dialog
    // that was open traces "<class>: closed".
    virtual void close();

    // Replaces the appear effect.
    void setAppearEffect(std::shared_ptr<iAppearEffect> effect);
    // The id reported for the back key; 0 swallows it.
    void setCloseButtonId(int id) { m_closeButtonId = id; }
    // True once a layout was read.
    bool isLoaded() const { return m_loaded; }

    // Read by the dialog manager; m_deleteOnClose is set by the creator before showing.
    bool m_fullscreen = false;
    int32_t m_closeButtonId = 0;
    bool m_deleteOnClose = false;
    std::shared_ptr<iAppearEffect> m_appearEffect;

private:
    // "<class>: appeared, takes clicks" on the trace: the line program tests wait for before
    // they click into the dialog.
    void traceAppeared();
    bool m_loaded = false;
};
