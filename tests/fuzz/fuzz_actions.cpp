// Fuzzes the timed promotions' readers: the bytes are the actions file, a stored finish time and
// the server's time text. Whatever they hold, at most one action per kind exists (none of
// "happy_hours"), the actions can be driven, saved and restored to a finite finish time, and only
// a readable server date marks the one start from the server's clock.
#include "fuzzfolders.h"

#include "actions/actionsmanager.h"
#include "actions/bonusaction.h"
#include "actions/bonusactionbase.h"
#include "common/gamestate.h"
#include "events/seasonalmanagers.h"
#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "services/servertime.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-actions", "app_directory=\"fuzz-actions\"");
        return s_root;
    }

    class cEvent : public cNewYear2015Manager
    {
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(rootFolder() / "app/data/actions/actions.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    cGameState state;
    setGameState(&state);
    cEvent event;
    setNewYear2015Manager(&event);
    {
        cActionsManager* manager = loadActions();
        if (manager->getActionCount() > 3 || manager->getAction(kActionHappyHours) || manager->getAction(kActionNone))
            std::abort();
        const float dt = 1.0f;
        manager->updateAll(dt);
        manager->onMissionFinished(0);
        manager->markAction(kActionNewYear2014, true);
        manager->saveAll();
        // The same bytes as a stored finish time: any text restores a finite one.
        state.setString("bonus_action_countdown", std::string(reinterpret_cast<const char*>(data), size).c_str());
        manager->restoreAll();
        if (auto* bonus = dynamic_cast<cBonusAction*>(manager->getAction(kActionBonus)))
            if (!std::isfinite(bonus->getCountdown().getFinishTime()))
                std::abort();
        if (auto* bonus = dynamic_cast<cBonusAction*>(manager->getAction(kActionBonus)))
        {
            zbk::sServerTime time;
            time.utc_time.assign(reinterpret_cast<const char*>(data), size);
            bonus->onServerTime(time);
            // The one start from the server's clock is marked only for a readable date.
            if (state.getInt("WAS_STARTED_NEWYEAR_2015_ACTION", 0) != 0 && size < 10)
                std::abort();
        }
        deleteActionsManager();
    }
    setNewYear2015Manager(nullptr);
    setGameState(nullptr);
    return 0;
}
