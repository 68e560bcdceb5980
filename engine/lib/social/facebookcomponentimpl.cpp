// The implementation interface's shared part: the delegate's ownership, the listener set and
// the defaults of the optional requests; and the delegate's optional callbacks.
#include "social/facebookcomponentimpl.h"

#include "social/facebookdelegate.h"

void iFacebookDelegate::onUserInfoLoaded(int, const sUserData&, int) {}

void iFacebookDelegate::onUsersInfo(int, const UserList&, int) {}

cFacebookComponentImpl::cFacebookComponentImpl(iFacebookDelegate* delegate) : m_delegate(delegate) {}

cFacebookComponentImpl::~cFacebookComponentImpl() = default;

void cFacebookComponentImpl::getUserInfo(const sUserLookupId&, int, int) {}

void cFacebookComponentImpl::getUsersInfo(const std::vector<std::string>&, int, int) {}

void cFacebookComponentImpl::addListener(iFacebookListener* listener)
{
    if (listener)
        m_listeners.insert(listener);
}

void cFacebookComponentImpl::removeListener(iFacebookListener* listener)
{
    m_listeners.erase(listener);
}

void cFacebookComponentImpl::notifyListeners0()
{
    for (iFacebookListener* listener : m_listeners)
        listener->onLoginChanged();
}

void cFacebookComponentImpl::notifyListeners1()
{
    for (iFacebookListener* listener : m_listeners)
        listener->onDataChanged();
}
