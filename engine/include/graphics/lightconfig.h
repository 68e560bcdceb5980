// The light tables of lit meshes, read from the constants: lights and an ambient colour each.
#pragma once

#include "device/device.h"
#include "dxcolor.h"

#include <vector>

namespace Engine
{
    struct sLightConfig
    {
        std::vector<sLight> m_lights;
        ColorValue m_ambient;
    };

    // Reads the light tables from the constants ("lightConfig" and "lights0", "lights1", ...);
    // no tables without a constants object.
    std::vector<sLightConfig> readLightConfigs();
}
