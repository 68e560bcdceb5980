// The queue of tournament notices (results, gifts, new participants, a new tournament, a plain
// message) on their way to the player: each frame hands the oldest one on, most kinds as a
// message-centre event, a plain message as a message box that holds the queue until it closes.
// It also owns the tournament dialogs the message centre's rows open, runs and draws the one on
// screen and deletes it when it finishes. There is one queue; the shell makes it with the
// tournament event manager.
#pragma once

#include "events/tournamenteventinfo.h"
#include "singleton.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class cDialog;
class cEventsStore;
class cMessageBox;
class cTournamentEnded;
class cTournamentLead;
class cTournamentNew;
class cTournamentOvertake;
class cTournamentWin;

namespace Engine
{
    class iXML;
}

struct sTournamentNotification
{
    int kind = 0;
    sTournamentEventData data;
};
// The record's earlier name, which the tournament flow's tests still use.
using sQueuedTournamentNotice = sTournamentNotification;

class cTournamentNotificationQueue : public Engine::cSingleton<cTournamentNotificationQueue>
{
public:
    // What is on screen.
    enum eState
    {
        kNothing = 0,
        kEnded = 1,
        kWin = 2,
        kLead = 3,
        kOvertake = 4,
        kAddUsersMessage = 5,
        kMessage = 6,
        kNew = 7,
        kQueuedMessage = 8,
    };

    cTournamentNotificationQueue();
    ~cTournamentNotificationQueue();
    cTournamentNotificationQueue(const cTournamentNotificationQueue&) = delete;
    cTournamentNotificationQueue& operator=(const cTournamentNotificationQueue&) = delete;

    // Queues a notice of a kind (0 ended, 1 win, 2 lead, 3 overtake, 4 new participants, 5 gift,
    // 6 new tournament, 7 plain message); any kind is accepted.
    void push(const sTournamentEventData& data, int kind);
    // One frame: the dialog on screen gets its input step (and goes when it finishes), or with
    // nothing on screen the oldest notice is handed on. True while something is on screen.
    bool update(float dt);
    // The dialog on screen.
    void draw();
    // True when any dialog of the queue is shown.
    bool isDialogShown();
    // The row widgets of the dialogs reload (after a device reset).
    void reloadDialogs();
    // Every waiting notice but a plain message goes to the message centre's events at once: the
    // game ends, and what they carry (a won reward the server has handed over, the stars of new
    // participants already counted) would go with the queue.
    void handOnWaiting();
    // The profile being left: every waiting notice made for it (all but a plain message, which
    // stays for the profile opened) goes to its message centre's events and its events file is
    // written, so that no notice made for one profile reaches another.
    void handOnToClosingProfile();

    void showEndedDialog(const sTournamentEventData& data);
    // The reward dialog, its reward paid and saved at once with the payment's mark when one is
    // given; true when the save was written.
    bool showWinDialog(const sTournamentEventData& data, const std::string& paidMark = std::string());
    void showLeadDialog(const sTournamentEventData& data);
    void showOvertakeDialog(const sTournamentEventData& data);
    void showNewDialog(const sTournamentEventData& data);
    // A message box with the record's text; the stars the new participants bring are paid and the
    // profile saved, with the payment's mark when one is given; true when the save was written.
    bool showAddUsersMessage(const sTournamentEventData& data, const std::string& paidMark = std::string());
    // A message box with the record's text.
    void showMessage(const sTournamentEventData& data);

    // Whether a finished tournament's result waits in the queue, not handed on yet.
    bool holdsResultOf(const std::string& tournamentId) const;

    int getState() const { return m_state; }
    // The notices not handed on yet, oldest first.
    const std::deque<sTournamentNotification>& getPending() const { return m_pending; }
    // The dialog of the current state, or null.
    cDialog* getCurrentDialog() const;

    // Told, in the frame it was given, of a command of the new-tournament dialog that keeps it
    // open (its tournament button is 100). The battle screen installs it; null: nobody.
    using DialogCommandListener = void (*)(int command);
    static void setNewDialogCommandListener(DialogCommandListener listener);

private:
    void onProfileClosing(std::uint32_t) { handOnToClosingProfile(); }
    // The oldest notice to the message centre (or a message box for a plain message); a finished
    // tournament's result is marked shown for its online player once its record is written.
    void handOn();
    static bool isFinishedResult(const sTournamentNotification& notice);
    static void markResultShownOnceWritten(cEventsStore& store, const sTournamentEventData& data);
    void showMessageBox(const std::wstring& text, int state);
    // The notices' layout document, looked up at each use (another holder may release it).
    static Engine::iXML* layout();

    int m_state = kNothing;
    std::deque<sTournamentNotification> m_pending;
    std::unique_ptr<cTournamentLead> m_leadDialog;
    std::unique_ptr<cTournamentOvertake> m_overtakeDialog;
    std::unique_ptr<cTournamentWin> m_winDialog;
    std::unique_ptr<cTournamentNew> m_newDialog;
    std::unique_ptr<cTournamentEnded> m_endedDialog;
    std::unique_ptr<cMessageBox> m_messageBox;
};
