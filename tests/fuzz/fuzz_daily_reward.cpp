// Fuzzes the daily rewards' readers: the bytes are the packs file, the server's date text and the
// date kept in the profile. Whatever they hold, today's pack is one of the packs read (0 without
// packs), no reward is due without packs, and collecting never takes anything away.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "file/filemanagerimpl.h"
#include "mainmenu/dailyreward.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-daily-reward", "app_directory=\"fuzz-daily-reward\"");
        return s_root;
    }

    void check(const cDailyRewardManager& manager)
    {
        if (manager.getPackCount() == 0 ? manager.isRewardPending() || manager.getDayPackNumber() != 0
                                        : manager.getDayPackNumber() >= manager.getPackCount())
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(rootFolder() / "app/data/mainmenu/daily_reward.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        cDailyRewardManager manager;
        state.setString("daily_last_date", text.c_str());
        state.setInt("daily_last_day_pack_number", static_cast<int>(size) - 3);
        manager.onServerTime(text);
        check(manager);
        manager.onServerTime(size % 2 ? "2026-03-10 10:00:00" : "2028-02-29 23:59:59");
        check(manager);
        manager.advanceDay();
        check(manager);
        const int stars = state.getStars();
        manager.collectReward();
        if (state.getStars() < stars)
            std::abort();
    }
    setGameState(nullptr);
    return 0;
}
