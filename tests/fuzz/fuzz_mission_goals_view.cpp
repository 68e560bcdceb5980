// Fuzzes the goals view's reading of its layout and of the mission's map document with
// arbitrary XML (the bytes are both files; the worlds table and the campaign are sound): over a
// game state on one profile, one view is made and set to three missions in turn, each shown,
// run with the back key and drawn (on its first frame and after the back key: a frame between
// draws nothing new, and drawing fuzzed tiled images is most of an input's time). Nothing may
// crash or hang.
#include "fuzzfolders.h"
#include "sharedfiles.h"

#include "../game/common/gamestatekit.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "gfx/gfxrenderer.h"
#include "missionselector/missiongoalsview.h"
#include "resource/resourcemanager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = [] {
            const std::string app = fuzzfolders::makeAppWithTexture("fuzz-mission-goals-view");
            const std::string worlds = "<worlds_description><worlds><world world_number=\"0\" shop_number=\"0\" path=\"game/world_0.xml\">"
                                       "<title string=\"W0\"/></world></worlds></worlds_description>";
            const std::string configs = "<game_configs><worlds><world world_number=\"0\" is_coming_soon=\"0\"><range first_mission=\"0\" "
                                        "last_mission=\"3\"/></world></worlds></game_configs>";
            fuzzfolders::writeBytes(std::filesystem::path(app) / "data/game/worlds.xml", worlds.data(), worlds.size());
            fuzzfolders::writeBytes(std::filesystem::path(app) / "data/game/game_configs.xml", configs.data(), configs.size());
            return app;
        }();
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* file : {"game/mission_goals_view.xml", "game/world_0.xml"})
        fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data" / file, data, size);
    // The game state is shared like the file manager and loaded anew with it (see sharedfiles.h):
    // loading it reads the profile and counts the map document's missions, a third of an input's
    // time. What the view changes in it, it saves, so a state loaded anew holds it too.
    static std::unique_ptr<cGameState> s_state;
    static unsigned s_inputs = 0;
    const bool fresh = fuzzfolders::refreshes(s_state != nullptr, s_inputs);
    if (fresh && s_state)
        gamestatetest::endGameState(s_state);
    fuzzfolders::sharedFiles(appFolder());
    Engine::cResourceManager resources;
    {
        if (fresh)
        {
            s_state = std::make_unique<cGameState>();
            setGameState(s_state.get());
            s_state->load();
        }
        cGameState* state = s_state.get();
        // One view, as the selector keeps it, set to each mission in turn.
        cMissionGoalsView view;
        for (int mission : {0, 1, 7})
        {
            state->setCurrentMission(mission);
            view.setMission(0, mission);
            view.show();
            for (int frame = 0; frame < 3; ++frame)
            {
                updatePointers();
                backPressed = frame == 2;
                view.update(0.5f);
                if (frame != 1)
                    view.draw();
            }
            view.refresh();
            view.hide();
        }
    }
    backPressed = false;
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
