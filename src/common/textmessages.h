// Localised texts kept in data files as elements with a "string" key, such as the notices of
// "common/messages.xml".
#pragma once

#include <string>

// The localised "string" key of the file's child of that name; an empty text (and a trace line)
// when the file or the child is missing.
std::wstring findTextMessage(const std::string& fileName, const std::string& entryName);
