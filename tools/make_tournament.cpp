// The tournament settings generator: the compact table of make_tournament.txt written out as
// game/tournament_event_manager.xml, every reward of the 2 types x 15 ranks x 15 places spelt out.
#include "descriptionlines.h"
#include "outputfiles.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    // Both counts size the arrays of the table and bound the rank and place numbers accepted from
    // the description, so changing one also changes how many lines the description must hold.
    constexpr int kRanks = 15;
    constexpr int kPlaces = 15;

    // The reward of one place before any rank is applied. Stars and coins are later scaled by the
    // rank's percent; ranks gained and supplies are written as they stand.
    struct sPlace
    {
        int values[9] = {}; // stars, coins, ranks gained, six supplies
        // Tells a place that was never described from one whose nine values are all zero.
        bool set = false;
    };

    // Filled by parseTable and read by writeXml. The maps are keyed by the description's own
    // keywords, so a keyword must be spelt alike in both functions.
    struct sTable
    {
        std::map<std::string, std::string> texts;
        std::map<std::string, int> numbers;
        // A vector rather than four fields, so that its size shows whether the awards were given.
        std::vector<int> awards;
        int giftAmount = 0;
        std::vector<std::pair<int, std::string>> notices;
        // Sized in advance so rank lines may come in any order; an empty name or a percent of 0
        // marks a rank as not yet described.
        std::vector<std::string> ranks = std::vector<std::string>(kRanks);
        std::vector<int> percents = std::vector<int>(kRanks, 0);
        // First index 0 for daily and 1 for weekend, second the place number less one.
        sPlace places[2][kPlaces];
    };

    // Makes a text fit for an attribute in double quotes. Each character is replaced once in a
    // single pass, so the ampersand of an entity just written is not escaped again.
    std::string escape(const std::string& text)
    {
        std::string out;
        for (char c : text)
        {
            switch (c)
            {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    }

    // The word is indexed without a check, so callers must first make sure that the line is long
    // enough.
    int whole(const tools::sDescriptionLine& line, size_t index, double low, double high)
    {
        return static_cast<int>(tools::parseNumberAt(line.words[index], line.number, low, high, true));
    }

    // The words from that index on, joined by single blanks: a text the player reads.
    std::string textFrom(const tools::sDescriptionLine& line, size_t index)
    {
        // The callers for world_title, new_friends_text and gift_message do not count words and
        // depend on this check.
        if (line.words.size() <= index)
            tools::failAtLine(line.number, "\"" + line.words[0] + "\" needs its text");
        // The line format takes a trailing word with '=' for a key: a text cannot hold one.
        if (!line.keys.empty())
            tools::failAtLine(line.number, "a text holds no '='");
        std::string text = line.words[index];
        for (size_t i = index + 1; i < line.words.size(); ++i)
            text += " " + line.words[i];
        return text;
    }

    // Each line fills its own slot, so completeness can only be judged after the loop. A repeated
    // line replaces the earlier value, except that awards and notices are appended.
    sTable parseTable(const std::string& text)
    {
        sTable table;
        for (const tools::sDescriptionLine& line : tools::splitDescription(text))
        {
            const std::string& keyword = line.words[0];
            const size_t count = line.words.size();
            // The word count is part of the match: a known keyword with too few or too many words
            // falls through to the last branch and is reported as malformed.
            if ((keyword == "missions_count" || keyword == "waves_for_achievement" || keyword == "world_number") && count == 2)
                table.numbers[keyword] = whole(line, 1, 1, 1e6);
            else if ((keyword == "guest_name" || keyword == "gift_text") && count == 2)
                table.texts[keyword] = line.words[1];
            else if (keyword == "world_title" || keyword == "new_friends_text" || keyword == "gift_message")
                table.texts[keyword] = textFrom(line, 1);
            else if (keyword == "awards" && count == 5)
                for (size_t i = 1; i < 5; ++i)
                    table.awards.push_back(whole(line, i, 0, 1e6));
            else if (keyword == "gift_amount" && count == 2)
                table.giftAmount = whole(line, 1, 0, 1e6);
            else if (keyword == "notice" && count >= 3)
                table.notices.emplace_back(whole(line, 1, 0, 1e7), textFrom(line, 2));
            else if (keyword == "rank" && count >= 3)
                table.ranks[static_cast<size_t>(whole(line, 1, 1, kRanks) - 1)] = textFrom(line, 2);
            else if (keyword == "rank_percent" && count == 3)
                table.percents[static_cast<size_t>(whole(line, 1, 1, kRanks) - 1)] = whole(line, 2, 0, 10000);
            else if (keyword == "place" && count == 12)
            {
                if (line.words[1] != "daily" && line.words[1] != "weekend")
                    tools::failAtLine(line.number, "the type is daily or weekend");
                // "place weekend 3" followed by nine values fills places[1][2].
                sPlace& place = table.places[line.words[1] == "weekend" ? 1 : 0][whole(line, 2, 1, kPlaces) - 1];
                // The nine values start at word 3, after keyword, type and place. The lower bound
                // of -15 admits a negative number of ranks gained.
                for (size_t i = 0; i < 9; ++i)
                    place.values[i] = whole(line, 3 + i, -kRanks, 1e6);
                place.set = true;
            }
            else
                tools::failAtLine(line.number, "unknown or malformed line \"" + keyword + "\"");
        }
        if (table.awards.size() != 4)
            tools::failAtLine(0, "no awards line");
        // writeXml writes every place without looking at its set flag, so a gap has to stop the
        // run here or it would come out as a reward of zeros.
        for (int type = 0; type < 2; ++type)
            for (int place = 0; place < kPlaces; ++place)
                if (!table.places[type][place].set)
                    tools::failAtLine(0, "place " + std::to_string(place + 1) + " of type " + std::to_string(type) + " is missing");
        // A percent of 0 passes the range check on its own line but is refused here, as it cannot
        // be told from a missing one.
        for (int rank = 0; rank < kRanks; ++rank)
            if (table.ranks[static_cast<size_t>(rank)].empty() || table.percents[static_cast<size_t>(rank)] == 0)
                tools::failAtLine(0, "rank " + std::to_string(rank + 1) + " needs a name and a percent");
        return table;
    }

    // Single numbers and texts are fetched with at(), which throws when the description lacks that
    // keyword; parseTable does not check for them.
    std::string writeXml(const sTable& table)
    {
        std::ostringstream out;
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << "<!-- Written by tools/make_tournament from tools/make_tournament.txt. -->\n"
            << "<tournament_event_manager missions_count=\"" << table.numbers.at("missions_count") << "\" guest_name_tempate=\""
            << escape(table.texts.at("guest_name")) << "\" waves_for_achievement=\"" << table.numbers.at("waves_for_achievement")
            << "\">\n";
        out << "  <awards first_place=\"" << table.awards[0] << "\" second_place=\"" << table.awards[1] << "\" third_place=\""
            << table.awards[2] << "\" stars_per_friend=\"" << table.awards[3] << "\"/>\n";
        out << "  <text string=\"" << escape(table.texts.at("new_friends_text")) << "\"/>\n";
        out << "  <tournament_world_title string=\"" << escape(table.texts.at("world_title")) << "\"/>\n";
        out << "  <tournament_world_number value=\"" << table.numbers.at("world_number") << "\"/>\n";
        out << "  <gift gift_amount=\"" << table.giftAmount << "\" gift_message=\"" << escape(table.texts.at("gift_message"))
            << "\" gift_text=\"" << escape(table.texts.at("gift_text")) << "\"/>\n";
        out << "  <notifications>\n";
        // Notices keep the order of their lines; they are not sorted by time.
        for (const auto& [time, text] : table.notices)
            out << "    <notification time=\"" << time << "\" msg=\"" << escape(text) << "\"/>\n";
        out << "  </notifications>\n  <ranks>\n";
        for (int rank = 0; rank < kRanks; ++rank)
            out << "    <rank rank=\"" << rank + 1 << "\" name=\"" << escape(table.ranks[static_cast<size_t>(rank)]) << "\"/>\n";
        out << "  </ranks>\n  <rewards>\n";
        // Writes 2 x 15 x 15 = 450 rewards. The place values do not depend on the rank, which
        // contributes only its percent.
        for (int type = 0; type < 2; ++type)
            for (int rank = 0; rank < kRanks; ++rank)
                for (int place = 0; place < kPlaces; ++place)
                {
                    const int* v = table.places[type][place].values;
                    const int percent = table.percents[static_cast<size_t>(rank)];
                    // Multiplying before the integer division keeps percents below 100 from
                    // becoming 0; the fraction is dropped, so 15 stars at 50 percent give 7.
                    out << "    <reward type=\"" << type << "\" rang=\"" << rank + 1 << "\" position=\"" << place + 1 << "\" stars=\""
                        << v[0] * percent / 100 << "\" coins=\"" << v[1] * percent / 100 << "\" rang_up=\"" << v[2] << "\"";
                    // Supplies occupy values 3 to 8 and are written as supply1 to supply6.
                    for (int s = 0; s < 6; ++s)
                        out << " supply" << s + 1 << "=\"" << v[3 + s] << "\"";
                    out << "/>\n";
                }
        out << "  </rewards>\n</tournament_event_manager>\n";
        return out.str();
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_tournament DESCRIPTION DATA_FOLDER\n";
        return 2;
    }
    try
    {
        const sTable table = tools::parseDescriptionFile(argv[1], parseTable);
        // The whole text is built before the write call begins, so an exception from writeXml
        // leaves an existing settings file untouched.
        tools::writeGeneratedFile(std::filesystem::path(argv[2]) / "game" / "tournament_event_manager.xml", writeXml(table));
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_tournament: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
