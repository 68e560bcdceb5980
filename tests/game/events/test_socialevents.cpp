// The friends, tournament and share-with-friends records over a real profile: hostile fuids and
// texts through the events file and a restart, the tournament's two places and type, an older
// file, which notices are kept, the message texts, and the sharing challenge on the manual clock.
#include "progressfixture.h"
#include "recordingnotices.h"

#include "events/eventhandler.h"
#include "events/eventsstore.h"
#include "events/freemoneyeventinfo.h"
#include "events/friendseventinfo.h"
#include "events/sharewithfriendsevent.h"
#include "events/tournamenteventinfo.h"

#include "file/filemanager.h"
#include "file/ifile.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using progresstest::cRecordingNotices;
using progresstest::ProgressTest;

namespace
{
    cFriendInfo makeFriend(const std::string& fuid, const std::string& name)
    {
        cFriendInfo info;
        info.m_fuid = fuid;
        info.m_name = name;
        info.m_email = fuid + "@mail";
        info.m_pictureUrl = "https://pics/" + fuid;
        return info;
    }

    // The numbers follow from the place, so a swapped field or player is noticed. Place 1 gives
    // uid 101, uscore 899, score 50 and award 2; place 2 gives 102, 898, 100 and 0.
    sTournamentUser makePlayer(const std::string& fuid, int place)
    {
        sTournamentUser player;
        player.user = sUserData(sUserData::kNetworkUser, fuid, "P " + fuid, "", "https://pics/" + fuid, "", "");
        player.uid = 100 + place;
        player.urank = 4;
        player.uscore = 900 - place;
        player.place = place;
        player.score = 50 * place;
        player.award = place == 1 ? 2 : 0;
        return player;
    }

    // Holds the current store by pointer, so that a test can replace it and load the events file
    // as a new run of the program would.
    class SocialEventsTest : public ProgressTest
    {
    protected:
        SocialEventsTest()
        {
            // Sets the bonuses' own amounts, 5 for mopub and 4 for dailyvideo, which the sharing
            // tests compare with the challenge's 50. It is in place before a test loads its state.
            dataFile("bank/free_page.xml", "<bank><free_actions><mopub amount=\"5\" coldown=\"1\" reward_type=\"stars\"/>"
                                           "<dailyvideo amount=\"4\" coldown=\"1\" reward_type=\"stars\"/></free_actions></bank>");
        }
        ~SocialEventsTest() override
        {
            // The global pointer is cleared first, so that nothing reaches the store through it
            // while the store is being destroyed.
            setEventsStore(nullptr);
            m_store.reset();
        }
        // Replaces the store and registers the new one. The assignment destroys the previous
        // store, so references to it from an earlier call, and pointers to its records, must not
        // be used afterwards. The new store starts without the saved records until load() is
        // called.
        cEventsStore& newStore()
        {
            setEventsStore(nullptr);
            m_store = std::make_unique<cEventsStore>();
            setEventsStore(m_store.get());
            return *m_store;
        }
        void writeEventsFile(const std::string& text)
        {
            // Written straight to the file the store loads from, so a test can supply text that
            // the store itself would not save. A failed ASSERT here leaves only this helper, not
            // the calling test.
            std::unique_ptr<Engine::iFile> file(m_files->createFile(cEventsStore::getEventsFileName(), true));
            ASSERT_TRUE(file);
            file->write(text.data(), text.size());
        }
        // The challenge's settings: 2 hours, 10 stars, the listed names with 50 each.
        void shareSettings(const std::string& targets)
        {
            // The tests call this before loadState(), so that the settings are there when the
            // state and the challenge are created.
            dataFile("game/default_events.xml", "<default_events><share_with_friends hours=\"2\" reward=\"10\">" + targets +
                                                    "</share_with_friends></default_events>");
        }
        void advanceSeconds(uint64_t seconds) { m_clock.advanceMicroseconds(seconds * 1000000); }

        std::unique_ptr<cEventsStore> m_store;
    };
}

