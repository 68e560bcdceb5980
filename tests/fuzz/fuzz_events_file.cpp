// Fuzzes the profile's events file: the bytes are read by the events store as the file's
// records (every kind), delivered to a handler, updated on a moving clock, written back as the
// store writes them, and cleared. Nothing may crash, hang or leak.
#include "events/eventhandler.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"

#include "clock.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    class cCountingHandler : public iEventHandler
    {
    public:
        void onEvent(cEventInfo* event, int state) override { m_sink += event->getUniqueName().size() + static_cast<size_t>(state); }
        size_t m_sink = 0;
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine::cManualClock s_clock;
    Engine::setClock(&s_clock);
    s_clock.setWallSeconds(1700000000);

    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);

    cCountingHandler handler;
    {
        cEventsStore store;
        setEventsStore(&store);
        store.addHandler(&handler);
        store.readEvents(&root);
        store.update(0.0f);
        s_clock.setWallSeconds(1700000000 + 7200);
        store.update(0.5f);
        store.update(0.5f);

        Engine::cXML out;
        for (int32_t id = 1; id < store.getFreeId() + 2 && id < 256; ++id)
            if (cEventInfo* event = store.findEventById(id))
            {
                if (event->canShow())
                    event->save(out.addChild("event"));
                if (id % 2 == 0)
                    event->markDone();
            }
        store.update(0.0f);
        store.clear(false);
        setEventsStore(nullptr);
    }
    volatile size_t kept = handler.m_sink;
    (void)kept;
    return 0;
}
