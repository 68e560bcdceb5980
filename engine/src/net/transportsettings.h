// The transport's time-outs and extra CA file, read from the settings' "network" section
// (connect_timeout_ms, low_speed_limit, low_speed_time, ca_file, max_answer_bytes) with defaults
// when the settings or a key are missing.
#pragma once

#include <string>

namespace Engine
{
    struct sTransportSettings
    {
        // Longest wait for a connection (with the TLS handshake), in milliseconds.
        long connectTimeoutMs = 15000;
        // A transfer slower than lowSpeedLimit bytes per second for lowSpeedTime seconds fails.
        long lowSpeedLimit = 1;
        long lowSpeedTime = 30;
        // A CA file trusted besides the system's; empty for none.
        std::string caFile;
        // The largest answer kept; a longer one fails the transfer instead of filling memory.
        long maxAnswerBytes = 64L * 1024 * 1024;
    };

    // The settings as they stand now; values that make no sense keep their defaults.
    sTransportSettings readTransportSettings();
}