TEST_F(SocialEventsTest, HostileFuidsAndTextsSurviveARestart)
{
    loadState();
    cEventsStore& store = newStore();
    // Holds the characters XML must escape, both kinds of quote, and an accented letter that takes
    // two bytes in UTF-8.
    const std::string awkward = "&<b>\"q\" 'x' caf\xC3\xA9";
    sFriendsEventData friends;
    friends.m_sender = makeFriend("a b@c", awkward);
    // None of these fuids is a legal element name. On saving, each awkward byte becomes an
    // underscore and two hex digits: "&" is 0x26, so "z&9" is stored under "friends_z_269". The
    // list is out of order on purpose, to show that loading sorts it.
    friends.m_friends = {makeFriend("z&9", "zed"), makeFriend("10 x", "ten"), makeFriend("\xC3\xBC@1", "umlaut")};
    store.postEvent(new cFriendsEventInfo("friends_ask_for", friends), 0);

    sTournamentEventData result;
    result.users = {makePlayer("u 2", 2), makePlayer("u@1", 1)};
    result.uid = 7;
    result.urank = 3;
    result.uscore = 1234;
    result.user = sUserData(sUserData::kNetworkUser, "me&you", awkward, "m@x", "https://me", "", "");
    result.score = 99;
    // Differs from the 1 that opens the reward below, so a load that copied one place over the
    // other would be caught.
    result.place = 2;
    result.award = 5;
    result.tournament_type = 1;
    result.reward = sTournamentReward{1, 4, 3, 30, 400, -1, {1, 2, 3, 4, 5, 6}};
    result.msg_text = L"<won> & \"cheered\" \u00e9";
    store.postEvent(new cTournamentEventInfo("nt_tournament_win", result), 0);
    // The same data under another name: only the name decides whether the notice is kept.
    store.postEvent(new cTournamentEventInfo("nt_tournament_lead", result), 0);
    // This update also writes the events file, which is parsed next.
    store.update(0.0f);

    // The file parses and holds the two kept records.
    Engine::cXML written(cEventsStore::getEventsFileName());
    // Three records were posted; the lead notice is the one left out.
    EXPECT_EQ(written.getChildCount(), 2);

    restart();
    // The earlier reference, store, is dead from here on, since this call destroys the store it
    // names.
    cEventsStore& fresh = newStore();
    fresh.load();
    // Loaded records are looked up only after an update, as the other tests that load a file also
    // do.
    fresh.update(0.0f);
    EXPECT_EQ(fresh.findEventByName("nt_tournament_lead"), nullptr) << "a lead notice lasts only while the program runs";

    // The cast also checks that the record came back as its own class and not as a plain event.
    auto* friendsBack = dynamic_cast<cFriendsEventInfo*>(fresh.findEventByName("friends_ask_for"));
    ASSERT_NE(friendsBack, nullptr);
    const sFriendsEventData& data = friendsBack->getData();
    EXPECT_EQ(data.m_sender.m_fuid, "a b@c");
    EXPECT_EQ(data.m_sender.m_name, awkward);
    EXPECT_EQ(data.m_sender.m_email, "a b@c@mail");
    EXPECT_EQ(data.m_sender.m_pictureUrl, "https://pics/a b@c");
    ASSERT_EQ(data.m_friends.size(), 3u);
    // Back in the order of their element names: "friends_10_20x", "friends__c3_bc_401", "friends_z_269".
    EXPECT_EQ(data.m_friends[0].m_fuid, "10 x");
    EXPECT_EQ(data.m_friends[1].m_fuid, "\xC3\xBC@1");
    EXPECT_EQ(data.m_friends[1].m_name, "umlaut");
    EXPECT_EQ(data.m_friends[2].m_fuid, "z&9");
    Engine::iXML* saved = nullptr;
    Engine::iXML* child = nullptr;
    // The document parsed before the restart is still in memory. Its first child is the friends
    // record, which was posted first.
    ASSERT_TRUE(written.getChildAt(0, saved, nullptr));
    EXPECT_TRUE(saved->getChild("friends_z_269", child)) << "the fuid made a valid element name";

    auto* win = dynamic_cast<cTournamentEventInfo*>(fresh.findEventByName("nt_tournament_win"));
    ASSERT_NE(win, nullptr);
    const sTournamentEventData& back = win->getData();
    EXPECT_EQ(back.place, 2) << "the place shown keeps its own value";
    EXPECT_EQ(back.reward, result.reward);
    EXPECT_EQ(back.tournament_type, 1);
    // The kind is not written, so a network user comes back as an unknown one.
    EXPECT_EQ(back.user.kind, sUserData::kUnknownUser) << "only the user's four texts are kept";
    EXPECT_EQ(std::make_tuple(back.user.id, back.user.name, back.user.email, back.user.avatar),
              std::make_tuple(result.user.id, result.user.name, result.user.email, result.user.avatar));
    // The wide text passes through the file with its brackets, quotes and accented letter
    // unchanged.
    EXPECT_EQ(back.msg_text, result.msg_text);
    EXPECT_EQ(std::make_tuple(back.uid, back.urank, back.uscore, back.score, back.award), std::make_tuple(7, 3, 1234, 99, 5));
    ASSERT_EQ(back.users.size(), 2u);
    // The order comes from the escaped names: a space is 0x20 and "@" is 0x40, so "u 2" sorts
    // before "u@1".
    EXPECT_EQ(back.users[0].user.id, "u 2") << "players come back in element-name order";
    EXPECT_EQ(back.users[1].user.id, "u@1");
    // These are the values makePlayer() gives for place 1: uid 101, uscore 900 - 1 and score 50 *
    // 1.
    EXPECT_EQ(std::make_tuple(back.users[1].uid, back.users[1].urank, back.users[1].uscore, back.users[1].place,
                              back.users[1].score, back.users[1].award),
              std::make_tuple(101, 4, 899, 1, 50, 2));
}

