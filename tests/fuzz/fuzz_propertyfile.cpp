// Fuzzes the load of a profile's property file: the document's records go into the typed tables
// as a profile load stores them, then every table is written back and the text must parse again
// with one element per record.
#include "logic/properties.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
    // Every child, whatever its name, is a record with the attributes n, t and v.
    void storeRecords(Engine::cXML& document)
    {
        Engine::cProperties::clearAllValues();
        for (int i = 0; i < document.getChildCount(); ++i)
        {
            Engine::iXML* record = nullptr;
            if (!document.getChildAt(static_cast<unsigned>(i), record, nullptr))
                break;
            Engine::cProperties::storeValueText(Engine::wideToUtf8(record->getAttribute("t")),
                                                Engine::wideToUtf8(record->getAttribute("n")),
                                                Engine::wideToUtf8(record->getAttribute("v")));
        }
    }

    // The property file as a profile save composes it.
    std::string writeRecords()
    {
        using namespace Engine;
        std::ostringstream out;
        out.precision(32);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
        cProperties::writeAllValues(out);
        out << "</props>";
        return out.str();
    }

    // Record starts: keys and values are escaped, so "<p " appears nowhere else.
    int countRecords(const std::string& text)
    {
        int count = 0;
        for (size_t at = text.find("<p n=\""); at != std::string::npos; at = text.find("<p n=\"", at + 1))
            ++count;
        return count;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cXML document(data, size);
    storeRecords(document);
    const std::string written = writeRecords();

    Engine::cXML again;
    std::string error;
    if (!again.parseText(written.data(), written.size(), error))
        std::abort();
    if (again.getChildCount() != countRecords(written))
        std::abort();

    // A second load and save must still give a document that parses.
    storeRecords(again);
    const std::string rewritten = writeRecords();
    Engine::cXML third;
    if (!third.parseText(rewritten.data(), rewritten.size(), error))
        std::abort();
    Engine::cProperties::clearAllValues();
    return 0;
}
