// Reads the transport's settings. Nothing here can turn TLS verification off.
#include "transportsettings.h"

#include "config/settings.h"

namespace Engine
{
    namespace
    {
        const char* const kSection = "network";

        // A positive number from the settings, held at max (an hour, or a gigabyte), else the default.
        long positiveSetting(iSettings& settings, const char* key, long fallback, int max)
        {
            int value = 0;
            if (settings.getInt(kSection, key, value, 0, max) && value > 0)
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
        result.connectTimeoutMs = positiveSetting(*settings, "connect_timeout_ms", result.connectTimeoutMs, 3600 * 1000);
        result.lowSpeedLimit = positiveSetting(*settings, "low_speed_limit", result.lowSpeedLimit, 1024 * 1024 * 1024);
        result.lowSpeedTime = positiveSetting(*settings, "low_speed_time", result.lowSpeedTime, 3600);
        settings->getString(kSection, "ca_file", result.caFile);
        result.maxAnswerBytes = positiveSetting(*settings, "max_answer_bytes", result.maxAnswerBytes, 1024 * 1024 * 1024);
        return result;
    }
}
