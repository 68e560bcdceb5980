// The desktop implementation: every request's answer before and after login, the users file in
// its forms, the built-in friends, the lookups by id and the friend list's bounds.
#include "socialtest.h"

#include "social/desktopfacebook.h"
#include "social/desktopusers.h"
#include "social/facebookcomponent.h"

#include <gtest/gtest.h>

#include "textencoding.h"

#include <filesystem>
#include <functional>
#include <memory>

using namespace socialtest;

namespace
{
    // Drives the desktop facade through its requests and compares the answers that a recording
    // delegate turns into text lines. The tests start with useUsersFile(), which sets the local
    // users back to the built-in ones, writes a users file if one is given, and makes a fresh,
    // logged-out facade. Requests are then made through static calls, which reach that facade, and
    // its delegate records into m_answers, from where take() hands out the lines and empties the
    // record. The local user data belongs to the program and not to the facade, so teardown has to
    // put it back as well.
    class DesktopFacebook : public cSocialTest
    {
    protected:
        void TearDown() override
        {
            // The facade goes first, so none is alive while the local data is restarted and the
            // base fixture is taken down.
            m_component.reset();
            restoreBuiltInUsers();
            cSocialTest::TearDown();
        }

        // Starts a facade on a users file (none for an empty text), from the built-in own account.
        void useUsersFile(const std::string& xml)
        {
            // reset() with a new pointer evaluates its argument first, so without this early reset
            // the new facade would be created while the old one still lived.
            m_component.reset();
            restoreBuiltInUsers();
            // For an empty text nothing is written: restoreBuiltInUsers() has just removed the
            // file, so the facade starts without one.
            if (!xml.empty())
            {
                m_folder.writeData(desktopusers::kUsersFile, xml);
                restart();
            }
            m_component.reset(createFacebookComponent(new cRecordingDelegate(m_answers)));
        }

        // The local data is the program's: a filed own account outlives its file, so the built-in
        // one is filed back and the file removed, leaving the next test the program's start values.
        void restoreBuiltInUsers()
        {
            const sUserData own = desktopusers::builtInOwnUser();
            // Gives one attribute with its leading blank, such as id="1" for the built-in own
            // account. The value is escaped so that a quote or "&" in it cannot break the XML.
            auto attribute = [](const char* name, const std::string& value) {
                return std::string(" ") + name + "=\"" + Engine::escapeXml(value) + "\"";
            };
            // The root's "me" attribute names the child element that holds the own account, here
            // "list". No user elements are written, so the friends stay the built-in ones.
            m_folder.writeData(desktopusers::kUsersFile, "<users me=\"list\"><list><me" + attribute("id", own.id)
                                                             + attribute("name", own.name) + attribute("email", own.email)
                                                             + attribute("avatar", own.avatar) + "/></list></users>");
            // Two rounds are needed. The first reads the file and so replaces a filed own account;
            // the second runs after the removal, so the state left behind is that of a start
            // without a file.
            restart();
            reloadLocalUsers();
            std::filesystem::remove(m_folder.data() + desktopusers::kUsersFile);
            restart();
            reloadLocalUsers();
        }

        std::unique_ptr<cFacebookComponent> m_component;
    };

    // The 17 built-in friends in list order; id 1 is missing because it is the own account.
    const std::string kBuiltInIds = "2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18";
}

