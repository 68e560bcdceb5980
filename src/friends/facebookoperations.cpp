// The social-network operations: one request each, answered through the delegate.
#include "friends/facebookoperations.h"

#include "social/facebookcomponent.h"

namespace FacebookOperations
{
    // Turns single social-network requests into operations that are polled through update. The
    // first update allowed to send does so, m_requested stops a second send, and the status stays
    // running until the answer's handler changes it. The authorise operation chains two others,
    // login and then user data, and the friends lists share one update and differ only in
    // request().
    int cFacebookLoginOperation::update(float)
    {
        if (!m_requested)
        {
            m_requested = true;
            cFacebookComponent::login(m_id, 0);
        }
        return m_status;
    }

    int cFacebookGetUserDataOperation::update(float dt)
    {
        // The && lets the countdown advance only while no request is out.
        if (!m_requested && m_retryTimer.update(dt))
        {
            m_requested = true;
            cFacebookComponent::getUserInfo(std::string("me"), m_id, 0);
        }
        return m_status;
    }

    void cFacebookGetUserDataOperation::restart()
    {
        m_status = OPERATION_RUNNING;
        m_requested = false;
        m_retryTimer.setDuration(kRetrySeconds);
        m_retryTimer.restart();
    }

    void cFacebookGetUserDataOperation::onUserData(bool ok, const sUserData& user)
    {
        if (ok)
            m_user = user;
        m_status = ok ? OPERATION_FINISHED : OPERATION_FAILED;
    }

    int cFacebookAuthorizeOperation::update(float dt)
    {
        // A finished login just returns its stored status, so later updates go straight on to the
        // user data.
        const int login = m_login.update(dt);
        if (login == OPERATION_FINISHED)
        {
            // A failed fetch leaves m_status running; restart() rearms the request, and later
            // updates count down before asking again.
            const int user = m_userData.update(dt);
            if (user == OPERATION_FINISHED)
                m_status = OPERATION_FINISHED;
            else if (user == OPERATION_FAILED)
                m_userData.restart();
        }
        else if (login == OPERATION_FAILED)
            m_status = OPERATION_FAILED;
        return m_status;
    }

    int cGetFriendsListOperation::update(float)
    {
        if (!m_requested)
        {
            m_requested = true;
            request();
        }
        return m_status;
    }

    void cGetFriendsListOperation::request()
    {
        cFacebookComponent::getUserFriends(m_userId, m_id, 0);
    }

    void cGetFriendsListOperation::onFriends(bool ok, const UserList& users)
    {
        // Only FINISHED closes the operation: a good answer after a failure is still taken.
        if (ok && m_status != OPERATION_FINISHED)
            m_users = users;
        // A late failure cannot take back a list already delivered.
        if (m_status != OPERATION_FINISHED)
            m_status = ok ? OPERATION_FINISHED : OPERATION_FAILED;
    }

    void cGetGameFriendsListOperation::request()
    {
        cFacebookComponent::getUserGameFriends(m_userId, m_id, 0);
    }

    int cGetUsersDataOperation::update(float)
    {
        // Checked again on each update until the login state is 2; m_requested stays false
        // meanwhile, so the request is only delayed.
        if (!m_requested && cFacebookComponent::getLoginState() == 2)
        {
            m_requested = true;
            cFacebookComponent::getUsersInfo(m_ids, m_id, 0);
        }
        return m_status;
    }

    void cGetUsersDataOperation::onUsersData(bool ok, const UserList& users)
    {
        m_users = users;
        m_status = ok ? OPERATION_FINISHED : OPERATION_FAILED;
    }
}
