// The profile backup summary, the profile-saving switch and the restart.
#include "common/profilebackup.h"

#include "common/appsettings.h"
#include "common/eventsaccess.h"
#include "common/gameconfig.h"
#include "common/gamestate.h"
#include "common/missionsave.h"
#include "common/profileswitch.h"
#include "common/worldtable.h"
#include "common/xmlrelease.h"
#include "debug.h"
#include "engine/engine.h"
#include "engine/reportsystem.h"
#include "file/filemanager.h"
#include "logic/profile.h"
#include "services/loginclient.h"
#include "services/profilebackupclient.h"
#include "services/savedprofile.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"
#include "xml/xml.h"

#include "textencoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace
{
    bool s_savingEnabled = true;
    std::string s_lastSummary;
    // The profile id of the restore waiting for its download; empty when none waits.
    std::string s_pendingRestore;

    // The backup client when it is configured and the login holds a session, else null.
    zbk::cProfileBackupClient* readyBackupClient()
    {
        zbk::cServiceManager* manager = zbk::getServiceManager();
        if (!manager)
            return nullptr;
        auto* login = dynamic_cast<zbk::cLoginClient*>(manager->getConfiguredClient(zbk::names::kLogin));
        auto* backup = dynamic_cast<zbk::cProfileBackupClient*>(manager->getConfiguredClient(zbk::names::kProfileBackup));
        if (!login || login->getSessionKey().empty())
            return nullptr;
        return backup;
    }

    void uploadProfile()
    {
        zbk::cProfileBackupClient* client = readyBackupClient();
        Engine::cProfile* profile = Engine::cProfile::getInstance();
        if (!client || !profile)
            return;
        // The files on the disk must hold what the summary counts.
        if (!profile->save())
            Engine::debugLog("runBackup: the profile could not be saved before its upload");
        const zbk::cSavedProfile saved(profileBackupFiles(true));
        const int64_t total = std::clamp<int64_t>(backupScoreTotal(), 0, std::numeric_limits<int>::max());
        if (!client->saveProfile(Engine::utf8ToWide(profile->getName()), static_cast<int>(total), saved))
            Engine::debugLog("runBackup: the profile backup was not sent");
    }

    void onBackupReceived(const rapidjson::Value* const& reply)
    {
        if (s_pendingRestore.empty() || !reply)
        {
            Engine::debugLog("Profile backup arrived with no restore waiting; ignored");
            return;
        }
        s_pendingRestore.clear();
        const zbk::cSavedProfile backup(*reply);
        restartGame(&backup);
    }
}

int64_t backupScoreTotal()
{
    cGameState* state = getGameState();
    if (!state)
        return 0;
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
    return total;
}

std::string backupSummary()
{
    cGameState* state = getGameState();
    if (!state)
        return std::string();
    return "Missions: " + std::to_string(state->getInt("finish_missions_count", 0)) +
           ", Score: " + std::to_string(backupScoreTotal());
}

std::vector<std::string> profileBackupFiles(bool presentOnly)
{
    Engine::cProfile* profile = Engine::cProfile::getInstance();
    if (!profile)
        return {};
    std::vector<std::string> names{profile->getProfileFilePath()};
    const std::string events = getProfileEventsFileName();
    Engine::iFileManager* files = Engine::iFileManager::getInstance();
    if (!events.empty() && (!presentOnly || (files && files->fileExists(events))))
        names.push_back(events);
    return names;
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
    uploadProfile();
}

bool isProfileSavingEnabled()
{
    return s_savingEnabled;
}

void setProfileSavingEnabled(bool enabled)
{
    s_savingEnabled = enabled;
}

void replaceGameState()
{
    delete getGameState();
    setGameState(nullptr);
    // The game state makes its configuration anew.
    delete cGameConfig::getInstance();
    if (Engine::cProfile* profile = Engine::cProfile::getInstance())
    {
        profile->save();
        delete profile;
    }
    setGameState(new cGameState());
}

void restartGame(const zbk::cSavedProfile* backup)
{
    // A download still on its way must not replace the progress the player starts now.
    s_pendingRestore.clear();
    Engine::iReportSystem* report = Engine::getReportSystem();
    if (!backup)
    {
        if (report)
            report->logEvent("tap_restart_game", 0);
        // Left, made anew and opened as the options' Restart Game does it (kept whole, and told,
        // when the list cannot record it).
        if (getGameState())
            restartOpenProfile();
        else
        {
            deleteMissionSave();
            announceProfileOpened();
        }
        return;
    }
    deleteMissionSave();
    if (report)
        report->logEvent("tap_load_profile_backup", 0);
    // Taken while the profile is open: the block may hold these files and no others.
    const std::vector<std::string> allowed = profileBackupFiles(false);
    // The profile is left as a switch leaves it: what its holders keep (the queued records and
    // banners, the waiting tournament notices) goes with it, never into the restored one.
    saveClosingProfile();
    const bool saving = isProfileSavingEnabled();
    setProfileSavingEnabled(false);
    replaceGameState();
    if (!zbk::cSaveFile::restoreFromFile(*backup, allowed))
        Engine::debugLog("restartGame: the profile backup was not restored; the progress stays as it was");
    setProfileSavingEnabled(saving);
    // Opened as a switch opens a profile: the hierarchies' levels would keep the replaced
    // progress's upgrades, and the holders of its state (the running actions, the tournament's
    // party, the seasons' counts) would write it over the restored profile at the next save.
    announceProfileOpened();
    // A new game state keeps the online login's user id as the old one did.
    if (cGameState* state = getGameState())
        state->subscribeLoginClient();
}

bool requestProfileRestore(const std::string& profileId)
{
    zbk::cProfileBackupClient* client = readyBackupClient();
    if (!client)
        return false;
    auto& listeners = client->getProfileListeners();
    listeners.remove(zbq::delegates::newDelegate(&onBackupReceived));
    listeners.add(zbq::delegates::newDelegate(&onBackupReceived));
    if (!client->getProfile(profileId))
        return false;
    s_pendingRestore = profileId;
    return true;
}
