// The standings row: places as medals or numbers, the user taken from a standings entry (with
// a web picture, then none), the player's own row against the others, the parts' order and
// places, and a second award.
#include "widgetskit.h"
#include "webpictures.h"

#include "events/tournamenteventinfo.h"
#include "gfx/gfxfont.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"
#include "tournament/friendrow.h"

#include <algorithm>
#include <memory>

namespace
{
    using namespace tournamentwidgetstest;

    // Each user made here has the same id, so the tests tell them apart by name and picture
    // address. Leaving the avatar out gives an empty address, the case without a web picture.
    sUserData user(const char* name, const std::string& avatar = "")
    {
        return sUserData(sUserData::kNetworkUser, "1_77", name, "", avatar, "", "");
    }

    class FriendRowTest : public WidgetsTest
    {
    protected:
        void SetUp() override
        {
            WidgetsTest::SetUp();
            startWidgets();
        }

        // With no element given, the row is built from the layout's "friend" template. The call
        // needs the WidgetsTest:: prefix because the parameter named element hides the method. A
        // new row shows the name Ann and the score 250 until setUser replaces them.
        std::unique_ptr<cFriend> row(bool player, Engine::iXML* element = nullptr)
        {
            return std::make_unique<cFriend>(5, element ? element : WidgetsTest::element("friend"), 11, 3, 250, user("Ann"), 250, player);
        }

        // The right field is used as the width here, not as an edge. The rectangle comes back as a
        // copy, so a test can keep it and compare it with the sprite after later calls.
        static Engine::cRect prizeRect(cFriend& row)
        {
            Engine::cRect rect;
            row.getPrizeImage()->getSprite()->getRect(rect);
            return rect;
        }

        // Looks for the very object in the row's list of parts. A medal or text can exist and
        // still not be in the list, which is how the row switches between the two.
        static bool hasPart(cFriend& row, guiObject* part)
        {
            const auto& parts = row.getParts();
            return std::find(parts.begin(), parts.end(), part) != parts.end();
        }
    };

    // The medals lie side by side on one texture, and the rectangle loaded from the template is
    // the first of them. Place 2 is one width further: a rectangle with left 10 and width 30 would
    // move to left 40.
    TEST_F(FriendRowTest, PlacesOneToThreeShowTheirMedalAndOthersTheNumber)
    {
        std::unique_ptr<cFriend> friendRow = row(false);
        ASSERT_NE(friendRow->getPrizeImage(), nullptr);
        const Engine::cRect loaded = prizeRect(*friendRow);
        ASSERT_GT(loaded.right, 0.0f);

        friendRow->setPlace(2);
        EXPECT_EQ(prizeRect(*friendRow).left, loaded.left + loaded.right) << "the second medal, one width right";
        EXPECT_EQ(prizeRect(*friendRow).right, loaded.right);
        EXPECT_TRUE(hasPart(*friendRow, friendRow->getPrizeImage()));
        EXPECT_FALSE(hasPart(*friendRow, friendRow->getPlaceText()));

        // From 4 on the number takes the medal's place in the list, so the two are not shown
        // together.
        friendRow->setPlace(4);
        EXPECT_EQ(friendRow->getPlaceText()->getText(), L"4");
        EXPECT_TRUE(hasPart(*friendRow, friendRow->getPlaceText()));
        EXPECT_FALSE(hasPart(*friendRow, friendRow->getPrizeImage()));

        // Going back to place 1 must give exactly the loaded rectangle, so the shift has to be
        // counted from that one and not from the medal shown last.
        friendRow->setPlace(1);
        EXPECT_EQ(prizeRect(*friendRow), loaded);
        EXPECT_FALSE(hasPart(*friendRow, friendRow->getPlaceText()));
        EXPECT_TRUE(hasPart(*friendRow, friendRow->getPrizeImage()));

        // The same place again leaves everything as it stands.
        const size_t parts = friendRow->getParts().size();
        // The odd rectangle is a marker: if setting the same place did its work again, the marker
        // would be overwritten with the medal's rectangle.
        friendRow->getPrizeImage()->getSprite()->setRect(Engine::cRect(1, 2, 3, 4));
        friendRow->setPlace(1);
        EXPECT_EQ(friendRow->getParts().size(), parts);
        EXPECT_EQ(prizeRect(*friendRow), Engine::cRect(1, 2, 3, 4));

        // Place 0 lies outside 1 to 3 and so gets the number. The count of parts stays the same
        // because the number comes in as the medal goes out.
        friendRow->setPlace(0);
        EXPECT_EQ(friendRow->getPlaceText()->getText(), L"0");
        EXPECT_TRUE(hasPart(*friendRow, friendRow->getPlaceText()));
        EXPECT_EQ(friendRow->getParts().size(), parts);
    }