TEST_F(SocialEventsTest, AnOlderFileReadsItsOnePlaceIntoBoth)
{
    loadState();
    // The older form has a single place attribute and children with arbitrary names. Type 5 must
    // load as a tournament record and type 6 as a friends record, as the casts below require. The
    // action has spaces around it and a second word, to show how it is trimmed.
    writeEventsFile("<main><event id=\"3\" event_type=\"5\" unique_name=\"nt_tournament_recieved_gift\" place=\"7\" "
                    "tournament_type=\"1\" rank=\"2\" action=\"  nt_tournament_recieved_gift  extra\">"
                    "<anything fuid=\"b\"/><also fuid=\"a\"/><zz fuid=\"c\"/></event>"
                    "<event id=\"4\" event_type=\"6\" unique_name=\"friends_new_friend_appeared\"/></main>");
    cEventsStore& store = newStore();
    store.load();
    store.update(0.0f);
    auto* gift = dynamic_cast<cTournamentEventInfo*>(store.findEventByName("nt_tournament_recieved_gift"));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getData().place, 7);
    // There is no separate reward place in the file, so the 7 must fill this one too.
    EXPECT_EQ(gift->getData().reward.position, 7u);
    EXPECT_EQ(gift->getData().tournament_type, 1);
    // Only the first word of the action is kept, without the spaces around it.
    EXPECT_EQ(gift->m_action, "nt_tournament_recieved_gift");
    ASSERT_EQ(gift->getData().users.size(), 3u);
    // The elements sort as also, anything, zz, which gives the fuids a, b, c although the file
    // lists b first.
    EXPECT_EQ(gift->getData().users[0].user.id, "a") << "any child is a player, in element-name order";
    EXPECT_EQ(gift->getData().users[2].user.id, "c");
    auto* friends = dynamic_cast<cFriendsEventInfo*>(store.findEventByName("friends_new_friend_appeared"));
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->getData().m_sender.m_fuid, "") << "absent attributes give empty texts";
    EXPECT_TRUE(friends->getData().m_friends.empty());
}

TEST_F(SocialEventsTest, NoticesKeptAcrossRestartsAndTheirIcons)
{
    sTournamentEventData data;
    data.users = {makePlayer("over", 1)};
    struct sCase { const char* name; bool kept; bool icon; };
    // Each row gives a name, whether the notice is kept and whether it has an icon. Three names
    // are kept; overtake alone has an icon, though it is not kept. An unknown name gets neither.
    for (const sCase& c : {sCase{"nt_tournament_ended", false, false}, sCase{"nt_tournament_win", true, false},
                           sCase{"nt_tournament_lead", false, false}, sCase{"nt_tournament_overtake", false, true},
                           sCase{"nt_tournament_add_users", true, false}, sCase{"nt_tournament_recieved_gift", true, false},
                           sCase{"nt_tournament_new", false, false}, sCase{"something_else", false, false}})
    {
        // Built on the stack and never posted, so these answers must not depend on a store.
        cTournamentEventInfo event(c.name, data);
        EXPECT_EQ(event.canShow(), c.kept) << c.name;
        EXPECT_EQ(event.getMessageIcon() != nullptr, c.icon) << c.name;
    }
    cFriendsEventInfo asked("friends_ask_for", sFriendsEventData{});
    EXPECT_NE(asked.getMessageIcon(), nullptr);
    cFriendsEventInfo other("hello", sFriendsEventData{});
    EXPECT_EQ(other.getMessageIcon(), nullptr);
}

