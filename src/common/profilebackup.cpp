// The profile backup summary, the profile-saving switch and the restart.
#include "common/profilebackup.h"

#include "common/appsettings.h"
#include "common/gamestate.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"
#include "game/missionsave.h"
#include "debug.h"
#include "engine/engine.h"
#include "engine/reportsystem.h"
#include "xml/xml.h"

#include "textencoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{
    bool s_savingEnabled = true;
    std::string s_lastSummary;
}

std::string backupSummary()
{
    cGameState* state = getGameState();
    if (!state)
        return std::string();
    int64_t total = 0;
    Engine::iXML* worlds = getExistingXml(getAppSettings().worldsXml.c_str());
    Engine::iXML* list = nullptr;
    if (worlds && worlds->getChild("worlds", list) && list)
    {
        const int count = std::min(list->getChildCount(), state->getWorldsCount());
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* world = nullptr;
            if (!list->getChildAt(static_cast<unsigned>(i), world, nullptr) || !world)
                continue;
            const int number = getWorldNumber(i);
            Engine::iXML* map = getExistingXml(Engine::wideToUtf8(world->getAttribute("path")).c_str());
            const int missions = map ? map->getChildCount() : 0;
            for (int m = 0; m < missions; ++m)
            {
                char key[64];
                std::snprintf(key, sizeof(key), "world_%d_mission_%d_score", number, m);
                total += state->getInt(key, 0);
            }
        }
    }
    return "Missions: " + std::to_string(state->getInt("finish_missions_count", 0)) + ", Score: " + std::to_string(total);
}

void runBackup(bool force)
{
    if (!s_savingEnabled)
        return;
    const std::string summary = backupSummary();
    if (!force && summary == s_lastSummary)
        return;
    s_lastSummary = summary;
    Engine::debugLog("runBackup %s", summary.c_str());
    if (Engine::iEngine* engine = Engine::iEngine::getInstance())
        engine->backupProgress(summary);
}

bool isProfileSavingEnabled()
{
    return s_savingEnabled;
}

void setProfileSavingEnabled(bool enabled)
{
    s_savingEnabled = enabled;
}

void restartGame()
{
    deleteMissionSave();
    if (Engine::iReportSystem* report = Engine::getReportSystem())
        report->logEvent("tap_restart_game", 0);
    if (cGameState* state = getGameState())
    {
        state->resetProfile();
        state->load();
    }
}
