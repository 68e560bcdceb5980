// The game's tuning values from "common/app_settings.xml", kept for the whole run; each keeps
// its default until the file gives it.
#pragma once

#include <string>

namespace Engine
{
    class iXML;
}

struct sAppSettings
{
    // "some_service_settings"
    unsigned int newFriendBonus = 0;

    // "common_settings"
    std::string worldsXml;
    unsigned int firstUpdateCost = 0;
    unsigned int firstSupplieCost = 0;
    // Progress value at which an achievement counts as completed.
    unsigned int achievementComplete = 0;
    float secureStrikePower = 0.0f;
    float godHandPower = 0.0f;
    // Speed of the towers bar's hide animation.
    unsigned int slotMovingSpeed = 0;
    // Spline points reserved per base point of a path (a capacity hint).
    unsigned int splineParametersCount = 0;
    float battleRadiusShiftTime = 0.0f;
    unsigned int maxLevelTowersCount = 0;
    float restHealthForSmoke = 0.0f;
    unsigned int suppliesCountOnMissionGoalView = 0;
    unsigned int heroTowersCountCorrect = 0;
    float flickScrollMoveDistance = 0.0f;
    unsigned int halloween2013Sound1 = 0;
    unsigned int halloween2013Sound2 = 0;
    float worldAdditionalSoundProbability = 0.0f;
    unsigned int holiday4PrizeBoxCount = 0;
    // Version word of the mission save ("APP_SETTINGS_SAVE_VERSION_1"), and its copy used when
    // writing one.
    unsigned int missionSaveVersion = 0;
    unsigned int saveVersionForWriting = 0;
    float musicMuteLevel = 1.0f;
    // Coins of a new profile.
    int startCoins = 0;
    // "supplies_%d_available" for supply kinds 0-5: non-zero makes the kind's counter exist.
    unsigned int suppliesAvailable[6] = {};

    // "worlds_settings"
    unsigned int holiday1World = 0;
    unsigned int holiday2World = 0;
    unsigned int tournamentWorld = 0;
    // World numbers of the Halloween world and the prize-box world.
    unsigned int holiday3World = 0;
    unsigned int holiday4World = 0;
};

// The values read so far.
const sAppSettings& getAppSettings();
// Puts every value back to its default.
void resetAppSettings();
// Reads the file through the resource manager; a missing file, child or key keeps the current
// value, and the document stays in the resource manager.
void readAppSettings();
// Reads the values from the file's root element (null reads nothing).
void readAppSettingsFrom(Engine::iXML* document);
// The tap threshold of flick scrolling in squared screen units: a released press whose squared
// travel stays within it still counts as a click.
float getFlickScrollDistance();
