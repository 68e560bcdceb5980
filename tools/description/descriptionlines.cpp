// Splitting description texts into lines of words and keys, and their shared errors.
#include "descriptionlines.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools
{
    // Each line goes through three steps: cut at '#', split at blanks, then move trailing
    // key=value words from the words into the keys. Lines left with no words are dropped, so a
    // returned line has at least one word, but number still counts them and matches the text.
    std::vector<sDescriptionLine> splitDescription(const std::string& text)
    {
        std::vector<sDescriptionLine> result;
        std::istringstream lines(text);
        std::string lineText;
        int number = 0;
        while (std::getline(lines, lineText))
        {
            ++number;
            // Without a '#', find gives npos and substr keeps the whole line.
            std::istringstream words(lineText.substr(0, lineText.find('#')));
            sDescriptionLine line;
            line.number = number;
            for (std::string word; words >> word;)
                line.words.push_back(word);
            if (line.words.empty())
                continue;
            // Keys are peeled off from the back until a word without '=' stops the loop, and the
            // first word always stays. "box 3 w=1 h=2" leaves the words box and 3 with keys w and
            // h, while in "box w=1 3" the w=1 stays a positional word.
            while (line.words.size() > 1 && line.words.back().find('=') != std::string::npos)
            {
                const std::string& word = line.words.back();
                const size_t equals = word.find('=');
                // The split is at the first '=', so "a=b=c" stores "b=c" under a. As the walk runs
                // backwards and overwrites, the leftmost of two equal keys wins. Both parts are
                // copied before pop_back ends the life of word.
                line.keys[word.substr(0, equals)] = word.substr(equals + 1);
                line.words.pop_back();
            }
            result.push_back(std::move(line));
        }
        return result;
    }

    std::string readDescriptionText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + path);
        std::ostringstream text;
        // For an empty file this inserts nothing and sets failbit on text, but str() still returns
        // an empty string.
        text << in.rdbuf();
        return text.str();
    }

    void failAtLine(int line, const std::string& text)
    {
        throw std::runtime_error("line " + std::to_string(line) + ": " + text);
    }

    double parseNumberAt(const std::string& word, int line, double low, double high, bool whole)
    {
        try
        {
            size_t used = 0;
            const double value = std::stod(word, &used);
            // The bounds are inclusive. Comparing used with the length turns away words such as
            // "12abc", where std::stod stops early without throwing; a NaN fails both comparisons.
            if (used == word.size() && value >= low && value <= high && (!whole || std::floor(value) == value))
                return value;
        }
        catch (const std::exception&)
        {
        }
        // Words std::stod throws on and words that fail the test above both end here, so they
        // share one message. failAtLine never returns, which is why no return follows.
        std::ostringstream range;
        range << low << " to " << high;
        failAtLine(line, "'" + word + "' is not a number from " + range.str());
    }
}
