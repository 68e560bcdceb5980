// The message rows on the build's layouts: their texts, their pictures, their read state.
#include "messagecentertestkit.h"

#include "events/actionforevent.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"

namespace
{
    using namespace messagecentertest;

    class MessageRowTest : public MessageCenterTest
    {
    protected:
        // Gives null when the child is not a guiImage, so callers assert on the result before
        // using it.
        guiImage* image(cMessage& row, const char* name) { return dynamic_cast<guiImage*>(row.getChild(name)); }
    };

    TEST_F(MessageRowTest, EmptyTextsKeepTheLayoutsAndMissingChildrenReadEmpty)
    {
        start();
        cMessage row(3, nullptr, findMessageLayout("welcome_message"));
        const std::wstring title = row.getTitle();
        // With an empty layout title the next comparison would hold even if the empty text had
        // replaced it.
        ASSERT_FALSE(title.empty());
        row.setTitle(L"");
        EXPECT_EQ(row.getTitle(), title);
        row.setTitle(L"Hello");
        EXPECT_EQ(row.getTitle(), L"Hello");
        row.setDescription(L"");
        EXPECT_FALSE(row.getDescription().empty());
        row.setProcessText(L"Take");
        EXPECT_EQ(row.getProcessText(), L"Take");

        cMessage bare(4, nullptr, findMessageLayout("recieve_stars"));
        EXPECT_EQ(bare.getProcessText(), L"") << "a row without \"process\"";
        // Nothing is expected of these two calls except that they return: null sprites must be
        // harmless on this layout too.
        bare.setSenderIcon(nullptr);
        bare.setMessageIcon(nullptr);
        EXPECT_TRUE(bare.isChecked()) << "a row without an action counts as done";
        EXPECT_FALSE(bare.isUnread());
    }

    TEST_F(MessageRowTest, TheSenderIconHidesWithoutASpriteAndShowsACopyOfOne)
    {
        start();
        cMessage row(3, nullptr, findMessageLayout("friends_ask_for"));
        guiImage* sender = image(row, "sender_icon");
        ASSERT_NE(sender, nullptr);
        gfxSprite picture(findMessageLayout("friends_ask_for"), "def_avatar");
        row.setSenderIcon(&picture);
        // The sprite is a local declared after the row and so destroyed before it; a row that kept
        // its address would be left with a dangling pointer.
        EXPECT_NE(sender->getSprite(), &picture) << "the image owns a copy";
        EXPECT_TRUE(sender->isVisible());
        row.setSenderIcon(nullptr);
        EXPECT_FALSE(sender->isVisible());
        row.setSenderIcon(&picture);
        EXPECT_FALSE(sender->isVisible()) << "a picture does not show a hidden image again";
    }

    TEST_F(MessageRowTest, AWebRowLoadsOnlyWebAddressesOverItsDefaultPicture)
    {
        start();
        cFriendsEventInfoMessage row(3, nullptr, findMessageLayout("friends_ask_for"));
        ASSERT_NE(row.getDefaultAvatar(), nullptr);
        guiImage* icon = image(row, "message_icon");
        ASSERT_NE(icon, nullptr);
        // The pointer is kept for comparison: a refused address must leave this very sprite in
        // place, not an equal one.
        gfxSprite* layoutIcon = icon->getSprite();
        // An empty address, a relative path and two other schemes are all refused; the https
        // address below is accepted.
        for (const char* address : {"", "pictures/friend.png", "ftp://host/a.png", "file:///etc/passwd"})
        {
            row.showPicture(address);
            EXPECT_EQ(icon->getSprite(), layoutIcon) << address;
        }
        row.showPicture("https://127.0.0.1:9/friend.png");
        auto* picture = dynamic_cast<gfxWebSprite*>(icon->getSprite());
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture, row.getDefaultAvatar()) << "the icon shows a copy of the default picture";
        EXPECT_TRUE(picture->isLoading()) << "the placeholder shows until the picture arrives";

        cTournamentEventInfoMessage plain(4, nullptr, findMessageLayout("welcome_message"));
        EXPECT_EQ(plain.getDefaultAvatar(), nullptr) << "no \"def_avatar\", no default picture";
        // There is no default picture to copy here, and the case passes if the call simply
        // returns.
        plain.showPicture("https://127.0.0.1:9/friend.png");
    }

    TEST_F(MessageRowTest, ARowIsUnreadWhileItsEventWaitsUnseen)
    {
        start();
        cEventInfo* event = postMessage("welcome_message");
        cMessage* row = m_center->findMessageByEventId(event->m_id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->isUnread());
        EXPECT_FALSE(row->isChecked());
        // Only the event changes, with no update of the row in between, so the row must read its
        // state from the event each time it is asked.
        event->m_isOld = true;
        EXPECT_FALSE(row->isUnread());

        // A row outliving its event reads as read and done.
        cEventInfo* other = postMessage("start_bonus_action");
        // Built by hand, outside the centre, so the test owns this row and deletes it at the end.
        // Its action is made from the event, which has to happen before the event is delivered.
        cMessage* orphan = new cMessage(99, createPlainMessageAction(*other), findMessageLayout("start_bonus_action"));
        // The event must not be used through this pointer afterwards.
        deliver(other, 3);
        EXPECT_FALSE(orphan->isUnread());
        // The unread state is asked for straight after the delivery, but the checked state only
        // after an update; no time needs to pass, so zero is enough.
        orphan->update(0.0f);
        EXPECT_TRUE(orphan->isChecked());
        delete orphan;
    }
}
