// Fuzzes the readers of the shell services' files: the bytes are the perks, the named sounds, the
// purchases catalogue, the video-ad settings and the free-bonus settings (read by file name from
// a private data folder), and as a parsed document they feed the reminder and the events store's
// records, which are written back out. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "common/gamesoundmanager.h"
#include "common/mopubmanager.h"
#include "common/perks.h"
#include "common/purchases.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/reminder.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-shellservices", "app_directory=\"fuzz-shellservices\"");
        return s_root;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto dataFolder = rootFolder() / "app/data";
    for (const char* name : {"common/perks.xml", "sounds/soundmanager.xml", "common/purchases.xml", "common/mopub_manager.xml",
                             "bank/free_page.xml"})
        fuzzfolders::writeBytes(dataFolder / name, data, size);

    Engine::cXML root;
    std::string error;
    root.parseText(data, size, error);
    size_t sink = 0;
    {
        Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                                   Engine::readApplicationDirectory);
        Engine::cResourceManager resources;
        {
            cPerks perks;
            for (const char* name : {"tower_a", "fire", ""})
                for (unsigned world = 0; world < 3; ++world)
                    sink += perks.getPrice(name, world) + (perks.getRankIcon(name, world, 2) ? 1 : 0);
        }
        {
            cGameSoundManager sounds;
            for (const char* name : {"build_tower", "a", ""})
                sink += sounds.play(name, true) ? 1 : 0;
            sounds.update(1.0f);
        }
        {
            cPurchases purchases;
            std::list<std::pair<std::string, sPurchaseInfo>> list;
            sink += purchases.listPurchases(list) + purchases.getGroupTarget("a", "b").size();
        }
        {
            cMopubManager videos;
            sink += static_cast<size_t>(videos.getCountReward());
        }
        cReminder reminder(&root);
        sink += static_cast<size_t>(reminder.getStars());

        // Every child as a record of the events file, written back as the store would.
        Engine::cXML out;
        Engine::iXML* child = nullptr;
        for (unsigned i = 0; root.getChildAt(i, child, nullptr) && i < 64; ++i)
        {
            std::unique_ptr<cEventInfo> event(child ? cEventsStore::createEvent(child) : nullptr);
            if (!event)
                continue;
            event->update(1.0f);
            event->save(out.addChild("event"));
            sink += event->getUniqueName().size();
        }
    }
    volatile size_t kept = sink;
    (void)kept;
    return 0;
}
