// The requests players send each other through the social network, as one text each: the type
// word, ";", then the payload. A command turns itself into that text and back, and knows what a
// request of its type does when it arrives or has been sent.
#pragma once

#include "social/userdata.h"

#include <string>
#include <vector>

class cFriendInfo;

extern const char* const kSendGiftRequest;
extern const char* const kAskForTrainingPointsRequest;
extern const char* const kResponseOnAskForTrainingPointsRequest;

class cRequestCommand
{
public:
    virtual ~cRequestCommand() = default;
    // A request of this type arrived from another player.
    virtual void onReceived() = 0;
    // A request of this type has been sent.
    virtual void onSent() = 0;
    virtual std::string serialize() const = 0;
    // Takes the type word (the text up to its first ";", or all of it).
    virtual void parse(const std::string& text);

    void setType(const std::string& type) { m_type = type; }
    const std::string& getType() const { return m_type; }

    std::string m_type;
    // The recipients and the code the delegate gives with the request.
    std::string m_peers;
    int m_code = 0;
};

// A request command with a payload: the text after the type word and its ";" (empty when the
// text is the type word alone).
class cPayloadCommand : public cRequestCommand
{
public:
    void onSent() override {}
    std::string serialize() const override { return m_type + ";" + m_data; }
    void parse(const std::string& text) override;

    std::string m_data;
};

class cTournamentSendGiftCommand : public cPayloadCommand
{
public:
    explicit cTournamentSendGiftCommand(const std::string& text) { parse(text); }
    // The amount in decimal followed by "S".
    explicit cTournamentSendGiftCommand(unsigned amount);
    void onReceived() override {}
};

// Posts "friends_ask_for" with the sender.
class cFriendsAskForTrainingPointsCommand : public cPayloadCommand
{
public:
    explicit cFriendsAskForTrainingPointsCommand(const std::string& text) { parse(text); }
    // The sender's id, name, e-mail and avatar address, each followed by ";", escaped for XML.
    explicit cFriendsAskForTrainingPointsCommand(const sUserData& sender);
    void onReceived() override;
};

// Posts "friends_response_ask_for" with the responder, once a day for each responder.
class cFriendsResponseOnAskForTrainingPointsCommand : public cPayloadCommand
{
public:
    explicit cFriendsResponseOnAskForTrainingPointsCommand(const std::string& text) { parse(text); }
    explicit cFriendsResponseOnAskForTrainingPointsCommand(const sUserData& responder);
    void onReceived() override;
};

// A new command of the text's type (owned by the caller), or null for an unknown type word.
cRequestCommand* createRequestCommand(const std::string& text);
// The number before a final "S"; 0 without the "S" or a number.
unsigned getGiftAmount(const cTournamentSendGiftCommand& command);
// The sender record (kind 3) of an ask or response payload; an empty field ends the reading.
sUserData parseSender(const cPayloadCommand& command);
// The ids joined with ","; an empty id adds nothing but its place.
std::string joinFriendUids(const std::vector<cFriendInfo>& friends);
std::string joinUserIds(const UserList& users);
