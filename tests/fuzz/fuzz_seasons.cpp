// Fuzzes the seasonal events' files: the bytes are "game/halloween2014.xml" and
// "game/newyear2015.xml". Whatever they hold, the managers read their dates, states and phases,
// the rewards load, and a pay-out never takes stars, coins or supplies away.
#include "fuzzfolders.h"

#include "common/gamestate.h"
#include "common/xmlrelease.h"
#include "events/seasonalmanagers.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include "clock.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        // Made once per process; the two event files inside are overwritten for each input.
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-seasons", "app_directory=\"fuzz-seasons\"");
        return s_root;
    }

    void checkState(int state)
    {
        // Used for both events, whose states may only be 0, 1 or 2.
        if (state < 0 || state > 2)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/halloween2014.xml", data, size);
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/newyear2015.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cManualClock clock;
    // The parity of the size picks one of two fixed times, so a given input always replays the
    // same way: 7 bytes take the earlier, 8 the later.
    clock.setWallSeconds(size % 2 ? 1416000000 : 1420500000);
    // Set before the managers are built, so they never see the real time.
    Engine::setClock(&clock);
    cGameState state;
    setGameState(&state);
    state.setInt("HALLOWEEN_2014_STARTED", 1);
    state.setInt("HALLOWEEN_2014_PUMPKINS_COUNT", static_cast<int>(size));
    state.setInt("NEWYEAR_2015_GIFTS_COUNT", static_cast<int>(size));
    {
        Engine::iXML* document = getExistingXml("game/halloween2014.xml");
        cHalloween2014Manager halloween(document);
        // Given back as soon as the constructor returns, so all later calls run on what the
        // manager took from it.
        releaseXml(document);
        document = getExistingXml("game/newyear2015.xml");
        cNewYear2015Manager newYear(document);
        releaseXml(document);
        checkState(halloween.getEventState());
        checkState(newYear.getEventState());
        if (newYear.getTimePhase() < 0 || newYear.getTimePhase() > 2)
            std::abort();
        (void)secondsUntil(halloween.getEndTime());
        (void)secondsUntil(newYear.getEndTime());
        // The remainder keeps the first argument within 0 to 5: 13 bytes give 1.
        halloween.onMissionFinished(static_cast<int>(size % 6), 1);
        newYear.onMissionFinished(static_cast<int>(size % 6), 1);
        // Taken after the finished missions, so the comparison below covers the two pay-outs
        // alone.
        const int stars = state.getStars();
        const int coins = state.getCoins();
        halloween.presentRewards();
        sNewYear2015Reward reward;
        reward.count = static_cast<int>(size);
        // The count is set before load, and load comes before pay; an empty input pays with a
        // count of 0.
        reward.load();
        reward.pay();
        if (state.getStars() < stars || state.getCoins() < coins)
            std::abort();
        // Supplies are held against zero, not against an earlier count; a key never stored reads
        // as the default 0 and passes.
        for (const char* key : kSeasonalSupplyKeys)
            if (state.getInt(key, 0) < 0)
                std::abort();
    }
    // The managers are gone by now. Both globals point at locals of this call, so they are cleared
    // before those are destroyed.
    setGameState(nullptr);
    Engine::setClock(nullptr);
    return 0;
}
