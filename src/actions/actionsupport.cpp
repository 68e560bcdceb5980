/*
 * Carries the steps the promotions share: bounded settings come in from XML, finish times go to
 * and from the profile, and notices, pop-ups and start reports go out. The functions keep no state
 * of their own. The readers write into the caller's variable only when they find something usable,
 * so a member's initial value doubles as its default. Each call that needs the event store, the
 * notifications or the report system gives up quietly when that service is absent.
 */
#include "actions/actionsupport.h"

#include "common/gamestate.h"
#include "common/readranges.h"
#include "common/shellaccess.h"
#include "controls/notification.h"
#include "boundedconvert.h"
#include "convert.h"
#include "engine/reportsystem.h"
#include "recordstream.h"
#include "events/eventsstore.h"
#include "events/simplemessageeventinfo.h"
#include "xml/xml.h"

#include <charconv>
#include <cmath>

namespace actions
{
    Engine::iXML* settings(Engine::iXML* entry, const char* child)
    {
        Engine::iXML* node = nullptr;
        if (!entry || !entry->getChild(child, node))
            return nullptr;
        return node;
    }

    void readFloat(Engine::iXML* node, const char* name, float& value, float min, float max)
    {
        if (node)
            wstringToFloatWithin(value, node->getAttribute(name), min, max);
    }

    void readInt(Engine::iXML* node, const char* name, int& value, int min, int max)
    {
        if (node)
            wstringToIntWithin(value, node->getAttribute(name), min, max);
    }

    void readUInt(Engine::iXML* node, const char* name, unsigned int& value, unsigned int min, unsigned int max)
    {
        if (node)
            wstringToUIntWithin(value, node->getAttribute(name), min, max);
    }

    void writeFinishTime(cGameState& state, const char* key, double finishTime)
    {
        char text[64];
        // to_chars writes no terminator, so one byte is held back for it. The shortest form of a
        // double takes at most 24 characters, which is why the result needs no error check with
        // this buffer.
        const std::to_chars_result written = std::to_chars(text, text + sizeof text - 1, finishTime);
        *written.ptr = '\0';
        state.setString(key, text);
    }

    double readFinishTime(const cGameState& state, const char* key, double defaultValue)
    {
        if (state.hasString(key))
        {
            // The whole text has to be the number: "1700000000.5" is taken, while "1700000000x"
            // fails the end test and falls through to the float below.
            cRecordStream in(state.getString(key, ""));
            double value = 0.0;
            // Seconds since 1970 (-1 marks a countdown never started): a value past the moments
            // a profile can hold, or a text that is more than the number, is as unreadable as any
            // other damage.
            if (streamToDoubleWithin(in, value, -readRanges::kLatestEpochSeconds, readRanges::kLatestEpochSeconds,
                                     eOutOfRange::kRefuse) &&
                in.peek() == std::char_traits<char>::eof())
                return value;
        }
        // The default passes through a float here. The callers' 0.0 and -1.0 survive that exactly,
        // and cBonusAction::restore relies on it when it compares the result with -1.0.
        return state.getFloat(key, static_cast<float>(defaultValue));
    }

    void readWord(Engine::iXML* node, const char* name, std::string& value)
    {
        if (node)
            wstringToString(value, node->getAttribute(name));
    }

    void postNotice(const char* name)
    {
        cEventsStore* store = getEventsStore();
        if (!store)
            return;
        // A record already in the store is posted again, so repeated starts do not pile up
        // messages of the same name.
        cEventInfo* event = store->findEventByName(name);
        if (event)
        {
            store->postEvent(event, 0);
            return;
        }
        event = new cSimpleMessageEventInfo(name);
        // The store keeps only what its allow-list lets in; a refused record stays ours.
        if (!isEventAllowed(event))
        {
            delete event;
            return;
        }
        store->postEvent(event, 0);
    }

    void removeNotice(const char* name)
    {
        cEventsStore* store = getEventsStore();
        if (!store)
            return;
        if (cEventInfo* event = store->findEventByName(name))
            store->postEvent(event, 3);
    }

    // The action travels as its kind, not as a pointer: the callback looks it up in the manager
    // when it fills the message, so an action replaced in the meantime is not reached through a
    // stale address.
    void notify(int notificationKind, void (*fill)(guiObject* message, int actionKind), int actionKind)
    {
        cNotification* notices = getNotification();
        if (!notices)
            return;
        sNotificationRequest request;
        request.kind = notificationKind;
        request.callback = fill;
        request.userData = actionKind;
        notices->notify(request);
    }

    void reportStart(const char* actionId)
    {
        if (Engine::iReportSystem* report = Engine::getReportSystem())
            report->logEventWithParams("start_game_action", "action_id", actionId, static_cast<const char*>(nullptr));
    }
}
