// The game's user ids: a kind in decimal, "_" and an id.
#include "friends/someservice.h"

#include "common/botlist.h"
#include "common/friendinfo.h"

#include "recordstream.h"

#include <climits>

// Builds uids, reads their kind, and filters or strips comma-separated lists of them, all without
// shared state. Bots get kind 0 and network users kind 1 when they are turned into friend records,
// and that prefix is what later tells them apart in a mixed list. A list meant for the network is
// filtered by kind first and stripped second, since stripping loses the kind.
std::string cSomeService::makeUid(int kind, const std::string& id)
{
    return std::to_string(kind) + "_" + id;
}

int cSomeService::getUidKind(const std::string& uid)
{
    // Without a "_" the whole text is read as the number: "1_abc" gives 1, "42" gives 42, and
    // "x_5" gives 2.
    cRecordStream prefix(uid.substr(0, uid.find('_')));
    int kind = 0;
    // A kind is compared only for equality: the int's whole range, a number past it read as no
    // kind.
    if (!streamToIntWithin(prefix, kind, INT_MIN, INT_MAX, eOutOfRange::kRefuse))
        return 2;
    return kind;
}

std::string cSomeService::stripUidPrefixes(const std::string& uids)
{
    cRecordStream in(uids);
    std::string out;
    std::string skipped;
    // Reads alternately up to "_" and up to ",". For "1_a,1_b" it skips "1", takes "a", skips "1"
    // and takes "b"; an id may itself contain "_", as "1_a_b" gives "a_b".
    std::getline(in, skipped, '_');
    while (in.good())
    {
        std::string id;
        std::getline(in, id, ',');
        if (!id.empty())
        {
            if (!out.empty())
                out += ',';
            out += id;
        }
        std::getline(in, skipped, '_');
    }
    return out;
}

std::string cSomeService::filterUidsByKind(const std::string& uids, int kind)
{
    std::string out;
    size_t start = 0;
    // The equal case is reached after a trailing comma: substr at the very end is allowed and
    // gives an empty element, which ends the scan.
    while (start <= uids.size())
    {
        const size_t end = uids.find(',', start);
        const std::string element = uids.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (element.empty())
            break;
        if (getUidKind(element) == kind)
        {
            if (!out.empty())
                out += ',';
            out += element;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::vector<cFriendInfo> cSomeService::botsToFriends(const std::vector<sBotInfo>& bots)
{
    std::vector<cFriendInfo> friends;
    for (const sBotInfo& bot : bots)
    {
        cFriendInfo info;
        info.m_fuid = makeUid(0, bot.id);
        info.m_name = bot.name;
        info.m_email = bot.email;
        info.m_pictureUrl = bot.picture;
        friends.push_back(info);
    }
    return friends;
}

std::vector<cFriendInfo> cSomeService::usersToFriends(const UserList& users)
{
    std::vector<cFriendInfo> friends;
    for (const sUserData& user : users)
    {
        cFriendInfo info;
        info.m_fuid = makeUid(1, user.id);
        info.m_name = user.name;
        info.m_email = user.email;
        info.m_pictureUrl = user.avatar;
        friends.push_back(info);
    }
    return friends;
}
