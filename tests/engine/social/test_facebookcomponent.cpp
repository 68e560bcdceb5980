// The social-network facade: the user record, the user cache, the listener set, the two
// constructors, the static requests with and without a facade, and two facades at once.
#include "socialtest.h"

#include "social/facebookcomponent.h"
#include "social/desktopfacebook.h"

#include "clock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace socialtest;

namespace
{
    // Checks the facade's own state and its static entry points, apart from the local user data.
    // make() builds a facade whose delegate records into the given sAnswers, so a test can tell
    // which facade answered. Static requests go to the latest facade made and do nothing once that
    // one has ended, while the user cache belongs to the facade object itself. Listener
    // notifications are tested directly on the implementation, and sUserData without a fixture.
    class FacebookComponent : public cSocialTest
    {
    protected:
        std::unique_ptr<cFacebookComponent> make(sAnswers& answers)
        {
            return std::unique_ptr<cFacebookComponent>(createFacebookComponent(new cRecordingDelegate(answers)));
        }
    };

    // Counts the two notifications separately: notifyListeners0() raises logins and
    // notifyListeners1() raises data.
    class cCountingListener : public iFacebookListener
    {
    public:
        void onLoginChanged() override { ++logins; }
        void onDataChanged() override { ++data; }
        int logins = 0;
        int data = 0;
    };
}

TEST(UserData, ConstructionAndCopies)
{
    // The placeholder kind, 1, is the one that fills in texts; the loop below shows that kinds 0,
    // 2 and 3 leave them empty.
    const sUserData player(sUserData::kPlayerPlaceholder);
    EXPECT_EQ(player.kind, 1);
    EXPECT_EQ(player.id, "PLAYER");
    EXPECT_EQ(player.name, "PLAYER");
    EXPECT_TRUE(player.email.empty() && player.avatar.empty() && player.extra1.empty() && player.extra2.empty());

    for (int kind : {0, 2, 3})
    {
        const sUserData other(kind);
        EXPECT_EQ(other, sUserData(kind, "", "", "", "", "", "")) << kind;
    }

    // Each field has its own value, so a copy that swapped or dropped one would compare unequal.
    const sUserData full(2, "id", "name", "mail", "https://a.example.invalid/p", "x1", "x2");
    sUserData assigned(sUserData::kPlayerPlaceholder);
    // Assigned over a placeholder, so the preset "PLAYER" texts have to be replaced too.
    assigned = full;
    EXPECT_EQ(assigned, full);
    EXPECT_EQ(assigned.extra2, "x2");
    const sUserData copied(full);
    EXPECT_EQ(copied, full);
    sUserData changed = full;
    changed.extra1 = "y";
    // One differing extra field makes the records unequal, which shows that the comparisons above
    // cover it.
    EXPECT_NE(changed, full);
}

TEST_F(FacebookComponent, UserCacheFindsTheOwnUserFirstAndAddsOneRecordPerUnknownId)
{
    auto component = make(m_answers);
    // Before setOwnUser() the own user is the placeholder and does not count as coming from the
    // network.
    EXPECT_EQ(component->getOwnUser(), sUserData(sUserData::kPlayerPlaceholder));
    EXPECT_FALSE(component->isOwnUserFromNetwork());
    EXPECT_EQ(component->getUsersTime(), 0);

    const sUserData own(2, "1", "Own", "", "", "", "");
    component->setOwnUser(own);
    EXPECT_TRUE(component->isOwnUserFromNetwork());

    Engine::cManualClock clock;
    clock.setWallSeconds(1700000000);
    // The clock must be in place before setUsers(), which stamps the time of the list. It is a
    // local object, so it is taken out again before the test ends.
    Engine::setClock(&clock);
    // The first record shares the own user's id on purpose, to see which of the two getUser("1")
    // finds.
    component->setUsers({sUserData(2, "1", "Twin", "", "", "", ""), sUserData(2, "7", "Seven", "", "", "", "")});
    Engine::setClock(nullptr);
    // The stamp is in milliseconds: 1700000000 seconds times 1000.
    EXPECT_EQ(component->getUsersTime(), 1700000000000);

    // Addresses are compared, since the result must be the own record itself and not an equal
    // copy.
    EXPECT_EQ(&component->getUser("1"), &component->getOwnUser()) << "the own id wins over a cached twin";
    EXPECT_EQ(component->getUser("7").name, "Seven");

    // An unknown id is not an error: the lookup appends a record of kind 3 with that id and
    // returns a reference to it, so the two cached users become three.
    sUserData& unknown = component->getUser("42");
    EXPECT_EQ(unknown, sUserData(3, "42", "", "", "", "", ""));
    EXPECT_EQ(component->getUsers().size(), 3u);
    EXPECT_EQ(&component->getUser("42"), &component->getUsers().back());
    EXPECT_EQ(component->getUsers().size(), 3u) << "a second call finds the added record";
}

