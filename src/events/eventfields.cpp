// Escaped texts and safe element names of the friends and tournament records.
#include "events/eventfields.h"

#include "events/eventinfo.h"

#include "config/stringmanager.h"
#include "convert.h"
#include "textencoding.h"
#include "xml/xml.h"

// Converts between the game's UTF-8 strings and the wide text of XML attributes, and builds
// element names from outside ids. writeEscapedText and readEscapedText are a pair, so a change to
// one needs the matching change in the other. The readers accept a null element.
std::string makeElementName(const std::string& prefix, const std::string& id)
{
    static const char* const kHex = "0123456789abcdef";
    std::string name = prefix;
    for (unsigned char c : id)
    {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (kept)
        {
            name += static_cast<char>(c);
            continue;
        }
        name += '_';
        // c is unsigned, so bytes from 128 up also give indices from 0 to 15: the bytes C3 A9
        // become "_c3_a9".
        name += kHex[c >> 4];
        name += kHex[c & 15];
    }
    return name;
}

void writeEscapedText(Engine::cXML* element, const char* name, const std::string& text)
{
    setXmlAttribute(element, name, Engine::escapeXmlW(Engine::utf8ToWide(text)));
}

std::string readEscapedText(Engine::iXML* element, const char* name)
{
    if (!element)
        return std::string();
    return Engine::wideToUtf8(Engine::unescapeXmlW(element->getAttribute(name)));
}

std::string readFirstWord(Engine::iXML* element, const char* name)
{
    std::string word;
    if (element)
        wstringToString(word, element->getAttribute(name));
    return word;
}

bool readLayoutAction(Engine::iXML* layout, std::string& action)
{
    if (!layout)
        return false;
    // Overwrites action even when the attribute holds no word; it is then empty and the result is
    // still true.
    action = readFirstWord(layout, "action");
    return true;
}

std::wstring translateName(const std::string& name)
{
    const std::wstring wide = Engine::utf8ToWide(name);
    Engine::iStringManager* strings = Engine::iStringManager::getInstance();
    return strings ? strings->getString(wide) : wide;
}
