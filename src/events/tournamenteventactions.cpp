// Tournament messages' handlers and the record's choice of them.
#include "events/tournamenteventactions.h"

// Links a tournament message to what its button does: createAction picks the handler class by
// action name and gives it the record's data, and that handler's onCommand runs execute for
// "open_btn" as long as m_union is set.
void cTournamentEventAction::onCommand(const std::string& name)
{
    if (m_union && name == "open_btn")
        execute();
}

cActionForEvent* cTournamentEventInfo::createAction()
{
    // Called for its side effect: it refreshes m_action, which getActionName reads next.
    getMessageLayout();
    const std::string& action = getActionName();
    cActionForEvent* handler = nullptr;
    if (action == "nt_tournament_ended")
        handler = new cTournamentEndedActionEvent(m_data);
    else if (action == "nt_tournament_win")
        handler = new cTournamentWinActionEvent(m_data);
    else if (action == "nt_tournament_lead")
        handler = new cTournamentLeadActionEvent(m_data);
    else if (action == "nt_tournament_overtake")
        handler = new cTournamentOvertakeActionEvent(m_data);
    else if (action == "nt_tournament_add_users")
        handler = new cTournamentAddUsersActionEvent(m_data);
    else if (action == "nt_tournament_recieved_gift")
        handler = new cTournamentReciveGiftActionEvent(m_data);
    else if (action == "nt_tournament_new")
        handler = new cTournamentNewActionEvent(m_data);
    else
        handler = new cActionForEvent();
    // Set after the choice, so the plain handler carries the record's id too.
    handler->m_eventId = m_id;
    return handler;
}
