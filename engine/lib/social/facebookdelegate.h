// What the game supplies to the social-network component: the delegate that receives every
// answer, and the listener interface of the component's listener set.
#pragma once

#include "social/userdata.h"

#include <string>

// Receives the social network's answers. Each callback's first argument is the error flag
// (0 success, 1 failure); the last one is, unless said otherwise, the request id the caller
// passed. Records and lists live only during the call: a delegate that keeps them copies them.
// The implementation that receives the delegate owns it.
class iFacebookDelegate
{
public:
    virtual ~iFacebookDelegate() = default;

    // login: the new login state.
    virtual void onLoginResult(int error, int loginState, int requestId) = 0;
    // logout: the new login state.
    virtual void onLogoutResult(int error, int loginState, int requestId) = 0;
    // getUserInfo, and a failed lookup of the form that ignores the login state.
    virtual void onUserInfo(int error, const sUserData& user, int requestId) = 0;
    // A successful lookup of the getUserInfo form that ignores the login state.
    virtual void onUserInfoLoaded(int error, const sUserData& user, int requestId);
    // getUserFriends and getUserGameFriends.
    virtual void onFriends(int error, const UserList& users, int requestId) = 0;
    // getGroupInfo.
    virtual void onGroupInfo(int error, const sGroupData& group, int requestId) = 0;
    // isUserLikedGroup.
    virtual void onUserLikedGroup(int error, bool liked, int requestId) = 0;
    // postFeed.
    virtual void onFeedPosted(int error, bool posted, int requestId) = 0;
    // sendRequest with four request values: the third and the first of them.
    virtual void onRequestSent(int error, const std::string& third, const std::string& first, int requestId) = 0;
    // sendRequestData: its third and first values, and a number (0 from the desktop).
    virtual void onRequestData(int error, const std::string& third, const std::string& first, int number) = 0;
    // sendRequest with two texts: the first text.
    virtual void onRequestDelivered(int error, const std::string& first, int requestId) = 0;
    // getUserScore.
    virtual void onUserScore(int error, const int score, int requestId) = 0;
    // setUserScore with a text and a score.
    virtual void onUserScoreSet(int error, int requestId) = 0;
    // setUserScore with one value.
    virtual void onUserScoreStored(int error, int requestId) = 0;
    // An incoming request changed; nothing on the desktop sends it.
    virtual void onRequestUpdate(int error, const std::string& text, const std::string& key, int number) = 0;
    // getUsersInfo.
    virtual void onUsersInfo(int error, const UserList& users, int requestId);
};

// Told by the implementation's two notifications; nothing on the desktop sends them.
class iFacebookListener
{
public:
    virtual ~iFacebookListener() = default;

    // The player's login changed.
    virtual void onLoginChanged() = 0;
    // The player's data or friends changed.
    virtual void onDataChanged() = 0;
};
