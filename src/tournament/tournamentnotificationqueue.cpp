// Handing the tournament notices on, and the dialogs on screen.
#include "tournament/tournamentnotificationqueue.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/profileswitch.h"
#include "common/xmlrelease.h"
#include "controls/messagebox.h"
#include "debug.h"
#include "events/eventsstore.h"
#include "tournament/tournamentended.h"
#include "tournament/tournamentlead.h"
#include "tournament/tournamentnew.h"
#include "tournament/tournamentovertake.h"
#include "tournament/tournamentreward.h"
#include "tournament/tournamentrewardmarks.h"
#include "tournament/tournamentwin.h"

#include "signals.h"

#include <algorithm>

namespace
{
    // The message-centre event of a notice kind, or null for a kind without one.
    const char* eventNameOf(int kind)
    {
        static const char* const kNames[] = {"nt_tournament_ended",     "nt_tournament_win",         "nt_tournament_lead",
                                             "nt_tournament_overtake",  "nt_tournament_add_users",   "nt_tournament_recieved_gift",
                                             "nt_tournament_new"};
        return kind >= 0 && kind < 7 ? kNames[kind] : nullptr;
    }

    const char* const kLayoutFile = "game/tournament_notification.xml";

    cTournamentNotificationQueue::DialogCommandListener s_newDialogListener = nullptr;
}

void cTournamentNotificationQueue::setNewDialogCommandListener(DialogCommandListener listener)
{
    s_newDialogListener = listener;
}

cTournamentNotificationQueue::cTournamentNotificationQueue()
{
    if (!layout())
        Engine::debugLog("(EE) cTournamentNotificationQueue: %s is missing; its dialogs close at once", kLayoutFile);
    getProfileClosingSignal().connect(this, &cTournamentNotificationQueue::onProfileClosing);
}

cTournamentNotificationQueue::~cTournamentNotificationQueue()
{
    getProfileClosingSignal().disconnect(this, &cTournamentNotificationQueue::onProfileClosing);
    m_messageBox.reset();
    m_endedDialog.reset();
    m_newDialog.reset();
    m_winDialog.reset();
    m_overtakeDialog.reset();
    m_leadDialog.reset();
}

Engine::iXML* cTournamentNotificationQueue::layout()
{
    return getExistingXml(kLayoutFile);
}

void cTournamentNotificationQueue::push(const sTournamentEventData& data, int kind)
{
    Engine::debugLog("cTournamentNotificationQueue::push kind %d", kind);
    m_pending.push_back({kind, data});
}

bool cTournamentNotificationQueue::update(float dt)
{
    // The dialogs' particle effects need no step of their own: the shell advances the exploding
    // manager once every frame before the queue (a second step would run every effect at double
    // speed while a notice is on screen).
    // The dialog of the state runs; once it has finished it goes. The command it was given
    // while it stays open is the answer.
    auto step = [this, dt](auto& slot) -> int {
        if (!slot)
        {
            // Nothing to wait for (a dialog that could not be made).
            m_state = kNothing;
            return 0;
        }
        if (slot->processInput(dt))
        {
            m_state = kNothing;
            slot.reset();
            return 0;
        }
        return slot->getResult();
    };
    switch (m_state)
    {
    case kNothing:
        if (!m_pending.empty())
            handOn();
        break;
    case kEnded:
        step(m_endedDialog);
        break;
    case kWin:
        step(m_winDialog);
        break;
    case kLead:
        step(m_leadDialog);
        break;
    case kOvertake:
        step(m_overtakeDialog);
        break;
    case kNew:
        if (const int command = step(m_newDialog); command != 0 && s_newDialogListener)
            s_newDialogListener(command);
        break;
    case kAddUsersMessage:
    case kMessage:
    case kQueuedMessage:
        step(m_messageBox);
        break;
    default:
        break;
    }
    return m_state != kNothing;
}

void cTournamentNotificationQueue::handOn()
{
    const sTournamentNotification notice = m_pending.front();
    m_pending.pop_front();
    if (notice.kind == 7)
    {
        showMessageBox(notice.data.msg_text, kQueuedMessage);
        return;
    }
    const char* name = eventNameOf(notice.kind);
    cEventsStore* store = getEventsStore();
    if (!name || !store)
        return;
    if (std::string(name) == "nt_tournament_new")
    {
        // The new-tournament event stays single: a pending one comes back as new, a done one
        // starts again.
        if (cEventInfo* existing = store->findEventByName(name))
        {
            if (!existing->isDone() && existing->m_isOld)
            {
                existing->m_isOld = false;
                store->postEvent(existing, 1);
            }
            else if (existing->isDone())
                existing->reset();
            return;
        }
    }
    store->postEvent(new cTournamentEventInfo(name, notice.data), 0);
    if (isFinishedResult(notice))
        markResultShownOnceWritten(*store, notice.data);
}

bool cTournamentNotificationQueue::isFinishedResult(const sTournamentNotification& notice)
{
    return (notice.kind == 0 || notice.kind == 1) && !notice.data.tournament_id.empty();
}

