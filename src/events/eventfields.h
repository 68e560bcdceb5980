// Fields that the friends and tournament records write on their events-file elements: texts
// escaped once more inside the attribute, and child elements named after a user id that comes
// from outside the game.
#pragma once

#include <string>

namespace Engine
{
    class cXML;
    class iXML;
}

// prefix + id as a valid element name: letters, digits, '_', '-' and '.' are kept, every other
// byte becomes '_' and its two lower-case hex digits ("a b@c" -> "a_20b_40c").
std::string makeElementName(const std::string& prefix, const std::string& id);
// Writes a UTF-8 text as the escaped wide text of the attribute.
void writeEscapedText(Engine::cXML* element, const char* name, const std::string& text);
// The unescaped UTF-8 text of the attribute; empty when it is missing.
std::string readEscapedText(Engine::iXML* element, const char* name);
// The first white-space-delimited word of the attribute; empty when it has none.
std::string readFirstWord(Engine::iXML* element, const char* name);
// The text of the message layout's "action" (its first word) when the layout element exists.
// Returns whether the layout was found; action is left alone otherwise.
bool readLayoutAction(Engine::iXML* layout, std::string& action);
// The translation of a display name; the name itself without a string manager.
std::wstring translateName(const std::string& name);
