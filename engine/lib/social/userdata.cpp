// The user record's constructors and the placeholder text of the local player.
#include "social/userdata.h"

#include <utility>

// Builds user records either from a kind alone, where only the placeholder kind receives texts, or
// from a kind and six texts taken by value and moved into the members.
const char* const kDefaultUserText = "PLAYER";

sUserData::sUserData(int kind_) : kind(kind_)
{
    if (kind == kPlayerPlaceholder)
    {
        id = kDefaultUserText;
        name = kDefaultUserText;
    }
}

sUserData::sUserData(int kind_, std::string id_, std::string name_, std::string email_, std::string avatar_,
                     std::string extra1_, std::string extra2_)
    : kind(kind_)
    , id(std::move(id_))
    , name(std::move(name_))
    , email(std::move(email_))
    , avatar(std::move(avatar_))
    , extra1(std::move(extra1_))
    , extra2(std::move(extra2_))
{
}