TEST_F(FacebookComponent, ListenersAreASetToldInAddressOrder)
{
    // The notifications belong to the implementation: the facade does not reach them.
    cFacebookComponentImpl_Dummy impl(new cRecordingDelegate(m_answers));
    // An array gives the two listeners a known address order; they are added in the opposite
    // order.
    cCountingListener listeners[2];
    impl.addListener(&listeners[1]);
    impl.addListener(&listeners[0]);
    // Neither the repeated listener nor the null one may count: listeners[0] is told once per
    // notification, and a stored null would be called through.
    impl.addListener(&listeners[0]);
    impl.addListener(nullptr);
    cCountingListener absent;
    // Removing a listener that was never added must leave the others in place.
    impl.removeListener(&absent);
    impl.notifyListeners0();
    impl.notifyListeners1();
    impl.notifyListeners1();
    EXPECT_EQ(listeners[0].logins, 1);
    EXPECT_EQ(listeners[1].logins, 1);
    EXPECT_EQ(listeners[0].data, 2);
    EXPECT_EQ(absent.logins + absent.data, 0);

    // One removal is enough although the listener was added twice, because the set held it once.
    impl.removeListener(&listeners[0]);
    impl.notifyListeners0();
    EXPECT_EQ(listeners[0].logins, 1);
    EXPECT_EQ(listeners[1].logins, 2);
    // Notifying listeners sends nothing to the delegate.
    EXPECT_TRUE(m_answers.lines.empty());
}

TEST_F(FacebookComponent, CreatingNeedsADelegateAndStartsLoggedOut)
{
    // Without a delegate no facade is made, so the static calls that follow still have nothing to
    // reach.
    EXPECT_EQ(createFacebookComponent(nullptr), nullptr);
    EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
    cFacebookComponent::login(1, 0);
    EXPECT_TRUE(m_answers.lines.empty()) << "nothing was made that could answer";

    auto component = make(m_answers);
    EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
    EXPECT_EQ(cFacebookComponent::getConfigText(), "");
    cFacebookComponent::login(5, 0);
    EXPECT_EQ(cFacebookComponent::getLoginState(), 2);
    EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onLoginResult(0,2,5)"});

    // Ended before the next facade is made, so that the static calls below can only concern
    // withConfig.
    component.reset();
    cFacebookComponent withConfig("app=1", new cRecordingDelegate(m_answers));
    EXPECT_EQ(cFacebookComponent::getConfigText(), "app=1");
    // The login of the facade before is not carried over: the state was 2 and is 1 again.
    EXPECT_EQ(cFacebookComponent::getLoginState(), 1) << "init ran";
    cFacebookComponent::setConfigText("app=2");
    EXPECT_EQ(cFacebookComponent::getConfigText(), "app=2");
    withConfig.sendRequestData("to", "msg", "data", 0, 0, 0);
    EXPECT_EQ(m_answers.take(), std::vector<std::string>{"onRequestData(0,data,to,0)"});
}

