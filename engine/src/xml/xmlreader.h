// Internal state of one read of the XML text form: the expat handlers, the stacks of open
// elements, and the template (copy/remove) steps they call.
#pragma once

#include "xml/xml.h"

#include <expat.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Engine
{
    // The children started so far at one open level: the last name and its place in its run.
    struct sSiblingEntry
    {
        std::string name;
        int run = 0;
    };

    class cXMLReader
    {
    public:
        cXMLReader(cXML& document, XML_Parser parser) : m_document(document), m_parser(parser) {}

        static void XMLCALL onStartElement(void* data, const XML_Char* name, const XML_Char** attributes);
        static void XMLCALL onEndElement(void* data, const XML_Char* name);
        static void XMLCALL onCharacterData(void* data, const XML_Char* text, int length);

        // Set when the read was stopped by us rather than by a syntax error.
        const std::string& getAbortText() const { return m_abortText; }

        // Elements one read may walk and copy for its templates (each copied element counts
        // twice); a document that asks for more is a template bomb.
        static constexpr size_t kMaxCopyWork = 1u << 19;

        // True while a file of this registry key is being read (a copy path must not name it).
        static bool isFileBeingRead(const std::string& key);
        // Marks a file as being read for the lifetime of the object.
        class cActiveFile
        {
        public:
            explicit cActiveFile(const std::string& name);
            ~cActiveFile();
            cActiveFile(const cActiveFile&) = delete;
            cActiveFile& operator=(const cActiveFile&) = delete;
        };

    private:
        void startElement(const char* name, const char** attributes);
        void abort(const std::string& text);
        // The element a "copy" attribute names, or null (each piece traced) when it does not
        // resolve; path receives the elements passed on the way (the source's ancestors).
        const cXML* resolveCopyPath(const std::string& copyPath, std::vector<const cXML*>& path);
        // Copies the source into the open element target, within the read's limits.
        void copyInto(cXML& target, const cXML& source, const std::vector<const cXML*>& path);

        cXML& m_document;
        XML_Parser m_parser;
        // Open elements, innermost last; null for an element skipped with its subtree.
        std::vector<cXML*> m_elements;
        std::vector<sSiblingEntry> m_siblings;
        std::string m_abortText;
        size_t m_copyWork = 0;
    };

    // Facts about a subtree that the copy guards need.
    struct sSubtreeInfo
    {
        size_t elements = 0; // the root included
        size_t height = 0;   // 1 for an element without children
        bool contains = false;
        bool complete = true; // false when the walk stopped at its limit
    };
    // Walks at most limit elements of the subtree of root, noting whether it holds the one sought.
    sSubtreeInfo inspectSubtree(const cXML& root, const cXML* sought, size_t limit);
}
