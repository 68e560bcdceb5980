// Fuzzes the goals view's panels with arbitrary XML (the bytes are the panel's element): the
// enemy, supply, award and map panels load from the document's root and are filled with goals
// records of no, some and every kind, then drawn. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "file/filemanagerimpl.h"
#include "gfx/gfxrenderer.h"
#include "missionselector/missionawards.h"
#include "missionselector/missionenemiestypes.h"
#include "missionselector/missiongoals.h"
#include "missionselector/missionmap.h"
#include "missionselector/missionsupplies.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-mission-goals");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        // The document stands for its root element.
        Engine::cXML document(data, size);
        Engine::iXML* root = &document;
        // The defaults of a mission that does not exist, then some kinds, then every kind.
        sMissionGoals goals(-1, 0);
        cMissionEnemiesTypes enemies;
        enemies.load(root);
        cMissionSupplies supplies;
        supplies.load(root);
        for (const wchar_t* counts : {L"0 0 0 0 0 0", L"5 0 12 0 1 0", L"1 2 3 4 5 6"})
        {
            goals.m_enemiesCountByType.load(counts, 0u, 100u);
            goals.m_suppliesStart.load(counts, 0u, 100u);
            enemies.fill(goals);
            supplies.fill(goals);
            enemies.draw();
            supplies.draw();
        }
        cMissionAwards awards;
        awards.load(root);
        awards.setValues(goals.m_enemiesCountByType);
        awards.draw();
        cMissionMap map;
        map.load(root);
        map.draw();
    }
    gfxRenderer::destroyInstance();
    return 0;
}
