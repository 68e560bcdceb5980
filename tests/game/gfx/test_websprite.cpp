// Web sprites: the placeholder until the picture arrives (through the web texture's own data
// callback), the take-over at the drawn size, superseded and cancelled requests, and refused
// addresses.
#include "gfxtestkit.h"

#include "gfx/gfxwebsprite.h"
#include "resource/webtexture.h"

#include <vector>

namespace
{
    using namespace gfxtest;

    // No image loader runs here: the addresses never leave the process.
    const std::string kFirst = "http://127.0.0.1:9/first.raw";
    // The https scheme sends the superseding request through the other accepted prefix.
    const std::string kSecond = "https://127.0.0.1:9/second.raw";

    class WebSpriteTest : public GfxTest
    {
    protected:
        // A 64 x 64 placeholder of the green "narrow" picture at (100, 100).
        std::unique_ptr<gfxWebSprite> webSprite()
        {
            // The picture is written before the scene starts and the node is parsed, so the file
            // exists when the sprite asks for it. It is 32 pixels wide and drawn at 64, which
            // keeps the drawn size distinct from the source size.
            writeData("green.raw", rawImage(32, 32, [](int, int) { return kGreen; }));
            startScene();
            auto xml = parseNode("<avatar texture=\"green.raw\" rect=\"0,0,32,32\" sprite_size=\"64,64\" position=\"100,100\"/>");
            auto sprite = std::make_unique<gfxWebSprite>(xml.get(), nullptr);
            EXPECT_EQ(sprite->getDrawnWidth(), 64);
            return sprite;
        }

        // The web texture of an address, with one use of the test's own.
        cWebTexture* webTexture(const std::string& address)
        {
            // The cast gives null if the address yielded another kind of texture. The caller gives
            // its use back with release() and deletes the texture when that returns true.
            return dynamic_cast<cWebTexture*>(m_resources->getTexture(address));
        }

        // The picture arriving as the image loader hands it over: 256 x 256 of one colour.
        static void arrive(cWebTexture* texture, uint32_t color)
        {
            const std::string raw = rawImage(256, 256, [color](int, int) { return color; });
            // The texture travels as a plain integer, so nothing here keeps it alive. The use each
            // test holds does that, even after the sprite has dropped its own.
            cWebTexture::onData(std::vector<uint8_t>(raw.begin(), raw.end()), reinterpret_cast<intptr_t>(texture), true);
        }

        uint32_t drawnAt(gfxWebSprite& sprite, float x, float y)
        {
            // Clearing to black first means a pixel the sprite does not cover reads kBlack and not
            // the previous picture.
            m_renderer->clear(0, 0, 0, 1);
            sprite.render();
            return at(x, y);
        }
    };

    TEST_F(WebSpriteTest, ThePictureReplacesThePlaceholderAtTheDrawnSize)
    {
        auto sprite = webSprite();
        sprite->setUrl(kFirst);
        EXPECT_TRUE(sprite->isLoading());
        EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kGreen));

        // Asked for after setUrl, the address gives the texture the sprite is already waiting on,
        // so the arrival below reaches the sprite.
        cWebTexture* texture = webTexture(kFirst);
        ASSERT_NE(texture, nullptr);
        arrive(texture, kRed);
        EXPECT_FALSE(sprite->isLoading());
        EXPECT_EQ(sprite->getDrawnWidth(), 64);
        EXPECT_EQ(sprite->getDrawnHeight(), 64);
        // The 256-pixel picture keeps the placeholder's drawn width of 64, so the scale becomes 64
        // / 256 = 0.25.
        EXPECT_FLOAT_EQ(sprite->getScale().x, 0.25f);
        EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kRed));
        // The sprite covers 100 to 164 on both axes. At its natural 256 pixels the picture would
        // reach 356 and turn this point red.
        EXPECT_TRUE(near(drawnAt(*sprite, 170, 170), kBlack)); // still 64 x 64

        // A clone shares the picture.
        std::unique_ptr<gfxSprite> copy(sprite->clone());
        EXPECT_FALSE(dynamic_cast<gfxWebSprite&>(*copy).isLoading());
        if (texture->release())
            delete texture;
    }

    TEST_F(WebSpriteTest, OnlyTheLatestRequestIsTakenOverAndAClonePendingTakesItToo)
    {
        auto sprite = webSprite();
        sprite->setUrl(kFirst);
        cWebTexture* first = webTexture(kFirst);
        sprite->setUrl(kSecond);
        cWebTexture* second = webTexture(kSecond);
        // Cloned while the second address is outstanding, the copy must be told of the arrival
        // itself, because the take-over by the original does not reach it.
        std::unique_ptr<gfxSprite> clone(sprite->clone());

        arrive(first, kRed);
        EXPECT_TRUE(sprite->isLoading()) << "an older request's picture landed";
        arrive(second, kBlue);
        EXPECT_FALSE(sprite->isLoading());
        EXPECT_FALSE(dynamic_cast<gfxWebSprite&>(*clone).isLoading());
        EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kBlue));
        for (cWebTexture* texture : {first, second})
            if (texture->release())
                delete texture;
    }

    TEST_F(WebSpriteTest, AnEmptyAddressCancelsThePendingRequest)
    {
        auto sprite = webSprite();
        sprite->setUrl(kFirst);
        cWebTexture* pending = webTexture(kFirst);
        // The count includes the sprite's use and the test's, so a drop of exactly one shows that
        // the sprite gave back its own and nothing more.
        const int usesBefore = pending->getUseCount();
        sprite->setUrl("");
        EXPECT_EQ(pending->getUseCount(), usesBefore - 1);
        arrive(pending, kRed);
        // isLoading() stays true after a cancel: it tells that the placeholder is still shown, not
        // that a request is running.
        EXPECT_TRUE(sprite->isLoading());
        EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kGreen));
        EXPECT_EQ(sprite->getPlaceholder()->getDrawnWidth(), 64);
        if (pending->release())
            delete pending;
    }

    TEST_F(WebSpriteTest, AnAlreadyLoadedPictureIsShownBeforeSetUrlReturns)
    {
        auto sprite = webSprite();
        cWebTexture* texture = webTexture(kFirst);
        // The data arrives before the sprite knows the address, so no later callback will come and
        // setUrl has to take the picture over itself.
        arrive(texture, kRed);
        sprite->setUrl(kFirst);
        EXPECT_FALSE(sprite->isLoading());
        EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kRed));
        if (texture->release())
            delete texture;
    }

    TEST_F(WebSpriteTest, AddressesOtherThanHttpAndHttpsAreRefused)
    {
        auto sprite = webSprite();
        // Besides a relative path and other schemes, the list holds an upper-case scheme and a
        // leading space: the prefix must match exactly, with no trimming or case folding.
        for (const std::string address : {"avatars/friend.raw", "file:///etc/passwd", "ftp://127.0.0.1/a.png", "HTTP://127.0.0.1/a.png", " http://127.0.0.1/a.png"})
        {
            SCOPED_TRACE(address);
            sprite->setUrl(address);
            EXPECT_TRUE(sprite->isLoading());
            // No resource under the address's key means the refusal came before a web texture was
            // made, not after a failed load.
            EXPECT_EQ(m_resources->findResource(cResourceManager::makeKey(address)), nullptr);
            EXPECT_TRUE(near(drawnAt(*sprite, 150, 150), kGreen));
        }
    }
}
