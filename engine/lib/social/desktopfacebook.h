// The desktop's social-network implementation: no network behind it. It answers every request
// at once, inside the call, from the player's own account and a list of friends read from
// "facebook_users.xml" when the file manager has that file, else from the built-in table.
// The local data is shared by every instance.
#pragma once

#include "social/facebookcomponentimpl.h"

#include <cstddef>

class cFacebookComponentImpl_Dummy : public cFacebookComponentImpl
{
public:
    // Reloads the local data; leaves the login state to init.
    explicit cFacebookComponentImpl_Dummy(iFacebookDelegate* delegate);
    ~cFacebookComponentImpl_Dummy() override;

    void refreshInfo() override;
    void load() override;
    void init() override;
    void login(int requestId, int reserved) override;
    // Answers with request id 0, whatever was passed.
    void logout(int first, int second) override;
    // "1" and "me" name the player's own account.
    void getUserInfo(const std::string& userId, int requestId, int reserved) override;
    // Every friend.
    void getUserFriends(const std::string& userId, int requestId, int reserved) override;
    // Every fourth friend, starting with the first.
    void getUserGameFriends(const std::string& userId, int requestId, int reserved) override;
    void getGroupInfo(const std::string& group, int requestId, int reserved) override;
    // Always liked.
    void isUserLikedGroup(const std::string& user, const std::string& group, int requestId, int reserved) override;
    void doUserLikeGroup(const std::string& user, const std::string& group, int requestId, int reserved) override;
    // Always posted.
    void postFeed(const std::string& title, const std::string& message, const std::string& link,
                  const std::string& picture, int requestId, int reserved) override;
    void sendRequest(const std::string& recipients, const std::string& message, const std::string& data,
                     const std::string& title, int requestId, int reserved) override;
    void sendRequestData(const std::string& recipients, const std::string& message, const std::string& data,
                         int, int, int) override;
    void sendRequest(const std::string& recipients, const std::string& message, int requestId, int reserved) override;
    // The desktop keeps no scores: always 0.
    void getUserScore(const std::string& user, int requestId, int reserved) override;
    void setUserScore(const std::string& text, int score, int requestId, int reserved) override;
    void setUserScore(int value, int requestId, int reserved) override;
    void extension19(int, int) override;
    void getUserInfo(const sUserLookupId& userId, int requestId, int reserved) override;
    // Ids of neither the own account nor a friend are left out.
    void getUsersInfo(const std::vector<std::string>& userIds, int requestId, int reserved) override;

private:
    // Answers onFriends while logged in with the friends at positions 0, step, 2 step ...;
    // otherwise with failure and no friends.
    void answerFriends(size_t step, int requestId);
};

// A new desktop implementation for the delegate (which it owns).
cFacebookComponentImpl* createDesktopFacebookImpl(iFacebookDelegate* delegate);

// The friend at a position of the local list; an empty record of kind 3 beyond its end.
sUserData getLocalFriendAt(int index);

// Rebuilds the friends (and the own account when the file names one) from the users file, or
// the friends from the built-in table when the file gives none.
void reloadLocalUsers();
