// Bounded readers: a number that a data or user file gives, held within min..max before any
// arithmetic or conversion uses it (a damaged or edited file may hold any number). Like the
// readers of convert.h, each writes the out value only when the text holds a number, so callers
// preset the default, and returns its address; a number past either end, also one past the
// type's range, is held at that end (only a text past the 64-bit int or the double range leaves
// it unchanged).
#pragma once

#include <string>

int* wstringToIntWithin(int& out, const std::wstring& text, int min, int max);
float* wstringToFloatWithin(float& out, const std::wstring& text, float min, float max);
