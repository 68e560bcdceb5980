// The game program against the loopback services server: its settings written under the test's
// home (the services address, the test CA, the network on), orders to the server's control path,
// the named profile's properties file, and a collected hero without a commander, whose tap in the
// shop's collections opens the invite view (the way to the desktop social network's login).
#pragma once

#include "menuprogram.h"
#include "services/servicestest.h"

#include "common/herotowerproperties.h"
#include "config/constants.h"
#include "config/settings.h"
#include "file/filemanagerimpl.h"
#include "net/httptransport.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace socialprogram
{
    using namespace menuprogram;

    // Writes the program's settings under home: the services address, the test CA, the network on.
    inline void configureServices(const std::string& home, const std::string& documentUrl)
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        const std::string oldHome = old ? old : "";
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        {
            const std::filesystem::path program = qmtest::pathFromEnvironment("QM_GAME_PROGRAM");
            Engine::cFileManager files(Engine::utf8ToWide(program.parent_path().string() + "/"), "pack",
                                       Engine::readApplicationDirectory);
            Engine::cResourceManager resources;
            Engine::cConstants constants("sys/constants.xml");
            Engine::cSettings settings("sys/settings.xml");
            settings.setString("network", "ca_file", nettest::caFile());
            settings.setInt("network", "force_online", 1);
            settings.setString("zbk", "services_url", documentUrl);
            settings.setString("zbk", "signing_key", servicestest::kSigningKey);
        }
        setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
    }

    // An order to the server's control path, over its plain port.
    inline void control(nettest::cTestServer& server, const std::string& order)
    {
        std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
        nettest::sCompletion done;
        ASSERT_TRUE(transport->post(server.url("/control").c_str(), 0, {}, order, nettest::keep(done), 0));
        ASSERT_TRUE(nettest::pumpUntil(*transport, [&done] { return done.calls > 0; }));
        ASSERT_TRUE(done.result.succeeded()) << done.result.errorText;
    }

    // A hero without a commander in the collection: a tap on it opens the invite view.
    inline void giveCollectedHero(const std::string& path)
    {
        const cHeroTowerProperties hero(0, 0.0f, 0, 0, nullptr);
        setProperties(path, {intProperty("hero_towers_in_collection", 1), intProperty("hero_towers_in_collection_additional", 1),
                             {"hero_towers_in_collection_0_slot", hero.toString(), "String"}});
    }
}
