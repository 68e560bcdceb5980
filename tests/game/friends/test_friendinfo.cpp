// The friend record: its default, identity, text form (also followed by a commander's values),
// the escaped name and e-mail, records written before the escapes, and its picture.
#include "common/commander.h"
#include "common/friendinfo.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // The parameters follow the order of the fields in the text form: user id, name, e-mail,
    // picture address.
    cFriendInfo record(const std::string& fuid, const std::string& name, const std::string& email, const std::string& picture)
    {
        cFriendInfo info;
        info.m_fuid = fuid;
        info.m_name = name;
        info.m_email = email;
        info.m_pictureUrl = picture;
        return info;
    }

    std::string written(const cFriendInfo& info)
    {
        std::ostringstream out;
        info.writeToStream(out);
        return out.str();
    }

    TEST(FriendInfo, DefaultsToFakeAndIsKnownByItsExactUserId)
    {
        const cFriendInfo fake;
        // Each of the four fields ends with its own ';', the last one too.
        EXPECT_EQ(written(fake), "fake;fake;fake;fake;");
        // Only the user id decides: the other three fields differ here and the records are still
        // equal, while a change of case in the id makes them differ.
        EXPECT_TRUE(record("1_ab", "Ann", "a@x", "").equals(record("1_ab", "Bob", "b@y", "p")));
        EXPECT_FALSE(record("1_ab", "Ann", "", "").equals(record("1_AB", "Ann", "", "")));
    }

    // Each text is read into a record; what the stream holds after it is what follows the record.
    TEST(FriendInfo, ReadsEachFieldAndLeavesWhatFollowsTheRecord)
    {
        struct sCase
        {
            const char* text;
            cFriendInfo expected;
            // What must still be unread in the stream once the record is taken out of it.
            const char* rest;
        };
        const std::vector<sCase> cases = {
            {"1_a;Ann;a@x;http://p/x?a=1;b=2;", record("1_a", "Ann", "a@x", "http://p/x?a=1;b=2"), ""},
            {"1_a;Ann;a@x;pics/a.png;1 2 0 7 ", record("1_a", "Ann", "a@x", "pics/a.png"), "1 2 0 7 "},
            {"1_a;;a@x;p;", record("1_a", "", "a@x", "p"), ""},
            {"1_a;Ann;;;3 4", record("1_a", "Ann", "", ""), "3 4"},
            {"1_a;Ann;a@x;pics/a.png", record("1_a", "Ann", "a@x", ""), "pics/a.png"},
            // Written before the escapes: a '%' not starting "%3B" or "%25" stays as it is.
            {"1_a;Ann 50%;a%b@x;p;", record("1_a", "Ann 50%", "a%b@x", "p"), ""},
            {"1_a;A%3BB%25C%253B;e%3Bf;p;", record("1_a", "A;B%C%3B", "e;f", "p"), ""},
            {"1_a", record("1_a", "", "", ""), ""},
        };
        for (const sCase& test : cases)
        {
            std::istringstream in(test.text);
            cFriendInfo read;
            read.readFromStream(in);
            EXPECT_EQ(read.m_fuid, test.expected.m_fuid) << test.text;
            EXPECT_EQ(read.m_name, test.expected.m_name) << test.text;
            EXPECT_EQ(read.m_email, test.expected.m_email) << test.text;
            EXPECT_EQ(read.m_pictureUrl, test.expected.m_pictureUrl) << test.text;
            // A text that ends early must not fail the stream, or a caller could not read on from
            // it.
            EXPECT_FALSE(in.fail()) << test.text;
            std::string rest;
            // None of the texts holds a NUL, so this takes everything left, spaces included.
            std::getline(in, rest, '\0');
            EXPECT_EQ(rest, test.rest) << test.text;
        }
    }

    TEST(FriendInfo, SemicolonsAndPercentsSurviveBeforeACommandersValues)
    {
        // Each owner is paired with its exact text. '%' has to be escaped as well as ';': the name
        // "%3B;%" is written "%253B%3B%25", otherwise its literal "%3B" would come back as ';'.
        // The first owner's address keeps its bare ';' before "v=2".
        const std::vector<std::pair<cFriendInfo, std::string>> owners = {
            {record("1_77", "Ann; the \xC3\xA9lite 100%", "ann;work@x", "http://p/a.png;v=2"),
             "1_77;Ann%3B the \xC3\xA9lite 100%25;ann%3Bwork@x;http://p/a.png;v=2;"},
            {record("0_bot_2", "%3B;%", "%25", ""), "0_bot_2;%253B%3B%25;%2525;;"},
        };
        for (const auto& [owner, text] : owners)
        {
            EXPECT_EQ(written(owner), text);
            std::istringstream in(text);
            cFriendInfo read;
            read.readFromStream(in);
            EXPECT_EQ(read.m_name, owner.m_name);
            EXPECT_EQ(read.m_email, owner.m_email);
            EXPECT_EQ(read.m_pictureUrl, owner.m_pictureUrl);

            // The commander's values that follow the record read back too.
            cCommander commander(&owner);
            commander.m_level = 3;
            commander.m_experience = 120.0f;
            cCommander back;
            // The owner's address may itself hold a ';', so reading must find the right end of it
            // before the level and experience.
            ASSERT_TRUE(back.fromText(commander.toText().c_str())) << commander.toText();
            EXPECT_EQ(back.m_owner.m_fuid, owner.m_fuid);
            EXPECT_EQ(back.m_owner.m_name, owner.m_name);
            EXPECT_EQ(back.m_owner.m_email, owner.m_email);
            EXPECT_EQ(back.m_level, 3u);
            EXPECT_EQ(back.m_experience, 120.0f);
        }
    }

    // The name goes through the text converters on writing: what they drop or replace is gone
    // after the first write, and a record read back writes the same text again.
    TEST(FriendInfo, ANameWrittenOnceIsWrittenTheSameAgain)
    {
        using namespace std::string_literals;
        // Each name is paired with what is kept of it. NULs go, and so do byte order marks at the
        // start, even several or behind NULs; a later mark stays. The stray \xFF becomes U+FFFD
        // and the cut-off sequence at the end is dropped. The s suffix keeps embedded NULs in the
        // literal, and the split before "Ann" stops \xBF from taking the 'A' as another hex digit.
        const std::vector<std::pair<std::string, std::string>> names = {
            {"Ann \xC3\xA9", "Ann \xC3\xA9"},
            {"\xEF\xBB\xBF" "Ann", "Ann"},
            {"\0\0\xEF\xBB\xBF"s, ""},
            {"\xEF\xBB\xBF\xEF\xBB\xBF" "Ann", "Ann"},
            {"A\0nn\xEF\xBB\xBF"s, "Ann\xEF\xBB\xBF"},
            {"A\xFFnn\xE2\x82", "A\xEF\xBF\xBDnn"},
        };
        for (const auto& [name, kept] : names)
        {
            const std::string text = written(record("1_a", name, "", "p"));
            EXPECT_EQ(text, "1_a;" + kept + ";;p;") << name;
            std::istringstream in(text);
            cFriendInfo read;
            read.readFromStream(in);
            EXPECT_EQ(written(read), text) << name;
        }
    }

    // Kept outside the function because the source is handed nothing but the address.
    int s_pictureRequests = 0;
    gfxWebSprite* countingSource(const std::string&)
    {
        ++s_pictureRequests;
        return nullptr;
    }

    TEST(FriendInfo, AnEmptyPictureAddressAsksNoSource)
    {
        // The source is shared by all records, so it is taken out again below, before other tests
        // run.
        cFriendInfo::setAvatarSpriteSource(&countingSource);
        s_pictureRequests = 0;
        // The counting source returns null too, so only the count shows that it was not asked.
        EXPECT_EQ(record("1_a", "Ann", "", "").getAvatarSprite(), nullptr);
        EXPECT_EQ(s_pictureRequests, 0);
        record("1_a", "Ann", "", "p.png").getAvatarSprite();
        EXPECT_EQ(s_pictureRequests, 1);
        cFriendInfo::setAvatarSpriteSource(nullptr);
        // With no source set, even a record with an address gets null, and the count stays at 1.
        EXPECT_EQ(record("1_a", "Ann", "", "p.png").getAvatarSprite(), nullptr);
        EXPECT_EQ(s_pictureRequests, 1);
    }
}