TEST_F(SocialEventsTest, MessageTextsFillTheirPlaceholders)
{
    loadState();
    sFriendsEventData friends;
    friends.m_sender = makeFriend("s1", "Sam");
    // Read from the settings, so the expected text follows the bonus if its value changes.
    const std::wstring bonus = std::to_wstring(getAppSettings().newFriendBonus);
    struct sFriendsCase { const char* name; bool withList; const wchar_t* text; std::wstring expected; };
    // Which placeholder is filled depends on the name. The reply fills only its first %d, with the
    // sender's name. The skill event puts the sender in %d and the first friend's fuid, f1 rather
    // than Fay, in %s; with no friend the %s stays. The request and unknown names leave the text
    // as it is.
    for (const sFriendsCase& c : {sFriendsCase{"friends_ask_for", true, L"%s %d", L"%s %d"},
                                  sFriendsCase{"friends_response_ask_for", true, L"%d and %d", L"Sam and %d"},
                                  sFriendsCase{"friends_new_friend_appeared", true, L"%s gives %d", L"Sam gives " + bonus},
                                  sFriendsCase{"watch_new_skill_event", true, L"%d's %s", L"Sam's f1"},
                                  sFriendsCase{"watch_new_skill_event", false, L"%d's %s", L"Sam's %s"},
                                  sFriendsCase{"other", true, L"%d %s", L"%d %s"}})
    {
        // The same data serves each case, so the list left by the previous one has to go first.
        friends.m_friends.clear();
        if (c.withList)
            friends.m_friends = {makeFriend("f1", "Fay")};
        cFriendsEventInfo event(c.name, friends);
        EXPECT_EQ(event.formatDescription(c.text), c.expected) << c.name;
    }

    sTournamentEventData data;
    data.place = 4;
    data.msg_text = L"Anna and Bo joined";
    struct sTournamentCase { const char* name; bool withUsers; const wchar_t* text; const wchar_t* expected; };
    // The ended notice replaces each %rank_down, while lead fills only the first %d, so "%d %d"
    // gives "4 %d". Added users ignore the given text and show msg_text. A gift names its first
    // player and leaves %s alone when there is none. A win changes nothing here.
    for (const sTournamentCase& c :
         {sTournamentCase{"nt_tournament_ended", false, L"%rank_down of %rank_down", L"4 of 4"},
          sTournamentCase{"nt_tournament_lead", false, L"%d %d", L"4 %d"},
          sTournamentCase{"nt_tournament_overtake", false, L"place %d", L"place 4"},
          sTournamentCase{"nt_tournament_add_users", false, L"ignored", L"Anna and Bo joined"},
          sTournamentCase{"nt_tournament_recieved_gift", true, L"from %s", L"from P g"},
          sTournamentCase{"nt_tournament_recieved_gift", false, L"from %s", L"from %s"},
          sTournamentCase{"nt_tournament_win", false, L"%d %rank_down", L"%d %rank_down"}})
    {
        data.users.clear();
        if (c.withUsers)
            data.users = {makePlayer("g", 1)};
        cTournamentEventInfo event(c.name, data);
        EXPECT_EQ(event.formatDescription(c.text), c.expected) << c.name;
    }
}

