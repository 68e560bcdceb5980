// The web pictures of the running game: with the online services the shell makes the image loader
// and its frame steps it, so a friend's avatar from the loopback HTTPS server (trusted through
// the tests' CA) reaches its texture, and a picture that does not decode tells its listener.
// Without a services address there is no loader, and none after shut-down.
#include "shelltestkit.h"

#include "../../engine/net/nettest.h"

#include "config/settings.h"
#include "friends/someservice.h"
#include "gfx/gfxwebsprite.h"
#include "resource/imageloader.h"
#include "resource/resourcemanager.h"
#include "resource/webtexture.h"
#include "services/servicemanager.h"

#include <chrono>
#include <string>
#include <thread>

using namespace shelltest;

namespace
{
    struct sLoadedListener
    {
        int told = 0;
        void onLoaded(Engine::cWebTexture*, uint32_t) { ++told; }
    };
}

TEST_F(ShellTest, WithTheOnlineServicesTheFrameBringsTheWebPictures)
{
    ASSERT_NO_FATAL_FAILURE(startEngine());
    while (!initGameStep())
    {
    }
    EXPECT_EQ(Engine::cImageLoader::getInstance(), nullptr) << "no services address, no loader";
    stopEngine();

    const nettest::cTestServer server;
    ASSERT_TRUE(server.ok()) << "the loopback server did not start";
    const std::string https = "https://127.0.0.1:" + std::to_string(server.ports().https);
    ASSERT_NO_FATAL_FAILURE(startEngine());
    Engine::iSettings* settings = Engine::iSettings::getInstance();
    // A closed port: the services document never comes, the library still starts.
    settings->setString(zbk::kSettingsSection, "services_url", "https://127.0.0.1:" + std::to_string(server.ports().closed) + "/services.xml");
    settings->setString("network", "ca_file", nettest::caFile());
    settings->setInt("network", "force_online", 1);
    while (!initGameStep())
    {
    }
    ASSERT_NE(Engine::cImageLoader::getInstance(), nullptr);
    cSomeService* social = cSomeService::getInstance();
    ASSERT_NE(social, nullptr);
    gfxWebSprite* avatar = social->getAvatar(https + "/image.png");
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isLoading()) << "the placeholder first";
    auto* broken = dynamic_cast<Engine::cWebTexture*>(Engine::iResourceManager::getInstance()->getTexture(https + "/broken.png"));
    ASSERT_NE(broken, nullptr);
    sLoadedListener listener;
    broken->m_on_loaded.connect(&listener, &sLoadedListener::onLoaded);

    // Only the game's frames step the loader.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((avatar->isLoading() || !broken->isLoaded()) && std::chrono::steady_clock::now() < guard)
    {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(avatar->isLoading()) << "the avatar never arrived";
    ASSERT_NE(avatar->getTexture(), nullptr);
    EXPECT_EQ(avatar->getTexture()->getImageWidth(), 8);
    ASSERT_TRUE(broken->isLoaded());
    EXPECT_EQ(listener.told, 1) << "the undecodable picture told its listener";
    EXPECT_TRUE(broken->isEmpty());
    broken->m_on_loaded.disconnect(&listener, &sLoadedListener::onLoaded);

    stopEngine();
    EXPECT_EQ(Engine::cImageLoader::getInstance(), nullptr) << "gone at shut-down";
}
