// The light tables of lit meshes, read from the constants: section "lightConfig" counts them,
// sections "lights0", "lights1", ... hold each table's lights under "light_<j>_<field>".
#include "graphics/lightconfig.h"

#include "config/constants.h"
#include "debug.h"
#include "mathutil.h"

#include <string>

namespace Engine
{
    namespace
    {
        // Bounds that keep a damaged constants file from asking for absurd amounts of memory.
        constexpr int kMaxTables = 256;
        // Applies to each table separately; a table asking for more is cut to this number, while
        // too many tables cause all of them to be dropped.
        constexpr unsigned int kMaxLights = 64;
        // The largest position, direction part, range, falloff or attenuation a light may name.
        constexpr float kMaxLightNumber = 1.0e6f;

        // Lights store ColorValue while the constants are read through DXColor, so readColor
        // converts in both directions with this and the function below.
        ColorValue toColorValue(const DXColor& color)
        {
            return ColorValue(color.r, color.g, color.b, color.a);
        }

        DXColor toDXColor(const ColorValue& color)
        {
            return DXColor(color.r, color.g, color.b, color.a);
        }

        // A colour key; a missing one keeps the value.
        void readColor(iConstants& constants, const std::string& section, const std::string& key, ColorValue& value)
        {
            // Seeded with the current value, so when getColor leaves the colour untouched, the
            // same value is written back.
            DXColor color = toDXColor(value);
            constants.getColor(section, key, color);
            value = toColorValue(color);
        }

        // Builds one light from keys sharing a prefix: index 2 in section "lights0" reads
        // "light_2_type", "light_2_range" and so on. The colours start from the defaults of
        // sLight.
        sLight readLight(iConstants& constants, const std::string& section, unsigned int index)
        {
            const std::string prefix = "light_" + std::to_string(index) + "_";
            sLight light;
            unsigned int type = 0;
            // The cast below checks nothing itself and relies on the limit passed here, the value
            // of kDirectional. A light type numbered above it would need this argument changed as
            // well.
            constants.getUInt(section, prefix + "type", type, 0, 0, static_cast<unsigned int>(eLightType::kDirectional));
            light.type = static_cast<eLightType>(type);
            readColor(constants, section, prefix + "diffuse", light.diffuse);
            readColor(constants, section, prefix + "specular", light.specular);
            readColor(constants, section, prefix + "ambient", light.ambient);
            constants.getVector3(section, prefix + "position", light.position, -kMaxLightNumber, kMaxLightNumber);
            constants.getVector3(section, prefix + "direction", light.direction, -kMaxLightNumber, kMaxLightNumber);
            constants.getFloat(section, prefix + "range", light.range, 0.0f, 0.0f, kMaxLightNumber);
            constants.getFloat(section, prefix + "falloff", light.falloff, 0.0f, 0.0f, kMaxLightNumber);
            constants.getFloat(section, prefix + "attenuation0", light.attenuation0, 0.0f, 0.0f, kMaxLightNumber);
            constants.getFloat(section, prefix + "attenuation1", light.attenuation1, 0.0f, 0.0f, kMaxLightNumber);
            constants.getFloat(section, prefix + "attenuation2", light.attenuation2, 0.0f, 0.0f, kMaxLightNumber);
            // Theta and phi are angles in radians, hence the limit of kPi in place of
            // kMaxLightNumber.
            constants.getFloat(section, prefix + "theta", light.theta, 0.0f, 0.0f, kPi);
            constants.getFloat(section, prefix + "phi", light.phi, 0.0f, 0.0f, kPi);
            // The constants' y axis points up, the game's down.
            light.direction = cVector3(light.direction.x, -light.direction.y, light.direction.z);
            // The constants may give a direction of any length; only its heading is kept. A
            // configured (0, 3, 4) is flipped to (0, -3, 4) and stored as (0, -0.6, 0.8).
            light.direction.normalize();
            return light;
        }
    }

    // The position in the returned vector is the number in the section name, so table 3 comes from
    // "lights3". The result is empty when there are no constants or the table count is refused.
    std::vector<sLightConfig> readLightConfigs()
    {
        std::vector<sLightConfig> tables;
        iConstants* constants = iConstants::getInstance();
        if (!constants)
            return tables;
        int count = 0;
        // The limits passed, -1 and 257, lie one outside the accepted 0 to 256, which leaves room
        // for a bad count to reach the check below and be logged instead of looking like a valid
        // one.
        constants->getInt("lightConfig", "count", count, 0, -1, kMaxTables + 1);
        if (count < 0 || count > kMaxTables)
        {
            debugLog("(EE) cGraphics: %d light tables asked for, none read (at most %d)", count, kMaxTables);
            return tables;
        }
        // Creates every table up front so that the loop can fill tables[i] in place; a section
        // without lights still keeps its slot and later tables keep their numbers.
        tables.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            const std::string section = "lights" + std::to_string(i);
            unsigned int lights = 0;
            constants->getUInt(section, "count", lights, 0, 0, kMaxLights + 1);
            if (lights > kMaxLights)
            {
                debugLog("(EE) cGraphics: light table %d asks for %u lights, %u read", i, lights, kMaxLights);
                // The first 64 lights, 0 to 63, are kept and the rest ignored. The limit of 65
                // passed above serves to tell an excessive count from exactly 64.
                lights = kMaxLights;
            }
            readColor(*constants, section, "ambient", tables[i].m_ambient);
            tables[i].m_lights.reserve(lights);
            for (unsigned int j = 0; j < lights; ++j)
                tables[i].m_lights.push_back(readLight(*constants, section, j));
        }
        return tables;
    }
}
