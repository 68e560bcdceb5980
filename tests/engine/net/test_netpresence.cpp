// Network presence: the setting forces the answer either way; anything else leaves it to the
// interfaces.
#include "net/networkpresence.h"
#include "platform/netpresence.h"

#include "nettest.h"

using namespace Engine;

TEST(NetworkPresence, SettingForcesTheAnswer)
{
    const bool detected = isNetworkPresent(); // no settings exist yet
    nettest::cNetSettings settings;
    struct sCase
    {
        std::string value;
        bool present;
    };
    const std::vector<sCase> cases = {
        {"0", false}, {"1", true}, {"-1", detected}, {"", detected}, {"2", detected}, {"yes", detected},
    };
    for (const sCase& c : cases)
    {
        settings->setString(platform::kNetworkSection, platform::kForceOnlineKey, c.value);
        EXPECT_EQ(isNetworkPresent(), c.present) << "\"" << c.value << "\"";
    }
}
