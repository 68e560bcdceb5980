// Internal state of one read of the XML text form: the expat handlers, the stacks of open
// elements, and the template (copy/remove) steps they call.
#pragma once

#include "xml/xml.h"
#include "xmltext.h"

#include <expat.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
    // The children started so far at one open level: the last name and its place in its run.
    // While a level is open its children are appended in document order; closing it restores
    // the table's order and drops the children a template step removed.
    struct sSiblingEntry
    {
        std::string name;
        int run = 0;
        // The child appended for the previous element of the level, while it is the last child.
        const cXML* appended = nullptr;
        bool unsorted = false;
        bool removed = false;
        // The level's children by name in insertion order, made when a template step first
        // looks one up, and kept up to date from then on.
        std::unique_ptr<std::unordered_map<std::string, std::vector<cXML*>>> byName;
    };

    // Bytes appended in pieces, kept allocated for reuse.
    struct sTextBuffer
    {
        std::unique_ptr<char[]> bytes;
        size_t used = 0;
        size_t capacity = 0;

        void append(const char* text, size_t length)
        {
            if (length > capacity - used)
                grow(length);
            copyShort(reinterpret_cast<unsigned char*>(bytes.get()) + used, text, length);
            used += length;
        }
        void grow(size_t length);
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

        // Restores the order of every level still open (after an error or a stop).
        // False when a level's text could not be kept (the abort text says why).
        bool finish();

    private:
        void startElement(const char* name, const char** attributes);
        void endElement();
        // The children of a name at an open level, or null when it has none.
        std::vector<cXML*>* childrenNamed(size_t level, const std::string& name);
        // The first child of a name, through the level's list while the element is open.
        const cXML* firstChildOf(const cXML& element, const std::string& name);
        // Appends a new child, still unnamed, to the innermost open level.
        cXML* appendChild(const std::string& name);
        void closeLevel(size_t level);
        // Places a new element's attributes through a remembered layout, or as buildShort does.
        bool placeShort(XMLAttributes& table, std::string_view name, const char** attributes);
        // Pushes an element as the innermost open level.
        void openLevel(cXML* target);
        // The attributes other than the template ones, as inputs in m_inputs; copyPath and
        // remove receive the template ones.
        void collectInputs(const char** attributes, const char*& copyPath, bool& remove);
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
        // The text read so far of each open level, handed to its element when the level closes:
        // the buffers keep their size from one element to the next, so the many small pieces
        // expat reports (a line break, then the indent) cost no growing of the elements' own
        // texts. Empty for every level not open.
        std::vector<sTextBuffer> m_texts;
        std::string m_abortText;
        size_t m_copyWork = 0;
        // Layouts of short attribute lists, by their first name.
        static constexpr size_t kLayouts = 8;
        sXMLAttributeLayout m_layouts[kLayouts];
        // Reused for every element's attributes.
        std::vector<sXMLAttributeInput> m_inputs;
        // Decoded values; a deque keeps each in place while more are added.
        std::deque<std::string> m_narrowValues;
        std::deque<std::wstring> m_wideValues;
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
