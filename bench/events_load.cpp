// Times reading a large events file's records into the events store (100,000 records of about
// 80 bytes, 8 MB of text): the parse of the text, then the store's read and flush, once with
// every id distinct and once with every record on one id (each then takes the smallest free id).
#include "events/eventsstore.h"
#include "xml/xml.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    std::string makeEventsFile(int records, bool sameId)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main>\n";
        for (int i = 0; i < records; ++i)
            text += "<event id=\"" + std::to_string(sameId ? 1 : i + 1) + "\" event_type=\"3\" unique_name=\"message_"
                    + std::to_string(i) + "\" is_done=\"0\"/>\n";
        text += "</main>\n";
        return text;
    }

    double secondsSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void run(int records, bool sameId)
    {
        const std::string text = makeEventsFile(records, sameId);
        const auto parseStart = std::chrono::steady_clock::now();
        Engine::cXML document(text.data(), text.size());
        const double parse = secondsSince(parseStart);

        cEventsStore store;
        const auto readStart = std::chrono::steady_clock::now();
        store.readEvents(&document);
        store.flushPending(false);
        const double read = secondsSince(readStart);
        std::printf("%7d records (%s ids, %.1f MB): parse %.3f s, read into the store %.3f s, %zu stored\n", records,
                    sameId ? "one taken" : "distinct", text.size() / 1048576.0, parse, read, store.getEventCount());
        if (store.getEventCount() != static_cast<size_t>(records))
            std::exit(1);
    }
}

int main()
{
    for (int records : {10000, 100000})
    {
        run(records, false);
        run(records, true);
    }
    return 0;
}
