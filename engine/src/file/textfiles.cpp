// Writing whole text files into the user folder through createFile(name, truncate).
#include "file/textfiles.h"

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
                return 0;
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
}
