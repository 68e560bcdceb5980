// The delegate keeps the online login bound to the player's social account: through the real
// services manager, login client, transport and loopback server, a record answer binds kind 1
// only when the login client's account differs, never after an error; the page-like answer.
#include "servicestest.h"

#include "friends/survivalfbdelegate.h"

#include "services/loginclient.h"
#include "services/servicemanager.h"
#include "services/transports/servicenames.h"

using namespace servicestest;

namespace
{
    const std::string kBindPath = "/login/quillmarch/bind_social_network";

    class AccountBinding : public cServicesTest
    {
    protected:
        void SetUp() override
        {
            cServicesTest::SetUp();
            zbk::loginReconnectCountdown() = 1.0f;
        }
        void TearDown() override { zbk::destroyServiceManager(); }

        size_t binds()
        {
            size_t count = 0;
            for (const sLogged& entry : serverLog())
                count += entry.path == kBindPath;
            return count;
        }
    };

    TEST_F(AccountBinding, ARecordBindsOnlyAnotherAccountAndNeverAfterAnError)
    {
        int userId = 0;
        zbk::createServiceManager(kSigningKey, documentUrl(), 0x10, &userId, 4);
        auto* login = dynamic_cast<zbk::cLoginClient*>(zbk::getServiceManager()->getClient(zbk::names::kLogin));
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(pumpService(*zbk::getServiceManager(), [&] { return login->isReady() && !login->getSessionKey().empty(); }));

        cSurvivalFBDelegate delegate;
        const sUserData player(2, "net-1", "Me", "", "", "", "");
        delegate.onUserInfo(1, player, 0);
        EXPECT_EQ(binds(), 0u);
        delegate.onUserInfo(0, player, 0);
        ASSERT_TRUE(pumpService(*zbk::getServiceManager(), [&] { return login->getUserInfo().social_accounts.count(1) > 0; }));
        EXPECT_EQ(binds(), 1u);
        EXPECT_EQ(serverLog().back().value("network_user_id"), "net-1");

        // Bound already: nothing more; another account binds again.
        delegate.onUserInfo(0, player, 0);
        EXPECT_EQ(binds(), 1u);
        delegate.onUserInfo(0, sUserData(2, "net-2", "Me", "", "", "", ""), 0);
        ASSERT_TRUE(pumpService(*zbk::getServiceManager(), [&] {
            const auto& accounts = login->getUserInfo().social_accounts;
            return accounts.count(1) > 0 && accounts.at(1) == "net-2";
        }));
        EXPECT_EQ(binds(), 2u);
    }
}
