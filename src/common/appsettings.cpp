// Reading the tuning values of "common/app_settings.xml" (attributes of its root's children).
#include "common/appsettings.h"

#include "convert.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace
{
    sAppSettings s_appSettings;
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
    Engine::iXML* common = nullptr;
    if (document && document->getChild("common_settings", common))
        wstringToUInt(s_appSettings.splineParametersCount, common->getAttribute("APP_SETTINGS_SPLINE_PARAMETERS_COUNT"));
}
