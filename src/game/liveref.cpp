// The table of live objects: a serial per place, 0 for a free place, and the free places kept for
// reuse so that the table grows only to the most objects alive at once.
#include "game/liveref.h"

#include <vector>

namespace
{
    struct sLiveTable
    {
        std::vector<std::uint64_t> serials;
        std::vector<std::uint32_t> freePlaces;
        std::uint64_t lastSerial = 0;
    };

    // Never freed: objects held by other statics may go after it at the program's end.
    sLiveTable& table()
    {
        static sLiveTable* instance = new sLiveTable;
        return *instance;
    }
}

cLiveObject::cLiveObject()
{
    sLiveTable& live = table();
    m_serial = ++live.lastSerial;
    if (live.freePlaces.empty())
    {
        m_place = static_cast<std::uint32_t>(live.serials.size());
        live.serials.push_back(m_serial);
        return;
    }
    m_place = live.freePlaces.back();
    live.freePlaces.pop_back();
    live.serials[m_place] = m_serial;
}

cLiveObject::cLiveObject(const cLiveObject&) : cLiveObject()
{
}

cLiveObject::~cLiveObject()
{
    sLiveTable& live = table();
    live.serials[m_place] = 0;
    live.freePlaces.push_back(m_place);
}

bool cLiveObject::isLive(std::uint32_t place, std::uint64_t serial)
{
    const sLiveTable& live = table();
    return serial != 0 && place < live.serials.size() && live.serials[place] == serial;
}
