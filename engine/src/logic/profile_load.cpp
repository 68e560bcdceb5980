// Loading the open profile: the list, a new entry for a new name, and the property file's records
// into the typed tables, falling back on the backup (keeping the damaged file aside) when it is damaged.
#include "logic/profile.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/wholefile.h"
#include "file/textfiles.h"
#include "logic/properties.h"
#include "profilefiles.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <set>

namespace Engine
{
    namespace
    {
        // The parsed property file, or null when it is missing, too large, does not parse or is
        // empty: an empty file is what a cut-off write leaves, never a profile.
        iXML* openPropertyFile(const std::string& name)
        {
            iFileManager* files = iFileManager::getInstance();
            if (!files || !files->fileExists(name))
                return nullptr;
            if (!isFileWithinSize(name, kMaxPropertyBytes))
            {
                debugLog("(WW) Profile file '%s' is too large or unreadable.", name.c_str());
                return nullptr;
            }
            iXML* document = cProfile::openXml(name);
            if (!document || document->getChildCount() != 0 || document->getAttributeCount() != 0)
                return document;
            std::string content;
            if (readIndexedFile(name, content) && content.empty())
            {
                debugLog("(WW) Profile file '%s' is empty.", name.c_str());
                dropDocument(document, name);
                return nullptr;
            }
            return document;
        }

        // A folder, a pipe, a device or a socket in a property file's place is never read (a pipe
        // would hold the read until some writer came): it is refused as damaged and cleared out
        // of the place, so that the backup or the next save can put a file there.
        bool refuseNonFile(const std::string& name)
        {
            iFileManager* files = iFileManager::getInstance();
            if (!files || !files->isUserNonFile(name))
                return false;
            debugLog("(WW) Profile file '%s' is not a regular file: refused as damaged.", name.c_str());
            if (!files->clearUserNonFile(name, kSalvageSuffix))
                debugLog("(EE) %s", getErrorString().c_str());
            return true;
        }

        // Every child of the root, whatever its name, is one record.
        void storeRecords(iXML& document)
        {
            auto child = document.childrenBegin();
            for (int i = 0, count = document.getChildCount(); i < count; ++i, ++child)
                cProperties::storeValueText(wideToUtf8(child->second.getAttribute("t")),
                                            wideToUtf8(child->second.getAttribute("n")),
                                            wideToUtf8(child->second.getAttribute("v")));
        }
    }

    void cProfile::load()
    {
        if (m_name.empty())
            return;
        m_writtenList = sWrittenText();
        iFileManager* files = iFileManager::getInstance();
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        const std::string listName = getProfilesFolder() + kProfileListName;
        // A list lost, or damaged, whose backup could not be copied over it is read from its backup.
        if (!files || !resources || (!files->isUserFile(listName) && !isListRestoreFailed()))
        {
            addProfileEntry();
        }
        else
        {
            // A damaged list is used as far as the reader got; the game restores it from its
            // backup before it builds the profile.
            iXML* document = nullptr;
            getErrorString().clear();
            try
            {
                if (!files->isUserFile(listName))
                    debugLog("(WW) Profile list '%s' is missing.", listName.c_str());
                else if (isFileWithinSize(listName, kMaxListBytes))
                    document = resources->getXML(listName);
                else
                    debugLog("(WW) Profile list '%s' is too large or unreadable: not read.", listName.c_str());
            }
            catch (const cString<char>& error)
            {
                debugLogString(error);
            }
            std::string readName = listName;
            m_listSound = document && getErrorString().empty() && isSoundList(*document);
            // The backup's entries stand in, so that every profile it lists stays listed when the
            // list is written next.
            const std::string backupName = listName + kBackupSuffix;
            if (!m_listSound && isListRestoreFailed() && isFileWithinSize(backupName, kMaxListBytes))
                if (iXML* backup = openXml(backupName))
                {
                    if (isSoundList(*backup))
                    {
                        dropDocument(document, listName);
                        document = backup;
                        readName = backupName;
                        debugLog("(WW) Profile list damaged and not restored: its backup's entries are read.");
                    }
                    else
                        dropDocument(backup, backupName);
                }
            if (document)
            {
                readProfileList(*document);
                dropDocument(document, readName);
            }
            if (m_name != m_currentUser)
            {
                m_currentUser = m_name;
                m_listDirty = true;
            }
            const bool listed = m_profiles.count(m_name) != 0;
            if (!listed)
                addProfileEntry();
            loadProperties(listed);
        }
        m_nowPlaying = true;
        m_listDirty = true;
        if (!saveProfileList())
            debugLog("(EE) Profile list not written: %s", getErrorString().c_str());
    }

    void cProfile::addProfileEntry()
    {
        // IDs only grow, and one still in use (listed, or with files left by a lost list) is
        // skipped: a new profile never writes into another one's file.
        std::set<uint32_t> listed;
        for (const auto& [name, id] : m_profiles)
            listed.insert(id);
        iFileManager* files = iFileManager::getInstance();
        const std::string folder = getProfilesFolder();
        auto inUse = [&](uint32_t id) {
            if (listed.count(id) != 0)
                return true;
            const std::string path = folder + formatProfileId(id) + ".xml";
            return files && (files->fileExists(path) || files->fileExists(path + kBackupSuffix));
        };
        uint32_t id = m_nextId;
        while (inUse(id))
            ++id;
        m_nextId = id + 1;

        m_profiles.emplace(m_name, id);
        cProperties::clearAllValues();
        runStartingValuesHook(true);
        m_listDirty = true;
    }

    void cProfile::loadProperties(bool listed)
    {
        const std::string path = getProfilesFolder() + getProfileId() + ".xml";
        const std::string backup = path + kBackupSuffix;
        std::string readName = path;
        m_propertiesSound = false;
        m_readStoredValues = false;
        m_writtenProperties = sWrittenText();
        const bool refused = refuseNonFile(path);
        const bool backupRefused = refuseNonFile(backup);
        iXML* document = refused ? nullptr : openPropertyFile(path);
        if (!document)
        {
            iFileManager* files = iFileManager::getInstance();
            const bool fileExists = files && files->fileExists(path);
            // No property file and no backup: the starting values stand. A profile the list has
            // just gained has none yet; one that was listed had them, as a new profile writes its
            // file when it is made: its progress is lost, and that is told.
            if (!files || (!fileExists && !refused && !backupRefused && !files->fileExists(backup)))
            {
                if (files && listed)
                {
                    debugLog("(WW) Profile file '%s' and its backup are both missing: the profile starts anew", path.c_str());
                    runDamagedProfileHook();
                }
                return;
            }
            if (fileExists || refused)
            {
                keepAside(path);
                debugLog("(WW) Profile file has been corrupted, try to load backup");
            }
            else
                debugLog("(WW) Profile file '%s' is missing, try to load backup", path.c_str());
            readName = backup;
            document = backupRefused ? nullptr : openPropertyFile(readName);
            if (!document)
            {
                // Nothing good is left to read: both stay aside for whoever can mend them.
                keepAside(backup);
                runDamagedProfileHook();
                return;
            }
            // The backup replaces the damaged file; if that fails the next save writes it anyway.
            if (copyUserFile(readName, path))
            {
                m_propertiesSound = true;
                debugLog("(WW) Profile file '%s' restored from its backup.", path.c_str());
            }
            else
                debugLog("(EE) '%s' not restored from its backup: %s", path.c_str(), getErrorString().c_str());
        }
        else
            m_propertiesSound = true;
        storeRecords(*document);
        m_readStoredValues = true;
        dropDocument(document, readName);
    }
}
