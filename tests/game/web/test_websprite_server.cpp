// Web sprites fed by the image loader from the loopback server: the picture replaces the
// placeholder at the drawn size, and an address without a picture leaves the placeholder.
#include "gfxtestkit.h"
#include "webtest.h"

#include "../../engine/net/nettest.h"

#include "gfx/gfxwebsprite.h"
#include "platform/netpresence.h"

namespace
{
    using namespace gfxtest;

    // The server's /image.png is 8 x 8 of this colour.
    constexpr uint32_t kServerRed = 0xFFC82828;

    // The cases share one loopback server, started once for the suite, while the loader, the
    // transport and the sprite are built anew for each case, so a picture fetched by one case
    // cannot show up through another case's sprite.
    class WebSpriteServerTest : public GfxTest
    {
    protected:
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }

        void SetUp() override
        {
            GfxTest::SetUp();
            ASSERT_TRUE(s_server && s_server->ok()) << "the loopback server did not start";
            writeData("green.raw", rawImage(32, 32, [](int, int) { return kGreen; }));
            startConfig();
            m_settings->setInt(platform::kNetworkSection, platform::kForceOnlineKey, 1);
            startGraphics(960, 640);
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(1000, m_graphics->getWidth(), m_graphics->getHeight());
            // The loader's unique_ptr takes over the transport here. m_counted stays as a plain
            // pointer for reading its counters and is valid only as long as m_loader lives.
            m_loader = std::make_unique<cImageLoader>(std::unique_ptr<iHttpTransport>(m_counted));
            auto xml = parseNode("<avatar texture=\"green.raw\" rect=\"0,0,32,32\" sprite_size=\"64,64\" position=\"100,100\"/>");
            m_sprite = std::make_unique<gfxWebSprite>(xml.get(), nullptr);
        }

        void TearDown() override
        {
            // The order is the reverse of SetUp: the sprite goes before the loader, and both go
            // before the base class takes its part down.
            m_sprite.reset();
            m_loader.reset();
            GfxTest::TearDown();
        }

        // The sprite drawn alone on black; the colour at a game point inside and one outside.
        std::pair<uint32_t, uint32_t> drawn()
        {
            m_renderer->beginScene();
            m_renderer->clear(0, 0, 0, 1);
            m_sprite->render();
            // The sprite covers 100 to 164 on both axes, so 150 lies inside and 170 outside. Drawn
            // at the placeholder's own 32 pixels it would end at 132, and the inner point would be
            // black.
            const std::pair<uint32_t, uint32_t> colors{at(150, 150), at(170, 170)};
            m_renderer->endScene();
            return colors;
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
        webtest::cCountingTransport* m_counted = new webtest::cCountingTransport;
        std::unique_ptr<cImageLoader> m_loader;
        std::unique_ptr<gfxWebSprite> m_sprite;
    };

    TEST_F(WebSpriteServerTest, ThePictureFromTheServerReplacesThePlaceholder)
    {
        EXPECT_TRUE(near(drawn().first, kGreen));
        m_sprite->setUrl(s_server->url("/image.png"));
        // setUrl only starts the request. The test has not updated the loader yet, so the next
        // drawing must still be green.
        EXPECT_TRUE(m_sprite->isLoading());
        EXPECT_TRUE(near(drawn().first, kGreen)) << "the placeholder shows while the picture is on its way";

        ASSERT_TRUE(webtest::runUntil(*m_loader, [this] { return !m_sprite->isLoading(); }));
        const auto [inside, outside] = drawn();
        // The 8 x 8 picture must be stretched to 64 x 64 to reach the point at 150; at its own
        // size it would end at 108.
        EXPECT_TRUE(near(inside, kServerRed, 6)) << std::hex << inside;
        EXPECT_TRUE(near(outside, kBlack)) << "the picture keeps the placeholder's drawn size";
        EXPECT_EQ(m_sprite->getDrawnWidth(), 64);
    }

    TEST_F(WebSpriteServerTest, AnAddressWithoutAPictureLeavesThePlaceholder)
    {
        m_sprite->setUrl(s_server->url("/missing.png"));
        // The wait is on the transport's count of finished requests, not on the sprite. The five
        // updates that follow give the loader time to act on the answer before the placeholder is
        // checked.
        ASSERT_TRUE(webtest::runUntil(*m_loader, [this] { return m_counted->m_finished == 1; }));
        for (int frame = 0; frame < 5; ++frame)
            m_loader->update(0.0f);
        EXPECT_TRUE(near(drawn().first, kGreen));
    }
}
