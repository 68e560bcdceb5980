// Filling the placeholders of data and layout texts without handing the text to printf (a format
// from a data file may ask for anything): "%d" with numbers, printf-style placeholders with
// texts, or a named placeholder ("%d", "%s", "%dc", ...) once; and the number texts that go in.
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

// Replaces the first occurrence of the placeholder by the value; false (text unchanged) when the
// text does not hold it or the placeholder is empty.
bool replaceFirstPlaceholder(std::wstring& text, const std::wstring& placeholder, const std::wstring& value);
// A number as a wide stream writes it by default (up to six significant digits).
std::wstring numberToWString(float value);
