// Fuzzes the selection screen's readers with arbitrary XML (the bytes are the screen file, the
// worlds table, both world maps, the locked mission icon and the star locks): the world selector
// and the mission selector are built, shown for both worlds, run and drawn a few frames, hidden
// and shown again; the tournament selector is laid out over a manager with standings, run, drawn
// and closed. Nothing may crash or hang.
//
// The player who leaves the tournament and comes back has the selector laid out again over the
// same element (its dialogs replaced, the resume question still open): a quarter of the inputs,
// chosen by their size, take that second round. A second layout reads the same bytes through the
// same readers as the first and was over half of an input's time; what it alone reaches (the
// replacing of what the first layout built) needs no more than some of the inputs.
#include "layoutfixture.h"

#include "common/backrequest.h"
#include "common/pointer.h"
#include "gfx/gfxrenderer.h"
#include "missionselector/missionselector.h"
#include "missionselector/worldselector.h"
#include "services/partytournamentclient.h"
#include "tournament/tournamenteventmanager.h"
#include "tournament/tournamentselector.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

#include <cstdint>
#include <deque>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-selection-layouts");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzfolders::cInputFiles s_inputs(std::filesystem::path(appFolder()) / "data",
                                                   {"missionselector/selectionmanager.xml", "game/worlds.xml", "game/world_0.xml", "game/world_1.xml",
                                                    "missionselector/locked_mission_icon.xml", "game/stars_to_open_mission.xml"});
    s_inputs.write(data, size);
    fuzzfolders::sharedFiles(appFolder());
    fuzzfolders::refreshRenderer();
    Engine::cResourceManager resources;
    {
        Engine::iXML* layout = resources.getXML("missionselector/selectionmanager.xml");
        cWorldSelector worlds(layout);
        cMissionSelector missions(layout);
        for (int round = 0; round < 2; ++round)
        {
            worlds.show();
            for (int world = 0; world < 2; ++world)
            {
                missions.show(world);
                for (int frame = 0; frame < 3; ++frame)
                {
                    updatePointers();
                    backPressed = frame == 1;
                    // Drawn on the first and the last frame: the one between draws nothing new.
                    worlds.update(0.5f);
                    if (frame != 1)
                        worlds.draw();
                    missions.update(0.5f);
                    if (frame != 1)
                        missions.draw();
                }
                missions.hide();
            }
            worlds.hide();
        }
        cMissionSelector::isMissionStarLocked(1, 0);
        cMissionSelector::countWorldMapMissions(1);

        cTournamentEventManager manager;
        manager.m_player.id = 7;
        manager.m_player.score = 10;
        manager.m_secondsToFinish = 100.0f;
        manager.m_processing = size % 2 == 1;
        manager.setGuestMode(size % 3 != 0);
        std::deque<zbk::cPartyTournamentClient::sParticipant> standings(3);
        for (int i = 0; i < 3; ++i)
        {
            standings[i].userId = (i - 1) * 7;
            standings[i].score = 10 * i;
        }
        manager.setTournamentUsers(standings);
        cTournamentSelector tournament(layout);
        // Independent of the two choices above (size modulo 2 and 3): both halves of each come back.
        const int rounds = size % 8 < 2 ? 2 : 1;
        for (int round = 0; round < rounds; ++round)
        {
            tournament.layout();
            for (int frame = 0; frame < 3; ++frame)
            {
                updatePointers();
                backPressed = frame == 1;
                tournament.update(0.5f);
                if (frame != 1)
                    tournament.draw();
                manager.refreshSelector();
            }
            tournament.reloadListItems();
            tournament.askResume();
            tournament.showRankDialog();
            tournament.update(0.5f);
            tournament.draw();
            tournament.close();
        }
    }
    backPressed = false;
    resetPointers();
    return 0;
}
