// The stack of open XML dialogs: each shown dialog gets a layer of its own, only the top dialog
// takes input, every open dialog is drawn through its appear effect (or, under a fullscreen
// dialog, plainly from the covering dialog up), and dialogs that asked for it are deleted at the
// update after they closed.
#pragma once

#include <cstddef>
#include <vector>

class cTemplateDialog;

class cDialogsManager
{
public:
    // The base layer holding the null floor entry.
    cDialogsManager();
    // Deletes the dialogs waiting for deletion; open dialogs belong to their owners.
    virtual ~cDialogsManager();

    cDialogsManager(const cDialogsManager&) = delete;
    cDialogsManager& operator=(const cDialogsManager&) = delete;

    // Opens the dialog in a new top layer and activates it; an open dialog is only brought
    // forward in the top layer. Nothing for null. A dialog waiting for deletion is kept.
    void showDialog(cTemplateDialog* dialog);
    // Opens the dialog in the current top layer (brought forward when already there).
    void addToTopLayer(cTemplateDialog* dialog);
    // Moves the dialog to the end of the top layer unless it is the layer's first entry; false
    // when the top layer does not hold it.
    bool bringToFront(cTemplateDialog* dialog);
    // Closes the whole top layer when it holds the dialog (deactivated, queued for deletion when
    // the dialog asks for it); the base layer is never closed.
    void closeDialog(cTemplateDialog* dialog);
    // Takes the dialog out of the top layer, deactivated and queued like a closed one.
    void removeDialog(cTemplateDialog* dialog);
    // Drops the top layer without touching its dialogs; the base layer stays.
    void popTopLayer();
    // True when any layer holds the dialog.
    bool isOpen(const cTemplateDialog* dialog) const;
    bool isInTopLayer(const cTemplateDialog* dialog) const;
    // True when the dialog is the last entry of the top layer.
    bool isTopDialog(const cTemplateDialog* dialog) const;
    // Deletes the queued dialogs, then updates the top dialog; true when a dialog is open.
    bool update(float dt);
    // Draws the stack (see hasFullscreen for the two modes).
    void render();
    // Draws one dialog through its running effect; nothing for null or without an effect.
    void renderDialog(cTemplateDialog* dialog);
    // Drops every reference to a dialog that is being deleted (its layers' entries and its place
    // in the deletion queue), so no dangling pointer is updated, drawn or deleted again.
    void forgetDialog(const cTemplateDialog* dialog);

    // True while an open dialog covers the whole screen: the shell then draws no screen below.
    bool hasFullscreen() const { return m_hasFullscreen; }
    // The layers, bottom first (the base layer holds the null floor entry).
    const std::vector<std::vector<cTemplateDialog*>>& getLayers() const { return m_layers; }
    size_t getDeleteQueueSize() const { return m_deleteQueue.size(); }

private:
    using tLayer = std::vector<cTemplateDialog*>;

    // Deactivates a dialog leaving the stack and queues it (once) when it asked to be deleted.
    void retire(cTemplateDialog* dialog);
    void recomputeFullscreen();
    // Takes a dialog shown again out of the deletion queue.
    void unqueue(const cTemplateDialog* dialog);
    // Drops the top layer; the base layer is emptied back to its floor instead.
    void dropTopLayer();

    std::vector<tLayer> m_layers;
    std::vector<cTemplateDialog*> m_deleteQueue;
    bool m_hasFullscreen = false;
};
