// Tournament messages' handlers and the record's choice of them.
#include "events/actions/tournamenteventactions.h"

#include "common/gamestate.h"
#include "debug.h"
#include "events/eventinfo.h"
#include "messagecenter/messagecenter.h"
#include "tournament/tournamentnotificationqueue.h"
#include "tournament/tournamentrewardmarks.h"

void cTournamentEventAction::onCommand(const std::string& name)
{
    if (!m_union || name != "open_btn")
        return;
    cTournamentNotificationQueue* queue = cTournamentNotificationQueue::getInstance();
    if (!queue && pays())
    {
        // Without the tournaments (no online services) nothing could pay it: the record waits.
        Engine::debugLog("(WW) cTournamentEventAction: no tournament notices' queue; the record stays");
        return;
    }
    if (pays())
    {
        takePaying(*queue);
        return;
    }
    // Opened once: a record that was taken already opens nothing again.
    if (!execute() || !queue)
        return;
    cMessageCenter* center = getMessageCenter();
    if (open(*queue) && center)
        center->hide();
}

void cTournamentEventAction::takePaying(cTournamentNotificationQueue& queue)
{
    // A record taken already opens (and pays) nothing again.
    const cEventInfo* event = findEvent();
    if (!event || event->isDone())
        return;
    const std::string mark = tournamentRewardMark(m_data, event->getPaymentKey());
    if (mark.empty() || isTournamentRewardPaid(mark, m_data.uid))
    {
        // Paid before, and the record was not stored as taken (or its payment cannot be named:
        // its identity is damaged): it is taken now without paying, once the profile that holds
        // any payment is written.
        cGameState* state = getGameState();
        if (state && state->save())
            execute();
        else
            Engine::debugLog("(WW) cTournamentEventAction: the paid reward's profile was not written; the record stays");
        return;
    }
    if (pay(queue, mark))
    {
        execute();
        if (!m_data.tournament_id.empty())
            markTournamentRewardPaidForLogin(mark, m_data.uid);
    }
    else
        Engine::debugLog("(WW) cTournamentEventAction: the reward's save was not written; the record stays to be taken");
    if (cMessageCenter* center = getMessageCenter())
        center->hide();
}

bool cTournamentEndedActionEvent::open(cTournamentNotificationQueue& queue)
{
    queue.showEndedDialog(m_data);
    return true;
}

bool cTournamentWinActionEvent::pay(cTournamentNotificationQueue& queue, const std::string& paidMark)
{
    return queue.showWinDialog(m_data, paidMark);
}

bool cTournamentLeadActionEvent::open(cTournamentNotificationQueue& queue)
{
    queue.showLeadDialog(m_data);
    return true;
}

bool cTournamentOvertakeActionEvent::open(cTournamentNotificationQueue& queue)
{
    queue.showOvertakeDialog(m_data);
    return true;
}

bool cTournamentAddUsersActionEvent::pay(cTournamentNotificationQueue& queue, const std::string& paidMark)
{
    return queue.showAddUsersMessage(m_data, paidMark);
}

bool cTournamentNewActionEvent::open(cTournamentNotificationQueue& queue)
{
    queue.showNewDialog(m_data);
    return true;
}

cActionForEvent* cTournamentEventInfo::createAction()
{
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
    handler->m_eventId = m_id;
    return handler;
}
