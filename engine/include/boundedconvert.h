// Bounded readers: a number that a data or user file gives, held within min..max before any
// arithmetic or conversion uses it (a damaged or edited file may hold any number). Like the
// readers of convert.h, each writes the out value only when the text holds a number, so callers
// preset the default, and returns its address; a number past either end, also one past the
// type's range, is held at that end (only a text past the 64-bit int or the double range leaves
// it unchanged).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

int* wstringToIntWithin(int& out, const std::wstring& text, int min, int max);
// A negative number is held at min, never taken modulo the unsigned range.
unsigned int* wstringToUIntWithin(unsigned int& out, const std::wstring& text, unsigned int min, unsigned int max);
float* wstringToFloatWithin(float& out, const std::wstring& text, float min, float max);
// Two floats with one separator character between them (as wstringToFloat2 reads them), each
// held within min..max; out points at two values. A value that does not read keeps its own, as
// does the second after a first that does not read.
float* wstringToFloat2Within(float* out, const std::wstring& text, float min, float max);

// The other forms, each as the ones above. A range as wide as the type is no range: name the one
// the use can take. The one exception is an id compared only for equality, which says so in a
// comment beside its read.
int64_t* wstringToInt64Within(int64_t& out, const std::wstring& text, int64_t min, int64_t max);
double* wstringToDoubleWithin(double& out, const std::wstring& text, double min, double max);
uint16_t* wstringToUShortWithin(uint16_t& out, const std::wstring& text, uint16_t min, uint16_t max);
// "0x" before hexadecimal digits reads them as such, as wstringToULong does.
uint32_t* wstringToULongWithin(uint32_t& out, const std::wstring& text, uint32_t min, uint32_t max);
// Two ints, three or four floats with one separator character between them, as wstringToFloat2Within.
int* wstringToIntPairWithin(int* out, const std::wstring& text, int min, int max);
float* wstringToFloat3Within(float* out, const std::wstring& text, float min, float max);
float* wstringToFloat4Within(float* out, const std::wstring& text, float min, float max);

// The same over narrow (UTF-8) text.
int* stringToIntWithin(int& out, const std::string& text, int min, int max);
unsigned int* stringToUIntWithin(unsigned int& out, const std::string& text, unsigned int min, unsigned int max);
int64_t* stringToInt64Within(int64_t& out, const std::string& text, int64_t min, int64_t max);
float* stringToFloatWithin(float& out, const std::string& text, float min, float max);
double* stringToDoubleWithin(double& out, const std::string& text, double min, double max);
uint32_t* stringToULongWithin(uint32_t& out, const std::string& text, uint32_t min, uint32_t max);
float* stringToFloat2Within(float* out, const std::string& text, float min, float max);

// Stream forms: one number taken from a text stream as the stream's own extraction takes it
// (blanks skipped, the stream's locale, the characters after the number left unread), held
// within min..max. False, with the stream failed and out unchanged, when no number is there (also
// one past the 64-bit int or the double range). With kRefuse a number past either end is not
// held but refused the same way: for records that are dropped when damaged.
enum class eOutOfRange
{
    kHold,
    kRefuse
};
bool streamToIntWithin(std::istream& in, int& out, int min, int max, eOutOfRange past = eOutOfRange::kHold);
// A negative number is held at min (or refused), never taken modulo the unsigned range.
bool streamToUIntWithin(std::istream& in, unsigned int& out, unsigned int min, unsigned int max,
                        eOutOfRange past = eOutOfRange::kHold);
bool streamToInt64Within(std::istream& in, int64_t& out, int64_t min, int64_t max, eOutOfRange past = eOutOfRange::kHold);
bool streamToFloatWithin(std::istream& in, float& out, float min, float max, eOutOfRange past = eOutOfRange::kHold);
bool streamToDoubleWithin(std::istream& in, double& out, double min, double max, eOutOfRange past = eOutOfRange::kHold);

// A number of at most width characters (a sign and digits) at text[at], after blanks, as scanf's
// "%<width>d" takes it (dates' fixed fields), held within min..max; at moves past what was taken.
// False (out and at unchanged) when no digit is there.
bool stringFieldToIntWithin(int& out, const std::string& text, size_t& at, size_t width, int min, int max);