void cTournamentNotificationQueue::markResultShownOnceWritten(cEventsStore& store, const sTournamentEventData& data)
{
    // The mark keeps the next flows from showing the result again while its take fails: set
    // before the record is in the events file, a program ended in between would lose the win
    // for good. Unwritten, the result is shown again (its payment's mark keeps it from paying
    // twice).
    store.flushPending();
    if (store.save())
        markTournamentResultShown(data.uid, data.tournament_id);
    else
        Engine::debugLog("(WW) cTournamentNotificationQueue: the result of %s did not reach the events file; it is not marked shown",
                         data.tournament_id.c_str());
}

bool cTournamentNotificationQueue::holdsResultOf(const std::string& tournamentId) const
{
    return std::any_of(m_pending.begin(), m_pending.end(), [&tournamentId](const sTournamentNotification& notice) {
        return isFinishedResult(notice) && notice.data.tournament_id == tournamentId;
    });
}

void cTournamentNotificationQueue::handOnWaiting()
{
    while (!m_pending.empty())
    {
        if (m_pending.front().kind == 7)
            m_pending.pop_front();
        else
            handOn();
    }
}

void cTournamentNotificationQueue::handOnToClosingProfile()
{
    std::deque<sTournamentNotification> messages;
    while (!m_pending.empty())
    {
        if (m_pending.front().kind == 7)
        {
            messages.push_back(std::move(m_pending.front()));
            m_pending.pop_front();
        }
        else
            handOn();
    }
    m_pending = std::move(messages);
    if (cEventsStore* store = getEventsStore())
        store->flushPending(true);
}

cDialog* cTournamentNotificationQueue::getCurrentDialog() const
{
    switch (m_state)
    {
    case kEnded:
        return m_endedDialog.get();
    case kWin:
        return m_winDialog.get();
    case kLead:
        return m_leadDialog.get();
    case kOvertake:
        return m_overtakeDialog.get();
    case kNew:
        return m_newDialog.get();
    case kAddUsersMessage:
    case kMessage:
    case kQueuedMessage:
        return m_messageBox.get();
    default:
        return nullptr;
    }
}

void cTournamentNotificationQueue::draw()
{
    if (cDialog* dialog = getCurrentDialog())
        dialog->draw();
}

bool cTournamentNotificationQueue::isDialogShown()
{
    cDialog* const dialogs[] = {m_endedDialog.get(), m_winDialog.get(), m_newDialog.get(),
                                m_leadDialog.get(), m_overtakeDialog.get(), m_messageBox.get()};
    for (cDialog* dialog : dialogs)
        if (dialog && dialog->isShown())
            return true;
    return false;
}

void cTournamentNotificationQueue::reloadDialogs()
{
    if (m_endedDialog)
        m_endedDialog->reloadRows();
    if (m_overtakeDialog)
        m_overtakeDialog->reloadRows();
    if (m_leadDialog)
        m_leadDialog->reloadRows();
    if (m_winDialog)
        m_winDialog->reloadRows();
    if (m_newDialog)
        m_newDialog->reloadRows();
}

void cTournamentNotificationQueue::showEndedDialog(const sTournamentEventData& data)
{
    m_endedDialog = std::make_unique<cTournamentEnded>(layout(), data);
    m_endedDialog->show(true);
    m_state = kEnded;
}

bool cTournamentNotificationQueue::showWinDialog(const sTournamentEventData& data, const std::string& paidMark)
{
    m_winDialog = std::make_unique<cTournamentWin>(layout(), data);
    m_winDialog->show(true);
    m_state = kWin;
    // Paid as it opens: a dialog the program ends under (a quit, a closed window) is deleted
    // unclosed. Its record is taken once this save is written.
    return m_winDialog->takeReward(paidMark);
}

void cTournamentNotificationQueue::showLeadDialog(const sTournamentEventData& data)
{
    m_leadDialog = std::make_unique<cTournamentLead>(layout(), data);
    m_leadDialog->show(true);
    m_state = kLead;
}

void cTournamentNotificationQueue::showOvertakeDialog(const sTournamentEventData& data)
{
    m_overtakeDialog = std::make_unique<cTournamentOvertake>(layout(), data);
    m_overtakeDialog->show(true);
    m_state = kOvertake;
}

void cTournamentNotificationQueue::showNewDialog(const sTournamentEventData& data)
{
    m_newDialog = std::make_unique<cTournamentNew>(layout(), data);
    m_newDialog->show(true);
    m_state = kNew;
}

void cTournamentNotificationQueue::showMessageBox(const std::wstring& text, int state)
{
    m_messageBox = std::make_unique<cMessageBox>();
    m_messageBox->show(true);
    m_messageBox->setText(text, 0);
    m_state = state;
}

bool cTournamentNotificationQueue::showAddUsersMessage(const sTournamentEventData& data, const std::string& paidMark)
{
    showMessageBox(data.msg_text, kAddUsersMessage);
    cGameState* state = getGameState();
    if (!state)
        return false;
    // Paid as a win pays: a damaged negative score pays nothing, and the sum never wraps.
    const int stars = payable(data.score);
    state->addCurrency(1, stars);
    if (!paidMark.empty())
        markTournamentRewardPaid(paidMark);
    const bool kept = state->save();
    trackReceiveStars(stars, "tournament_add_users");
    return kept;
}

void cTournamentNotificationQueue::showMessage(const sTournamentEventData& data)
{
    showMessageBox(data.msg_text, kMessage);
}
