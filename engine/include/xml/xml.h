// XML elements and documents: the tree every engine and game file is read through, its
// template mechanism (copy/remove), the binary form, and the writers.
#pragma once

#include "file/resource.h"
#include "xml/xmltables.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>

struct DXColor;

namespace Engine
{
    class cVector2;
    class iFile;
    class iXML;
    class cXML;

    // Attributes by UTF-8 name, iterated in byte order of the names.
    using XMLAttributes = cXMLAttributes;
    // Children by UTF-8 name, then in insertion order; each child is owned by its parent.
    using XMLChildren = cXMLChildren;
    // Results of the list lookups, appended to.
    using XMLList = std::list<iXML*>;
    // Attribute filter of getChildrenByAttributes: every key must hold exactly its value.
    using XMLFilter = std::map<std::string, std::wstring>;

    class iXML
    {
    public:
        // True at once: a document is never counted down, its holder deletes it.
        virtual bool release() = 0;
        virtual ~iXML() = default;

        // Appends, in insertion order, the children of a name whose attributes match the filter.
        virtual void getChildrenByAttributes(const std::string& name, const XMLFilter& filter, XMLList& out) = 0;
        // Appends the children of a name in insertion order; returns how many were appended.
        virtual int getChildren(const std::string& name, XMLList& out) = 0;
        // The first child of a name; false (child untouched) when there is none.
        virtual bool getChild(const std::string& name, iXML*& child) = 0;
        // The child at an index in iteration order, and its name when asked; false when out of range.
        virtual bool getChildAt(unsigned index, iXML*& child, std::string* name) = 0;

        // The first child of a name read as a typed value; false (value untouched) without one.
        // A number is held within min..max; an empty or unreadable text gives the zero value
        // (held the same way).
        virtual bool getChildBool(const std::string& name, bool& value) = 0;
        // The packed 0xAARRGGBB value in decimal: every 32-bit value is a colour.
        virtual bool getChildColor(const std::string& name, DXColor& value) = 0;
        virtual bool getChildVector2(const std::string& name, cVector2& value, float min, float max) = 0;
        virtual bool getChildLongLong(const std::string& name, int64_t& value, int64_t min, int64_t max) = 0;
        virtual bool getChildFloat(const std::string& name, float& value, float min, float max) = 0;
        // Decimal, or hexadecimal after "0x".
        virtual bool getChildULong(const std::string& name, uint32_t& value, uint32_t min, uint32_t max) = 0;
        virtual bool getChildInt(const std::string& name, int& value, int min, int max) = 0;
        virtual bool getChildWString(const std::string& name, std::wstring& value) = 0;
        virtual bool getChildString(const std::string& name, std::string& value) = 0;

        // Appends the children of a name here, then of each child in turn; returns the list's size.
        virtual int getDescendants(const std::string& name, XMLList& out) = 0;
        // The first (name, child) entry.
        virtual XMLChildren::iterator childrenBegin() = 0;

        // The text, as UTF-8 or wide.
        virtual std::string getString() = 0;
        virtual std::wstring getWString() = 0;
        // The text read as a flag: 0 is false, 1 is true; false when it is empty or unreadable.
        virtual bool getBool() = 0;

        // The attribute at an index in name order; the end position when out of range.
        virtual XMLAttributes::const_iterator getAttributeAt(unsigned index) = 0;
        // An attribute's value; empty when it is missing.
        virtual std::wstring getAttribute(const char* name) = 0;
        virtual std::wstring getAttributeByName(const std::string& name) = 0;
        // The first (name, value) entry.
        virtual XMLAttributes::const_iterator attributesBegin() = 0;
        // Number of children.
        virtual int getChildCount() = 0;
        // Number of children of a name.
        virtual int countChildren(const std::string& name) = 0;
        // The attribute table itself, to read and change.
        virtual XMLAttributes& getAttributes() = 0;
        virtual int getAttributeCount() = 0;
        // Number of children (as getChildCount).
        virtual int size() = 0;
        // Writes the tree to the debug trace.
        virtual void dump() {}
    };

    class cXML : public iXML, public cResource
    {
    public:
        // A document read from a file through the file manager. Never fails: a missing or damaged
        // file leaves it empty or partly read, with the cause in the last-error text and trace.
        explicit cXML(const std::string& fileName);
        // A document read from an open file (still the caller's); throws cString<char> holding
        // the last-error text when the read fails.
        cXML(iFile* file, const std::string& name);
        // A document read from bytes in the text form; a failure shows only in the last-error text.
        cXML(const void* bytes, size_t length);
        // A document of that name read from a file's whole content (binary form when it starts
        // with '>', else text), as the file constructor reads the file: a damaged content leaves
        // it partly read, with the cause in the last-error text and trace.
        cXML(const std::string& name, const void* bytes, size_t length);
        // An empty element.
        cXML();
        ~cXML() override;

        // --- resource ---
        int getType() const override { return kResourceXML; }
        bool release() override { return true; }

