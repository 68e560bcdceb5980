// Web textures on the real graphics device, fed by the image loader from the loopback server:
// the picture arriving and drawn, the loaded signal, a reset asking again, content that is no
// picture, and a texture gone before its answer.
#include "webtest.h"

#include "../graphics/graphicsfixture.h"
#include "../net/nettest.h"

#include "platform/netpresence.h"
#include "resource/webtexture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;
using graphicstest::makeQuad;

namespace
{
    class WebTextureTest : public graphicstest::GraphicsTest
    {
    protected:
        // One server serves the whole suite. SetUp() checks for each test that it is running.
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            graphicstest::GraphicsTest::SetUp();
            ASSERT_TRUE(s_server && s_server->ok()) << "the loopback server did not start";
            // The order matters: the settings must exist before the online flag is written, and
            // that flag is forced on so that the loader sends whatever the machine's network state
            // is.
            startConfig();
            m_settings->setInt(platform::kNetworkSection, platform::kForceOnlineKey, 1);
            startGraphics();
            m_loader = std::make_unique<cImageLoader>(std::unique_ptr<iHttpTransport>(m_counted));
        }
        void TearDown() override
        {
            // The loader goes first, so no answer can reach a texture while the base fixture takes
            // down the resources and the device.
            m_loader.reset();
            graphicstest::GraphicsTest::TearDown();
        }

        // The resource manager picks the texture's class from the address, and the cast checks
        // that choice. A wrong class is reported but does not end the test, so callers must check
        // for null before using the result.
        cWebTexture* webTexture(const std::string& path)
        {
            auto* texture = dynamic_cast<cWebTexture*>(m_resources->getTexture(s_server->url(path)));
            EXPECT_NE(texture, nullptr) << "a web address did not make a web texture";
            return texture;
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
        // Handed to m_loader in SetUp(), which owns it from then on. The tests keep this pointer
        // only to read the counters.
        webtest::cCountingTransport* m_counted = new webtest::cCountingTransport;
        std::unique_ptr<cImageLoader> m_loader;
    };

    // A listener of the loaded signal.
    struct sListener
    {
        // A count, not a flag, so that a signal sent twice for one picture is noticed.
        int told = 0;
        cWebTexture* with = nullptr;

        void onLoaded(cWebTexture* texture, uint32_t)
        {
            ++told;
            with = texture;
        }
    };
}

TEST_F(WebTextureTest, APictureArrivesIsDrawnTellsItsListenersOnceAndComesBackAfterAReset)
{
    sListener listener;
    cWebTexture* texture = webTexture("/image.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(m_resources->getTexture(s_server->url("/image.png")), texture) << "one resource per address";
    texture->m_on_loaded.connect(&listener, &sListener::onLoaded);
    // The texture object exists at once, but without a picture until the loader has been driven
    // and the answer has come.
    EXPECT_TRUE(texture->isEmpty());
    EXPECT_FALSE(texture->isLoaded());

    ASSERT_TRUE(webtest::runUntil(*m_loader, [&] { return texture->isLoaded(); }));
    EXPECT_EQ(m_counted->m_sent, 1) << "the shared address is asked once";
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(listener.with, texture);
    ASSERT_FALSE(texture->isEmpty());
    EXPECT_EQ(texture->getImageWidth(), 8);
    EXPECT_EQ(texture->getImageHeight(), 8);

    m_graphics->beginFrame();
    // A white quad leaves the picture's colours unchanged, and the pixel read at (20, 20) is the
    // middle of the 40 by 40 area.
    m_graphics->drawSprite(makeQuad(0, 0, 40, 40, 0xFFFFFFFF), texture, 0);
    m_graphics->endFrame();
    const uint32_t drawn = pixel(20, 20) & 0xFFFFFF;
    // Red 200, green 40, blue 40, that is 0xC82828. The mask above drops the alpha byte, and each
    // channel is compared by itself with a tolerance of 2 to allow for rounding on the device.
    const uint32_t want = 200u << 16 | 40u << 8 | 40u;
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int((drawn >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << std::hex << drawn;

    // invalidate() drops both the picture and the loaded state. restore() cannot bring the picture
    // back by itself, so the loader has to be driven a second time.
    texture->invalidate();
    EXPECT_FALSE(texture->isLoaded());
    EXPECT_TRUE(texture->isEmpty());
    texture->restore();
    EXPECT_TRUE(texture->isEmpty()) << "the picture comes back only with the answer";
    ASSERT_TRUE(webtest::runUntil(*m_loader, [&] { return texture->isLoaded(); }));
    EXPECT_FALSE(texture->isEmpty());
    // The signal comes once for each arrival of the picture, so a listener must cope with being
    // told again after a reset.
    EXPECT_EQ(listener.told, 2);
}

TEST_F(WebTextureTest, AnswersThatGiveNoPictureLeaveTheTextureEmptyAndTellListenersOnlyOfAPicture)
{
    // The echo page is JSON, answered with success but no picture: only the trace hears. A PNG
    // that does not decode came as a picture: its listeners are told, the texture stays empty.
    const std::pair<const char*, int> cases[] = {{"/echo", 0}, {"/broken.png", 1}};
    for (const auto& [path, told] : cases)
    {
        // A new listener for each case, so its count starts from 0.
        sListener listener;
        cWebTexture* texture = webTexture(path);
        ASSERT_NE(texture, nullptr);
        texture->m_on_loaded.connect(&listener, &sListener::onLoaded);
        // isLoaded() means that the answer has come, not that there is a picture. Code that needs
        // the picture has to ask isEmpty() as well.
        ASSERT_TRUE(webtest::runUntil(*m_loader, [&] { return texture->isLoaded(); })) << path;
        EXPECT_TRUE(texture->isEmpty()) << path;
        EXPECT_EQ(listener.told, told) << path;
        // No texture memory is in use after either case, so the failed decode left nothing on the
        // device.
        EXPECT_EQ(m_graphics->getTextureMemory(), 0u) << path;
    }
}

TEST_F(WebTextureTest, ATextureGoneBeforeItsAnswerIsNotCalledBack)
{
    cWebTexture* texture = webTexture("/image.png");
    ASSERT_NE(texture, nullptr);
    // Sends the request without waiting for its answer, so the texture is deleted while the
    // transfer is still under way.
    m_loader->update(0.0f);
    ASSERT_EQ(m_counted->m_sent, 1);
    delete texture;
    // Waits until the transfer has finished, because that is the moment when the loader would call
    // the deleted texture. The empty list then shows that the request was dropped too.
    ASSERT_TRUE(webtest::runUntil(*m_loader, [&] { return m_counted->m_finished == 1; }));
    EXPECT_TRUE(m_loader->getRequests().empty());
}
