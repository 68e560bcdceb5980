// The template mechanism: deep copies of elements (copyFrom) and the "copy" attribute's path
// into the same or another document, with the guards that keep a copy finite.
#include "xmlreader.h"

#include "debug.h"
#include "enginestring.h"
#include "file/resourcekey.h"
#include "file/resourceregistry.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{
    namespace
    {
        // Splits at every '/' and '\\', dropping empty pieces.
        std::vector<std::string> splitPath(const std::string& path)
        {
            std::vector<std::string> pieces;
            std::string piece;
            for (char c : path)
            {
                if (c == '/' || c == '\\')
                {
                    if (!piece.empty())
                        pieces.push_back(std::move(piece));
                    piece.clear();
                }
                else
                    piece += c;
            }
            if (!piece.empty())
                pieces.push_back(std::move(piece));
            return pieces;
        }
    }

    sSubtreeInfo inspectSubtree(const cXML& root, const cXML* sought, size_t limit)
    {
        sSubtreeInfo info;
        // Explicit stack of (element, depth): the walk must not itself recurse without bound.
        std::vector<std::pair<const cXML*, size_t>> pending{{&root, 1}};
        while (!pending.empty())
        {
            if (info.elements == limit)
            {
                info.complete = false;
                break;
            }
            auto [element, depth] = pending.back();
            pending.pop_back();
            ++info.elements;
            info.height = std::max(info.height, depth);
            if (element == sought)
                info.contains = true;
            const cXMLChildren& children = element->getChildrenTable();
            for (size_t i = 0; i < children.size(); ++i)
                pending.emplace_back(children.at(i), depth + 1);
        }
        return info;
    }

    void cXML::copyFrom(const cXML& source)
    {
        if (&source == this)
            return;
        // Copying an ancestor would copy into what is being copied, without end; copying a
        // descendant would destroy the source before it is read.
        if (inspectSubtree(source, this, SIZE_MAX).contains || inspectSubtree(*this, &source, SIZE_MAX).contains)
        {
            debugLog("XML copy refused: source and target lie in one subtree");
            return;
        }
        copyTree(source);
    }

    void cXML::copyTree(const cXML& source)
    {
        m_copied = true;
        m_attributes = source.m_attributes;
        m_children.clear();
        for (size_t i = 0; i < source.m_children.size(); ++i)
        {
            const cXML& child = *source.m_children.at(i);
            addChild(std::string(child.elementName()))->copyTree(child);
        }
    }

    void cXML::cloneFrom(const cXML& source)
    {
        if (&source == this)
            return;
        m_attributes.copyWhole(source.m_attributes);
        if (source.m_text.empty())
            m_text.clear();
        else
            m_text.assign(source.m_text.view());
        m_copied = source.m_copied;
        m_copiesOthers = source.m_copiesOthers;
        m_children.clear();
        // The source's table is in order already: each child goes at the end, named by its copy.
        for (size_t i = 0; i < source.m_children.size(); ++i)
            m_children.insertNew(m_children.size())->cloneFrom(*source.m_children.at(i));
    }

    const cXML* cXMLReader::resolveCopyPath(const std::string& copyPath, std::vector<const cXML*>& path)
    {
        std::string documentName;
        std::string elementPath = copyPath;
        size_t bar = copyPath.find('|');
        if (bar != std::string::npos)
        {
            documentName = copyPath.substr(0, bar);
            elementPath = copyPath.substr(bar + 1);
        }
        std::vector<std::string> pieces = splitPath(elementPath);

        const cXML* current = &m_document;
        if (!documentName.empty())
        {
            m_document.m_copiesOthers = true;
            current = nullptr;
            iResourceRegistry* resources = iResourceRegistry::getInstance();
            // A document that names itself, or one whose read is in progress up the chain of
            // copies, would be read again and again.
            if (resources && !isFileBeingRead(makeResourceKey(documentName)))
            {
                try
                {
                    current = dynamic_cast<cXML*>(resources->getXML(documentName));
                }
                catch (const cString<char>& error)
                {
                    // Registered as another kind ("Wrong resource type."): no document to copy from.
                    debugLogString(error);
                }
            }
        }
        for (const std::string& piece : pieces)
        {
            if (!current)
                break;
            path.push_back(current);
            current = firstChildOf(*current, piece);
        }
        if (!current)
        {
            for (const std::string& piece : pieces)
                debugLog("Invalid copy_path: %s", piece.c_str());
        }
        return current;
    }

    void cXMLReader::copyInto(cXML& target, const cXML& source, const std::vector<const cXML*>& path)
    {
        // The source's ancestors are the path that led to it, the target's are the open
        // elements: either lying inside the other would copy without end or destroy the source.
        const bool sourceInTarget = std::find(path.begin(), path.end(), &target) != path.end();
        const bool targetInSource = &source == &m_document ||
                                    std::find(m_elements.begin(), m_elements.end(), &source) != m_elements.end();
        if (sourceInTarget || targetInSource)
        {
            debugLog("XML copy refused: source and target lie in one subtree");
            return;
        }
        // Walking and copying both count against the work a read may spend on copies, so that
        // neither a template bomb nor many refused copies of a large element run for long.
        sSubtreeInfo info = inspectSubtree(source, nullptr, kMaxCopyWork - m_copyWork);
        m_copyWork += info.elements;
        if (!info.complete || m_copyWork + info.elements > kMaxCopyWork)
        {
            m_copyWork = kMaxCopyWork;
            debugLog("XML copy refused: the document copies more than %zu elements", kMaxCopyWork / 2);
            return;
        }
        const size_t depth = m_elements.size() + 1;
        if (depth + info.height - 1 > static_cast<size_t>(cXML::kMaxDepth))
        {
            debugLog("XML copy refused: the copy would nest deeper than %d levels", cXML::kMaxDepth);
            return;
        }
        m_copyWork += info.elements;
        target.copyTree(source);
    }
}
