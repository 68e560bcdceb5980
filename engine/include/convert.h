// Readers of XML attribute, property and settings texts into typed values, and the few writers
// that go the other way. Everything is read and written in the classic "C" locale.
//
// Each reader takes the out value first, then the text (narrow readers UTF-8, wide readers code
// points) and returns the out value's address. It writes the out value only when the text holds
// a value of the right kind, so callers preset the default and read the attribute into it.
// Numbers follow stream extraction: leading white space is skipped, the number is read as far as
// it goes ("12px" gives 12), a text that starts with no number or a number out of range leaves
// the value unchanged, and an unsigned reader given a minus sign takes the negated value modulo
// the type's range.
#pragma once

#include "dxcolor.h"

#include <cstdint>
#include <string>

// Unchanged on an empty or unreadable text.
uint16_t* stringToUShort(uint16_t& out, const std::string& text);
uint16_t* wstringToUShort(uint16_t& out, const std::wstring& text);

// Unchanged on an empty or unreadable text, or one beyond the int range.
int* stringToInt(int& out, const std::string& text);
int* wstringToInt(int& out, const std::wstring& text);

// Unchanged on an empty or unreadable text, or one beyond the unsigned range.
unsigned int* stringToUInt(unsigned int& out, const std::string& text);
unsigned int* wstringToUInt(unsigned int& out, const std::wstring& text);

// The data's "long" is 32 bits wide (long is 64 bits on Linux), hence int32_t.
// Unchanged on an empty or unreadable text, or one beyond the 32-bit range.
int32_t* stringToLong(int32_t& out, const std::string& text);
int32_t* wstringToLong(int32_t& out, const std::wstring& text);

// The data's "unsigned long" is 32 bits wide, hence uint32_t. Hexadecimal after a leading "0x"
// (lower-case x only; "0X1F" reads as decimal 0), decimal otherwise. Unchanged on an empty or
// unreadable text, or one beyond the 32-bit range.
uint32_t* stringToULong(uint32_t& out, const std::string& text);
uint32_t* wstringToULong(uint32_t& out, const std::wstring& text);

// Decimal with optional fraction and exponent. Unchanged on an empty or unreadable text, or one
// beyond the type's range.
float* stringToFloat(float& out, const std::string& text);
float* wstringToFloat(float& out, const std::wstring& text);
double* stringToDouble(double& out, const std::string& text);
double* wstringToDouble(double& out, const std::wstring& text);

// Unchanged on an empty or unreadable text, or one beyond the 64-bit range.
int64_t* stringToInt64(int64_t& out, const std::string& text);
int64_t* wstringToInt64(int64_t& out, const std::wstring& text);

// Read as an int: 0 is false, any other number true. The words true and false are no numbers
// and leave the value unchanged, as does an empty text.
bool* stringToBool(bool& out, const std::string& text);
bool* wstringToBool(bool& out, const std::wstring& text);

// out points at 2, 2, 3 or 4 values read in order with exactly one separator character of any
// kind between two of them ("10,20", "10 20", "10, 20"). Reading stops at the first value that
// does not parse: the values before it are set, that one and the rest keep theirs.
int* stringToIntPair(int* out, const std::string& text);
int* wstringToIntPair(int* out, const std::wstring& text);
float* stringToFloat2(float* out, const std::string& text);
float* wstringToFloat2(float* out, const std::wstring& text);
float* stringToFloat3(float* out, const std::string& text);
float* wstringToFloat3(float* out, const std::wstring& text);
float* stringToFloat4(float* out, const std::string& text);
float* wstringToFloat4(float* out, const std::wstring& text);

// The first white-space-delimited word of the text, as UTF-8. Unchanged when there is no word.
std::string* wstringToString(std::string& out, const std::wstring& text);

// A hexadecimal colour, optionally prefixed "0x" or "0X". A text shorter than 7 characters (all
// counted, prefix and blanks too) is 0xRRGGBB and keeps alpha; a longer one is 0xAARRGGBB.
// Unchanged on an empty text or one that is not a hexadecimal 32-bit number.
DXColor* wstringToColor(DXColor& out, const std::wstring& text);

// The decimal text of the value.
std::string intToString(int value);
std::wstring intToWString(int value);
std::string int64ToString(int64_t value);
std::wstring int64ToWString(int64_t value);

// The shortest text that reads back as the same float ("15", "0.1", "1e+20").
std::string floatToString(float value);
std::wstring floatToWString(float value);
