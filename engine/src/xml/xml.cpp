// The XML element's tree operations: construction, children and attribute lookups, and the
// typed readers of its text.
#include "xml/xml.h"

#include "convert.h"
#include "textencoding.h"
#include "vector2.h"
#include "xmltext.h"

#include <iterator>

namespace Engine
{
    namespace
    {
        // The one empty text every missing attribute refers to.
        const std::wstring s_emptyText;
    }

    cXML::cXML() : cResource(std::string())
    {
    }

    cXML::~cXML() = default;

    cXML* cXML::addChild(const std::string& name)
    {
        // With the end as hint a multimap places an equal key after those already there, so
        // insertion order is kept, and a run of one name is appended without a search.
        auto it = m_children.emplace_hint(m_children.end(), std::piecewise_construct, std::forward_as_tuple(name),
                                          std::forward_as_tuple());
        return &it->second;
    }

    void cXML::clearChildren()
    {
        m_children.clear();
    }

    cXML* cXML::firstChild(const std::string& name)
    {
        // lower_bound is the first inserted of an equal range.
        auto it = m_children.lower_bound(name);
        if (it == m_children.end() || it->first != name)
            return nullptr;
        return &it->second;
    }

    void cXML::getChildrenByAttributes(const std::string& name, const XMLFilter& filter, XMLList& out)
    {
        auto range = m_children.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
        {
            const XMLAttributes& attributes = it->second.m_attributes;
            bool matches = true;
            for (const auto& [key, value] : filter)
            {
                auto found = attributes.find(key);
                if (found == attributes.end() || found->second != value)
                {
                    matches = false;
                    break;
                }
            }
            if (matches)
                out.push_back(&it->second);
        }
    }

    int cXML::getChildren(const std::string& name, XMLList& out)
    {
        int count = 0;
        auto range = m_children.equal_range(name);
        for (auto it = range.first; it != range.second; ++it, ++count)
            out.push_back(&it->second);
        return count;
    }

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
        if (index >= m_children.size())
            return false;
        auto it = std::next(m_children.begin(), index);
        child = &it->second;
        if (name)
            *name = it->first;
        return true;
    }

    int cXML::getDescendants(const std::string& name, XMLList& out)
    {
        getChildren(name, out);
        for (auto& entry : m_children)
            entry.second.getDescendants(name, out);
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
        value = child->getColor();
        return true;
    }

    bool cXML::getChildVector2(const std::string& name, cVector2& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getVector2();
        return true;
    }

    bool cXML::getChildLongLong(const std::string& name, int64_t& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getLongLong();
        return true;
    }

    bool cXML::getChildDouble(const std::string& name, double& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getDouble();
        return true;
    }

    bool cXML::getChildFloat(const std::string& name, float& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getFloat();
        return true;
    }

    bool cXML::getChildULong(const std::string& name, uint32_t& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getULong();
        return true;
    }

    bool cXML::getChildLong(const std::string& name, int32_t& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getLong();
        return true;
    }

    bool cXML::getChildInt(const std::string& name, int& value)
    {
        cXML* child = firstChild(name);
        if (!child)
            return false;
        value = child->getInt();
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
        return m_text;
    }

    std::wstring cXML::getWString()
    {
        return documentTextToWide(m_text);
    }

    float cXML::getFloat()
    {
        float value = 0.0f;
        stringToFloat(value, m_text);
        return value;
    }

    double cXML::getDouble()
    {
        double value = 0.0;
        stringToDouble(value, m_text);
        return value;
    }

    int cXML::getInt()
    {
        int value = 0;
        stringToInt(value, m_text);
        return value;
    }

    unsigned int cXML::getUInt()
    {
        unsigned int value = 0;
        stringToUInt(value, m_text);
        return value;
    }

    int32_t cXML::getLong()
    {
        int32_t value = 0;
        stringToLong(value, m_text);
        return value;
    }

    uint32_t cXML::getULong()
    {
        uint32_t value = 0;
        stringToULong(value, m_text);
        return value;
    }

    int64_t cXML::getLongLong()
    {
        int64_t value = 0;
        stringToInt64(value, m_text);
        return value;
    }

    cVector2 cXML::getVector2()
    {
        float xy[2] = {0.0f, 0.0f};
        stringToFloat2(xy, m_text);
        return cVector2(xy[0], xy[1]);
    }

    DXColor cXML::getColor()
    {
        // Element text holds the packed 0xAARRGGBB value in decimal (4294967295 is opaque white).
        // An unreadable text leaves 0, the all-zero colour.
        unsigned int packed = 0;
        stringToUInt(packed, m_text);
        return DXColor(static_cast<uint32_t>(packed));
    }

    bool cXML::getBool()
    {
        bool value = false;
        stringToBool(value, m_text);
        return value;
    }

    // --- attributes ---

    XMLAttributes::const_iterator cXML::getAttributeAt(unsigned index)
    {
        if (index >= m_attributes.size())
            return m_attributes.cend();
        return std::next(m_attributes.cbegin(), index);
    }

    const std::wstring& cXML::getAttribute(const char* name)
    {
        return getAttributeByName(name ? std::string(name) : std::string());
    }

    const std::wstring& cXML::getAttributeByName(const std::string& name)
    {
        auto it = m_attributes.find(name);
        return it == m_attributes.end() ? s_emptyText : it->second;
    }
}
