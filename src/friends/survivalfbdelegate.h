// The game's listener of the social-network component: routes answers that carry a request id
// to the waiting operation, keeps the online login bound to the player's social account, marks
// the page-like event done and runs the request commands the network reports.
#pragma once

#include "social/facebookdelegate.h"

class cSurvivalFBDelegate : public iFacebookDelegate
{
public:
    void onLoginResult(int error, int loginState, int requestId) override;
    void onLogoutResult(int, int, int) override {}
    void onUserInfo(int error, const sUserData& user, int requestId) override;
    void onFriends(int error, const UserList& users, int requestId) override;
    void onGroupInfo(int, const sGroupData&, int) override {}
    void onUserLikedGroup(int error, bool liked, int requestId) override;
    void onFeedPosted(int, bool, int) override {}
    // A request with data was sent: its command's onSent runs.
    void onRequestSent(int error, const std::string& payload, const std::string& recipients, int code) override;
    void onRequestData(int, const std::string&, const std::string&, int) override {}
    // The invitation answer: the recipients.
    void onRequestDelivered(int error, const std::string& recipients, int requestId) override;
    void onUserScore(int, const int, int) override {}
    void onUserScoreSet(int, int) override {}
    void onUserScoreStored(int, int) override {}
    // A request arrived from another player.
    void onRequestUpdate(int error, const std::string& recipients, const std::string& payload, int code) override;
    void onUsersInfo(int error, const UserList& users, int requestId) override;

    // Runs the received request's command; false on an error or an unknown payload.
    bool onRequestReceived(int error, const std::string& recipients, const std::string& payload, int code);
};
