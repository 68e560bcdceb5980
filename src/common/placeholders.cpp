// "%d" placeholders filled in order with decimal numbers.
#include "common/placeholders.h"

std::wstring fillDecimalPlaceholders(const std::wstring& format, std::initializer_list<long long> values)
{
    std::wstring out;
    out.reserve(format.size() + 16);
    auto next = values.begin();
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'd' && next != values.end())
        {
            out += std::to_wstring(*next++);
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
        const char kind = i + 1 < format.size() ? format[i + 1] : '\0';
        if (format[i] == '%' && (kind == 'd' || kind == 'i' || kind == 'u' || kind == 's') && next != values.end())
        {
            out += *next++;
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}