TEST_F(SocialEventsTest, SharingChallengeCompletesInTimeOrRunsOut)
{
    // Nothing listed, or only names without a record: the first update completes with the stars.
    for (const char* targets : {"", "<event name=\"ghost\" reward=\"50\"/>"})
    {
        // Written before loadState(), so that each pass starts from its own list.
        shareSettings(targets);
        cGameState& state = loadState();
        cRecordingNotices notices;
        cEventsStore& store = newStore();
        // Taken before the challenge is posted, so the difference is what the challenge paid.
        const int stars = state.getStars();
        auto* challenge = new cShareWithFriendsEvent();
        store.postEvent(challenge, 0);
        store.update(0.0f);
        // A second update must not pay again: the total below allows the 10 stars once.
        store.update(0.0f);
        EXPECT_TRUE(challenge->isDone()) << targets;
        EXPECT_EQ(state.getStars(), stars + 10) << targets;
        // Both are stopped so that the next pass can load a new state with other settings.
        stopState();
        stopServices();
    }
}

// Follows two listed bonuses from their own amounts, through the challenge's amounts, and back to
// their own once it is done.
TEST_F(SocialEventsTest, SharingChallengeListsItsBonuses)
{
    shareSettings("<event name=\"mopub\" reward=\"50\"/><event name=\"dailyvideo\" reward=\"50\"/>");
    cGameState& state = loadState();
    cRecordingNotices notices;
    cEventsStore& store = newStore();
    auto* post = new cFreeMoneyEventInfo("mopub");
    auto* tweet = new cFreeMoneyEventInfo("dailyvideo");
    store.postEvent(post, 0);
    store.postEvent(tweet, 0);
    store.update(0.0f);
    // Takes this bonus before the challenge exists, so that the challenge has a finished one to
    // offer again.
    post->markDone();
    store.update(0.0f);
    EXPECT_EQ(post->getAmount(), 5) << "no challenge: the bonus's own amount";

    // A new challenge offers the taken bonus again and pays its own amounts meanwhile.
    auto* challenge = new cShareWithFriendsEvent();
    // Creating the challenge is enough to reopen the bonus; it has not been posted yet. It finds
    // the record through the global store, so newStore() has to come first.
    EXPECT_FALSE(post->isDone());
    EXPECT_EQ(store.getPendingState(post), 0);
    // The bonus that was still open keeps its state, while the reopened one is back at 0.
    EXPECT_EQ(store.getPendingState(tweet), 1);
    store.postEvent(challenge, 0);
    store.update(0.0f);
    // Read only now, so that stars earned before the challenge do not count.
    int stars = state.getStars();
    post->markDone();
    store.update(0.0f);
    EXPECT_EQ(state.getStars(), stars + 50) << "a listed bonus pays the challenge's amount";
    EXPECT_FALSE(challenge->isDone()) << "one listed bonus is still open";
    stars = state.getStars();
    tweet->markDone();
    store.update(0.0f);
    // The extra update gives the challenge a turn after the last bonus has been collected.
    store.update(0.0f);
    EXPECT_TRUE(challenge->isDone());
    // The two payments together are 60 stars.
    EXPECT_EQ(state.getStars(), stars + 50 + 10) << "the last bonus, then the challenge's stars";
    EXPECT_EQ(tweet->getAmount(), 4) << "once done, the bonuses pay their own amounts again";

    // Saved as a 64-bit finish time.
    Engine::cXML written(cEventsStore::getEventsFileName());
    Engine::iXML* element = nullptr;
    bool found = false;
    // The loop ends when getChildAt() finds no child at the index.
    for (unsigned i = 0; written.getChildAt(i, element, nullptr); ++i)
        if (element->getAttribute("unique_name") == L"shareWithFriends")
        {
            found = true;
            // The clock has not moved in this test, so the finish is exactly the start plus 2 *
            // 3600 = 7200 s. Comparing the text also requires whole seconds, with no fraction or
            // exponent.
            EXPECT_EQ(element->getAttribute("finish_time"), std::to_wstring(progresstest::kWallSeconds + 7200));
        }
    // Without this check the test would pass even if the challenge had never been written.
    EXPECT_TRUE(found);
}

