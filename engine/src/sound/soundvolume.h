// The one rule for volumes from settings and callers: kept within 0 to 1.
#pragma once

namespace Engine
{
    // Values below 0 (and a value that is not a number) become 0, values above 1 become 1.
    inline float clampVolume(float volume)
    {
        if (!(volume >= 0.0f))
            return 0.0f;
        return volume > 1.0f ? 1.0f : volume;
    }
}
