// The list file "profiles.xml": reading it into the profile object, writing it with its backup,
// and the start-up reads of its CurrentUser.
#include "logic/profile.h"

#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/wholefile.h"
#include "profilefiles.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <map>
#include <set>

namespace Engine
{
    namespace
    {
        // How a list file reads: not at all (missing, too large, not parsing, an ID that does not
        // read), whole but naming no profile as current, or as the list writer writes it.
        enum class eListState
        {
            kUnreadable,
            kNoCurrentUser,
            kSound,
        };

        // The last restore found a backup to give back but could not copy it over the list.
        bool s_restoreFailed = false;

        eListState readListState(const std::string& name)
        {
            if (!isFileWithinSize(name, kMaxListBytes))
                return eListState::kUnreadable;
            iXML* document = cProfile::openXml(name);
            if (!document)
                return eListState::kUnreadable;
            const eListState state = !hasSoundIds(*document) ? eListState::kUnreadable
                                     : isSoundList(*document) ? eListState::kSound
                                                              : eListState::kNoCurrentUser;
            dropDocument(document, name);
            return state;
        }

        // The entries of a list document that a load keeps, by name: a name that can be a
        // profile's, with a readable ID, the first entry of a name, and the first of an ID (two
        // names on one ID would share one property file). Told on the trace when trace is set.
        std::map<std::string, uint32_t> readKeptEntries(iXML& document, bool trace)
        {
            std::map<std::string, uint32_t> kept;
            std::set<uint32_t> ids;
            auto child = document.childrenBegin();
            for (int i = 0, count = document.getChildCount(); i < count; ++i, ++child)
            {
                const std::string name = storableName(readNameAttribute(child->second, "Name"));
                // Listed, such an entry would open as a profile that can never save. Its files
                // stay where they are, and no new profile takes its ID while they are there.
                if (!isProfileName(name))
                {
                    if (trace)
                        debugLog("(WW) A profile entry without a usable name (ID '%s') is left out of the list; its files are kept.",
                                 wideToUtf8(child->second.getAttribute("ID")).c_str());
                    continue;
                }
                uint32_t id = 0;
                if (!readProfileIdText(child->second.getAttribute("ID"), id))
                {
                    // Never read as some other number: that would give the name another one's files.
                    if (trace)
                        debugLog("(WW) Profile '%s' left out of the list: its ID is damaged.", name.c_str());
                    continue;
                }
                if (kept.count(name) != 0)
                    continue; // the first entry of a name wins
                if (!ids.insert(id).second)
                {
                    if (trace)
                        debugLog("(WW) Profile '%s' left out of the list: its ID %u belongs to another profile.", name.c_str(),
                                 static_cast<unsigned>(id));
                    continue;
                }
                kept.emplace(name, id);
            }
            return kept;
        }

        // The smallest name of the entries a load of the list keeps, with its ID; false when it
        // keeps none.
        bool findFirstProfile(iXML& document, std::string& name, uint32_t& id)
        {
            const std::map<std::string, uint32_t> kept = readKeptEntries(document, false);
            if (kept.empty())
                return false;
            name = kept.begin()->first;
            id = kept.begin()->second;
            return true;
        }
    }

    void cProfile::readProfileList(iXML& document)
    {
        uint32_t nextId = 0;
        if (readProfileIdText(document.getAttribute("NextID"), nextId))
            m_nextId = nextId;
        // Names of a binary-form list may hold what the text form cannot: kept as they will be written.
        // A CurrentUser that no profile can be named is damage; the one opened is kept.
        const std::string currentUser = storableName(readNameAttribute(document, "CurrentUser"));
        if (isProfileName(currentUser))
            m_currentUser = currentUser;
        wstringToBool(m_nowPlaying, document.getAttribute("NowPlaying"));

        for (const auto& entry : readKeptEntries(document, true))
            m_profiles.insert(entry);
        m_listDirty = false;
    }