TEST_F(DesktopFacebook, EveryRequestAnswersAtOnceBeforeAndAfterLogin)
{
    useUsersFile("");
    // One request with the answer line expected in each login state; an empty text means that no
    // answer may come.
    struct sCase
    {
        const char* name;
        std::function<void()> call;
        const char* loggedOut;
        const char* loggedIn;
    };
    // The request numbers run from 11 to 28 and come back as the last value of an answer, so a
    // line from the wrong request shows up. Login matters for the friend lists and for getUserInfo
    // with a plain id; the sUserLookupId form and getUsersInfo find users in both states. Id "19"
    // is one past the last friend, and getUsersInfo leaves out the unknown id, giving [1,3] for
    // three ids.
    const sCase cases[] = {
        {"refreshInfo", [] { cFacebookComponent::refreshInfo(); }, "", ""},
        {"getUserInfo own", [] { cFacebookComponent::getUserInfo("1", 11, 0); }, "onUserInfo(1,kind3:,11)", "onUserInfo(0,kind2:1,11)"},
        {"getUserInfo me", [] { cFacebookComponent::getUserInfo("me", 12, 0); }, "onUserInfo(1,kind3:,12)", "onUserInfo(0,kind2:1,12)"},
        {"getUserInfo friend", [] { cFacebookComponent::getUserInfo("7", 13, 0); }, "onUserInfo(1,kind3:,13)", "onUserInfo(0,kind2:7,13)"},
        {"getUserInfo absent", [] { cFacebookComponent::getUserInfo("19", 14, 0); }, "onUserInfo(1,kind3:,14)", "onUserInfo(1,kind3:,14)"},
        {"getUserInfo any state", [] { cFacebookComponent::getUserInfo(sUserLookupId{"7"}, 15, 0); },
         "onUserInfoLoaded(0,kind2:7,15)", "onUserInfoLoaded(0,kind2:7,15)"},
        {"getUserInfo any state absent", [] { cFacebookComponent::getUserInfo(sUserLookupId{"x"}, 16, 0); },
         "onUserInfo(1,kind3:,16)", "onUserInfo(1,kind3:,16)"},
        {"getUsersInfo", [] { cFacebookComponent::getUsersInfo({"me", "absent", "3"}, 17, 0); },
         "onUsersInfo(0,[1,3],17)", "onUsersInfo(0,[1,3],17)"},
        {"getUserFriends", [] { cFacebookComponent::getUserFriends("1", 18, 0); }, "onFriends(1,[],18)",
         "onFriends(0,[2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18],18)"},
        {"getUserGameFriends", [] { cFacebookComponent::getUserGameFriends("1", 19, 0); }, "onFriends(1,[],19)",
         "onFriends(0,[2,6,10,14,18],19)"},
        {"getGroupInfo", [] { cFacebookComponent::getGroupInfo("g", 20, 0); }, "onGroupInfo(0,empty,20)", "onGroupInfo(0,empty,20)"},
        {"isUserLikedGroup", [] { cFacebookComponent::isUserLikedGroup("1", "g", 21, 0); },
         "onUserLikedGroup(0,true,21)", "onUserLikedGroup(0,true,21)"},
        {"doUserLikeGroup", [] { cFacebookComponent::doUserLikeGroup("1", "g", 22, 0); }, "", ""},
        {"postFeed", [] { cFacebookComponent::postFeed("t", "m", "l", "p", 23, 0); }, "onFeedPosted(0,true,23)", "onFeedPosted(0,true,23)"},
        {"sendRequest four values", [] { cFacebookComponent::sendRequest("to", "msg", "data", "title", 24, 0); },
         "onRequestSent(0,data,to,24)", "onRequestSent(0,data,to,24)"},
        {"sendRequest two texts", [] { cFacebookComponent::sendRequest("to", "msg", 25, 0); },
         "onRequestDelivered(0,to,25)", "onRequestDelivered(0,to,25)"},
        {"getUserScore", [] { cFacebookComponent::getUserScore("1", 26, 0); }, "onUserScore(0,0,26)", "onUserScore(0,0,26)"},
        {"setUserScore text", [] { cFacebookComponent::setUserScore("1", 900, 27, 0); }, "onUserScoreSet(0,27)", "onUserScoreSet(0,27)"},
        {"setUserScore value", [] { cFacebookComponent::setUserScore(900, 28, 0); }, "onUserScoreStored(0,28)", "onUserScoreStored(0,28)"},
        {"extensions", [] {
             cFacebookComponent::extension19(1, 2);
             cFacebookComponent::extension20(1, 2);
             cFacebookComponent::extension23(1);
             cFacebookComponent::extension24(1, 2, 3);
         }, "", ""},
    };
    // The logged-out round has to come first, since the facade starts logged out and the single
    // login switches it for the second round.
    for (const bool loggedIn : {false, true})
    {
        if (loggedIn)
        {
            cFacebookComponent::login(7, 0);
            // Taking the login's line here also keeps it out of the first case's answers.
            EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onLoginResult(0,2,7)"});
        }
        for (const sCase& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (loggedIn ? ", logged in" : ", logged out"));
            c.call();
            const std::string expected = loggedIn ? c.loggedIn : c.loggedOut;
            const std::vector<std::string> lines = m_answers.take();
            if (expected.empty())
                EXPECT_TRUE(lines.empty());
            else
                EXPECT_EQ(lines, std::vector<std::string>{expected});
        }
    }

    // Logging out answers with request id 0, whatever the caller passed.
    cFacebookComponent::logout(9, 9);
    // The middle value is the new login state, 1, which getLoginState() then confirms; login
    // answered with 2.
    EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onLogoutResult(0,1,0)"});
    EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
    m_component->sendRequestData("to", "msg", "data", 0, 0, 0);
    EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onRequestData(0,data,to,0)"});
}