        // --- iXML ---
        void getChildrenByAttributes(const std::string& name, const XMLFilter& filter, XMLList& out) override;
        int getChildren(const std::string& name, XMLList& out) override;
        bool getChild(const std::string& name, iXML*& child) override;
        bool getChildAt(unsigned index, iXML*& child, std::string* name) override;
        bool getChildBool(const std::string& name, bool& value) override;
        bool getChildColor(const std::string& name, DXColor& value) override;
        bool getChildVector2(const std::string& name, cVector2& value, float min, float max) override;
        bool getChildLongLong(const std::string& name, int64_t& value, int64_t min, int64_t max) override;
        bool getChildFloat(const std::string& name, float& value, float min, float max) override;
        bool getChildULong(const std::string& name, uint32_t& value, uint32_t min, uint32_t max) override;
        bool getChildInt(const std::string& name, int& value, int min, int max) override;
        bool getChildWString(const std::string& name, std::wstring& value) override;
        bool getChildString(const std::string& name, std::string& value) override;
        int getDescendants(const std::string& name, XMLList& out) override;
        XMLChildren::iterator childrenBegin() override { return m_children.begin(); }
        std::string getString() override;
        std::wstring getWString() override;
        bool getBool() override;
        XMLAttributes::const_iterator getAttributeAt(unsigned index) override;
        std::wstring getAttribute(const char* name) override;
        std::wstring getAttributeByName(const std::string& name) override;
        XMLAttributes::const_iterator attributesBegin() override { return m_attributes.cbegin(); }
        int getChildCount() override { return static_cast<int>(m_children.size()); }
        int countChildren(const std::string& name) override;
        XMLAttributes& getAttributes() override { return m_attributes; }
        int getAttributeCount() override { return static_cast<int>(m_attributes.size()); }
        int size() override { return getChildCount(); }
        void dump() override;

        // --- tree ---
        // A new empty child inserted after the existing children of that name; owned here.
        cXML* addChild(const std::string& name);
        // Destroys every child.
        void clearChildren();
        // Makes this element a deep copy of the source's attributes and children (text untouched).
        // Refused, with a trace line, when one of the two lies inside the other's subtree.
        void copyFrom(const cXML& source);
        // The children table (read-only view for iteration with end()).
        const XMLChildren& getChildrenTable() const { return m_children; }
        // The attribute table (read-only).
        const XMLAttributes& getAttributesTable() const { return m_attributes; }
        // The element's text in UTF-8.
        std::string_view getText() const { return m_text.view(); }
        // True once copyFrom has filled this element.
        bool isCopied() const { return m_copied; }
        // Makes this element an exact copy of the source's subtree as a read left it: attributes,
        // text, children and their copy marks (what a second read of the same bytes would give).
        // The source must not lie inside this element.
        void cloneFrom(const cXML& source);
        // True when a read into this element met a template of another document ("name|path"),
        // whether or not it was followed: what it holds then depends on more than its bytes.
        bool copiesFromOtherDocuments() const { return m_copiesOthers; }

        // --- reading ---
        // Reads a whole file (binary form when it starts with '>', else text) into this element,
        // adding to what it holds. False with errorText (and the last-error text) set on failure.
        bool parseFile(iFile* file, std::string& errorText);
        // Reads bytes in the text form into this element. False with errorText set on failure;
        // what was read up to the fault stays.
        bool parseText(const void* bytes, size_t length, std::string& errorText);
        // Reads one element of the binary form (after a '>' marker when marker is set). Returns the
        // bytes consumed, or 0 with the last-error text set when the data runs short or is damaged.
        size_t readBinary(const void* bytes, size_t length, bool marker);

        // --- writing ---
        // Writes the document as text with the root name "root"; the file is replaced whole.
        // False when no file could be obtained or the new file could not replace the old one
        // (which then stays; the cause in the last-error text).
        bool saveToFile(const std::string& name, bool create);
        // Writes one element (and its subtree) in the text form; at depth 0 with the declaration.
        void writeNode(iFile* file, int depth, const std::string& name);
        // Writes the binary form, the '>' marker first when asked; true.
        bool writeBinary(iFile* file, bool marker);
        // Writes the binary form with its marker into a new user-folder file; false without a file
        // or when it could not replace the old one (as saveToFile).
        bool saveBinary(const std::string& name);

        // Deepest element nesting a read accepts; a deeper document is refused.
        static constexpr int kMaxDepth = 1000;

    private:
        friend class cXMLReader;
        friend class cXMLBinaryReader;
        friend class cXMLChildren;

        // Children live in the node pool; only their parent's table makes and destroys them.
        static cXML* makeNode();
        static void destroyNode(cXML* node);
        // The name this element has in its parent's table.
        std::string_view elementName() const { return m_attributes.elementName(); }
        void setElementName(std::string_view name);

        cXML* firstChild(std::string_view name);
        // The deep copy itself, without the subtree guards.
        void copyTree(const cXML& source);
        // The whole content of a file into this element, with the file constructor's failures.
        bool parseContent(const void* bytes, size_t length, std::string& errorText);
        void dumpNode(int depth) const;

        XMLAttributes m_attributes;
        XMLChildren m_children;
        // Kept in UTF-8, as expat gives it.
        cXMLText m_text;
        bool m_copied = false;
        bool m_copiesOthers = false;
        // Set while a read has the element open, and on children a read removed until it closes
        // their parent.
        bool m_open = false;
        bool m_removed = false;
    };

    template <bool Const>
    typename cXMLChildren::tIterator<Const>::reference cXMLChildren::tIterator<Const>::operator*() const
    {
        if (!m_entry)
        {
            cXML* child = *m_at;
            m_entry.emplace(value_type{std::string(child->elementName()), *child});
        }
        return *m_entry;
    }
}
