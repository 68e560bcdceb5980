// Taking an event from its row, and the row's done mark.
#include "events/actionforevent.h"

#include "common/gamestate.h"
#include "common/profilemarks.h"
#include "debug.h"

#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "common/reward.h"
#include "gui/guiobject.h"
#include "gui/guitext.h"
#include "ui/configurableguiunion.h"

#include "engine/reportsystem.h"

namespace
{
    // The message rows' payments the profile holds (a friend's training point, a newcomer's
    // bonus, a gift of stars), by the record's payment key. A mark matters only until the
    // record's taking reaches the events file; the oldest go.
    constexpr const char* kMessagePaidKey = "message_rewards_paid";
    constexpr size_t kMessagePaidKept = 256;
}

void cActionForEvent::refresh(float)
{
    const cEventInfo* event = findEvent();
    m_checked = event ? event->isDone() : true;
    if (guiObject* mark = findChild("check_box"))
        mark->setVisible(m_checked);
}

void cActionForEvent::onCommand(const std::string&)
{
    execute();
}

bool cActionForEvent::execute()
{
    cEventInfo* event = findEvent();
    if (!event || event->isDone())
        return false;
    event->markDone();
    return true;
}

bool cActionForEvent::payAndTake(const std::function<void(cGameState&)>& pay, const std::function<void(cGameState&)>& undo)
{
    const cEventInfo* event = findEvent();
    if (!event || event->isDone())
        return false;
    cGameState* state = getGameState();
    if (!state)
        return execute();
    const std::string mark = event->getPaymentKey();
    if (mark.empty() || hasProfileMark(kMessagePaidKey, mark))
    {
        // Paid before, and its taking never reached the events file (or its identity is damaged,
        // so that a payment cannot be ruled out): taken now without paying, once the profile that
        // holds the payment is written.
        Engine::debugLog("cActionForEvent: the reward of event %d is in the profile already", m_eventId);
        if (state->save())
            execute();
        return false;
    }
    pay(*state);
    // The mark goes into the payment's own write: the profile holds both or neither.
    addProfileMark(kMessagePaidKey, mark, kMessagePaidKept);
    if (!state->save())
    {
        undo(*state);
        removeProfileMark(kMessagePaidKey, mark);
        Engine::debugLog("(WW) cActionForEvent: the reward of event %d was not written; it stays to be taken", m_eventId);
        return false;
    }
    return execute();
}

cEventInfo* cActionForEvent::findEvent() const
{
    cEventsStore* store = getEventsStore();
    return store ? store->findEventById(m_eventId) : nullptr;
}

guiObject* cActionForEvent::findChild(const std::string& name) const
{
    return m_union ? m_union->getChild(name) : nullptr;
}

void cActionForEvent::reportTap(const std::string& action)
{
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("tap_action_in_message_center", "action", action.c_str(), static_cast<const char*>(nullptr));
}

void formatRewardText(guiText* control, int amount)
{
    if (control)
        control->setText(formatRewardText(control->getText(), amount));
}
