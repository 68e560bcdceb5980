// Bot records: sBotInfo, one computer-played opponent as the friends services hand it around,
// and cBotList, the list read from "common/bots.xml".
#pragma once

#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

struct sBotInfo
{
    sBotInfo() = default;
    // Reads a bot element: "id", "email" and the "picture_url" child's "texture" as their first
    // word, "name" whole; anything missing stays empty.
    explicit sBotInfo(Engine::iXML* element);

    std::string id;
    std::string name;
    std::string email;
    std::string picture;
};

class cBotList
{
public:
    // Reads one record per child of the file's root, in file order; a missing file gives none.
    cBotList();

    const std::vector<sBotInfo>& getBots() const { return m_bots; }

private:
    std::vector<sBotInfo> m_bots;
};

// What takes a bots list: the bots-list operation of the friends services.
class iBotsListReceiver
{
public:
    virtual ~iBotsListReceiver() = default;
    virtual void onBotsList(bool ok, const std::vector<sBotInfo>& bots) = 0;
};

// Hands a finished bots-list request (status 0 is success) to the pending operation of that
// request identifier; answers whether one took it.
bool relayBotsListResult(int status, const std::vector<sBotInfo>& bots, int requestId);
