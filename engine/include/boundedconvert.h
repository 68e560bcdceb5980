// Bounded readers: a number that a data or user file gives, held within min..max before any
// arithmetic or conversion uses it (a damaged or edited file may hold any number). Like the
// readers of convert.h, each writes the out value only when the text holds a number, so callers
// preset the default, and returns its address; a number past either end, also one past the
// type's range, is held at that end (only a text past the 64-bit int or the double range leaves
// it unchanged).
#pragma once

#include <string>

int* wstringToIntWithin(int& out, const std::wstring& text, int min, int max);
// A negative number is held at min, never taken modulo the unsigned range.
unsigned int* wstringToUIntWithin(unsigned int& out, const std::wstring& text, unsigned int min, unsigned int max);
float* wstringToFloatWithin(float& out, const std::wstring& text, float min, float max);
// Two floats with one separator character between them (as wstringToFloat2 reads them), each
// held within min..max; out points at two values. A value that does not read keeps its own, as
// does the second after a first that does not read.
float* wstringToFloat2Within(float* out, const std::wstring& text, float min, float max);
