// A social-network delegate that answers nothing, for tests that need the component but not its
// answers.
#pragma once

#include "social/facebookdelegate.h"
#include "social/userdata.h"

#include <string>

namespace tournamenttest
{
    // Every callback overridden here has an empty body and the class keeps no state, so whatever
    // is reported to it is dropped, and a pure virtual function added to the interface needs an
    // empty override here too, or the class becomes abstract and tests can't create it.
    class cQuietDelegate : public iFacebookDelegate
    {
    public:
        void onLoginResult(int, int, int) override {}
        void onLogoutResult(int, int, int) override {}
        void onUserInfo(int, const sUserData&, int) override {}
        void onFriends(int, const UserList&, int) override {}
        void onGroupInfo(int, const sGroupData&, int) override {}
        void onUserLikedGroup(int, bool, int) override {}
        void onFeedPosted(int, bool, int) override {}
        void onRequestSent(int, const std::string&, const std::string&, int) override {}
        void onRequestData(int, const std::string&, const std::string&, int) override {}
        void onRequestDelivered(int, const std::string&, int) override {}
        // The const on the by-value second parameter is not part of the function's type, so this
        // overrides a base method declared with plain int just as well.
        void onUserScore(int, const int, int) override {}
        void onUserScoreSet(int, int) override {}
        void onUserScoreStored(int, int) override {}
        void onRequestUpdate(int, const std::string&, const std::string&, int) override {}
    };
}
