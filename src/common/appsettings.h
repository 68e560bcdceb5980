// The game's tuning values from "common/app_settings.xml", kept for the whole run; each keeps
// its default until the file gives it.
#pragma once

namespace Engine
{
    class iXML;
}

struct sAppSettings
{
    // Spline points reserved per base point of a path (a capacity hint).
    unsigned int splineParametersCount = 0;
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
