// cRecordStream: a text record (a profile value, a server command) read in the "C" locale. Words,
// lines and separators are taken with the stream's own calls (>> into a string, getline, get,
// peek); a number only through the stream readers of boundedconvert.h, each naming its range:
// extracting into a number with >> does not compile. Product code builds no other string stream
// to read text (the build's plain-number check refuses one).
#pragma once

#include "boundedconvert.h"

#include <sstream>
#include <string>
#include <type_traits>

class cRecordStream : public std::istringstream
{
public:
    explicit cRecordStream(const std::string& text);

    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    cRecordStream& operator>>(T& value) = delete;
};
