// The friends operations: the bots list, the player's friends, the friends who play, and the
// invitations; and the processors that merge their results into the friend stores or the social
// service.
#pragma once

#include "common/botlist.h"
#include "common/friendinfo.h"
#include "common/operation.h"
#include "friends/facebookoperations.h"

#include <string>
#include <vector>

namespace Friends
{
    // Answered by the bots provider through the registry; runs while other operations block.
    class cGetBotsListOperation : public cOperation, public iBotsListReceiver
    {
    public:
        int update(float) override { return m_status; }
        bool runsWhileBlocked() override { return true; }
        // The first good answer stays; a failure leaves the list empty.
        void onBotsList(bool ok, const std::vector<sBotInfo>& bots) override;
        const std::vector<sBotInfo>& getBots() const { return m_bots; }

    private:
        std::vector<sBotInfo> m_bots;
        int m_status = OPERATION_RUNNING;
    };

    // The player's friends, through the embedded social-network request.
    class cGetFriendsListOperation : public cOperation
    {
    public:
        int update(float dt) override;
        const std::vector<cFriendInfo>& getFriends() const { return m_friends; }
        FacebookOperations::cGetFriendsListOperation& getSocialOperation() { return m_socialOperation; }

    private:
        std::vector<cFriendInfo> m_friends;
        FacebookOperations::cGetFriendsListOperation m_socialOperation;
        int m_status = OPERATION_RUNNING;
        int m_socialStatus = OPERATION_RUNNING;
    };

    // The friends in the game: the used bots at once, then the social network's game friends.
    // Finishes with the bots even when the social step fails.
    class cGetGameFriendsListOperation : public cOperation
    {
    public:
        // Starts from the friends-in-game store's list.
        cGetGameFriendsListOperation();
        int update(float dt) override;
        const std::vector<cFriendInfo>& getFriends() const { return m_friends; }
        FacebookOperations::cGetGameFriendsListOperation& getSocialOperation() { return m_socialOperation; }

    private:
        // Drops the entries of that user kind.
        void dropKind(int kind);

        std::vector<cFriendInfo> m_friends;
        FacebookOperations::cGetGameFriendsListOperation m_socialOperation;
        int m_status = OPERATION_RUNNING;
        int m_botsStatus = OPERATION_RUNNING;
        int m_socialStatus = OPERATION_RUNNING;
    };

    // Sends the invitation when made; the answer records the recipients in "invited_friends".
    class cSendInviteToFriends : public cOperation
    {
    public:
        cSendInviteToFriends(const std::string& recipients, const std::wstring& message);
        int update(float) override { return m_status; }
        void onInvitesSent(bool ok, const std::string& recipients);

    private:
        int m_status = OPERATION_RUNNING;
    };

    // Appends the comma-separated recipients not yet among the words of "invited_friends", then
    // saves the profile.
    void addInvitedFriends(const std::string& recipients);

    class cUpdateBotsListProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };

    class cUpdateFriendsListProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };

    class cUpdateGameFriendsListProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };

    class cSomeServiceSaveUsersDataProcessor : public iDataProcessor
    {
    public:
        void process(iOperation* operation) override;
    };
}
