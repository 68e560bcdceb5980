// The friend and commander avatars: the default avatar at its place plus the hotspot under the
// frame at its offset, a picture of another size drawn in the box and given back unchanged, the
// commander's level and hidden new-skill sign, a node without a default avatar, and a friend
// record whose picture comes from the web through the social service.
#include "widgetskit.h"
#include "webpictures.h"

#include "common/friendinfo.h"
#include "controls/commanderavatar.h"
#include "friends/someservice.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guitext.h"

#include <memory>

namespace
{
    using namespace tournamentwidgetstest;

    // A red 40 x 40 box at (100, 100) shown 10 right and 5 down, a blue frame strip at (-10, -10)
    // from it, and for the commander a level text and a green new-skill box.
    std::string avatarNode(bool withDefault = true, const std::string& extra = "")
    {
        return "<avatar avatar_hotspot=\"10,5\">" + (withDefault ? box("def_avatar", 100, 100, 40, 40, "FFFF0000") : std::string()) +
               box("frame", -10, -10, 60, 6, "FF0000FF") + extra + "</avatar>";
    }

    const std::string kCommanderParts =
        "<level font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\" position=\"4,4\"/>" +
        box("new_skill", 30, 30, 8, 8, "FF00FF00");

    class AvatarsTest : public WidgetsTest
    {
    protected:
        void SetUp() override
        {
            WidgetsTest::SetUp();
            // The social service's default picture (a white 32 x 32 box, which tints nothing), for the web case.
            writeData("common/app_settings.xml", "<app_settings><some_service_settings>" + box("def_avatar", 0, 0, 32, 32, "FFFFFFFF") +
                                                     "</some_service_settings></app_settings>");
            startWidgets();
        }
    };

    TEST_F(AvatarsTest, WithoutAPictureTheDefaultAvatarShowsAtItsPlacePlusTheHotspotUnderTheFrame)
    {
        cFriendAvatar avatar;
        avatar.load(node(avatarNode()));
        avatar.draw();
        EXPECT_TRUE(near(at(112, 107), kRed));
        EXPECT_TRUE(near(at(148, 143), kRed));
        EXPECT_TRUE(near(at(105, 103), kBlack)) << "the box is moved by the hotspot";
        EXPECT_TRUE(near(at(120, 93), kBlue)) << "the frame from the box's own place";

        // The box moves, the frame follows.
        clearFrame();
        avatar.setPosition(Engine::cVector2(300, 200));
        avatar.draw();
        EXPECT_TRUE(near(at(312, 207), kRed));
        EXPECT_TRUE(near(at(320, 193), kBlue));
    }

    TEST_F(AvatarsTest, APictureOfAnotherSizeFillsTheBoxAndIsGivenBackUnchanged)
    {
        cFriendAvatar avatar;
        avatar.load(node(avatarNode()));
        std::unique_ptr<gfxSprite> picture = plainSprite(20, 20, kGreen);
        picture->setPosition(Engine::cVector2(500, 400));
        picture->setHotspot(3, 4);
        picture->setAnchor(5);
        avatar.setPicture(picture.get());
        avatar.draw();
        EXPECT_TRUE(near(at(112, 107), kGreen));
        EXPECT_TRUE(near(at(148, 143), kGreen)) << "drawn at the default's size";
        EXPECT_TRUE(near(at(120, 93), kBlue)) << "the frame over it";
        EXPECT_POINT(picture->getPosition(), Engine::cVector2(500, 400));
        EXPECT_EQ(picture->getDrawnWidth(), 20);
        EXPECT_EQ(picture->getDrawnHeight(), 20);
        EXPECT_EQ(picture->getHotspot().x, 3);
        EXPECT_EQ(picture->getHotspot().y, 4);
        EXPECT_EQ(picture->getAnchor(), 5u);
    }

    TEST_F(AvatarsTest, TheCommanderShowsItsLevelFromOneAndKeepsTheNewSkillSignHidden)
    {
        cCommanderAvatar avatar;
        avatar.load(node(avatarNode(true, kCommanderParts)));
        ASSERT_NE(avatar.getLevel(), nullptr);
        ASSERT_NE(avatar.getNewSkill(), nullptr);
        avatar.setLevel(0);
        EXPECT_EQ(avatar.getLevel()->getText(), L"1");
        avatar.setLevel(11);
        EXPECT_EQ(avatar.getLevel()->getText(), L"12");
        EXPECT_EQ(avatar.getLevelText(), L"12");
        EXPECT_FALSE(avatar.isNewSkillShown());
        avatar.draw();
        EXPECT_TRUE(near(at(134, 134), kRed)) << "no new-skill sign over the box";

        // Without a level text nothing shows it, and nothing breaks.
        cCommanderAvatar bare;
        bare.load(node(avatarNode()));
        bare.setLevel(3);
        EXPECT_EQ(bare.getLevel(), nullptr);
        bare.draw();
    }

    TEST_F(AvatarsTest, ANodeWithoutADefaultAvatarDrawsNothing)
    {
        std::unique_ptr<gfxSprite> picture = plainSprite(20, 20, kGreen);
        cCommanderAvatar avatar;
        avatar.load(node(avatarNode(false, kCommanderParts)));
        avatar.setPicture(picture.get());
        avatar.setLevel(2);
        avatar.setPosition(Engine::cVector2(100, 100));
        avatar.draw();
        for (const auto& [x, y] : {std::pair{112.0f, 107.0f}, {120.0f, 93.0f}, {92.0f, 92.0f}, {10.0f, 10.0f}})
            EXPECT_TRUE(near(at(x, y), kBlack)) << x << "," << y;
    }

    TEST_F(AvatarsTest, AFriendRecordsPictureArrivesFromTheWebInTheBox)
    {
        cWebPictures pictures(*m_settings);
        ASSERT_TRUE(cWebPictures::server().ok());
        cSomeService service(nullptr);
        cFriendInfo owner;
        owner.m_pictureUrl = cWebPictures::server().url("/image.png");
        gfxWebSprite* picture = owner.getAvatarSprite();
        ASSERT_NE(picture, nullptr);

        cFriendAvatar avatar;
        avatar.load(node(avatarNode()));
        avatar.setPicture(picture);
        ASSERT_TRUE(pictures.runUntil([&] { return !picture->isLoading(); }));
        avatar.draw();
        EXPECT_TRUE(near(at(112, 107), kServerRed, 6)) << std::hex << at(112, 107);
        EXPECT_TRUE(near(at(148, 143), kServerRed, 6)) << "the web picture at the box's size";
        EXPECT_EQ(picture->getDrawnWidth(), 32) << "the service's picture keeps its own size";
    }
}
