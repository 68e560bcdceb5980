// The command handlers of tournament messages: "open_btn" takes the record and opens its dialog
// through the tournament notices' queue (the message centre steps aside for it); nothing else
// does. Each keeps a copy of its record's tournament data.
#pragma once

#include "events/actionforevent.h"
#include "events/tournamenteventinfo.h"

class cTournamentNotificationQueue;

class cTournamentEventAction : public cActionForEvent
{
public:
    explicit cTournamentEventAction(const sTournamentEventData& data) : m_data(data) {}
    // A record that pays is taken only once its payment is written into the profile: a save that
    // fails leaves it to be taken later, and a payment the profile holds already (the record's
    // taking never reached the events file) is not paid again.
    void onCommand(const std::string& name) override;
    // Opens what the record shows in the queue; false when it opens nothing.
    virtual bool open(cTournamentNotificationQueue&) { return false; }
    // Whether opening pays something, so the record waits for a queue to open it.
    virtual bool pays() const { return false; }
    // A paying record's opening: pays with the payment's mark in the same profile save; true
    // when that save was written.
    virtual bool pay(cTournamentNotificationQueue&, const std::string&) { return false; }

    sTournamentEventData m_data;

private:
    void takePaying(cTournamentNotificationQueue& queue);
};

class cTournamentEndedActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool open(cTournamentNotificationQueue& queue) override;
};

class cTournamentWinActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool pays() const override { return true; }
    bool pay(cTournamentNotificationQueue& queue, const std::string& paidMark) override;
};

class cTournamentLeadActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool open(cTournamentNotificationQueue& queue) override;
};

class cTournamentOvertakeActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool open(cTournamentNotificationQueue& queue) override;
};

class cTournamentAddUsersActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool pays() const override { return true; }
    bool pay(cTournamentNotificationQueue& queue, const std::string& paidMark) override;
};

class cTournamentReciveGiftActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentNewActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
    bool open(cTournamentNotificationQueue& queue) override;
};
