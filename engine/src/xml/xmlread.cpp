// Reading XML documents: from a file through the file manager, from an open file, from memory,
// and the expat handlers that build the tree (the template steps are in xmltemplates.cpp).
#include "xmlreader.h"
#include "xmltext.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/resourcekey.h"
#include "file/wholefile.h"
#include "textencoding.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine
{
    namespace
    {
        bool isCopy(const char* name)
        {
            // The first letter is compared before the call, which settles most names cheaply. An
            // empty name is fine, since its first character is the terminator.
            return name[0] == 'c' && std::strcmp(name, "copy") == 0;
        }

        bool isRemove(const char* name)
        {
            return name[0] == 'r' && std::strcmp(name, "remove") == 0;
        }

        // Equality of two names, compared inline: names are short.
        bool sameName(std::string_view a, std::string_view b)
        {
            if (a.size() != b.size())
                return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i] != b[i])
                    return false;
            return true;
        }

        // Registry keys of the files whose read is in progress, outermost first.
        std::vector<std::string> s_activeFiles;
    }

    // --- documents ---

    cXML::cXML(const std::string& fileName) : cResource(fileName)
    {
        iFileManager* files = iFileManager::getInstance();
        std::unique_ptr<iFile> file;
        try
        {
            if (files)
                file.reset(files->openFile(fileName, kGenericRead));
        }
        catch (const cString<char>& error)
        {
            // An indexed file that does not open reads as a missing one: this never fails.
            debugLogString(error);
        }
        if (!file)
        {
            debugLogString("Cannot open file. Filename: " + fileName);
            return;
        }
        // The name counts as active for as long as this object lives, so isFileBeingRead can tell
        // when a file leads back to one whose read has not ended.
        cXMLReader::cActiveFile active(fileName);
        // This is the shared last-error text itself, so what parseFile writes into it stays
        // readable after the constructor returns.
        std::string& error = getErrorString();
        if (!parseFile(file.get(), error))
        {
            // The failure is logged and not thrown, and the element keeps what was read before the
            // fault.
            error += ", filename: " + fileName;
            debugLog("(EE) XML error: %s.", error.c_str());
        }
    }

    cXML::cXML(iFile* file, const std::string& name) : cResource(name)
    {
        cXMLReader::cActiveFile active(name);
        std::string& error = getErrorString();
        // Unlike the constructor that takes a file name, this one throws, so no object comes out
        // of a failed read.
        if (!parseFile(file, error))
            throw cString<char>(error);
    }

    cXML::cXML(const void* bytes, size_t length) : cResource(std::string())
    {
        // Takes the text form only, as it goes past parseContent and its marker test. The result
        // is dropped, which leaves the last-error text as the sole sign of failure.
        parseText(bytes, length, getErrorString());
    }

    cXML::cXML(const std::string& name, const void* bytes, size_t length) : cResource(name)
    {
        cXMLReader::cActiveFile active(name);
        std::string& error = getErrorString();
        // Cleared here because a successful binary read does not touch the text, and an older
        // error would otherwise seem to belong to this document.
        error.clear();
        if (!parseContent(bytes, length, error))
        {
            error += ", filename: " + name;
            debugLog("(EE) XML error: %s.", error.c_str());
        }
    }

    bool cXML::parseFile(iFile* file, std::string& errorText)
    {
        // Both are cleared, since errorText may be the shared text or a string of the caller's
        // own.
        getErrorString().clear();
        errorText.clear();
        if (!file)
        {
            errorText = "file object is null";
            return false;
        }
        // An empty file is a valid, empty document. A file that claims a size but yields no bytes
        // is an error below.
        if (file->getSize() == 0)
            return true;
        // Part of a document can parse as a whole one: only the complete content counts.
        std::vector<uint8_t> bytes;
        if (!readWholeFile(*file, bytes) || bytes.empty())
        {
            errorText = "file could not be read whole";
            return false;
        }
        return parseContent(bytes.data(), bytes.size(), errorText);
    }

    bool cXML::parseContent(const void* bytes, size_t length, std::string& errorText)
    {
        // A text document cannot begin with this character, so it marks the binary form without
        // doubt.
        if (length > 0 && *static_cast<const char*>(bytes) == '>')
        {
            // The result is the number of bytes used, and 0 means failure. Bytes that follow the
            // outermost element are not looked at.
            if (readBinary(bytes, length, true) != 0)
                return true;
            errorText = getErrorString();
            return false;
        }
        return parseText(bytes, length, errorText);
    }

    bool cXML::parseText(const void* bytes, size_t length, std::string& errorText)
    {
        errorText.clear();
        // Expat would report a document without any element as an error, so the empty one is
        // answered before it is asked.
        if (length == 0)
            return true;
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser)
        {
            errorText = "out of memory";
            return false;
        }
        // The handlers get the address of this reader as user data, so it has to stay in place
        // until the parsing is over.
        cXMLReader reader(*this, parser);
        XML_SetUserData(parser, &reader);
        XML_SetElementHandler(parser, cXMLReader::onStartElement, cXMLReader::onEndElement);
        XML_SetCharacterDataHandler(parser, cXMLReader::onCharacterData);

        // expat takes an int length: a huge buffer goes in pieces, the last one marked final.
        const char* data = static_cast<const char*>(bytes);
        const size_t chunk = INT_MAX / 2;
        bool ok = true;
        for (size_t offset = 0; ok && offset < length; offset += chunk)
        {
            // The last piece is the shorter one: two and a half chunks go in as a whole, a whole
            // and a half, and only the half is marked final.
            size_t piece = length - offset < chunk ? length - offset : chunk;
            bool last = offset + piece == length;
            ok = XML_Parse(parser, data + offset, static_cast<int>(piece), last) == XML_STATUS_OK;
        }
        // Needed after a failed parse too. Levels still open may have unsorted children and text
        // waiting in their buffers, and both are settled here.
        if (!reader.finish())
            ok = false;
        if (!ok)
        {
            // A text set by abort names the real cause, where expat would just say that parsing
            // was aborted. Text and position have to be fetched before the parser is freed.
            const std::string& ours = reader.getAbortText();
            errorText = ours.empty() ? std::string(XML_ErrorString(XML_GetErrorCode(parser))) : ours;
            errorText += " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " char " +
                         std::to_string(XML_GetCurrentColumnNumber(parser));
        }
        XML_ParserFree(parser);
        return ok;
    }

    void sTextBuffer::grow(size_t length)
    {
        const size_t needed = used + length;
        // Doubling keeps the number of copies low, and a long piece gets exactly what it needs.
        // With 60 of 64 bytes used and 100 more to come, doubling gives 128, too little for 160,
        // so 160 is taken.
        size_t grown = capacity < 64 ? 64 : capacity * 2;
        if (grown < needed)
            grown = needed;
        auto larger = std::make_unique<char[]>(grown);
        // On the first growth there is no old buffer to copy from.
        if (used > 0)
            std::memcpy(larger.get(), bytes.get(), used);
        // The members change only after the allocation has succeeded, so an exception leaves the
        // old content intact.
        bytes = std::move(larger);
        capacity = grown;
    }

    // --- active files ---

    cXMLReader::cActiveFile::cActiveFile(const std::string& name)
    {
        // Stored as a resource key, so isFileBeingRead must be given a key made the same way and
        // not a plain file name.
        s_activeFiles.push_back(makeResourceKey(name));
    }

    cXMLReader::cActiveFile::~cActiveFile()
    {
        // Takes off the last entry without looking at it, so these objects must end in the reverse
        // order of their making, as scoped ones do.
        s_activeFiles.pop_back();
    }

    bool cXMLReader::isFileBeingRead(const std::string& key)
    {
        for (const std::string& active : s_activeFiles)
            if (active == key)
                return true;
        return false;
    }

    // --- handlers ---

    void cXMLReader::abort(const std::string& text)
    {
        // The first reason is kept, since later ones tend to follow from it.
        if (m_abortText.empty())
            m_abortText = text;
        // The stop is final and cannot be resumed: XML_Parse reports an error, which ends the loop
        // in parseText.
        XML_StopParser(m_parser, XML_FALSE);
    }

    void XMLCALL cXMLReader::onStartElement(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* reader = static_cast<cXMLReader*>(data);
        // Nothing may unwind through expat's C frames.
        try
        {
            reader->startElement(name, attributes);
        }
        catch (...)
        {
            reader->abort("out of memory");
        }
    }

    void XMLCALL cXMLReader::onEndElement(void* data, const XML_Char*)
    {
        auto* reader = static_cast<cXMLReader*>(data);
        try
        {
            reader->endElement();
        }
        catch (...)
        {
            reader->abort("out of memory");
        }
    }

    void XMLCALL cXMLReader::onCharacterData(void* data, const XML_Char* text, int length)
    {
        auto* reader = static_cast<cXMLReader*>(data);
        try
        {
            // Expat may deliver one text in several calls, so the pieces are gathered in the
            // buffer of the open level and handed over in closeLevel. A null level is an element
            // being left out, and its text is dropped.
            if (reader->m_elements.empty())
                reader->m_document.m_text.append(std::string_view(text, static_cast<size_t>(length)));
            else if (reader->m_elements.back())
                reader->m_texts[reader->m_elements.size() - 1].append(text, static_cast<size_t>(length));
        }
        catch (...)
        {
            reader->abort("out of memory");
        }
    }

    void cXMLReader::endElement()
    {
        // After a stop in the start handler, expat can still report the end of an empty element.
        // If that element was the outermost one, no level was ever opened for it.
        if (m_elements.empty())
            return;
        // The level is closed while both stacks still hold it. If closing throws, it stays on
        // them, and finish takes it off later.
        closeLevel(m_elements.size() - 1);
        m_elements.pop_back();
        m_siblings.pop_back();
    }

    bool cXMLReader::finish()
    {
        bool complete = true;
        // Each round removes one level, either in endElement or in the handler below, so the loop
        // ends even when memory has run out.
        while (!m_elements.empty())
        {
            try
            {
                endElement();
            }
            catch (...)
            {
                // The level's order is restored before its text is handed over: only the text
                // is lost.
                if (m_abortText.empty())
                    m_abortText = "out of memory";
                complete = false;
                m_elements.pop_back();
                m_siblings.pop_back();
            }
        }
        return complete;
    }

    void cXMLReader::closeLevel(size_t level)
    {
        cXML* element = m_elements[level];
        sSiblingEntry& siblings = m_siblings[level];
        // A null entry stands for an element left out by a remove attribute or lying inside one,
        // so there is nothing to close.
        if (!element)
            return;
        element->m_open = false;
        // The marked children go before the sort, and both steps come before the element is
        // searched by name again, as firstChild needs a sorted table.
        if (siblings.removed)
            element->m_children.dropRemoved();
        if (siblings.unsorted)
            element->m_children.sortByName();
        // The index is of use only while the level is open. From here on the sorted table answers
        // searches.
        siblings.byName.reset();
        // Last, as the one step that allocates.
        sTextBuffer& text = m_texts[level];
        if (text.used > 0)
        {
            const size_t used = text.used;
            // Set to zero before the append, so that the next element on this level starts with an
            // empty buffer even if the append throws. The buffer's memory is kept for it.
            text.used = 0;
            element->m_text.append(std::string_view(text.bytes.get(), used));
        }
    }

    // Finds the children of a name on an open level, where the table may be unsorted and cannot be
    // searched by halves. The index is made on the first request, and appendChild adds later
    // children to it.
    std::vector<cXML*>* cXMLReader::childrenNamed(size_t level, const std::string& name)
    {
        sSiblingEntry& siblings = m_siblings[level];
        if (!siblings.byName)
        {
            siblings.byName = std::make_unique<std::unordered_map<std::string, std::vector<cXML*>>>();
            const cXMLChildren& children = m_elements[level]->m_children;
            for (size_t i = 0; i < children.size(); ++i)
            {
                cXML* child = children.at(i);
                // Children marked as removed still stand in the table until the level closes, so
                // they are passed over here.
                if (!child->m_removed)
                    (*siblings.byName)[std::string(child->elementName())].push_back(child);
            }
        }
        auto found = siblings.byName->find(name);
        // A remove empties the list of a name but leaves its entry in the map, so an empty list
        // has to count as no children.
        return found == siblings.byName->end() || found->second.empty() ? nullptr : &found->second;
    }

    // A closed element is sorted and searched directly. One that this reader still has open is
    // asked through its index, which lets a copy path lead into the part of the document already
    // read.
    const cXML* cXMLReader::firstChildOf(const cXML& element, const std::string& name)
    {
        if (element.m_open)
        {
            for (size_t level = 0; level < m_elements.size(); ++level)
                if (m_elements[level] == &element)
                {
                    std::vector<cXML*>* named = childrenNamed(level, name);
                    return named ? named->front() : nullptr;
                }
        }
        // The cast is there because firstChild is not a const member; it changes nothing in the
        // element.
        return const_cast<cXML&>(element).firstChild(name);
    }

    cXML* cXMLReader::appendChild(const std::string& name)
    {
        const size_t level = m_elements.size() - 1;
        sSiblingEntry& siblings = m_siblings[level];
        cXMLChildren& children = m_elements[level]->m_children;
        // The run of a name goes on: the child appended for its previous element is still the
        // last, so this one goes after it without looking at its name.
        const bool afterLast = siblings.run > 1 && siblings.appended && !children.empty() &&
                               children.at(children.size() - 1) == siblings.appended;
        // When the new name breaks the order, the flag passed here is raised and closeLevel sorts
        // the children.
        cXML* child = children.appendNew(name, siblings.unsorted, afterLast);
        siblings.appended = child;
        // An index not made yet needs no entry, as it will be filled from the table with this
        // child in it.
        if (siblings.byName)
            (*siblings.byName)[name].push_back(child);
        return child;
    }

    // Finds the element to fill, copies the template into it, places the attributes and opens a
    // level for what follows. The copy comes before the attributes, so that values given in the
    // document replace those of the template.
    void cXMLReader::startElement(const char* rawName, const char** attributes)
    {
        // Deeper trees would overflow the stack of the recursive tree operations.
        if (m_elements.size() >= static_cast<size_t>(cXML::kMaxDepth))
        {
            abort("element nesting deeper than " + std::to_string(cXML::kMaxDepth) + " levels");
            return;
        }
        cXML* parent = nullptr;
        if (!m_elements.empty())
        {
            parent = m_elements.back();
            if (!parent)
            {
                // Everything inside an omitted element is omitted too. A null level is still
                // pushed, because the end handler takes one off for each end tag.
                m_elements.push_back(nullptr);
                m_siblings.emplace_back();
                return;
            }
        }

        // An element without template attributes has its attributes placed after its target
        // is known, straight from expat's list when they are short and plain.
        const char* copyPath = nullptr;
        bool remove = false;
        bool templated = false;
        // The list alternates names and values and ends with a null pointer, hence the step of
        // two.
        for (const char** a = attributes; *a && !templated; a += 2)
            templated = isCopy(a[0]) || isRemove(a[0]);
        // Collected this early because the remove flag decides the target and the copy path must
        // be known before the attributes are placed.
        if (templated)
            collectInputs(attributes, copyPath, remove);

        const std::string_view rawView(rawName);
        // The outermost element has no parent and fills the document itself. The document counts
        // as already named, so the name in the file's root tag is not stored.
        cXML* target = &m_document;
        bool named = true;
        if (parent)
        {
            sSiblingEntry& siblings = m_siblings.back();
            // Only neighbours of an equal name count as a run: b, b, c, b gives 1, 2, 1, 1. A name
            // that returns after another one therefore merges from its first child again.
            if (sameName(siblings.name, rawView))
                ++siblings.run;
            else
            {
                siblings.name = rawView;
                siblings.run = 1;
            }
            const std::string& name = siblings.name;

            cXML* existing = nullptr;
            if (parent->m_copied)
            {
                // A copied parent already holds the template's children: the n-th element of a
                // run merges into the n-th child of that name.
                std::vector<cXML*>* same = childrenNamed(m_elements.size() - 1, name);
                // With two children of this name from the template, the first two elements of a
                // run merge into them, and the third is past the end of the list and becomes a new
                // child.
                if (same && static_cast<size_t>(siblings.run) <= same->size())
                    existing = (*same)[static_cast<size_t>(siblings.run) - 1];
                if (remove)
                {
                    if (existing)
                    {
                        // A single remove takes out all children of the name, not just the one at
                        // this position. They are marked now and leave the table when the level
                        // closes. Under a parent that was not copied, the attribute has no effect
                        // and the element is read like any other.
                        for (cXML* child : *same)
                            child->m_removed = true;
                        same->clear();
                        siblings.removed = true;
                    }
                    // The omitted element does not count in its run. The next one of the same name
                    // is number 1 again, finds the emptied list and is appended.
                    --siblings.run;
                    // Done before the push below, as growing the stack may move the entry that
                    // siblings refers to.
                    siblings.appended = nullptr;
                    m_elements.push_back(nullptr);
                    m_siblings.emplace_back();
                    return;
                }
            }
            if (existing)
            {
                target = existing;
                // No child was appended for this element, so appendChild must not take the last
                // appended one as the end of the current run.
                siblings.appended = nullptr;
            }
            else
            {
                target = appendChild(name);
                // The new child has no name yet. It is written further down, together with the
                // attributes.
                named = false;
            }
        }

        if (copyPath)
        {
            std::vector<const cXML*> path;
            const cXML* source = resolveCopyPath(copyPath, path);
            // An element that names itself as its template is left as it is.
            if (source && source != target)
                copyInto(*target, *source, path);
        }

        XMLAttributes& table = target->m_attributes;
        if (!templated)
        {
            // The short way needs a new element with an empty table. When placeShort refuses the
            // attributes, the general way below takes over.
            if (!named && table.empty() && placeShort(table, rawView, attributes))
            {
                openLevel(target);
                return;
            }
            collectInputs(attributes, copyPath, remove);
        }
        if (table.empty())
        {
            // The usual case, a new element: expat refuses a name given twice, so the values
            // only need sorting, and a new element's name goes into the same block.
            XMLAttributes::sortInputs(m_inputs.data(), m_inputs.size());
            if (!named)
                table.build(rawView, m_inputs.data(), m_inputs.size());
            else if (!m_inputs.empty())
                table.build(std::string(table.elementName()), m_inputs.data(), m_inputs.size());
        }
        else if (named)
            table.place(m_inputs, true);
        else
            table.placeNamed(&rawView, m_inputs, true);

        openLevel(target);
    }

    // Tries the layout remembered for an earlier element, then a fresh short build that fills the
    // layout again. False means that the list does not suit the short form and must go through
    // collectInputs.
    bool cXMLReader::placeShort(XMLAttributes& table, std::string_view name, const char** attributes)
    {
        // Elements of one kind repeat their attribute names in one order: the list's first name
        // picks the layout to try.
        const size_t slot = (reinterpret_cast<uintptr_t>(attributes[0]) >> 4) % kLayouts;
        // Expat keeps one copy of a name per parser, so equal names share an address and with it a
        // slot. Two names meeting in one slot merely cost a failed try.
        sXMLAttributeLayout& layout = m_layouts[slot];
        if (layout.valid && table.buildLaidOut(name, attributes, layout))
            return true;
        // Marked invalid first, so that a failing buildShort does not leave the old layout in use.
        layout.valid = false;
        return table.buildShort(name, attributes, &layout);
    }

    void cXMLReader::openLevel(cXML* target)
    {
        target->m_open = true;
        // Buffers are kept per depth and never given up during a read, so a later element at the
        // same depth reuses the memory. This one's index is the stack size before the push.
        if (m_texts.size() <= m_elements.size())
            m_texts.resize(m_elements.size() + 1);
        // The two stacks must grow together, as a level is looked up in both by the same index.
        m_elements.push_back(target);
        m_siblings.emplace_back();
    }

    void cXMLReader::collectInputs(const char** attributes, const char*& copyPath, bool& remove)
    {
        // Values are stored one byte a character when they can be: plain ASCII is taken as it
        // stands, anything else is decoded first.
        m_inputs.clear();
        // Both lists are filled in step, so testing one is enough. For purely ASCII documents
        // neither is touched.
        if (!m_wideValues.empty())
        {
            m_narrowValues.clear();
            m_wideValues.clear();
        }
        for (const char** a = attributes; *a; a += 2)
        {
            if (isCopy(a[0]))
            {
                // Points into expat's own attribute list, so it holds only until the start handler
                // returns.
                copyPath = a[1];
                continue;
            }
            if (isRemove(a[0]))
            {
                remove = true;
                continue;
            }
            const char* value = a[1];
            const size_t length = std::strlen(value);
            sXMLAttributeInput input;
            if (isAsciiText(value, length))
            {
                input.name = a[0];
                // The input refers to the value and does not own it. That is enough, because the
                // table is built before the handler returns.
                input.bytes = std::string_view(value, length);
            }
            else
            {
                m_wideValues.push_back(documentTextToWide(value, length));
                m_narrowValues.emplace_back();
                // The encoded input may refer to the two texts just stored, so both must stay in
                // place while later attributes are added.
                input = cXMLAttributes::encode(a[0], m_wideValues.back(), m_narrowValues.back());
            }
            m_inputs.push_back(input);
        }
    }
}
