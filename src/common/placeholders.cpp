// Placeholders filled in order with numbers or texts, or one named placeholder replaced.
#include "common/placeholders.h"

#include <locale>
#include <sstream>

std::wstring fillDecimalPlaceholders(const std::wstring& format, std::initializer_list<long long> values)
{
    std::wstring out;
    out.reserve(format.size() + 16);
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i)
    {
        // Once the values run out this test fails and the characters are copied as they are:
        // "%d/%d" with the single value 3 gives "3/%d".
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'd' && next != values.end())
        {
            out += std::to_wstring(*next++);
            // Steps over the 'd'; the loop's own increment then moves past the pair.
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string fillTextPlaceholders(const std::string& format, std::initializer_list<std::string> values)
{
    std::string out;
    out.reserve(format.size() + 32);
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i)
    {
        // A '%' ending the text gets '\0', which matches no kind, so it is copied.
        const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && (kind == 'd' || kind == 'i' || kind == 'u' || kind == 's') && next != values.end())
        {
            // The value goes straight to the output and is not scanned again, so a "%s" inside it
            // stays as text.
            out += *next++;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

bool replaceFirstPlaceholder(std::wstring& text, const std::wstring& placeholder, const std::wstring& value)
{
    if (placeholder.empty())
        return false;
    const size_t at = text.find(placeholder);
    if (at == std::wstring::npos)
        return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

std::wstring numberToWString(float value)
{
    std::wostringstream out;
    // The global locale could group digits or write a decimal comma; the classic one keeps 1234.5
    // as "1234.5".
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
