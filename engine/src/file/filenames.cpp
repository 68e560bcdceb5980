// Name handling shared by the file classes.
#include "file/filenames.h"

#include "texthelpers.h"

namespace Engine
{
    std::string lowerAscii(const std::string& text)
    {
        // Deliberately not tolower(): its answer for bytes above 127 depends on the locale.
        std::string key(text);
        stringToLower(key);
        // Returned by name so that the copy made above is the one handed back.
        return key;
    }

    // Returns text itself when it holds no capital, so the common case makes no copy; otherwise
    // storage is overwritten and returned. The result refers to one of the two arguments, so both
    // must outlive it and a temporary must not be passed as text if the result is kept.
    const std::string& lowerAsciiKey(const std::string& text, std::string& storage)
    {
        for (const char c : text)
            if (c >= 'A' && c <= 'Z')
            {
                storage = lowerAscii(text);
                return storage;
            }
        return text;
    }

    std::string forwardSlashes(const std::string& text)
    {
        std::string out(text);
        for (char& c : out)
            if (c == '\\')
                c = '/';
        return out;
    }

    std::wstring forwardSlashes(const std::wstring& text)
    {
        std::wstring out(text);
        for (wchar_t& c : out)
            if (c == L'\\')
                c = L'/';
        return out;
    }

    std::string getFileExtension(const std::string& path)
    {
        const size_t dot = path.rfind('.');
        return dot == std::string::npos ? std::string() : lowerAscii(path.substr(dot + 1));
    }

    // Checks the name part by part, with either slash as separator. "a/../b" fails at the part
    // from 2 to 4, while "a..b" passes because only a whole part equal to ".." counts.
    bool isContainedName(const std::string& name)
    {
        if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
            return false;
        size_t start = 0;
        // start may equal the size: after "a/" it is 2, the last part is empty, and the next step
        // to 3 ends the loop.
        while (start <= name.size())
        {
            size_t end = name.find_first_of("/\\", start);
            if (end == std::string::npos)
                end = name.size();
            if (name.compare(start, end - start, "..") == 0)
                return false;
            start = end + 1;
        }
        return true;
    }
}
