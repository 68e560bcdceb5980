// Template filling for the hero management screens.
#include "shop/collection/placeholders.h"

#include <locale>
#include <sstream>

// Fills a text's first matching placeholder and formats numbers for it.
bool replaceFirstPlaceholder(std::wstring& text, const std::wstring& placeholder, const std::wstring& value)
{
    // An empty string is found at position 0, so the value would be inserted there.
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
    // Keeps the decimal point and adds no digit grouping.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
