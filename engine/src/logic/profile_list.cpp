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
#include "xml/xml.h"

#include <set>

namespace Engine
{
    void cProfile::readProfileList(iXML& document)
    {
        uint32_t nextId = 0;
        if (readProfileIdText(document.getAttribute("NextID"), nextId))
            m_nextId = nextId;
        // Names of a binary-form list may hold what the text form cannot: kept as they will be written.
        const std::string currentUser = storableName(readNameAttribute(document, "CurrentUser"));
        if (!currentUser.empty())
            m_currentUser = currentUser;
        wstringToBool(m_nowPlaying, document.getAttribute("NowPlaying"));

        std::set<uint32_t> ids;
        auto child = document.childrenBegin();
        for (int i = 0, count = document.getChildCount(); i < count; ++i, ++child)
        {
            const std::string name = storableName(readNameAttribute(child->second, "Name"));
            uint32_t id = 0;
            if (!readProfileIdText(child->second.getAttribute("ID"), id))
            {
                // Never read as some other number: that would give the name another one's files.
                debugLog("(WW) Profile '%s' left out of the list: its ID is damaged.", name.c_str());
                continue;
            }
            if (m_profiles.count(name) != 0)
                continue; // the first entry of a name wins
            // Two names on one ID would share one property file (a damaged list): the first keeps it.
            if (!ids.insert(id).second)
            {
                debugLog("(WW) Profile '%s' left out of the list: its ID %u belongs to another profile.", name.c_str(),
                         static_cast<unsigned>(id));
                continue;
            }
            m_profiles.emplace(name, id);
        }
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
        getErrorString() = backupError;
        return backedUp;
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

        if (userFileExists)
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
        bool parsed = false;
        std::string name;
        readCurrentUser(name, &parsed, userFileExists, true);
        if (clean && profilesBackupExists())
            *clean = parsed;
        const std::string listName = getProfilesFolder() + kProfileListName;
        // The damaged list is kept aside (never deleted), and so is a damaged backup.
        keepAside(listName);
        if (!parsed)
        {
            keepAside(listName + kBackupSuffix);
            return;
        }
        if (copyUserFile(listName + kBackupSuffix, listName))
            debugLog("(WW) Profile list restored from its backup.");
        else
            debugLog("(EE) Profile list not restored from its backup: %s", getErrorString().c_str());
    }
}