TEST_F(DesktopFacebook, BuiltInDataNeverNamesARealService)
{
    useUsersFile("");
    cFacebookComponent::login(1, 0);
    cFacebookComponent::getUsersInfo({"1"}, 2, 0);
    // Copied, because the friends request below replaces m_answers.users.
    const sUserData own = m_answers.users.at(0);
    // The name and avatar are compared with themselves, so this line pins the kind, id, email and
    // extra fields; the loop below looks at the other two.
    EXPECT_EQ(own, sUserData(2, "1", own.name, "email_00@example.invalid", own.avatar, "", ""));
    cFacebookComponent::getUserFriends("1", 3, 0);
    const UserList friends = m_answers.users;
    ASSERT_EQ(friends.size(), 17u);
    UserList all = friends;
    // The own account goes last, at index 17, so that an index below friends.size() means a
    // friend.
    all.push_back(own);
    for (size_t i = 0; i < all.size(); ++i)
    {
        const sUserData& user = all[i];
        SCOPED_TRACE(user.id);
        // Friends count from 1 and the own account is 0: index 0 gives email_01, index 9 gives
        // email_10 and index 17, the own account, gives email_00.
        const size_t number = i < friends.size() ? i + 1 : 0;
        EXPECT_EQ(user.email, (number < 10 ? "email_0" : "email_") + std::to_string(number) + "@example.invalid");
        if (i < friends.size())
        {
            // Friend ids start at 2, since 1 is the own account: index 16 is id 18.
            EXPECT_EQ(user.id, std::to_string(i + 2));
        }
        EXPECT_EQ(user.kind, 2);
        EXPECT_FALSE(user.name.empty());
        EXPECT_TRUE(user.extra1.empty() && user.extra2.empty());
        // An avatar service's picture: 32 hexadecimal digits and the three query keys.
        const std::string prefix = "https://avatars.example.invalid/avatar/";
        ASSERT_EQ(user.avatar.compare(0, prefix.size(), prefix), 0) << user.avatar;
        // The search stops at the first character that is no lowercase hexadecimal digit, so it
        // lands on prefix + 32 just when exactly 32 digits stand before the "?".
        EXPECT_EQ(user.avatar.find_first_not_of("0123456789abcdef", prefix.size()), prefix.size() + 32) << user.avatar;
        EXPECT_EQ(user.avatar.substr(prefix.size() + 32), "?rating=g&size=96&default=identicon");
        EXPECT_TRUE(Engine::platform::isBrowserUrl(user.avatar));
    }
}

