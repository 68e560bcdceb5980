// The social network's records as the game copies, compares and keeps them: a user, the list of
// users an answer carries, and a group page.
#pragma once

#include <string>
#include <vector>

// A user of the social network, copied by value through friends, events and tournaments.
// Texts are UTF-8.
struct sUserData
{
    enum eKind
    {
        // The local player before the social network has named them: id and name "PLAYER".
        kPlayerPlaceholder = 1,
        // A user the social network delivered.
        kNetworkUser = 2,
        // An empty or unrecognised user.
        kUnknownUser = 3,
    };

    // Kind 1 gets id and name "PLAYER"; every other kind leaves all six texts empty.
    explicit sUserData(int kind);
    sUserData(int kind, std::string id, std::string name, std::string email, std::string avatar,
              std::string extra1, std::string extra2);

    bool operator==(const sUserData&) const = default;

    int kind;
    std::string id;
    std::string name;
    std::string email;
    // Address of the avatar picture.
    std::string avatar;
    // Further texts, empty in every record the social component makes.
    std::string extra1;
    std::string extra2;
};

using UserList = std::vector<sUserData>;

// The user id of the getUserInfo form that answers whatever the login state; its own type tells
// the two forms apart.
struct sUserLookupId
{
    std::string id;
};

// Id and name of the local player's placeholder record.
extern const char* const kDefaultUserText;

// A group page as the social network reports it.
struct sGroupData
{
    std::string id;
    std::string name;
    std::string description;
    int likes = 0;
    std::string link;
};
