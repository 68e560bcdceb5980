// The string manager: translations from "sys/strings.xml", the fallback to the key, and the
// translator's dump of untranslated keys written at shut-down.
#include "config/stringmanager.h"

#include "config/constants.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/textfiles.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"
#include "xml/xmlsafetext.h"

#include <exception>

namespace Engine
{
    namespace
    {
        const char* const kStringsFile = "sys/strings.xml";
        const char* const kDumpFile = "strdubp.xml";
    }

    cStringManager::cStringManager()
    {
        if (iConstants* constants = iConstants::getInstance())
            constants->getBool("game", "DumpStrings", m_dumpEnabled, false);
        load();
    }

    cStringManager::~cStringManager()
    {
        if (!m_dumpEnabled)
            return;
        // Shut-down goes on whatever happens to the dump.
        try
        {
            if (!writeDump())
                debugLog("(EE) String dump not written: %s", getErrorString().c_str());
        }
        catch (const std::exception& error)
        {
            debugLog("(EE) String dump not written: %s", error.what());
        }
        catch (...)
        {
            debugLog("(EE) String dump not written.");
        }
    }

    void cStringManager::load()
    {
        iFileManager* files = iFileManager::getInstance();
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        // Missing managers or a missing file are not errors: m_strings stays empty and getString
        // falls back to its keys.
        if (!files || !resources || !files->fileExists(kStringsFile))
            return;
        iXML* document = nullptr;
        try
        {
            document = resources->getXML(kStringsFile);
        }
        catch (const cString<char>& error)
        {
            debugLog("(EE) '%s' not read: %s", kStringsFile, error.c_str());
            return;
        }
        iXML* entry = nullptr;
        for (unsigned i = 0; document->getChildAt(i, entry, nullptr); ++i)
        {
            // Both strings are declared inside the loop, so nothing carries over from the previous
            // entry when a child is missing.
            std::wstring key;
            std::wstring translation;
            entry->getChildWString("text", key);
            entry->getChildWString("translation", translation);
            // A key that occurs twice keeps its last translation. An empty translation is stored
            // too, and getString then returns it instead of the key.
            m_strings[key] = translation;
        }
        resources->releaseResource(kStringsFile);
    }

    // Finds the translation or falls back to the key. With the dump on, the first miss also
    // changes m_strings and m_missing, so a lookup is not read-only.
    std::wstring cStringManager::getString(const std::wstring& key)
    {
        if (key.empty())
            return key;
        auto found = m_strings.find(key);
        if (found != m_strings.end())
            return found->second;
        if (!m_dumpEnabled)
            return key;
        std::wstring marked = L"!!!!!!!" + key;
        // The marked text is stored as if it were a translation, so later lookups of the key end
        // at the find above. For example, "Play" gives "!!!!!!!Play" each time, while m_missing
        // holds the plain "Play" for the dump.
        m_strings.emplace(key, marked);
        m_missing.insert(key);
        return marked;
    }

    // Only the keys that getString missed are written, not the loaded translations. With none
    // missing, the result is still a complete document with an empty Strings element.
    bool cStringManager::writeDump() const
    {
        // The layout the manager reads, so a translator can fill it in and use it as it is.
        std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
        for (const std::wstring& key : m_missing)
        {
            // The key is escaped once and stands in both elements, so an entry the translator
            // leaves alone reads back as its own key.
            const std::wstring safe = xmlSafeText(key);
            text += L"<s>\n<text>" + safe + L"</text>\n<translation>" + safe + L"</translation>\n</s>";
        }
        text += L"</Strings>";
        // UTF-16LE without a byte-order mark: the XML reader tells the encoding from the "<?".
        const std::string bytes = wideToUtf16le(text);
        // The size is in bytes, two for each UTF-16 code unit, not in characters.
        return replaceUserFile(kDumpFile, static_cast<uint32_t>(bytes.size()),
                               [&] { return writeTextFile(kDumpFile, bytes); });
    }
}
