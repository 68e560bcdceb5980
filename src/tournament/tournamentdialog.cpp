// Loading a tournament dialog from its element, and the person rows of the lead and overtake
// dialogs.
#include "tournament/tournamentdialog.h"

#include "events/tournamenteventinfo.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "tournament/friendrow.h"
#include "xml/xml.h"

#include <string>

// Finds a dialog's layout element and gives its subclasses the pieces to build rows from. The
// constructor leaves the element in m_node, child() searches only there, and addPersonRow goes
// through child(), so rows must be added before a subclass clears m_node; afterwards child()
// answers null and addPersonRow adds nothing.
cTournamentDialog::cTournamentDialog(Engine::iXML* document, const char* nodeName)
{
    Engine::iXML* node = nullptr;
    if (document && document->getChild(nodeName, node) && node)
    {
        m_node = node;
        load(node);
    }
}

void cTournamentDialog::show(bool shown)
{
    m_shown = shown;
}

Engine::iXML* cTournamentDialog::child(const char* name) const
{
    Engine::iXML* found = nullptr;
    if (m_node && m_node->getChild(name, found))
        return found;
    return nullptr;
}

void cTournamentDialog::addPersonRow(const char* nodeName, int id, const sTournamentUser& person)
{
    Engine::iXML* node = child(nodeName);
    if (!node)
        return;
    // Only the friend row gets the caller's id; the arrow and the place are created with 0, so a
    // later reloadObject(id) is aimed at the friend row.
    addObject(new cFriend(id, node, person.uid, person.urank, person.uscore, person.user, person.score, false));
    addObject(new guiImage(0, node, "arrow"));
    auto* place = new guiText(0, node, "user_place");
    place->setText(std::to_wstring(person.place));
    addObject(place);
}

void cTournamentDialog::reloadObject(int id)
{
    if (guiObject* widget = findObject(id))
        widget->reload();
}

sTournamentUser playerOf(const sTournamentEventData& data)
{
    sTournamentUser player;
    player.uid = data.uid;
    player.urank = data.urank;
    player.uscore = data.uscore;
    player.user = data.user;
    player.place = data.place;
    player.score = data.score;
    player.award = data.award;
    return player;
}

// The empty check comes first because front() on an empty list is undefined.
std::string firstUserName(const sTournamentEventData& data)
{
    return data.users.empty() ? std::string() : data.users.front().user.name;
}
