// The common ground of the tournament dialogs of the notification queue and the battle: each is
// loaded from its own element of a layout document (without that element it has no layout and
// finishes on its first input step), showing it only stores the shown flag (the owner runs its
// input and drawing), and the queue asks it to reload its rows after a device reset.
#pragma once

#include "controls/dialog.h"

#include <string>

class guiObject;
struct sTournamentEventData;
struct sTournamentUser;

namespace Engine
{
    class iXML;
}

class cTournamentDialog : public cDialog
{
public:
    // Loads the dialog from the document's child of that name; nothing without either.
    cTournamentDialog(Engine::iXML* document, const char* nodeName);

    // Stores the flag only.
    void show(bool shown) override;
    // Reloads the row widgets; nothing by default.
    virtual void reloadRows() {}

protected:
    // The dialog's element while the constructor runs; null without a layout.
    Engine::iXML* m_node = nullptr;

    // The child of the dialog's element, or null.
    Engine::iXML* child(const char* name) const;
    // The person element's row (a friend row with that id, its "arrow" and its "user_place"
    // showing the place); nothing without the element.
    void addPersonRow(const char* nodeName, int id, const sTournamentUser& person);
    // The widget with the id asked to reload when present.
    void reloadObject(int id);
};

// The player's own values of the record as a participant (place and score included).
sTournamentUser playerOf(const sTournamentEventData& data);
// The first participant's name (UTF-8), empty for a record without participants.
std::string firstUserName(const sTournamentEventData& data);