TEST_F(DesktopFacebook, UsersFileFormsDecideTheOwnAccountAndTheFriends)
{
    const std::string me = "<me id=\"100\" name=\"Filed Me\" email=\"me@example.invalid\" avatar=\"https://a.example.invalid/me.png\"/>";
    struct sCase
    {
        const char* name;
        std::string xml;
        const char* ownId;
        const char* ownName;
        std::string friendIds;
        const char* gameFriendIds;
    };
    // A file counts only if its root's "me" names an existing child; otherwise the built-in data
    // stays. A file with an own account but no users keeps the built-in friends. The damaged text
    // breaks off inside its second user, and the complete first one is still read. Game friends
    // are every fourth friend from the first: positions 0, 4, 8, 12 and 16 of 17 give 2, 6, 10, 14
    // and 18, while "a,b" gives just "a".
    const sCase cases[] = {
        {"no file", "", "1", "Sam Fairweather", kBuiltInIds, "2,6,10,14,18"},
        {"only me", "<users me=\"list\"><list>" + me + "</list></users>", "100", "Filed Me", kBuiltInIds, "2,6,10,14,18"},
        {"two friends", "<users me=\"list\"><list>" + me + "<user id=\"a\" name=\"A\"/><user id=\"b\" name=\"B\"/></list></users>",
         "100", "Filed Me", "a,b", "a"},
        {"root without me", "<users><list><user id=\"a\"/></list></users>", "1", "Sam Fairweather", kBuiltInIds, "2,6,10,14,18"},
        {"me names no child", "<users me=\"other\"><list><user id=\"a\"/></list></users>", "1", "Sam Fairweather", kBuiltInIds,
         "2,6,10,14,18"},
        {"damaged", "<users me=\"list\"><list><user id=\"a\"/><user id=", "1", "Sam Fairweather", "a", "a"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting from the built-in account matters here: without it, "root without me" would
        // still show the "Filed Me" of the case before.
        useUsersFile(c.xml);
        cFacebookComponent::login(1, 0);
        cFacebookComponent::getUserInfo("me", 2, 0);
        ASSERT_EQ(m_answers.users.size(), 1u);
        EXPECT_EQ(m_answers.users[0].id, c.ownId);
        EXPECT_EQ(m_answers.users[0].name, c.ownName);
        // The id "1" is passed even where the own id is "100", and the same local list is
        // expected.
        cFacebookComponent::getUserFriends("1", 3, 0);
        EXPECT_EQ(ids(m_answers.users), c.friendIds);
        cFacebookComponent::getUserGameFriends("1", 4, 0);
        EXPECT_EQ(ids(m_answers.users), c.gameFriendIds);
        m_answers.take();
    }

    // The filed own account outlives its file: only a file's "me" changes it.
    useUsersFile("<users me=\"list\"><list>" + me + "</list></users>");
    // Removed by hand, because useUsersFile("") would also file the built-in own account back.
    std::filesystem::remove(m_folder.data() + desktopusers::kUsersFile);
    restart();
    // This form needs no login, and the new facade has none.
    cFacebookComponent::getUserInfo(sUserLookupId{"me"}, 6, 0);
    EXPECT_EQ(m_answers.users.at(0).id, "100");
    EXPECT_EQ(getLocalFriendAt(0).id, "2");

    // The filed own account keeps its id for getUsersInfo, and a missing attribute reads as empty.
    useUsersFile("<users me=\"list\"><list>" + me + "<user id=\"a\"/></list></users>");
    cFacebookComponent::getUsersInfo({"100", "a", "1"}, 5, 0);
    // The answers keep the order of the request, and "1" still finds the own account although it
    // is filed as "100".
    ASSERT_EQ(ids(m_answers.users), "100,a,100");
    EXPECT_EQ(m_answers.users[1], sUserData(2, "a", "", "", "", "", ""));
    EXPECT_EQ(m_answers.users[0].avatar, "https://a.example.invalid/me.png");
}

TEST_F(DesktopFacebook, LocalFriendsByPositionStayInRange)
{
    useUsersFile("");
    EXPECT_EQ(getLocalFriendAt(0).id, "2");
    EXPECT_EQ(getLocalFriendAt(16).id, "18");
    // 17 is the first position past the end; a negative and a very large one must give the unknown
    // user too.
    for (const int outside : {17, 18, -1, 1 << 30})
        EXPECT_EQ(getLocalFriendAt(outside), sUserData(sUserData::kUnknownUser)) << outside;

    useUsersFile("<users me=\"list\"><list><user id=\"a\"/></list></users>");
    EXPECT_EQ(getLocalFriendAt(0).id, "a");
    // The bound follows the current list: with one filed friend, position 1 is already outside and
    // gives kind 3.
    EXPECT_EQ(getLocalFriendAt(1).kind, 3);
}

// The file is read again at every lookup that reloads, so a changed file counts without a restart.
TEST_F(DesktopFacebook, LookupsReadTheUsersFileAgain)
{
    useUsersFile("<users me=\"list\"><list><user id=\"a\"/></list></users>");
    // Replaces the file behind the running facade, with no restart() before the lookup.
    m_folder.writeData(desktopusers::kUsersFile, "<users me=\"list\"><list><user id=\"b\"/></list></users>");
    cFacebookComponent::getUserInfo(sUserLookupId{"b"}, 1, 0);
    EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onUserInfoLoaded(0,kind2:b,1)"});
}
