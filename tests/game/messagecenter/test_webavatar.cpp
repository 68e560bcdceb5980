// A friends row's picture from the loopback HTTPS server (trusted through the tests' CA): the
// default picture shows until the downloaded one arrives and takes its place.
#include "messagecentertestkit.h"

#include "../../engine/net/nettest.h"
#include "webtest.h"

#include "gfx/gfxwebsprite.h"
#include "gui/guiimage.h"

namespace
{
    using namespace messagecentertest;

    class WebAvatarTest : public MessageCenterTest
    {
    protected:
        // One server serves the whole suite: it starts before the first test and is released after
        // the last.
        static void SetUpTestSuite() { s_server = std::make_unique<nettest::cTestServer>(); }
        static void TearDownTestSuite() { s_server.reset(); }

        void TearDown() override
        {
            // The loader goes before the base fixture tears down what the test ran on.
            m_loader.reset();
            MessageCenterTest::TearDown();
        }

        static inline std::unique_ptr<nettest::cTestServer> s_server;
        std::unique_ptr<Engine::cImageLoader> m_loader;
    };

    TEST_F(WebAvatarTest, ThePlaceholderShowsUntilTheSendersPictureArrives)
    {
        ASSERT_TRUE(s_server && s_server->ok()) << "the loopback server did not start";
        start();
        // Both settings are written before the transport is created below, so they are in place
        // when it is made.
        m_settings->setString("network", "ca_file", nettest::caFile());
        m_settings->setInt("network", "force_online", 1);
        m_loader = std::make_unique<Engine::cImageLoader>(std::unique_ptr<Engine::iHttpTransport>(Engine::createHttpTransport()));

        cFriendsEventInfoMessage row(3, nullptr, findMessageLayout("friends_ask_for"));
        row.showPicture("https://127.0.0.1:" + std::to_string(s_server->ports().https) + "/image.png");
        auto* icon = dynamic_cast<guiImage*>(row.getChild("message_icon"));
        auto* picture = icon ? dynamic_cast<gfxWebSprite*>(icon->getSprite()) : nullptr;
        ASSERT_NE(picture, nullptr);
        // This must be checked before the loader is run, while the download cannot yet have
        // replaced the placeholder.
        EXPECT_TRUE(picture->isLoading()) << "the default picture shows first";
        // The wait ends when the picture stops loading; a false result means that it never did.
        ASSERT_TRUE(webtest::runUntil(*m_loader, [picture] { return !picture->isLoading(); })) << "the picture never arrived";
        // The width is compared with the default picture's, not the downloaded file's, so the
        // row's look does not depend on the size the server sends.
        EXPECT_EQ(picture->getDrawnWidth(), row.getDefaultAvatar()->getDrawnWidth()) << "at the default picture's size";
    }
}
