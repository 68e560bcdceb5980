// Fuzzes the texts the social network hands the game: a received request (type word, ";",
// payload) and the comma-separated user ids. Nothing may crash; a recognised text serialises back
// to itself; a sender read once travels through a new command and reads back the same.
#include "friends/requestcommands.h"
#include "friends/someservice.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<cRequestCommand> command(createRequestCommand(text));
    if (command)
    {
        if (text.find(';') != std::string::npos && command->serialize() != text)
            std::abort();
        if (auto* gift = dynamic_cast<cTournamentSendGiftCommand*>(command.get()))
            getGiftAmount(*gift);
        if (auto* payload = dynamic_cast<cPayloadCommand*>(command.get());
            payload && !dynamic_cast<cTournamentSendGiftCommand*>(command.get()))
        {
            const sUserData sender = parseSender(*payload);
            if (parseSender(cFriendsAskForTrainingPointsCommand(sender)) != sender)
                std::abort();
        }
    }
    cSomeService::getUidKind(text);
    cSomeService::stripUidPrefixes(text);
    cSomeService::filterUidsByKind(text, 1);
    return 0;
}
