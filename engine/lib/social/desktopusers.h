// The desktop's made-up social network: the player's own built-in account, the 17 built-in
// friends, and the reader of the users file that replaces them. Every address in the built-in
// data lies in the reserved domain example.invalid, so no made-up user reaches a real service.
#pragma once

#include "social/userdata.h"

namespace Engine
{
    class iXML;
}

namespace desktopusers
{
    // The users file looked for through the file manager.
    extern const char* const kUsersFile;
    // How many built-in friends there are.
    constexpr int kBuiltInFriendCount = 17;

    // The player's own built-in account: kind 2, id "1", e-mail "email_00@example.invalid".
    sUserData builtInOwnUser();
    // Appends the built-in friends in table order: friend i has id i + 2 ("2" to "18") and
    // e-mail "email_" i + 1 in two digits.
    void appendBuiltInFriends(UserList& friends);

    // Reads a users document: the root's attribute "me" names its list element, whose children
    // are the users (attributes "id", "name", "email", "avatar"); the one named "me" replaces the
    // own account, every other one is appended to the friends. A document without that list
    // changes nothing.
    void readUsersDocument(Engine::iXML& root, sUserData& ownUser, UserList& friends);
}
