// Times reading a large events file's records into the events store (100,000 records of about
// 80 bytes, 8 MB of text): the parse of the text, then the store's read and flush, once with
// every id distinct and once with every record on one id (each then takes the smallest free id).
// Then, with the build's data, 100,000 records of the nine kinds in turn read into the store and
// its first update, which stores them and runs every record's own update (a sharing challenge
// looks up the bonuses it lists). Then the message centre built over the stored records, as the
// store tells it every one of them (seasonal rewards, each of which shows a row), with the build's
// message-centre layout and fonts over a recording device.
#include "benchdata.h"
#include "benchgame.h"

#include "config/constants.h"
#include "config/settings.h"
#include "config/stringmanager.h"
#include "device/recordingdevice.h"
#include "events/eventsstore.h"
#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "graphics/graphics.h"
#include "messagecenter/messagecenter.h"
#include "platform/window.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
    // Records of one kind, or with eventType -1 of the nine kinds in turn.
    std::string makeEventsFile(int records, bool sameId, int eventType = 3)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main>\n";
        for (int i = 0; i < records; ++i)
            text += "<event id=\"" + std::to_string(sameId ? 1 : i + 1) + "\" event_type=\"" + std::to_string(eventType < 0 ? i % 9 : eventType)
                    + "\" unique_name=\"message_" + std::to_string(i) + "\" is_done=\"0\"/>\n";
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

    // Records of the nine kinds in turn (about 11,000 of them sharing challenges, whose time is
    // over): the parse, the store's read and its first update, in thread CPU time.
    void runMixed(int records)
    {
        const std::string text = makeEventsFile(records, false, -1);
        double cpu = benchgame::threadCpuMs();
        Engine::cXML document(text.data(), text.size());
        const double parse = (benchgame::threadCpuMs() - cpu) / 1000.0;
        cEventsStore store;
        setEventsStore(&store);
        cpu = benchgame::threadCpuMs();
        store.readEvents(&document);
        const double read = (benchgame::threadCpuMs() - cpu) / 1000.0;
        cpu = benchgame::threadCpuMs();
        store.update(1.0f / 60.0f);
        const double update = (benchgame::threadCpuMs() - cpu) / 1000.0;
        std::printf("%7d records of the nine kinds: parse %.3f s, read into the store %.3f s, the first update %.3f s (%.0f%% of the read; CPU "
                    "times), %zu stored\n",
                    records, parse, read, update, read > 0.0 ? 100.0 * update / read : 0.0, store.getEventCount());
        setEventsStore(nullptr);
    }

    // The message centre made over a store of that many records of the kind, as the store tells
    // it every record and the centre makes its rows: thread CPU time (steadier than the wall time
    // on a busy machine) and wall time. A second centre is made while the first lives, so that
    // its time leaves out the first loads of the rows' fonts and pictures.
    void runMessageCentre(int records, int eventType, const char* kind)
    {
        const std::string text = makeEventsFile(records, false, eventType);
        Engine::cXML document(text.data(), text.size());
        cEventsStore store;
        setEventsStore(&store);
        store.readEvents(&document);
        store.flushPending(false);
        auto build = [](double& cpu, double& wall) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = benchgame::threadCpuMs();
            auto centre = std::make_unique<cMessageCenter>();
            cpu = (benchgame::threadCpuMs() - cpuStart) / 1000.0;
            wall = secondsSince(start);
            return centre;
        };
        double firstCpu = 0.0, firstWall = 0.0, cpu = 0.0, wall = 0.0;
        auto first = build(firstCpu, firstWall);
        auto second = build(cpu, wall);
        std::printf("%7d %s: message centre built in %.3f s CPU (%.3f s wall), %d rows; the first, loading its fonts and pictures, %.3f s CPU\n",
                    records, kind, cpu, wall, second->getMessageCount(), firstCpu);
        second.reset();
        first.reset();
        setEventsStore(nullptr);
    }

    int runAll()
    {
        for (int records : {10000, 100000})
        {
            run(records, false);
            run(records, true);
        }
        // The build's folder holds the data folder: the centre's layout, its fonts and pictures.
        const std::filesystem::path folder = benchgame::makeProgramFolder("events");
        if (folder.empty())
            return 1;
        const std::filesystem::path build = bench::buildFolder();
        {
            Engine::cFileManager files(Engine::utf8ToWide(build.string() + "/"), "pack", Engine::readApplicationDirectory);
            Engine::cConstants constants("sys/constants.xml");
            Engine::cSettings settings("sys/settings.xml");
            Engine::sEngineWindowDesc desc;
            desc.width = 960;
            desc.height = 640;
            desc.iconPath = bench::buildDataFile("sys/icon.bmp");
            auto window = Engine::createEngineWindow(desc);
            Engine::cResourceManager resources;
            Engine::cGraphics graphics(*window, [](Engine::iWindow&, int width, int height, std::string&) {
                return std::make_unique<Engine::cRecordingDevice>(width, height);
            });
            gfxRenderer::getInstance()->init(16384, 960, 640);
            Engine::cStringManager strings;
            for (int records : {10000, 100000})
                runMixed(records);
            for (int records : {10000, 100000})
            {
                runMessageCentre(records, 7, "seasonal rewards (each shows a row)");
                runMessageCentre(records, 3, "messages without a layout (none shows a row)");
            }
            gfxRenderer::destroyInstance();
        }
        std::filesystem::remove_all(folder);
        return 0;
    }
}

int main()
{
    return benchgame::runReportingDeviceErrors(runAll);
}
