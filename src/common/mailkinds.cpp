// Mail kinds: a sent mail is reported and completes its message-centre event.
#include "common/mailkinds.h"

#include "common/eventsaccess.h"
#include "common/gamestate.h"
#include "common/utils.h"

#include "engine/reportsystem.h"

#include <cstring>

namespace
{
    // Logs the event first, whether or not a record is found; without a store or a matching record
    // nothing is marked done.
    void completeMail(const char* event, const char* uniqueName)
    {
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEvent(event, 0);
        if (!uniqueName)
            return;
        iEventsStore* store = getEventsStoreAccess();
        if (cEventInfo* record = store ? store->findEventByName(uniqueName) : nullptr)
            store->markDone(record);
    }
}

void onMailSent(const char* name)
{
    if (!name)
        return;
    // The first argument, 2, is the one result onMailResult acts on; the second picks the kind, so
    // "subscribe" arrives there as (2, 1).
    if (std::strcmp(name, kMailTellAFriend) == 0)
        cGameState::onMailResult(2, 2);
    else if (std::strcmp(name, kMailSubscribe) == 0)
        cGameState::onMailResult(2, 1);
    else if (std::strcmp(name, kMailSupport) == 0)
        cGameState::onMailResult(2, 3);
}

void cGameState::onMailResult(int result, int kind)
{
    // Any other result leaves before the switch, so it is neither reported nor marked done.
    if (result != 2)
        return;
    switch (kind)
    {
    case 1:
        completeMail("mail_subscribe", kMailSubscribe);
        break;
    case 2:
        completeMail("mail_tellafriend", kMailTellAFriend);
        break;
    case 3:
        // Null stops completeMail after the report: a support mail has no message-centre record to
        // complete.
        completeMail("mail_support", nullptr);
        break;
    default:
        break;
    }
}