TEST_F(SocialEventsTest, SharingChallengeOutOfTimePaysNothing)
{
    shareSettings("<event name=\"mopub\" reward=\"50\"/><event name=\"dailyvideo\" reward=\"50\"/>");
    cGameState& state = loadState();
    cRecordingNotices notices;
    cEventsStore& store = newStore();
    // Only one of the two listed bonuses has a record; the other name must not get in the way.
    auto* post = new cFreeMoneyEventInfo("mopub");
    store.postEvent(post, 0);
    auto* challenge = new cShareWithFriendsEvent();
    store.postEvent(challenge, 0);
    store.update(0.0f);
    const int stars = state.getStars();
    // One second past the two hours, so the time is over and not just at its end.
    advanceSeconds(2 * 3600 + 1);
    // Ends the challenge by hand instead of leaving it to an update. Being marked done after its
    // time must not pay the 10 stars.
    challenge->markDone();
    EXPECT_TRUE(challenge->isDone());
    EXPECT_EQ(store.getPendingState(post), 1) << "the open bonus is posted again";
    store.update(0.0f);
    // Checked after an update, so that a late payment would show as well.
    EXPECT_EQ(state.getStars(), stars);

    // A file without a finish time: no time, so the first update completes it without stars.
    writeEventsFile("<main><event id=\"9\" event_type=\"4\" unique_name=\"shareWithFriends\"/></main>");
    // Replaces the store, so post, challenge and store belong to the old one and are not used
    // below.
    cEventsStore& fresh = newStore();
    fresh.load();
    fresh.update(0.0f);
    auto* loaded = dynamic_cast<cShareWithFriendsEvent*>(fresh.findEventByName("shareWithFriends"));
    ASSERT_NE(loaded, nullptr);
    fresh.update(0.0f);
    EXPECT_TRUE(loaded->isDone());
    // The total is still the one read before the time ran out: neither challenge has paid.
    EXPECT_EQ(state.getStars(), stars);
}

TEST_F(SocialEventsTest, AChallengeEndingAmongAHundredThousandRecordsPostsExactlyItsOpenBonuses)
{
    // Three listed names for three cases: an open bonus, a record already taken, and a name with
    // no record. Only the first may be posted again.
    shareSettings("<event name=\"mopub\" reward=\"50\"/><event name=\"shared\" reward=\"50\"/><event name=\"ghost\" reward=\"50\"/>");
    loadState();
    cRecordingNotices notices;
    cEventsStore& store = newStore();
    // Others first, so that the listed bonuses are neither the first nor the last records.
    for (int i = 1; i <= 100000; ++i)
        store.postEvent(new cEventInfo(i % 2 ? 3 : 7, "E" + std::to_string(i)), 0);
    auto* open = new cFreeMoneyEventInfo("mopub");
    // A listed record taken for good (no cool-down to bring it back).
    auto* taken = new cEventInfo(3, "shared");
    store.postEvent(open, 0);
    store.postEvent(taken, 0);
    auto* challenge = new cShareWithFriendsEvent();
    store.postEvent(challenge, 0);
    store.update(0.0f);
    // Done only after the challenge has begun. The challenge stays unfinished, because mopub is
    // still open.
    taken->markDone();
    store.update(0.0f);
    // The 100000 others, the two listed records and the challenge. The taken one still counts
    // although it is done.
    ASSERT_EQ(store.getEventCount(), 100003u);

    // Notes the name and state of each delivery, so that the test can compare all of them and not
    // just look for the expected ones.
    struct cDeliveries : iEventHandler
    {
        void onEvent(cEventInfo* event, int state) override { m_seen.emplace_back(event->getUniqueName(), state); }
        std::vector<std::pair<std::string, int>> m_seen;
    } deliveries;
    store.addHandler(&deliveries);
    // Drops whatever was delivered while the handler was being added, so the list covers only the
    // end of the challenge.
    deliveries.m_seen.clear();
    // 7201 s, one more than the challenge lasts.
    advanceSeconds(2 * 3600 + 1);
    store.update(0.0f);
    EXPECT_TRUE(challenge->isDone()) << "out of time";
    // Gives the records posted at the end of the challenge another update in which to be
    // delivered.
    store.update(0.0f);
    using tSeen = std::vector<std::pair<std::string, int>>;
    // Sorted because the order of delivery is not part of what is checked.
    std::sort(deliveries.m_seen.begin(), deliveries.m_seen.end());
    // The exact list also shows that "shared", "ghost" and the 100000 others were not delivered
    // again.
    EXPECT_EQ(deliveries.m_seen, (tSeen{{"mopub", 1}, {"shareWithFriends", 2}})) << "the open bonus again, the challenge done";
    // The handler is a local object, while the store lives until the fixture is destroyed, so the
    // store must let go of it here.
    store.removeHandler(&deliveries);
}
