// Filling the "%d" placeholders of a data text with numbers, without handing the text to printf:
// a format from a data file may ask for anything, and only "%d" is ever filled.
#pragma once

#include <initializer_list>
#include <string>

// The text with its "%d" placeholders replaced, in order, by the values as decimal text; a "%d"
// beyond the values and every other character (other '%' sequences included) stay as written.
std::wstring fillDecimalPlaceholders(const std::wstring& format, std::initializer_list<long long> values);

// The text with its printf-style placeholders ("%d", "%i", "%u", "%s") replaced, in order, by
// the texts given; a placeholder beyond the values and every other '%' stay as written. Data
// texts are never handed to printf.
std::string fillTextPlaceholders(const std::string& format, std::initializer_list<std::string> values);
