// User ids of other players.
#include "friends/uid.h"

#include <sstream>

std::string stripUidPrefix(const std::string& uid)
{
    const size_t separator = uid.find('_');
    if (separator == std::string::npos || separator == 0)
        return {};
    // Only the first "_" splits: "2_a_b" gives "a_b", and "2_12345 x" gives "12345".
    std::istringstream in(uid.substr(separator + 1));
    std::string id;
    in >> id;
    return id;
}
