// Splitting a wide text into UTF-8 words.
#include "common/splitwords.h"

#include "textencoding.h"

#include <sstream>

std::vector<std::string>& splitWords(std::vector<std::string>& out, const std::wstring& text)
{
    std::wistringstream in(text);
    std::wstring word;
    while (in >> word)
        out.push_back(Engine::wideToUtf8(word));
    return out;
}
