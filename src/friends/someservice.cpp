// The social service's least form: there is no social network to answer through yet.
#include "friends/someservice.h"

#include "events/friendseventinfo.h"

#include "debug.h"

void cSomeService::respondToAskForTrainingPoints(const sFriendsEventData& data)
{
    Engine::debugLog("(II) Social service: no social network to answer %s.", data.m_sender.m_fuid.c_str());
}
