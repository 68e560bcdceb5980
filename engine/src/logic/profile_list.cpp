// The list file "profiles.xml": reading it into the profile object, writing it with its backup,
// and the start-up reads of its CurrentUser.
#include "logic/profile.h"

#include "convert.h"
#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "profilefiles.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

#include <set>

namespace Engine
{
    void cProfile::readProfileList(iXML& document)
    {
        wstringToULong(m_nextId, document.getAttribute("NextID"));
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
            wstringToULong(id, child->second.getAttribute("ID"));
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
            m_listDirty = false;
            if (iResourceManager* resources = iResourceManager::getInstance())
                resources->forgetResource(listName);
            if (iFileManager* files = iFileManager::getInstance())
                files->deleteFile(listName);
            return true;
        }
        const std::string text = composeList();
        // The new list is written even when the backup fails: it is replaced whole either way.
        const bool backedUp = copyUserFile(listName, listName + kBackupSuffix);
        const std::string backupError = getErrorString();
        if (!replaceWithText(listName, text))
            return false;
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
        iResourceManager* resources = iResourceManager::getInstance();
        if (!resources)
            return out;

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
        if (clean)
            *clean = getErrorString().empty();
        out = readNameAttribute(*document, "CurrentUser");

        if (userFileExists)
        {
            *userFileExists = false;
            auto child = document->childrenBegin();
            for (int i = 0, count = document->getChildCount(); i < count; ++i, ++child)
            {
                if (readNameAttribute(child->second, "Name") != out)
                    continue;
                unsigned int id = 0;
                wstringToUInt(id, child->second.getAttribute("ID"));
                iFileManager* files = iFileManager::getInstance();
                *userFileExists = files && files->fileExists(folder + formatProfileId(id) + ".xml");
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
        if (!parsed)
            return;
        const std::string listName = getProfilesFolder() + kProfileListName;
        if (!copyUserFile(listName + kBackupSuffix, listName))
            debugLog("(EE) Profile list not restored from its backup: %s", getErrorString().c_str());
    }
}