    std::string cProfile::composeList() const
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"";
        text += std::to_string(m_nextId);
        text += "\" CurrentUser=\"";
        text += nameAttributeText(m_name);
        text += "\" NowPlaying=\"";
        text += m_nowPlaying ? "1" : "0";
        text += "\" >\n";
        for (const auto& [name, id] : m_profiles)
        {
            text += "<Profile Name=\"";
            text += nameAttributeText(name);
            text += "\" ID=\"";
            text += std::to_string(id);
            text += "\" />\n";
        }
        text += "</Profiles>";
        return text;
    }

    bool cProfile::saveProfileList()
    {
        const bool written = writeProfileList();
        m_listUnwritten = !written;
        // The list on the disk is whole again: its backup stands in no longer.
        if (written)
            s_restoreFailed = false;
        return written;
    }

    bool cProfile::rewriteProfileList()
    {
        if (!isWritable())
        {
            refuseUnwritable();
            return false;
        }
        // Forgotten, the text on the disk is written again whatever it holds.
        m_writtenList = sWrittenText();
        m_listDirty = true;
        return saveProfileList();
    }

    bool cProfile::writeProfileList()
    {
        if (!m_listDirty)
            return true;
        const std::string listName = getProfilesFolder() + kProfileListName;
        if (m_profiles.empty())
        {
            // The last profile is gone; the backup stays.
            m_writtenList = sWrittenText();
            m_listDirty = false;
            if (iResourceRegistry* resources = iResourceRegistry::getInstance())
                resources->forgetResource(listName);
            if (iFileManager* files = iFileManager::getInstance())
                files->deleteFile(listName);
            return true;
        }
        const std::string text = composeList();
        // The list and its backup already hold this text: a save would write what is there.
        const bool unchanged = m_listSound && m_writtenList.path == listName && m_writtenList.text == text;
        if (unchanged && m_writtenList.backedUp)
        {
            m_listDirty = false;
            return true;
        }
        m_writtenList = sWrittenText();
        // Only a list known whole replaces the backup. The new list is written even when the
        // backup fails: it is replaced whole either way.
        const bool backedUp = !m_listSound || copyUserFile(listName, listName + kBackupSuffix);
        const std::string backupError = getErrorString();
        m_listSound = false;
        if (!replaceWithText(listName, text))
            return false;
        if (!readsBackAs(listName, text))
        {
            getErrorString() = "\"" + listName + "\" did not read back as written.";
            return false;
        }
        m_listSound = true;
        // The backup copied from a list that held this same text holds it too.
        m_writtenList = sWrittenText{listName, text, unchanged && backedUp};
        m_listDirty = false;
        // The list itself is whole: only its backup still holds the list before the last one,
        // and the next write tries the copy again.
        if (!backedUp)
            debugLog("(WW) Profile list written, but its backup was not refreshed: %s", backupError.c_str());
        return true;
    }

    std::string& cProfile::readCurrentUser(std::string& out, bool* clean, bool* userFileExists, const bool& fromBackup)
    {
        out.clear();
        const std::string folder = getProfilesFolder();
        std::string listName = folder + kProfileListName;
        if (fromBackup)
            listName += kBackupSuffix;
        if (fromBackup ? !profilesBackupExists() : !profilesFileExists())
            return out;
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        if (!resources)
            return out;
        if (!isFileWithinSize(listName, kMaxListBytes))
        {
            debugLog("(WW) Profile list '%s' is too large or unreadable: damaged.", listName.c_str());
            if (clean)
                *clean = false;
            return out;
        }

        // A document already registered is not parsed again: no stale error may count.
        getErrorString().clear();
        iXML* document = nullptr;
        try
        {
            document = resources->getXML(listName);
        }
        catch (const cString<char>& error)
        {
            getErrorString() = error;
            if (clean)
                *clean = false;
            return out;
        }
        const bool sound = getErrorString().empty() && isSoundList(*document);
        if (clean)
            *clean = sound;
        if (!sound)
            debugLog("(WW) Profile list '%s' is damaged.", listName.c_str());
        out = readNameAttribute(*document, "CurrentUser");
        // A CurrentUser that no profile can be named (blank, or only characters the list cannot
        // hold) would open a profile that can never save: the first listed profile stands in.
        std::string first;
        uint32_t firstId = 0;
        const bool named = isProfileName(storableName(out));
        if (!named)
        {
            out = findFirstProfile(*document, first, firstId) ? first : std::string();
            debugLog("(WW) Profile list '%s' names no profile as current; '%s' stands in.", listName.c_str(), out.c_str());
        }

        if (userFileExists && !named)
            *userFileExists = !out.empty() && hasStoredProperties(folder + formatProfileId(firstId) + ".xml");
        else if (userFileExists)
        {
            *userFileExists = false;
            auto child = document->childrenBegin();
            for (int i = 0, count = document->getChildCount(); i < count; ++i, ++child)
            {
                if (readNameAttribute(child->second, "Name") != out)
                    continue;
                uint32_t id = 0;
                *userFileExists = readProfileIdText(child->second.getAttribute("ID"), id)
                                  && hasStoredProperties(folder + formatProfileId(id) + ".xml");
                break;
            }
        }
        dropDocument(document, listName);
        return out;
    }

    void cProfile::restoreProfileListFromBackup(bool* clean, bool* userFileExists)
    {
        s_restoreFailed = false;
        bool parsed = false;
        std::string name;
        readCurrentUser(name, &parsed, userFileExists, true);
        if (clean && profilesBackupExists())
            *clean = parsed;
        const std::string listName = getProfilesFolder() + kProfileListName;
        const std::string backupName = listName + kBackupSuffix;
        std::string current;
        if (!parsed)
        {
            // A list whose only damage is its CurrentUser still lists every profile: it stays,
            // and its first profile opens, rather than go aside for a backup that cannot stand in.
            if (readListState(listName) == eListState::kNoCurrentUser)
            {
                debugLog("(WW) Profile list kept: only the name of its current profile is damaged.");
                keepAside(backupName);
                if (userFileExists)
                    readCurrentUser(current, nullptr, userFileExists, false);
                return;
            }
            // A backup damaged only so still gives the profiles back.
            if (readListState(backupName) != eListState::kNoCurrentUser)
            {
                // The damaged list is kept aside (never deleted), and so is a damaged backup.
                keepAside(listName);
                keepAside(backupName);
                return;
            }
        }
        // The damaged list is kept aside for the copy; a copy that fails puts it back, so that the
        // list, the backup and every profile's files stay as they were, and says so.
        const bool keptAside = keepAside(listName);
        if (copyUserFile(backupName, listName))
            debugLog("(WW) Profile list restored from its backup.");
        else
        {
            s_restoreFailed = true;
            if (clean)
                *clean = false;
            debugLog("(EE) Profile list not restored from its backup; both are kept: %s", getErrorString().c_str());
            if (keptAside)
                putBack(listName);
        }
        if (!parsed && userFileExists)
            readCurrentUser(current, nullptr, userFileExists, false);
    }

    bool cProfile::isListRestoreFailed()
    {
        return s_restoreFailed;
    }

    bool cProfile::isListWithoutCurrentUser()
    {
        return readListState(getProfilesFolder() + kProfileListName) == eListState::kNoCurrentUser;
    }
}
