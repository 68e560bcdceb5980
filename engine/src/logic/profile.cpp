// The profile object's life: building and loading, saving, deleting, destruction; the hooks and
// the names of the profile files.
#include "logic/profile.h"

#include "config/constants.h"
#include "debug.h"
#include "file/filemanager.h"
#include "file/filenames.h"
#include "logic/achievements.h"
#include "logic/properties.h"
#include "profilefiles.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <cctype>
#include <cstdio>

namespace Engine
{
    namespace
    {
        cProfile::Hook s_startingValuesHook = nullptr;
        cProfile::Hook s_damagedProfileHook = nullptr;
        bool s_addingProfile = false;

        // True for a file of the profile whose ID text is idText: the text followed by anything
        // but a digit, so that "00000001" never takes the files of ID 10 or of a nine-digit ID.
        bool isFileOfId(const std::string& fileName, const std::string& idText)
        {
            if (fileName.compare(0, idText.size(), idText) != 0)
                return false;
            return fileName.size() == idText.size() || !std::isdigit(static_cast<unsigned char>(fileName[idText.size()]));
        }
    }

    void runStartingValuesHook(bool addingProfile)
    {
        if (!s_startingValuesHook)
            return;
        s_addingProfile = addingProfile;
        s_startingValuesHook();
        s_addingProfile = false;
    }

    void runDamagedProfileHook()
    {
        if (s_damagedProfileHook)
            s_damagedProfileHook();
    }

    cProfile::cProfile(const std::wstring& name) : m_name(wideToUtf8(name)) { open(); }

    cProfile::cProfile(const char* name) : m_name(name ? name : "") { open(); }

    void cProfile::open()
    {
        // A character the list file cannot hold would make the name come back as another one.
        m_name = storableName(m_name);
        runStartingValuesHook(false);
        load();
        if (cAchievementsSystem* achievements = getAchievementsSystem())
            achievements->synchronize();
    }

    cProfile::~cProfile()
    {
        if (isWritable() && !m_readOnly)
        {
            m_nowPlaying = false;
            m_listDirty = true;
            const bool listSaved = saveProfileList();
            const bool propertiesSaved = saveProperties();
            if (!listSaved || !propertiesSaved)
                debugLog("(EE) Profile '%s' was not saved: %s", m_name.c_str(), getErrorString().c_str());
            const auto found = m_profiles.find(m_name);
            iResourceRegistry* resources = iResourceRegistry::getInstance();
            if (found != m_profiles.end() && resources)
                resources->forgetResource(lowerAscii(getProfilesFolder() + formatProfileId(found->second) + ".xml"));
        }
        cProperties::clearAllValues();
    }

    bool cProfile::save()
    {
        // After a delete the tables still hold the deleted profile's values, and m_name names
        // another profile: writing now would put them into that profile's file. Nothing is
        // written, and the caller hears so.
        if (!isWritable())
        {
            refuseUnwritable();
            return false;
        }
        m_listDirty = true;
        const bool listSaved = saveProfileList();
        const bool propertiesSaved = saveProperties();
        m_saveSignal.emit();
        return listSaved && propertiesSaved;
    }

    void cProfile::refuseUnwritable() const
    {
        getErrorString() = m_deleted ? "Profile not saved: it was deleted; the profile now current must be opened first."
                                     : "Profile not saved: it has no name.";
        debugLogString("(EE) " + getErrorString());
    }

    void cProfile::deleteProfile(const char* name)
    {
        if (!name)
            return;
        const auto found = m_profiles.find(name);
        if (found == m_profiles.end())
            return;
        const std::string idText = formatProfileId(found->second);
        const uint32_t id = found->second;
        // Another profile goes: the open one stays open, its tables its own.
        const bool openOne = found->first == m_name;
        m_profiles.erase(found);
        if (openOne)
        {
            m_currentUser = m_profiles.empty() ? std::string() : m_profiles.begin()->first;
            m_name = m_currentUser;
            // Marked first: whatever happens below, this object must never save its tables again.
            m_deleted = true;
        }
        m_listDirty = true;
        if (!saveProfileList())
        {
            // The list may still name the profile: its files stay so that it still opens, and
            // another profile's entry stays with them.
            if (!openOne)
                m_profiles.emplace(name, id);
            debugLog("(EE) Profile list not written, files of %s kept: %s", idText.c_str(), getErrorString().c_str());
            return;
        }

        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        const std::string folder = lowerAscii(getProfilesFolder());
        std::list<std::string> names;
        files->getFolderFiles(folder, names);
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        for (const std::string& fileName : names)
        {
            if (!isFileOfId(fileName, idText))
                continue;
            if (resources)
                resources->forgetResource(folder + fileName);
            files->deleteFile(folder + fileName);
        }
    }

    void cProfile::getProfileNames(std::list<std::string>& out) const
    {
        for (const auto& [name, id] : m_profiles)
            out.push_back(name);
    }

    std::string cProfile::getProfileId() const
    {
        const auto found = m_profiles.find(m_name);
        if (found == m_profiles.end())
            throw cString<char>("ProfileID error.");
        return formatProfileId(found->second);
    }

    std::string cProfile::getProfileFilePath() const
    {
        return getProfilesFolder() + getProfileId() + ".xml";
    }

    std::string cProfile::getProfilesFolder()
    {
        std::string folder;
        if (iConstants* constants = iConstants::getInstance())
            constants->getString("game", "profiles", folder);
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        return lowerAscii(folder);
    }

    bool cProfile::profilesFileExists()
    {
        iFileManager* files = iFileManager::getInstance();
        return files && files->fileExists(getProfilesFolder() + kProfileListName);
    }

    bool cProfile::profilesBackupExists()
    {
        iFileManager* files = iFileManager::getInstance();
        return files && files->fileExists(getProfilesFolder() + kProfileListName + kBackupSuffix);
    }

    iXML* cProfile::openXml(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        iResourceRegistry* resources = iResourceRegistry::getInstance();
        if (!files || !resources || !files->fileExists(name))
            return nullptr;
        // A document already registered is not parsed again: no stale error may count.
        getErrorString().clear();
        iXML* document = nullptr;
        try
        {
            document = resources->getXML(name);
        }
        catch (const cString<char>& error)
        {
            debugLogString(error);
            return nullptr;
        }
        if (!getErrorString().empty())
        {
            debugLogString(getErrorString());
            dropDocument(document, name);
            return nullptr;
        }
        return document;
    }

    std::string cProfile::formatProfileId(uint32_t id)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%08u", static_cast<unsigned>(id));
        return text;
    }

    void cProfile::setStartingValuesHook(Hook hook) { s_startingValuesHook = hook; }

    bool cProfile::isAddingProfile() { return s_addingProfile; }

    void cProfile::setDamagedProfileHook(Hook hook) { s_damagedProfileHook = hook; }
}
