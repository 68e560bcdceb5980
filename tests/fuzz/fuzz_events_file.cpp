// Fuzzes the profile's events file: the bytes are read by the events store as the file's
// records (every kind), delivered to a handler, updated on a moving clock, written back as the
// store writes them, and cleared. Nothing may crash, hang or leak.
#include "events/eventhandler.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/friendseventinfo.h"
#include "events/tournamenteventinfo.h"

#include "clock.h"
#include "file/stringfile.h"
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

    // The texts the message rows show of the friends and tournament records.
    size_t formatTexts(cEventInfo* event)
    {
        const std::wstring text = L"%s %d %rank_down %d %s %rank_down";
        if (auto* friends = dynamic_cast<cFriendsEventInfo*>(event))
            return friends->formatDescription(text).size() + (friends->getMessageIcon() ? 1 : 0);
        if (auto* tournament = dynamic_cast<cTournamentEventInfo*>(event))
            return tournament->formatDescription(text).size() + (tournament->getMessageIcon() ? 1 : 0);
        return 0;
    }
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
                handler.m_sink += formatTexts(event);
                if (event->canShow())
                    event->save(out.addChild("event"));
                if (id % 2 == 0)
                    event->markDone();
            }
        // Whatever was read, the file written back reads again (outside ids as element names).
        Engine::cStringFile sink;
        out.writeNode(&sink, 0, "root");
        Engine::cXML again;
        std::string againError;
        if (!again.parseText(sink.text().data(), sink.text().size(), againError))
            __builtin_trap();
        store.update(0.0f);
        store.clear(false);
        setEventsStore(nullptr);
    }
    volatile size_t kept = handler.m_sink;
    (void)kept;
    return 0;
}