    TEST_F(FriendRowTest, PartsAreDrawnInTheOrderAddedAndASecondAwardChangesTheText)
    {
        std::unique_ptr<cFriend> friendRow = row(false);
        friendRow->setPlace(5);
        friendRow->setAward(3);
        // The list holds the underline, name and score first. The place and award texts follow in
        // the order of the two calls above, and there is no background because this is not the
        // player's row.
        const std::vector<guiObject*> expected = {friendRow->getUnderline(), friendRow->getNameText(), friendRow->getScoreText(),
                                                  friendRow->getPlaceText(), friendRow->getAwardText()};
        EXPECT_EQ(friendRow->getParts(), expected);
        EXPECT_EQ(friendRow->getAwardText()->getText(), L"3");

        friendRow->setAward(7);
        EXPECT_EQ(friendRow->getParts(), expected) << "the award text is a part once";
        EXPECT_EQ(friendRow->getAwardText()->getText(), L"7");

        // Every part sits at origin + row position + its template position.
        friendRow->setOffset(Engine::cVector2(10, 20));
        friendRow->setPosition(Engine::cVector2(100, 200));
        // The row hands its origin and position to its parts as their offset: 10 + 100 = 110 and
        // 20 + 200 = 220. The row's own position stays free of the origin.
        for (guiObject* part : friendRow->getParts())
            EXPECT_POINT(part->getOffset(), Engine::cVector2(110, 220));
        EXPECT_POINT(friendRow->getPosition(), Engine::cVector2(100, 200));
        EXPECT_EQ(friendRow->getNameText()->getText(), L"Ann");
        EXPECT_EQ(friendRow->getScoreText()->getText(), L"250");
    }

    // The same template gives both rows; the player flag alone picks the larger fonts, the other
    // text places and the larger avatar and frame.
    TEST_F(FriendRowTest, OnlyThePlayersRowHasTheBackgroundAndThePlayersSizes)
    {
        std::unique_ptr<cFriend> other = row(false);
        std::unique_ptr<cFriend> player = row(true);
        EXPECT_EQ(other->getNameText()->getFont()->getMultiplier(), 1.0f);
        EXPECT_EQ(player->getNameText()->getFont()->getMultiplier(), 1.25f);
        EXPECT_EQ(player->getScoreText()->getFont()->getMultiplier(), 1.25f);
        EXPECT_POINT(other->getNameText()->getPosition(), Engine::cVector2(70, 14));
        EXPECT_POINT(player->getNameText()->getPosition(), Engine::cVector2(84, 10));
        EXPECT_POINT(player->getScoreText()->getPosition(), Engine::cVector2(196, 10));
        EXPECT_EQ(other->getAvatarScale(), 1.0f);
        EXPECT_EQ(other->getFrameScale(), 1.0f);
        EXPECT_EQ(player->getAvatarScale(), 1.15f);
        EXPECT_EQ(player->getFrameScale(), 1.15f);

        // The background stands out of the row's left end, where nothing else is drawn.
        other->setPosition(Engine::cVector2(100, 100));
        // The row starts at x 100 and the point read is at 96, four pixels to its left, where the
        // background alone can colour it.
        other->draw();
        EXPECT_TRUE(near(at(96, 120), kBlack)) << std::hex << at(96, 120);
        clearFrame();
        player->setPosition(Engine::cVector2(100, 100));
        player->draw();
        // The wide tolerance of 40 asks for a clear difference from black, so a nearly black pixel
        // would not pass as the background.
        EXPECT_FALSE(near(at(96, 120), kBlack, 40)) << "the player's background";
        clearFrame();
        // The flag can also change on a finished row, and the background must go with it. The
        // frame is cleared first, or the earlier drawing would still be there at the point read.
        player->setIsPlayer(false);
        player->draw();
        EXPECT_TRUE(near(at(96, 120), kBlack));
    }

