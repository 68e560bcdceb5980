// Reading the tuning values of "common/app_settings.xml" (attributes of its root's children).
#include "common/appsettings.h"

#include "boundedconvert.h"
#include "convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr unsigned int kMostSplineParameters = 1000;

    sAppSettings s_appSettings;

    void readServiceSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToUInt(s.newFriendBonus, node.getAttribute("new_friend_bonus"));
    }

    void readCommonSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToString(s.worldsXml, node.getAttribute("APP_SETTINGS_WORLDS_XML"));
        wstringToUInt(s.firstUpdateCost, node.getAttribute("APP_SETTINGS_FIRST_UPDATE_COST"));
        wstringToUInt(s.firstSupplieCost, node.getAttribute("APP_SETTINGS_FIRST_SUPPLIE_COST"));
        wstringToUInt(s.achievementComplete, node.getAttribute("APP_SETTINGS_ACHIEVEMENT_COMPLETE"));
        wstringToFloat(s.secureStrikePower, node.getAttribute("APP_SETTINGS_SECURE_STRIKE_POWER"));
        wstringToFloat(s.godHandPower, node.getAttribute("APP_SETTINGS_GOD_HAND_POWER"));
        wstringToUInt(s.slotMovingSpeed, node.getAttribute("APP_SETTINGS_SLOT_MOVING_SPEED"));
        // A capacity reserved per road point: a few hundred at most is any road's need.
        wstringToUIntWithin(s.splineParametersCount, node.getAttribute("APP_SETTINGS_SPLINE_PARAMETERS_COUNT"), 0, kMostSplineParameters);
        wstringToFloat(s.battleRadiusShiftTime, node.getAttribute("APP_SETTINGS_BATTLE_RADIUS_SHIFT_TIME"));
        wstringToUInt(s.maxLevelTowersCount, node.getAttribute("APP_SETTINGS_MAX_LEVEL_TOWERS_COUNT"));
        wstringToFloat(s.restHealthForSmoke, node.getAttribute("APP_SETTINGS_REST_HEALTH_FOR_SMOKE"));
        wstringToUInt(s.suppliesCountOnMissionGoalView, node.getAttribute("APP_SETTINGS_SUPPLIES_COUNT_ON_MISSION_GOAL_VIEW"));
        wstringToUInt(s.heroTowersCountCorrect, node.getAttribute("APP_SETTINGS_HERO_TOWERS_COUNT_CORRECT"));
        wstringToFloat(s.flickScrollMoveDistance, node.getAttribute("APP_SETTINGS_FLICK_SCROLL_MOVE_DISTANCE"));
        wstringToUInt(s.halloween2013Sound1, node.getAttribute("APP_SETTINGS_HALLOWEEN2013_SOUND1"));
        wstringToUInt(s.halloween2013Sound2, node.getAttribute("APP_SETTINGS_HALLOWEEN2013_SOUND2"));
        wstringToFloat(s.worldAdditionalSoundProbability, node.getAttribute("APP_SETTINGS_WORLD_ADDITIONAL_SOUND_PROBABILITY"));
        wstringToUInt(s.holiday4PrizeBoxCount, node.getAttribute("APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT"));
        wstringToUInt(s.missionSaveVersion, node.getAttribute("APP_SETTINGS_SAVE_VERSION_1"));
        s.saveVersionForWriting = s.missionSaveVersion;
        wstringToFloat(s.musicMuteLevel, node.getAttribute("music_mute_level"));
        wstringToInt(s.startCoins, node.getAttribute("start_coins"));
        for (int kind = 0; kind < 6; ++kind)
            wstringToUInt(s.suppliesAvailable[kind], node.getAttributeByName("supplies_" + std::to_string(kind) + "_available"));
    }

    void readWorldsSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToUInt(s.holiday1World, node.getAttribute("APP_SETTINGS_HOLIDAY_1_WORLD"));
        wstringToUInt(s.holiday2World, node.getAttribute("APP_SETTINGS_HOLIDAY_2_WORLD"));
        wstringToUInt(s.tournamentWorld, node.getAttribute("APP_SETTINGS_TOURNAMENT_WORLD"));
        wstringToUInt(s.holiday3World, node.getAttribute("APP_SETTINGS_HOLIDAY_3_WORLD"));
        wstringToUInt(s.holiday4World, node.getAttribute("APP_SETTINGS_HOLIDAY_4_WORLD"));
    }
}

const sAppSettings& getAppSettings()
{
    return s_appSettings;
}

void resetAppSettings()
{
    s_appSettings = sAppSettings();
}

void readAppSettings()
{
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
        readAppSettingsFrom(resources->getXML("common/app_settings.xml"));
}

void readAppSettingsFrom(Engine::iXML* document)
{
    if (!document)
        return;
    Engine::iXML* node = nullptr;
    if (document->getChild("some_service_settings", node) && node)
        readServiceSettings(*node, s_appSettings);
    node = nullptr;
    if (document->getChild("common_settings", node) && node)
        readCommonSettings(*node, s_appSettings);
    node = nullptr;
    if (document->getChild("worlds_settings", node) && node)
        readWorldsSettings(*node, s_appSettings);
}

float getFlickScrollDistance()
{
    return s_appSettings.flickScrollMoveDistance;
}
