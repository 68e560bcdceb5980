// The desktop's built-in users and the users-file reader.
#include "social/desktopusers.h"

#include "textencoding.h"
#include "xml/xml.h"

#include <string>

namespace desktopusers
{
    // A const at namespace scope is private to its source file by default; the extern declaration
    // in the included header is what makes this one visible to other files.
    const char* const kUsersFile = "facebook_users.xml";

    namespace
    {
        // makeUser puts a picture name between these two parts, so the prefix must end with the
        // slash and the query must start with the question mark.
        const char* const kAvatarPrefix = "https://avatars.example.invalid/avatar/";
        const char* const kAvatarQuery = "?rating=g&size=96&default=identicon";

        // Holds only pointers to literals, so the tables need no construction at run time. There
        // is no id field: the own user's id is fixed in builtInOwnUser and a friend's id follows
        // from the row.
        struct sBuiltInUser
        {
            const char* name;
            const char* email;
            // The 32-hexadecimal-digit picture name of the avatar service.
            const char* picture;
        };

        const sBuiltInUser kOwnUser = {"Sam Fairweather", "email_00@example.invalid", "c7e7964c5e60aaf48349a2cd26f3c1c0"};

        // The row order fixes the ids, so a row inserted in the middle renumbers every friend
        // after it. Keep kBuiltInFriendCount equal to the number of rows: extra rows do not
        // compile, and missing ones would leave null pointers for makeUser to read.
        const sBuiltInUser kFriends[kBuiltInFriendCount] = {
            {"Ada Whitlow", "email_01@example.invalid", "eebafd44d3324aaffea72169b1b5a5a5"},
            {"Bram Okafor", "email_02@example.invalid", "b3fe24a70661ca7abcef94d10445fdae"},
            {"Celia Marchetti", "email_03@example.invalid", "ef9d6a21a820e229b9d922f9af6b38f8"},
            {"Dario Lindqvist", "email_04@example.invalid", "190e4745c1dda966d8fc0659bce17e6a"},
            {"Edda Pranke", "email_05@example.invalid", "af9a694500b0847f7def380c69a52238"},
            {"Felix Moravec", "email_06@example.invalid", "e809065b0941520c2ebfa6237ad31429"},
            {"Greta Halloran", "email_07@example.invalid", "a05b8718615a644962999fa7bd5bf4d7"},
            {"Hugo Castellan", "email_08@example.invalid", "ab952be949a6564cf04a4e4dd6a78bde"},
            {"Ines Varga", "email_09@example.invalid", "0de68ad5c58aa620cb5ad933c63c28e7"},
            {"Jonas Ferreira", "email_10@example.invalid", "8e87f9afd730f7eac9ce484e16405296"},
            {"Kira Baumann", "email_11@example.invalid", "17cd1199dc21be667b8dca0c4e1ee846"},
            {"Leon Tsvetkov", "email_12@example.invalid", "e0fbaf3c1532dd9c0b19ca2caa77dfa8"},
            {"Mira Ashdown", "email_13@example.invalid", "bf231d051e8187c118b86d77b2a22432"},
            {"Nils Petrakis", "email_14@example.invalid", "6d00332357586aba8d7cfd5034a18d66"},
            {"Olga Renwick", "email_15@example.invalid", "7488efb401cfe4ce76bfae50ab2f2754"},
            {"Pavel Quist", "email_16@example.invalid", "47ea60c536c717b0c8406c83ec86b801"},
            {"Rosa Delacroix", "email_17@example.invalid", "6ed444f93def51bad0027bdb84eebdcb"},
        };

        // Built-in users get the network kind, the same as users read from the file. The prefix is
        // turned into a std::string first because two plain character pointers cannot be joined
        // with +.
        sUserData makeUser(const std::string& id, const sBuiltInUser& user)
        {
            return sUserData(sUserData::kNetworkUser, id, user.name, user.email,
                             std::string(kAvatarPrefix) + user.picture + kAvatarQuery, "", "");
        }

        std::string attributeText(Engine::iXML& element, const char* name)
        {
            return Engine::wideToUtf8(element.getAttribute(name));
        }
    }

    sUserData builtInOwnUser()
    {
        return makeUser("1", kOwnUser);
    }

    void appendBuiltInFriends(UserList& friends)
    {
        // The offset 2 skips id "1", which belongs to the own user: row 0 becomes "2" and row 16
        // becomes "18". The list is not cleared first, so a second call would append the same
        // friends again.
        for (int i = 0; i < kBuiltInFriendCount; ++i)
            friends.push_back(makeUser(std::to_string(i + 2), kFriends[i]));
    }

    void readUsersDocument(Engine::iXML& root, sUserData& ownUser, UserList& friends)
    {
        // The list is found in two steps: with me="alice" on the root, the users are read from the
        // root's child element named alice.
        const std::string listName = attributeText(root, "me");
        Engine::iXML* list = nullptr;
        if (!root.getChild(listName, list))
            return;
        Engine::iXML* element = nullptr;
        std::string elementName;
        // Ends at the first index without a child. The friends already in the list stay in front
        // of those read here.
        for (unsigned i = 0; list->getChildAt(i, element, &elementName); ++i)
        {
            sUserData user(sUserData::kNetworkUser, attributeText(*element, "id"), attributeText(*element, "name"),
                           attributeText(*element, "email"), attributeText(*element, "avatar"), "", "");
            // This "me" is the element's own name, not the root's attribute. If several children
            // carry it, the last one wins; any other name makes a friend, and ids are not
            // compared.
            if (elementName == "me")
                ownUser = std::move(user);
            else
                friends.push_back(std::move(user));
        }
    }
}
