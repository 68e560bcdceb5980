// The rating replies of the tournament client: the reader of one rating and its two lists.
#include "services/jsonmembers.h"
#include "services/replyjson.h"
#include "services/tournamentclient.h"
#include "services/transports/httptransport.h"

#include <climits>

namespace zbk
{
    // Turns a rating reply into an sRatingPage and tells it to listeners. Both handlers start from
    // a fresh page, fill it through this one reader and invoke their own list, so the two replies
    // differ only in who hears them. The two numbers are read before "ranks", so a reply without a
    // usable array still reaches the listeners, with no entries.
    void readRatingResponse(const rapidjson::Value& reply, cTournamentClient::sRatingPage& rating)
    {
        using TagName = cTournamentClient::TagName;
        if (!json::findMember(reply, TagName::count_users_in_tournamnet))
            ZBK_ASSERT_MESSAGE("not find TagName::count_users_in_tournamnet");
        // The lower bound is 0 because this is a count; the tournament number below accepts the
        // whole int range.
        json::readIntOrText(reply, TagName::count_users_in_tournamnet, rating.participants, 0, INT_MAX);
        if (!json::findMember(reply, TagName::tournament_num))
            ZBK_ASSERT_MESSAGE("not find TagName::tournament_num");
        // An id, compared only for equality.
        json::readIntOrText(reply, TagName::tournament_num, rating.tournamentNum, INT_MIN, INT_MAX);
        const rapidjson::Value* ranks = json::findMember(reply, TagName::ranks);
        if (!ranks || !ranks->IsArray())
            return;
        for (const rapidjson::Value& element : ranks->GetArray())
        {
            if (!element.IsObject())
                continue;
            // Built anew for each element, so a missing member keeps its default instead of the
            // previous player's value.
            cTournamentClient::sRatingEntry entry;
            json::readString(element, TagName::user_id, entry.userId);
            json::readIntOrText(element, TagName::rank, entry.rank, 0, INT_MAX);
            json::readIntOrText(element, TagName::score, entry.score, 0, INT_MAX);
            // Entries keep the reply's order and are appended without clearing, so the caller must
            // pass an empty page.
            rating.entries.push_back(std::move(entry));
        }
    }

    void cTournamentClient::onRatingPageReply(const rapidjson::Value& reply)
    {
        sRatingPage rating;
        readRatingResponse(reply, rating);
        m_ratingPageListeners.invoke(rating);
    }

    void cTournamentClient::onUserRatingReply(const rapidjson::Value& reply)
    {
        sRatingPage rating;
        readRatingResponse(reply, rating);
        m_userRatingListeners.invoke(rating);
    }
}
