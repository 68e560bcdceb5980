// Writing whole text files into the user folder through createFile(name, truncate).
#include "file/textfiles.h"

#include "debug.h"
#include "enginestring.h"
#include "file/filemanager.h"
#include "file/ifile.h"
#include "textencoding.h"

#include <initializer_list>
#include <memory>

namespace Engine
{
    namespace
    {
        // Writes each piece in turn; the file is closed (and renamed into place) on return.
        uint32_t writeReplacing(const std::string& name, std::initializer_list<const std::string*> pieces)
        {
            iFileManager* files = iFileManager::getInstance();
            if (!files)
            {
                // Told through the last-error text too: an empty text would otherwise count as written.
                getErrorString() = "\"" + name + "\" not written: there is no file manager.";
                return 0;
            }
            std::unique_ptr<iFile> file(files->createFile(name, true));
            if (!file)
                return 0;
            uint32_t written = 0;
            // Even an empty text is written: the first write puts the masked-file signature.
            for (const std::string* piece : pieces)
                written += file->write(piece->data(), static_cast<uint32_t>(piece->size()));
            return written;
        }
    }

    uint32_t writeTextFile(const std::string& name, const std::string& text)
    {
        return writeReplacing(name, {&text});
    }

    uint32_t writeUtf16File(const std::string& name, const std::wstring& text)
    {
        static const std::string s_byteOrderMark("\xFF\xFE", 2);
        const std::string units = wideToUtf16le(text);
        return writeReplacing(name, {&s_byteOrderMark, &units});
    }

    bool replaceUserFile(const std::string& name, uint32_t expected, const std::function<uint32_t()>& writer)
    {
        // The writers report a failed rename into place only through the last-error text.
        getErrorString().clear();
        uint32_t written = 0;
        try
        {
            written = writer();
        }
        catch (const cString<char>& error)
        {
            getErrorString() = error;
            return false;
        }
        if (!getErrorString().empty())
            return false;
        if (written != expected)
        {
            getErrorString() = "\"" + name + "\" was not written whole; the old file is kept.";
            return false;
        }
        return true;
    }

    bool replaceUserFileWith(const std::string& name, const std::string& bytes)
    {
        return replaceUserFile(name, static_cast<uint32_t>(bytes.size()), [&] { return writeTextFile(name, bytes); });
    }

    bool keepUserFileAside(const std::string& name, const std::string& suffix)
    {
        iFileManager* files = iFileManager::getInstance();
        const std::string kept = name + suffix;
        if (!files || !files->fileExists(name) || files->fileExists(kept))
            return false;
        try
        {
            files->moveFile(name, kept);
        }
        catch (const cString<char>& error)
        {
            debugLog("(EE) Damaged file '%s' not kept aside: %s", name.c_str(), error.c_str());
            return false;
        }
        debugLog("(WW) Damaged file '%s' kept aside as '%s'.", name.c_str(), kept.c_str());
        return true;
    }
}
