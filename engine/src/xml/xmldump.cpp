// The debug listing of an XML tree, one trace call per piece.
#include "xml/xml.h"

#include "debug.h"
#include "textencoding.h"

namespace Engine
{
    void cXML::dump()
    {
        dumpNode(0);
    }

    // An inner element finds its tag already begun by its parent, so it adds its attributes and
    // the closing bracket. Depth 0 has no parent and writes the root tag itself.
    void cXML::dumpNode(int depth) const
    {
        if (depth == 0)
        {
            // These are the numbers of the top element alone, not of the whole tree. The text of
            // elements is not listed.
            debugLog("Total tags=%d  attributes=%d", static_cast<int>(m_children.size()),
                     static_cast<int>(m_attributes.size()));
            debugLog("<?xml version='1.0' encoding='utf-8'?><root");
        }
        for (const auto& [name, value] : m_attributes)
            debugLog("%s='%s'", name.c_str(), wideToUtf8(value).c_str());
        debugLog(">");
        for (const auto& [name, child] : m_children)
        {
            debugLog("<%s ", name.c_str());
            child.dumpNode(depth + 1);
            debugLog("</%s>", name.c_str());
        }
        if (depth == 0)
        {
            debugLog("</root>");
            debugLog("- End of xml dump -------------");
        }
    }
}
