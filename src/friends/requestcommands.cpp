// The social request commands.
#include "friends/requestcommands.h"

#include "common/friendinfo.h"
#include "common/gamestate.h"
#include "common/readranges.h"
#include "events/friendseventinfo.h"
#include "friends/someservice.h"

#include "recordstream.h"
#include "textencoding.h"

#include <algorithm>
#include <sstream>

// Writes and reads the text commands that players send each other: a type word, a ';' and a
// payload. The constructors that take values fill in a command to send, while createRequestCommand
// picks the class for a received text by its type word. For an ask or a response, onReceived turns
// the payload back into a friend record and posts an event. The writing and reading sides must
// change together, as they share the field order, the escaping and the gift suffix.
const char* const kSendGiftRequest = "send_gift";
const char* const kAskForTrainingPointsRequest = "ask_for_training_points";
const char* const kResponseOnAskForTrainingPointsRequest = "response_on_ask_for_training_points";

namespace
{
    std::string typeWord(const std::string& text)
    {
        // Without a ';' find gives npos and substr returns the whole text, so "send_gift;5S" and
        // "send_gift" both yield "send_gift".
        return text.substr(0, text.find(';'));
    }

    std::string senderPayload(const sUserData& user)
    {
        // The field order is the one parseSender reads back. Escaping can add ';' characters of
        // its own, so the reader has to unescape before it splits.
        return Engine::escapeXml(user.id + ";" + user.name + ";" + user.email + ";" + user.avatar + ";");
    }

    // The sender of an ask or response as a friend record; false without the service.
    bool senderAsFriend(const cPayloadCommand& command, cFriendInfo& sender)
    {
        if (!cSomeService::getInstance())
            return false;
        const std::vector<cFriendInfo> friends = cSomeService::usersToFriends({parseSender(command)});
        if (friends.empty())
            return false;
        sender = friends.front();
        return true;
    }

    // The pointer to member picks which string of the item is joined, so one template serves both
    // friend records and user records.
    template <typename T>
    std::string joinIds(const std::vector<T>& items, std::string T::*field)
    {
        std::string out;
        for (size_t i = 0; i < items.size(); ++i)
        {
            const std::string& id = items[i].*field;
            out += id;
            // An empty id brings no comma of its own: "1", "" and "3" give "1,3".
            if (!id.empty() && i + 1 < items.size())
                out += ',';
        }
        return out;
    }
}

void cRequestCommand::parse(const std::string& text)
{
    m_type = typeWord(text);
}

void cPayloadCommand::parse(const std::string& text)
{
    m_type = typeWord(text);
    // Only the first ';' separates; later ones stay in the payload for parseSender to split.
    const size_t separator = text.find(';');
    // A text that is the type word alone carries no payload.
    m_data = separator == std::string::npos ? std::string() : text.substr(separator + 1);
}

cTournamentSendGiftCommand::cTournamentSendGiftCommand(unsigned amount)
{
    m_type = kSendGiftRequest;
    // getGiftAmount reads a payload without the closing 'S' as 0; an amount of 5 is sent as "5S".
    m_data = std::to_string(amount) + "S";
}

cFriendsAskForTrainingPointsCommand::cFriendsAskForTrainingPointsCommand(const sUserData& sender)
{
    m_type = kAskForTrainingPointsRequest;
    m_data = senderPayload(sender);
}

void cFriendsAskForTrainingPointsCommand::onReceived()
{
    cFriendInfo sender;
    if (senderAsFriend(*this, sender))
        postFriendsEvent("friends_ask_for", sender, {});
}

cFriendsResponseOnAskForTrainingPointsCommand::cFriendsResponseOnAskForTrainingPointsCommand(const sUserData& responder)
{
    m_type = kResponseOnAskForTrainingPointsRequest;
    m_data = senderPayload(responder);
}

void cFriendsResponseOnAskForTrainingPointsCommand::onReceived()
{
    cFriendInfo sender;
    if (!senderAsFriend(*this, sender))
        return;
    // Without a game state every responder counts as answered: nothing is posted.
    cGameState* state = getGameState();
    if (!state)
        return;
    // The stamp (year x 1000 + day of the year) is never 0, so an absent value is never today.
    const std::string key = "tplr_" + sender.m_fuid;
    // Lets one response per sender and day through: on day 45 of 2024 the stamp is 2024045, and a
    // sender already holding it is ignored until the next day.
    if (state->getLong(key.c_str(), 0) == static_cast<int32_t>(cGameState::getTrainingPointsStamp()))
        return;
    // Marked before posting, so whoever handles the event finds the friend already marked.
    state->markTrainingPointsAsked(sender.m_fuid);
    postFriendsEvent("friends_response_ask_for", sender, {});
}

cRequestCommand* createRequestCommand(const std::string& text)
{
    // The whole word must match. The caller owns the object returned and must expect null for an
    // unknown word.
    const std::string word = typeWord(text);
    if (word == kSendGiftRequest)
        return new cTournamentSendGiftCommand(text);
    if (word == kAskForTrainingPointsRequest)
        return new cFriendsAskForTrainingPointsCommand(text);
    if (word == kResponseOnAskForTrainingPointsRequest)
        return new cFriendsResponseOnAskForTrainingPointsCommand(text);
    return nullptr;
}

unsigned getGiftAmount(const cTournamentSendGiftCommand& command)
{
    const std::string& data = command.m_data;
    // The empty test has to come first, since back() on an empty string is undefined.
    if (data.empty() || data.back() != 'S')
        return 0;
    cRecordStream in(data.substr(0, data.size() - 1));
    // The command carries an unsigned 32-bit amount: a negative one or one past it is damaged.
    int64_t amount = 0;
    // A refused amount and a real zero both come back as 0, so callers cannot tell them apart:
    // "-1S" and "0S" give the same result.
    if (!streamToInt64Within(in, amount, 0, 0xffffffffLL, eOutOfRange::kRefuse))
        return 0;
    // Stars a friend sends: a gift, never near the int's end.
    return static_cast<unsigned>(std::min<int64_t>(amount, readRanges::kMostAmount));
}

sUserData parseSender(const cPayloadCommand& command)
{
    sUserData user(sUserData::kUnknownUser);
    cRecordStream in(Engine::unescapeXml(command.m_data));
    // Reading stops at the first empty field, and the fields after it keep the values of the
    // unknown user: "7;Bo;;x;" sets id and name, empties email and leaves avatar untouched.
    for (std::string* field : {&user.id, &user.name, &user.email, &user.avatar})
    {
        std::getline(in, *field, ';');
        if (field->empty())
            break;
    }
    return user;
}

std::string joinFriendUids(const std::vector<cFriendInfo>& friends)
{
    return joinIds(friends, &cFriendInfo::m_fuid);
}

std::string joinUserIds(const UserList& users)
{
    return joinIds(users, &sUserData::id);
}