TEST_F(FacebookComponent, StaticRequestsWithoutAFacadeDoNothing)
{
    {
        // A facade has lived and logged in before the calls below, so they also show that nothing
        // of it remains in use.
        auto gone = make(m_answers);
        cFacebookComponent::login(1, 0);
    }
    // Drops the login's answer, so that the final check sees just what the orphaned requests would
    // add.
    m_answers.take();
    cFacebookComponent::refreshInfo();
    cFacebookComponent::login(1, 0);
    cFacebookComponent::logout(1, 0);
    cFacebookComponent::getUserInfo("1", 1, 0);
    cFacebookComponent::getUserInfo(sUserLookupId{"1"}, 1, 0);
    cFacebookComponent::getUsersInfo({"1"}, 1, 0);
    cFacebookComponent::getUserFriends("1", 1, 0);
    cFacebookComponent::getUserGameFriends("1", 1, 0);
    cFacebookComponent::getGroupInfo("g", 1, 0);
    cFacebookComponent::isUserLikedGroup("1", "g", 1, 0);
    cFacebookComponent::doUserLikeGroup("1", "g", 1, 0);
    cFacebookComponent::postFeed("a", "b", "c", "d", 1, 0);
    cFacebookComponent::sendRequest("a", "b", "c", "d", 1, 0);
    cFacebookComponent::sendRequest("a", "b", 1, 0);
    cFacebookComponent::getUserScore("1", 1, 0);
    cFacebookComponent::setUserScore("1", 5, 1, 0);
    cFacebookComponent::setUserScore(5, 1, 0);
    cFacebookComponent::extension19(0, 0);
    cFacebookComponent::extension20(0, 0);
    cFacebookComponent::extension23(0);
    cFacebookComponent::extension24(0, 0, 0);
    cCountingListener listener;
    cFacebookComponent::addListener(&listener);
    cFacebookComponent::removeListener(&listener);
    cFacebookComponent::setConfigText("x");
    // The text set a line earlier was not kept, as there is no facade to hold it.
    EXPECT_EQ(cFacebookComponent::getConfigText(), "");
    EXPECT_EQ(cFacebookComponent::getLoginState(), 1);
    EXPECT_TRUE(m_answers.lines.empty());
}

// Each facade deletes only its own implementation (and with it its own delegate); the requests
// go to the latest one until it goes. Run under AddressSanitizer, a double or foreign delete fails.
TEST_F(FacebookComponent, TwoFacadesEndInEitherOrder)
{
    for (const bool firstGoesFirst : {true, false})
    {
        SCOPED_TRACE(firstGoesFirst ? "first facade ends first" : "second facade ends first");
        // Declared before the facades and therefore destroyed after them, since the delegates
        // record into these objects.
        sAnswers firstAnswers;
        sAnswers secondAnswers;
        auto first = make(firstAnswers);
        auto second = make(secondAnswers);
        cFacebookComponent::login(1, 0);
        EXPECT_TRUE(firstAnswers.lines.empty());
        // The facade made last takes the request, even though the first one is still alive.
        EXPECT_EQ(secondAnswers.take(), std::vector<std::string>{"onLoginResult(0,2,1)"});

        if (firstGoesFirst)
        {
            first.reset();
            cFacebookComponent::login(2, 0);
            EXPECT_EQ(secondAnswers.take(), std::vector<std::string>{"onLoginResult(0,2,2)"}) << "the latest stays in use";
            second.reset();
        }
        else
        {
            second.reset();
            cFacebookComponent::login(3, 0);
            // Requests do not fall back to the first facade, which is still alive here but stays
            // silent.
            EXPECT_TRUE(firstAnswers.lines.empty()) << "the ended facade's implementation is no longer in use";
            first.reset();
        }
        // Both facades have ended in either order, so this login must reach neither delegate.
        cFacebookComponent::login(4, 0);
        EXPECT_TRUE(firstAnswers.lines.empty());
        EXPECT_TRUE(secondAnswers.lines.empty());
    }
}
