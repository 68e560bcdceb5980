// The operations that wrap one request each to the social-network component. Each sends its
// request once with its own id as the request id; the delegate routes the answer back to it
// through the operations registry.
#pragma once

#include "common/countdown.h"
#include "common/operation.h"
#include "social/userdata.h"

#include <string>
#include <vector>

namespace FacebookOperations
{
    class cFacebookLoginOperation : public cOperation
    {
    public:
        int update(float dt) override;
        // The login answer: 2 when ok, else 0.
        void setStatus(int status) { m_status = status; }
        int getStatus() const { return m_status; }

    private:
        int m_status = OPERATION_RUNNING;
        bool m_requested = false;
    };

    // The player's own record ("me"); after restart the request waits 20 seconds.
    class cFacebookGetUserDataOperation : public cOperation
    {
    public:
        static constexpr float kRetrySeconds = 20.0f;

        int update(float dt) override;
        void restart() override;
        void onUserData(bool ok, const sUserData& user);
        const sUserData& getUser() const { return m_user; }

    private:
        bool m_requested = false;
        int m_status = OPERATION_RUNNING;
        sUserData m_user{sUserData::kUnknownUser};
        cCountDown m_retryTimer{0.0f};
    };

    // Log in, then fetch the player's record; a failed fetch is repeated every 20 seconds while
    // the authorisation lives. It holds back later operations and runs while others block.
    class cFacebookAuthorizeOperation : public cOperation
    {
    public:
        int update(float dt) override;
        bool allowsNextOperations() override { return false; }
        bool runsWhileBlocked() override { return true; }
        const sUserData& getUser() const { return m_userData.getUser(); }
        cFacebookLoginOperation& getLogin() { return m_login; }
        cFacebookGetUserDataOperation& getUserData() { return m_userData; }

    private:
        int m_status = OPERATION_RUNNING;
        cFacebookLoginOperation m_login;
        cFacebookGetUserDataOperation m_userData;
    };

    // Every friend of the player; a second answer is ignored.
    class cGetFriendsListOperation : public cOperation
    {
    public:
        int update(float dt) override;
        void onFriends(bool ok, const UserList& users);
        const UserList& getUsers() const { return m_users; }
        void setUserId(const std::string& id) { m_userId = id; }

    protected:
        // Sends the request of this kind of list.
        virtual void request();

        UserList m_users;
        std::string m_userId;
        bool m_requested = false;
        int m_status = OPERATION_RUNNING;
    };

    // The friends who play the game.
    class cGetGameFriendsListOperation : public cGetFriendsListOperation
    {
    protected:
        void request() override;
    };

    // The records of a list of account ids; waits until the player is logged in.
    class cGetUsersDataOperation : public cOperation
    {
    public:
        int update(float dt) override;
        void onUsersData(bool ok, const UserList& users);
        const UserList& getUsers() const { return m_users; }
        std::vector<std::string>& getIds() { return m_ids; }

    private:
        UserList m_users;
        std::vector<std::string> m_ids;
        bool m_requested = false;
        int m_status = OPERATION_RUNNING;
    };
}
