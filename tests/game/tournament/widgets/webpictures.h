// The loopback picture server (its /image.png is 8 x 8 of kServerRed) and an image loader over
// the real transport, for the widgets whose pictures come from the web.
#pragma once

#include "webtest.h"

#include "../../../engine/net/nettest.h"

#include "config/settings.h"
#include "platform/netpresence.h"

#include <memory>

namespace tournamentwidgetstest
{
    constexpr uint32_t kServerRed = 0xFFC82828;

    class cWebPictures
    {
    public:
        // Online for the network check, and the loader.
        explicit cWebPictures(Engine::cSettings& settings)
        {
            settings.setInt(platform::kNetworkSection, platform::kForceOnlineKey, 1);
            m_loader = std::make_unique<Engine::cImageLoader>(std::make_unique<webtest::cCountingTransport>());
        }

        static nettest::cTestServer& server()
        {
            static nettest::cTestServer s_server;
            return s_server;
        }

        // Runs the loader until done() holds; false after the bound.
        bool runUntil(const std::function<bool()>& done) { return webtest::runUntil(*m_loader, done); }

    private:
        std::unique_ptr<Engine::cImageLoader> m_loader;
    };
}
