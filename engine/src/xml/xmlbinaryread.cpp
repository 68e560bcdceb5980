// Reading the binary form of XML documents. Every count and length is checked against the bytes
// left, so a damaged or hostile file fails with the last-error text instead of reading past its end.
#include "xml/xml.h"

#include "debug.h"
#include "textencoding.h"

#include <cstring>
#include <deque>
#include <vector>

namespace Engine
{
    class cXMLBinaryReader
    {
    public:
        cXMLBinaryReader(const unsigned char* bytes, size_t length) : m_position(bytes), m_end(bytes + length) {}

        // Reads one element's attributes, children and text; false on damaged data.
        bool readElement(cXML& element, int depth)
        {
            if (depth >= cXML::kMaxDepth)
                return fail("nesting deeper than " + std::to_string(cXML::kMaxDepth) + " levels");
            uint32_t attributeCount = 0;
            // The smallest attribute is two empty strings, the smallest child an empty name and
            // three zero counts: a count beyond what the bytes can hold is refused before any work.
            if (!readCount(attributeCount, 8))
                return false;
            {
                // Deques keep the texts in place while later ones are added.
                std::deque<std::string> names;
                std::deque<std::wstring> values;
                std::deque<std::string> narrow;
                std::vector<sXMLAttributeInput> inputs;
                for (uint32_t i = 0; i < attributeCount; ++i)
                {
                    names.emplace_back();
                    values.emplace_back();
                    if (!readName(names.back()) || !readWide(values.back()))
                    {
                        // What was read whole before the fault stays.
                        element.m_attributes.place(inputs, false);
                        return false;
                    }
                    narrow.emplace_back();
                    inputs.push_back(cXMLAttributes::encode(names.back(), values.back(), narrow.back()));
                }
                // A name given twice keeps its first value, as does one the element held.
                element.m_attributes.place(inputs, false);
            }
            uint32_t childCount = 0;
            if (!readCount(childCount, 16))
                return false;
            // Children are appended as they come; the table's order is restored however the
            // read ends.
            struct sOrder
            {
                cXMLChildren& children;
                bool unsorted = false;
                ~sOrder()
                {
                    if (unsorted)
                        children.sortByName();
                }
            } order{element.m_children};
            for (uint32_t i = 0; i < childCount; ++i)
            {
                std::string name;
                if (!readName(name))
                    return false;
                cXML* child = element.m_children.appendNew(name, order.unsorted);
                child->setElementName(name);
                if (!readElement(*child, depth + 1))
                    return false;
            }
            std::wstring text;
            if (!readWide(text))
                return false;
            if (!text.empty())
                element.m_text.assign(wideToUtf8(text));
            return true;
        }

        bool skipMarker()
        {
            if (m_position == m_end || *m_position != '>')
                return fail("no '>' marker");
            ++m_position;
            return true;
        }

        const unsigned char* position() const { return m_position; }

    private:
        size_t left() const { return static_cast<size_t>(m_end - m_position); }

        bool fail(const std::string& why)
        {
            getErrorString() = "binary XML is damaged: " + why;
            return false;
        }

        bool readU32(uint32_t& value)
        {
            if (left() < 4)
                return fail("data ends early");
            value = static_cast<uint32_t>(m_position[0]) | static_cast<uint32_t>(m_position[1]) << 8 |
                    static_cast<uint32_t>(m_position[2]) << 16 | static_cast<uint32_t>(m_position[3]) << 24;
            m_position += 4;
            return true;
        }

        bool readCount(uint32_t& count, size_t smallestEntry)
        {
            if (!readU32(count))
                return false;
            if (count > left() / smallestEntry)
                return fail("a count runs past the end of the data");
            return true;
        }

        bool readName(std::string& name)
        {
            uint32_t length = 0;
            if (!readU32(length))
                return false;
            if (length > left())
                return fail("a name runs past the end of the data");
            name.assign(reinterpret_cast<const char*>(m_position), length);
            m_position += length;
            return true;
        }

        bool readWide(std::wstring& text)
        {
            uint32_t units = 0;
            if (!readU32(units))
                return false;
            if (units > left() / 2)
                return fail("a text runs past the end of the data");
            text = utf16leToWide(reinterpret_cast<const char*>(m_position), size_t(units) * 2);
            m_position += size_t(units) * 2;
            return true;
        }

        const unsigned char* m_position;
        const unsigned char* m_end;
    };

    size_t cXML::readBinary(const void* bytes, size_t length, bool marker)
    {
        const auto* start = static_cast<const unsigned char*>(bytes);
        cXMLBinaryReader reader(start, length);
        if (marker && !reader.skipMarker())
            return 0;
        if (!reader.readElement(*this, 0))
            return 0;
        return static_cast<size_t>(reader.position() - start);
    }
}
