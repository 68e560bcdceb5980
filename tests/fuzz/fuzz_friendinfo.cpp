// Fuzzes the friend record's text form (profile values of the friends in the game, the start of
// every commander's text): nothing may crash or leave the stream failed, and a record read once
// writes a text that reads back to the same record and writes the same text again.
#include "common/friendinfo.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
    std::string written(const cFriendInfo& info)
    {
        std::ostringstream out;
        info.writeToStream(out);
        return out.str();
    }

    cFriendInfo readBack(const std::string& text)
    {
        std::istringstream in(text);
        cFriendInfo info;
        info.readFromStream(in);
        if (in.fail())
            std::abort();
        return info;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const cFriendInfo first = readBack(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text = written(first);
    const cFriendInfo second = readBack(text);
    // The name goes through the text converters on writing; the other fields come back as read.
    if (second.m_fuid != first.m_fuid || second.m_email != first.m_email || second.m_pictureUrl != first.m_pictureUrl)
        std::abort();
    if (written(second) != text || readBack(text + "1 2 3 ").m_pictureUrl != first.m_pictureUrl)
        std::abort();
    return 0;
}
