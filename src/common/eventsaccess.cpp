// The installed events store.
#include "common/eventsaccess.h"

namespace
{
    iEventsStore* s_store = nullptr;
}

iEventsStore* getEventsStoreAccess()
{
    return s_store;
}

void setEventsStoreAccess(iEventsStore* store)
{
    s_store = store;
}
