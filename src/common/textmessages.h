// Texts of the message files ("common/messages.xml" and the like), localised through the
// string manager.
#pragma once

#include <string>

// The "string" attribute of the document's child of that entry name, passed through the string
// manager; empty (traced) when the document or the child is missing.
std::wstring findTextMessage(const std::string& file, const std::string& entry);
