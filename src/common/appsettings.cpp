// Reading the tuning values of "common/app_settings.xml" (attributes of its root's children).
#include "common/appsettings.h"
#include "common/readranges.h"

#include "boundedconvert.h"
#include "convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

#include <string>

namespace
{
    constexpr unsigned int kMostSplineParameters = 1000;
    constexpr unsigned int kMostAmount = readRanges::kMostAmount;
    // Damage of one strike or god-hand touch: a unit's health is far below.
    constexpr float kMostPower = 1.0e6f;
    // Pixels per second of the towers bar's slide.
    constexpr unsigned int kMostSlideSpeed = 100000;
    constexpr float kMostSeconds = 60.0f;
    // A count of towers or supplies a battle's bar or goals view shows.
    constexpr unsigned int kMostShown = 64;
    // The squared travel of a tap, in screen units.
    constexpr float kMostFlickDistance = 1.0e6f;
    // A holiday kind: the kinds are a handful, named by small numbers.
    constexpr unsigned int kMostHolidayKind = 100;
    // The prize boxes are the bits of one 32-bit word.
    constexpr unsigned int kMostPrizeBoxes = 32;
    // The version word the mission save writes and compares.
    constexpr unsigned int kMostSaveVersion = 1000000;

    sAppSettings s_appSettings;

    void readServiceSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToUIntWithin(s.newFriendBonus, node.getAttribute("new_friend_bonus"), 0, kMostAmount);
    }

    void readCommonSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToString(s.worldsXml, node.getAttribute("APP_SETTINGS_WORLDS_XML"));
        wstringToUIntWithin(s.firstUpdateCost, node.getAttribute("APP_SETTINGS_FIRST_UPDATE_COST"), 0, kMostAmount);
        wstringToUIntWithin(s.firstSupplieCost, node.getAttribute("APP_SETTINGS_FIRST_SUPPLIE_COST"), 0, kMostAmount);
        // Compared with an achievement's progress, an int.
        wstringToUIntWithin(s.achievementComplete, node.getAttribute("APP_SETTINGS_ACHIEVEMENT_COMPLETE"), 0, kMostAmount);
        wstringToFloatWithin(s.secureStrikePower, node.getAttribute("APP_SETTINGS_SECURE_STRIKE_POWER"), 0.0f, kMostPower);
        wstringToFloatWithin(s.godHandPower, node.getAttribute("APP_SETTINGS_GOD_HAND_POWER"), 0.0f, kMostPower);
        wstringToUIntWithin(s.slotMovingSpeed, node.getAttribute("APP_SETTINGS_SLOT_MOVING_SPEED"), 0, kMostSlideSpeed);
        // A capacity reserved per road point: a few hundred at most is any road's need.
        wstringToUIntWithin(s.splineParametersCount, node.getAttribute("APP_SETTINGS_SPLINE_PARAMETERS_COUNT"), 0, kMostSplineParameters);
        wstringToFloatWithin(s.battleRadiusShiftTime, node.getAttribute("APP_SETTINGS_BATTLE_RADIUS_SHIFT_TIME"), 0.0f, kMostSeconds);
        wstringToUIntWithin(s.maxLevelTowersCount, node.getAttribute("APP_SETTINGS_MAX_LEVEL_TOWERS_COUNT"), 0, kMostShown);
        // A fraction of the maximum health.
        wstringToFloatWithin(s.restHealthForSmoke, node.getAttribute("APP_SETTINGS_REST_HEALTH_FOR_SMOKE"), 0.0f, 1.0f);
        wstringToUIntWithin(s.suppliesCountOnMissionGoalView, node.getAttribute("APP_SETTINGS_SUPPLIES_COUNT_ON_MISSION_GOAL_VIEW"), 0, kMostShown);
        wstringToUIntWithin(s.heroTowersCountCorrect, node.getAttribute("APP_SETTINGS_HERO_TOWERS_COUNT_CORRECT"), 0, kMostShown);
        wstringToFloatWithin(s.flickScrollMoveDistance, node.getAttribute("APP_SETTINGS_FLICK_SCROLL_MOVE_DISTANCE"), 0.0f, kMostFlickDistance);
        wstringToUIntWithin(s.halloween2013Sound1, node.getAttribute("APP_SETTINGS_HALLOWEEN2013_SOUND1"), 0, kMostHolidayKind);
        wstringToUIntWithin(s.halloween2013Sound2, node.getAttribute("APP_SETTINGS_HALLOWEEN2013_SOUND2"), 0, kMostHolidayKind);
        wstringToFloatWithin(s.worldAdditionalSoundProbability, node.getAttribute("APP_SETTINGS_WORLD_ADDITIONAL_SOUND_PROBABILITY"), 0.0f, 1.0f);
        wstringToUIntWithin(s.holiday4PrizeBoxCount, node.getAttribute("APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT"), 0, kMostPrizeBoxes);
        wstringToUIntWithin(s.missionSaveVersion, node.getAttribute("APP_SETTINGS_SAVE_VERSION_1"), 0, kMostSaveVersion);
        s.saveVersionForWriting = s.missionSaveVersion;
        // A volume level.
        wstringToFloatWithin(s.musicMuteLevel, node.getAttribute("music_mute_level"), 0.0f, 1.0f);
        wstringToIntWithin(s.startCoins, node.getAttribute("start_coins"), 0, readRanges::kMostAmount);
        for (int kind = 0; kind < 6; ++kind)
            // A flag: any number but 0 makes the counter exist.
            wstringToUIntWithin(s.suppliesAvailable[kind], node.getAttributeByName("supplies_" + std::to_string(kind) + "_available"), 0, 1);
    }

    void readWorldsSettings(Engine::iXML& node, sAppSettings& s)
    {
        wstringToUIntWithin(s.holiday1World, node.getAttribute("APP_SETTINGS_HOLIDAY_1_WORLD"), 0, readRanges::kMostWorldNumber);
        wstringToUIntWithin(s.holiday2World, node.getAttribute("APP_SETTINGS_HOLIDAY_2_WORLD"), 0, readRanges::kMostWorldNumber);
        wstringToUIntWithin(s.tournamentWorld, node.getAttribute("APP_SETTINGS_TOURNAMENT_WORLD"), 0, readRanges::kMostWorldNumber);
        wstringToUIntWithin(s.holiday3World, node.getAttribute("APP_SETTINGS_HOLIDAY_3_WORLD"), 0, readRanges::kMostWorldNumber);
        wstringToUIntWithin(s.holiday4World, node.getAttribute("APP_SETTINGS_HOLIDAY_4_WORLD"), 0, readRanges::kMostWorldNumber);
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
