// Filling the placeholders of a layout's text templates ("%d", "%s", "%dc", ...) and the number
// texts that go into them.
#pragma once

#include <string>

// Replaces the first occurrence of the placeholder by the value; false (text unchanged) when the
// text does not hold it or the placeholder is empty.
bool replaceFirstPlaceholder(std::wstring& text, const std::wstring& placeholder, const std::wstring& value);
// A number as a wide stream writes it by default (up to six significant digits).
std::wstring numberToWString(float value);
