// Reads the transport's settings. Nothing here can turn TLS verification off.
#include "transportsettings.h"

#include "config/settings.h"

namespace Engine
{
    namespace
    {
        const char* const kSection = "network";

        // A positive number from the settings, else the default.
        long positiveSetting(iSettings& settings, const char* key, long fallback)
        {
            int value = 0;
            if (settings.getInt(kSection, key, value) && value > 0)
                return value;
            return fallback;
        }
    }

    sTransportSettings readTransportSettings()
    {
        sTransportSettings result;
        iSettings* settings = iSettings::getInstance();
        if (!settings)
            return result;
        result.connectTimeoutMs = positiveSetting(*settings, "connect_timeout_ms", result.connectTimeoutMs);
        result.lowSpeedLimit = positiveSetting(*settings, "low_speed_limit", result.lowSpeedLimit);
        result.lowSpeedTime = positiveSetting(*settings, "low_speed_time", result.lowSpeedTime);
        settings->getString(kSection, "ca_file", result.caFile);
        result.maxAnswerBytes = positiveSetting(*settings, "max_answer_bytes", result.maxAnswerBytes);
        return result;
    }
}
