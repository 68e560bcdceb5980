// Reads the per-user folder name from the game constants while the file manager starts.
#include "xml/appdirectory.h"

#include "enginestring.h"
#include "xml/xml.h"

namespace Engine
{
    std::wstring readApplicationDirectory()
    {
        // Read as a document of its own: the resource manager does not exist yet.
        cXML constants("sys/constants.xml");
        iXML* game = nullptr;
        if (!constants.getChild("game", game))
            throw cString<char>("app_directory not defined.");
        std::wstring folder = game->getAttributeByName("app_directory");
        for (wchar_t& c : folder)
            if (c == L'\\')
                c = L'/';
        // The title stands in, unchanged, when no folder name is given.
        if (folder.empty())
            folder = game->getAttributeByName("window_title");
        if (folder.empty())
            throw cString<char>("app_directory not defined.");
        return folder;
    }
}
