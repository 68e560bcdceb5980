// Starting the library from the user's settings (section "zbk"): nothing starts without a
// services address, and no key or address is ever traced.
#include "services/servicemanager.h"

#include "config/settings.h"

#include <climits>

namespace zbk
{
    namespace
    {
        // The billing client is not part of this game: its bit never counts.
        constexpr int kServiceBilling = 0x01;
        constexpr int kDefaultFlags = 0x3E;
        constexpr int kDefaultPlatform = 4;
        // Every client selection bit, the billing one included.
        constexpr int kAllFlags = 0x3F;
        // The platform codes the services know fit in a byte.
        constexpr int kMaxPlatform = 255;
    }

    bool createServiceManagerFromSettings()
    {
        Engine::iSettings* settings = Engine::iSettings::getInstance();
        if (!settings)
            return false;
        std::string url;
        if (!settings->getString(kSettingsSection, "services_url", url) || url.empty())
            return false;
        // No key is built in.
        std::string signingKey;
        settings->getString(kSettingsSection, "signing_key", signingKey);
        int flags = kDefaultFlags;
        settings->getInt(kSettingsSection, "services_flags", flags, 0, kAllFlags);
        int userId = 0;
        settings->getInt(kSettingsSection, "user_id", userId, 0, INT_MAX);
        int platform = kDefaultPlatform;
        settings->getInt(kSettingsSection, "platform", platform, 0, kMaxPlatform);
        createServiceManager(signingKey, url, flags & ~kServiceBilling, &userId, platform);
        // A signature under an empty key proves nothing: without a key requests go unsigned.
        if (signingKey.empty())
            getServiceManager()->clearSigningKey();
        return true;
    }
}
