// The command handler of an event's row: it keeps the id of its event in the events store, mirrors
// the event's done flag into the row's "check_box" and, on the row's command, takes the event
// (marks it done, which runs the event's own pay-out). It holds no pointer to the event: an action
// that outlives its event reads it as done and does nothing.
#pragma once

#include "ui/commandhandler.h"

#include <cstdint>
#include <functional>
#include <string>

class cEventInfo;
class cGameState;
class guiObject;
class guiText;

class cActionForEvent : public cCommandHandler
{
public:
    // The mirror becomes the event's done flag (true when the event is gone); the owner's
    // "check_box" shows it.
    void refresh(float dt) override;
    // Takes the event, whatever the command.
    void onCommand(const std::string& name) override;
    // Finds the event by its id and marks it done; false when the store or the event is gone or
    // the event was done already.
    virtual bool execute();

    // The id of the event in the events store.
    int32_t m_eventId = 0;
    // The event's done flag as the last refresh saw it.
    bool m_checked = false;

protected:
    // A reward of the row: paid (pay changes the game state) and the profile saved with the
    // record's paid mark; the event is taken only when that save was written. A save that fails
    // has undo take the payment back and leaves the event to be taken later, so that the profile
    // never holds a taken event whose reward it lost, nor one paid and still open. A record the
    // profile holds the payment of (its taking never reached the events file: a failed write, a
    // quit between) is taken without paying again. Without a game state the event is taken and
    // nothing paid. False when nothing was paid now: the event was taken already or is gone, was
    // paid before, or nothing was written.
    bool payAndTake(const std::function<void(cGameState&)>& pay, const std::function<void(cGameState&)>& undo);
    // The event in the store, or null.
    cEventInfo* findEvent() const;
    // The owner's child of that name, or null without an owner or child.
    guiObject* findChild(const std::string& name) const;
    // Reports a tap on a message row ("tap_action_in_message_center" with "action").
    static void reportTap(const std::string& action);
};

// Fills a notice's or row's text with an amount: its first "%d" replaced by the amount, or, without
// "%d", the amount alone. Nothing without a control.
void formatRewardText(guiText* control, int amount);
