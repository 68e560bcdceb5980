// The line format every content description shares: '#' starts a comment, words are separated
// by blanks, and trailing key=value words are a line's keys. Mistakes throw with the line number.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools
{
    struct sDescriptionLine
    {
        int number = 0;
        std::vector<std::string> words; // the positional words, the keyword first
        std::map<std::string, std::string> keys;
    };

    // The non-empty lines of a description.
    std::vector<sDescriptionLine> splitDescription(const std::string& text);

    // The whole text of a description file; throws std::runtime_error when it cannot be read.
    std::string readDescriptionText(const std::string& path);

    // Throws std::runtime_error with "line N: " and the text.
    [[noreturn]] void failAtLine(int line, const std::string& text);

    // The word as a number from low to high (an integer when whole is set), or failAtLine.
    double parseNumberAt(const std::string& word, int line, double low, double high, bool whole = false);

    // Runs parse over the file's text; a std::runtime_error from it gains the path in front.
    // Throws std::runtime_error when the file cannot be read.
    template <typename Parse>
    auto parseDescriptionFile(const std::string& path, Parse parse) -> decltype(parse(std::string()))
    {
        const std::string text = readDescriptionText(path);
        try
        {
            return parse(text);
        }
        catch (const std::runtime_error& error)
        {
            throw std::runtime_error(path + ": " + error.what());
        }
    }
}
