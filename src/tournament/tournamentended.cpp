// The ended dialog's list and its closing.
#include "tournament/tournamentended.h"

#include "events/tournamenteventinfo.h"
#include "tournament/friendrow.h"
#include "ui/guilist.h"

// Builds the closing list of a finished tournament once, in the constructor, then only reports
// input and reloads rows. The rows need both the "list" and the "friend" element, and m_node is
// dropped at the end because it points into a document the dialog does not own. The list is found
// again later by kListId.
cTournamentEnded::cTournamentEnded(Engine::iXML* document, const sTournamentEventData& data)
    : cTournamentDialog(document, "tournament_ended")
{
    if (!m_node)
        return;
    guiList* list = nullptr;
    if (Engine::iXML* listNode = child("list"))
    {
        list = new guiList(kListId, listNode);
        addObject(list);
    }
    Engine::iXML* rowNode = child("friend");
    if (list && rowNode)
    {
        for (const sTournamentUser& user : data.users)
        {
            // Row ids count from 1: the first participant gets 1, and after three participants the
            // player's own row gets 4.
            auto* row = new cFriend(static_cast<int>(list->getItemCount()) + 1, rowNode, user.uid, user.urank, user.uscore,
                                    user.user, user.score, false);
            row->setPlace(user.place);
            row->setAward(user.award);
            list->addItem(row);
        }
        auto* own = new cFriend(static_cast<int>(list->getItemCount()) + 1, rowNode, data.uid, data.urank, data.uscore,
                                data.user, data.score, true);
        own->setAward(0);
        list->addItem(own);
    }
    m_gui->setOffset(m_position);
    m_node = nullptr;
}

bool cTournamentEnded::processInput(float dt)
{
    cDialog::processInput(dt);
    if (m_result == 0)
        return false;
    show(false);
    return true;
}

void cTournamentEnded::reloadRows()
{
    auto* list = dynamic_cast<guiList*>(findObject(kListId));
    if (!list)
        return;
    // Counting down from the size and using i - 1 keeps the unsigned index from wrapping on an
    // empty list.
    for (size_t i = list->getItemCount(); i > 0; --i)
        if (guiObject* row = list->getItem(static_cast<int>(i - 1)))
            row->reload();
}
