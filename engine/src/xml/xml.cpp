// The XML element's tree operations: construction, children and attribute lookups, and the
// typed readers of its text.
#include "xml/xml.h"
#include "xml/xmlallocator.h"

#include "boundedconvert.h"
#include "convert.h"
#include "textencoding.h"
#include "vector2.h"
#include "xmltext.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

namespace Engine
{
    cXML::cXML() : cResource(std::string())
    {
    }

    cXML::~cXML() = default;

    // Builds an element in memory taken from the node allocator, which gets the memory back if the
    // constructor throws. Such an element must end through destroyNode, not through delete.
    cXML* cXML::makeNode()
    {
        cXML* node = takeXMLNode<cXML>();
        try
        {
            return new (node) cXML();
        }
        catch (...)
        {
            giveXMLNode(node);
            throw;
        }
    }

    // Expects a node from makeNode and not null, since the destructor is called on it directly.
    void cXML::destroyNode(cXML* node)
    {
        node->~cXML();
        giveXMLNode(node);
    }

    void cXML::setElementName(std::string_view name)
    {
        // The name lives in the attribute table, so it is set by placing an empty list of
        // attributes along with it.
        std::vector<sXMLAttributeInput> none;
        m_attributes.placeNamed(&name, none, false);
    }

    cXML* cXML::addChild(const std::string& name)
    {
        // After the children of an equal name, so insertion order is kept; a run of one name
        // is appended without a search.
        const size_t count = m_children.size();
        // The table is kept sorted by name, which the binary searches rely on. With children a, c,
        // c, another c compares equal to the last and goes to index 3 at once, while b needs the
        // search and lands at index 1.
        const size_t at = count == 0 || m_children.at(count - 1)->elementName() <= name ? count : m_children.upperBound(name);
        cXML* child = m_children.insertNew(at);
        try
        {
            child->setElementName(name);
        }
        catch (...)
        {
            // A child left without its name would sit out of order and mislead later searches, so
            // it is taken out again before the error goes on.
            m_children.erase(at);
            throw;
        }
        return child;
    }

    void cXML::clearChildren()
    {
        m_children.clear();
    }

    cXML* cXML::firstChild(std::string_view name)
    {
        // The lower bound is the first child whose name is not smaller, which may be another name
        // or the end, hence the check after it. The search needs a sorted table; while an element
        // is being read, cXMLReader::firstChildOf is the one to ask.
        const size_t at = m_children.lowerBound(name);
        if (at == m_children.size() || m_children.at(at)->elementName() != name)
            return nullptr;
        return m_children.at(at);
    }

    int cXML::countChildren(const std::string& name)
    {
        // Equal names stand side by side. With a, b, b, c the bounds of b are 3 and 1, which gives
        // 2; for an absent name both bounds agree and give 0.
        return static_cast<int>(m_children.upperBound(name) - m_children.lowerBound(name));
    }

    // Appends the children of that name which hold every attribute of the filter with an equal
    // value. A missing attribute is a mismatch, an empty filter lets all of them through, and what
    // out already held is kept.
    void cXML::getChildrenByAttributes(const std::string& name, const XMLFilter& filter, XMLList& out)
    {
        const size_t end = m_children.upperBound(name);
        for (size_t i = m_children.lowerBound(name); i < end; ++i)
        {
            cXML* child = m_children.at(i);
            const XMLAttributes& attributes = child->m_attributes;
            bool matches = true;
            for (const auto& [key, value] : filter)
            {
                auto found = attributes.find(key);
                if (found == attributes.end() || found.value() != value)
                {
                    matches = false;
                    break;
                }
            }
            if (matches)
                out.push_back(child);
        }
    }

    // Appends to out without clearing it, and returns how many were added by this call rather than
    // the size of out.
    int cXML::getChildren(const std::string& name, XMLList& out)
    {
        const size_t begin = m_children.lowerBound(name);
        const size_t end = m_children.upperBound(name);
        for (size_t i = begin; i < end; ++i)
            out.push_back(m_children.at(i));
        return static_cast<int>(end - begin);
    }

    // On false, child keeps whatever the caller had in it.
    bool cXML::getChild(const std::string& name, iXML*& child)
    {
        cXML* found = firstChild(name);
        if (!found)
            return false;
        child = found;
        return true;
    }

