// The command handlers of tournament messages: "open_btn" takes the record, nothing else does.
// Each keeps a copy of its record's tournament data.
#pragma once

#include "events/actionforevent.h"
#include "events/tournamenteventinfo.h"

// Gives the handlers of tournament messages one shared behaviour. The base class stores the
// tournament data and reacts to the button; the classes derived from it add no members of their
// own, so only their type tells one notice from another.
class cTournamentEventAction : public cActionForEvent
{
public:
    explicit cTournamentEventAction(const sTournamentEventData& data) : m_data(data) {}
    void onCommand(const std::string& name) override;

    // Held by value, the list of players included, so later changes to the record do not reach the
    // handler.
    sTournamentEventData m_data;
};

class cTournamentEndedActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentWinActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentLeadActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentOvertakeActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentAddUsersActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

// Its action name is spelled "nt_tournament_recieved_gift"; createAction and findNotice compare
// exactly that spelling.
class cTournamentReciveGiftActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};

class cTournamentNewActionEvent : public cTournamentEventAction
{
public:
    using cTournamentEventAction::cTournamentEventAction;
};
