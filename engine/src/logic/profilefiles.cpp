// Helpers of the profile's source files: name attributes of the list file, whole-file reads and
// replacements through the file manager, and documents given back to the resource manager.
#include "profilefiles.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "file/textfiles.h"
#include "file/wholefile.h"
#include "file/resourceregistry.h"
#include "textencoding.h"
#include "xml/xml.h"
#include "xml/xmlsafetext.h"

#include <memory>

namespace Engine
{
    std::string readNameAttribute(iXML& element, const char* attribute)
    {
        // Whole: a name may hold blanks, and its first word would name another profile.
        return wideToUtf8(element.getAttribute(attribute));
    }

    std::string nameAttributeText(const std::string& name)
    {
        // Tabs and line breaks go as character references too, or the reader would make blanks of them.
        return wideToUtf8(xmlSafeText(utf8ToWide(name)));
    }

    std::string storableName(const std::string& name)
    {
        // Read back through the reader itself, so that the open name is always the listed one.
        const std::string element = "<n v=\"" + nameAttributeText(name) + "\"/>";
        cXML parsed;
        std::string error;
        if (!parsed.parseText(element.data(), element.size(), error))
            return std::string();
        return wideToUtf8(parsed.getAttribute("v"));
    }

    bool isProfileName(const std::string& storable)
    {
        return storable.find_first_not_of(" \t\r\n") != std::string::npos;
    }

    bool readIndexedFile(const std::string& name, std::string& content)
    {
        content.clear();
        try
        {
            std::vector<uint8_t> bytes;
            if (!readWholeFile(name, bytes))
                return false;
            content.assign(bytes.begin(), bytes.end());
            return true;
        }
        catch (const cString<char>& error)
        {
            debugLogString(error);
            return false;
        }
    }

    void dropDocument(iXML* document, const std::string& name)
    {
        if (iResourceRegistry* resources = iResourceRegistry::getInstance())
            resources->forgetResource(name);
        delete document;
    }

    bool replaceWithText(const std::string& name, const std::string& text)
    {
        if (!iFileManager::getInstance())
        {
            getErrorString() = "\"" + name + "\" not written: there is no file manager.";
            return false;
        }
        return replaceUserFileWith(name, text);
    }

    bool copyUserFile(const std::string& source, const std::string& destination)
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
        {
            getErrorString() = "\"" + source + "\" not copied: there is no file manager.";
            return false;
        }
        getErrorString().clear();
        // Nothing to back up yet is no failure; a source that is there but is not copied whole is.
        if (!files->fileExists(source))
            return true;
        return files->copyFile(source, destination);
    }

    bool keepAside(const std::string& name)
    {
        if (iResourceRegistry* resources = iResourceRegistry::getInstance())
            resources->forgetResource(name);
        return keepUserFileAside(name, kSalvageSuffix);
    }

    void putBack(const std::string& name)
    {
        iFileManager* files = iFileManager::getInstance();
        if (!files)
            return;
        try
        {
            files->moveFile(name + kSalvageSuffix, name);
        }
        catch (const cString<char>& error)
        {
            debugLog("(EE) '%s' not put back: %s", name.c_str(), error.c_str());
        }
    }

    bool hasStoredProperties(const std::string& path)
    {
        iFileManager* files = iFileManager::getInstance();
        return files && (files->fileExists(path) || files->fileExists(path + kBackupSuffix) || files->isUserNonFile(path));
    }

    bool readsBackAs(const std::string& name, const std::string& text)
    {
        std::string content;
        return readIndexedFile(name, content) && content == text;
    }

    bool readProfileIdText(const std::wstring& text, uint32_t& id)
    {
        if (text.empty() || text.size() > 10)
            return false;
        uint64_t value = 0;
        for (wchar_t c : text)
        {
            if (c < L'0' || c > L'9')
                return false;
            value = value * 10 + static_cast<uint64_t>(c - L'0');
        }
        if (value >= 0xFFFFFFFFu)
            return false;
        id = static_cast<uint32_t>(value);
        return true;
    }

    bool isSoundList(iXML& document)
    {
        return hasSoundIds(document) && isProfileName(storableName(readNameAttribute(document, "CurrentUser")));
    }

    bool hasSoundIds(iXML& document)
    {
        uint32_t id = 0;
        if (!readProfileIdText(document.getAttribute("NextID"), id))
            return false;
        auto child = document.childrenBegin();
        for (int i = 0, count = document.getChildCount(); i < count; ++i, ++child)
            if (!readProfileIdText(child->second.getAttribute("ID"), id))
                return false;
        return true;
    }
}