    TEST_F(FriendRowTest, APlayersTemplateWithoutItsScalesKeepsScaleOne)
    {
        Engine::iXML* bare = node("<friend><user_name font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/>"
                                  "<score font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/>"
                                  "<place font=\"fonts/regular_16.fnt\" texture=\"fonts/regular_16.png\" localized=\"0\"/></friend>");
        std::unique_ptr<cFriend> player = row(true, bare);
        EXPECT_EQ(player->getNameText()->getFont()->getMultiplier(), 1.0f);
        EXPECT_EQ(player->getScoreText()->getFont()->getMultiplier(), 1.0f);
        EXPECT_EQ(player->getAvatarScale(), 1.0f);
        // Nothing optional: no medal, underline, background or award; places and awards still work.
        player->setPlace(2);
        player->setAward(4);
        // The name and the score are the two parts. Place 2 calls for a medal the template lacks,
        // and the award has no text to show, so neither adds one.
        EXPECT_EQ(player->getParts().size(), 2u);
        player->setPlace(6);
        // Place 6 needs the number, which this template does have, so the third part appears.
        EXPECT_EQ(player->getParts().size(), 3u);
        player->draw();
    }

    TEST_F(FriendRowTest, TheUsersWebPictureShowsAndAnEmptyAddressShowsThePlaceholder)
    {
        cWebPictures pictures(*m_settings);
        ASSERT_TRUE(cWebPictures::server().ok());
        // The entry's values differ from those the row was built with, such as 1300 against 250,
        // so the checks below show that setUser replaced them.
        sTournamentUser entry;
        entry.uid = 42;
        entry.urank = 7;
        entry.uscore = 1300;
        entry.user = user("Bea", cWebPictures::server().url("/image.png"));
        std::unique_ptr<cFriend> friendRow = row(false);
        friendRow->setUser(entry);
        EXPECT_EQ(friendRow->getUserId(), 42);
        EXPECT_EQ(friendRow->getRank(), 7);
        EXPECT_EQ(friendRow->getEntryScore(), 1300);
        EXPECT_EQ(friendRow->getScore(), 1300);
        EXPECT_EQ(friendRow->getScoreText()->getText(), L"1300");
        EXPECT_EQ(friendRow->getNameText()->getText(), L"Bea");
        // The picture arrives while the loop runs. Drawing before loading ends would show the
        // placeholder and not the server's red.
        ASSERT_TRUE(pictures.runUntil([&] { return !friendRow->getAvatar()->isLoading(); }));
        friendRow->setPosition(Engine::cVector2(100, 100));
        friendRow->draw();
        EXPECT_TRUE(near(at(130, 127), kServerRed, 6)) << std::hex << at(130, 127);

        // The same entry is used again with just its user changed. An empty address leaves the
        // avatar in its loading state, which here means the placeholder is showing.
        entry.user = user("Cid");
        friendRow->setUser(entry);
        EXPECT_TRUE(friendRow->getAvatar()->isLoading()) << "the placeholder again";
        // Without clearing, red left from the first drawing could remain at the point read.
        clearFrame();
        friendRow->draw();
        EXPECT_FALSE(near(at(130, 127), kServerRed, 6));
    }
}