    bool cXML::getChildAt(unsigned index, iXML*& child, std::string* name)
    {
        // The index follows the table's order by name, not the order in the document.
        if (index >= m_children.size())
            return false;
        cXML* found = m_children.at(index);
        child = found;
        if (name)
            *name = found->elementName();
        return true;
    }

    // Matching direct children come first, then the subtrees one after another. A match is
    // searched for further matches inside it as well.
    int cXML::getDescendants(const std::string& name, XMLList& out)
    {
        getChildren(name, out);
        for (size_t i = 0; i < m_children.size(); ++i)
            m_children.at(i)->getDescendants(name, out);
        // This is the whole size of out, entries from before the call included, so a caller
        // wanting the number found here must pass an empty list.
        return static_cast<int>(out.size());
    }

    // --- typed children ---

    bool cXML::getChildBool(const std::string& name, bool& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getBool();
        return true;
    }

    bool cXML::getChildColor(const std::string& name, DXColor& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        // An unreadable text leaves 0, the all-zero colour; any 32-bit value is a colour.
        uint32_t packed = 0;
        stringToULongWithin(packed, child->getString(), 0u, UINT32_MAX);
        value = DXColor(packed);
        return true;
    }

    bool cXML::getChildVector2(const std::string& name, cVector2& value, float min, float max)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        // The fallback must lie in the range too: with 1 to 10 it is 1, with -5 to 5 it is 0. As
        // std::clamp demands, min must not exceed max; the typed readers below share this rule.
        const float zero = std::clamp(0.0f, min, max);
        float xy[2] = {zero, zero};
        stringToFloat2Within(xy, child->getString(), min, max);
        value = cVector2(xy[0], xy[1]);
        return true;
    }

    bool cXML::getChildLongLong(const std::string& name, int64_t& value, int64_t min, int64_t max)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        // The default is set first, so an existing child replaces the caller's old value even when
        // its text cannot be read. A missing child leaves the old value alone.
        value = std::clamp<int64_t>(0, min, max);
        stringToInt64Within(value, child->getString(), min, max);
        return true;
    }

    bool cXML::getChildFloat(const std::string& name, float& value, float min, float max)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = std::clamp(0.0f, min, max);
        stringToFloatWithin(value, child->getString(), min, max);
        return true;
    }

    bool cXML::getChildULong(const std::string& name, uint32_t& value, uint32_t min, uint32_t max)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        // Zero is the lowest unsigned value, so this fallback is simply min.
        value = std::clamp<uint32_t>(0, min, max);
        stringToULongWithin(value, child->getString(), min, max);
        return true;
    }

    bool cXML::getChildInt(const std::string& name, int& value, int min, int max)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = std::clamp(0, min, max);
        stringToIntWithin(value, child->getString(), min, max);
        return true;
    }

    bool cXML::getChildWString(const std::string& name, std::wstring& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getWString();
        return true;
    }

    bool cXML::getChildString(const std::string& name, std::string& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getString();
        return true;
    }

    // --- typed text ---

    std::string cXML::getString()
    {
        return std::string(m_text.view());
    }

    std::wstring cXML::getWString()
    {
        // The text is kept in its narrow document form and is decoded anew on each call.
        const std::string_view text = m_text.view();
        return documentTextToWide(text.data(), text.size());
    }

    bool cXML::getBool()
    {
        // Starting from false makes a text that the reader leaves unanswered count as false.
        bool value = false;
        stringToBool(value, std::string(m_text.view()));
        return value;
    }

    // --- attributes ---

    XMLAttributes::const_iterator cXML::getAttributeAt(unsigned index)
    {
        // An index past the last attribute gives the end iterator, which the caller must test for
        // before reading from it.
        if (index >= m_attributes.size())
            return m_attributes.cend();
        return std::next(m_attributes.cbegin(), index);
    }

    std::wstring cXML::getAttribute(const char* name)
    {
        // A string view may not be made from a null pointer, so a null name is looked up as the
        // empty one.
        return m_attributes.value(name ? std::string_view(name) : std::string_view());
    }

    std::wstring cXML::getAttributeByName(const std::string& name)
    {
        return m_attributes.value(name);
    }
}
