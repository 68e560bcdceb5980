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
#include "file/crypt.h"
#include "file/filemanagerimpl.h"
#include "net/httptransport.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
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

    inline std::string property(const std::string& key, const std::string& value, const char* type)
    {
        return "<p n=\"" + key + "\" v=\"" + value + "\" t=\"" + type + "\" />\n";
    }

    // A hero without a commander in the collection: a tap on it opens the invite view.
    inline void giveCollectedHero(const std::string& path)
    {
        std::string text = readUserFile(path);
        ASSERT_NE(text.rfind("</props>"), std::string::npos) << text;
        for (const char* key : {"hero_towers_in_collection", "hero_towers_in_collection_additional"})
            text = std::regex_replace(text, std::regex(std::string("<p n=\"") + key + "\" [^\n]*\n"), "");
        const cHeroTowerProperties hero(0, 0.0f, 0, 0, nullptr);
        text.insert(text.rfind("</props>"), property("hero_towers_in_collection", "1", "Int") +
                                                property("hero_towers_in_collection_additional", "1", "Int") +
                                                property("hero_towers_in_collection_0_slot", hero.toString(), "String"));
        Engine::cCryptFile file(path, Engine::kGenericWrite, Engine::kCreateAlways);
        ASSERT_EQ(file.write(text.data(), static_cast<uint32_t>(text.size())), text.size());
    }

    // The properties file of the profile of that name under home; empty when it is not listed.
    inline std::string profileText(const std::string& home, const std::string& name = "Bob")
    {
        const std::string folder = home + "/quillmarch/profiles/";
        const std::string profiles = readUserFile(folder + "profiles.xml");
        std::smatch id;
        if (!std::regex_search(profiles, id, std::regex("Name=\"" + name + "\"[^>]*ID=\"([0-9]+)\"|ID=\"([0-9]+)\"[^>]*Name=\"" + name + "\"")))
            return std::string();
        const std::string number = id[1].matched ? id[1].str() : id[2].str();
        return folder + std::string(8 - std::min<size_t>(8, number.size()), '0') + number + ".xml";
    }
}
