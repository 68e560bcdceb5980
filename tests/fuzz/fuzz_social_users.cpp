// Fuzzes the desktop social network's users file: the bytes are read as the users document in
// memory and, as the file "facebook_users.xml" of a private data folder, by the desktop's reload.
// Whatever the bytes, every user read is a kind-2 record, no more friends than the list has
// children, and the reload always leaves at least one friend (the built-in ones at worst).
#include "social/desktopfacebook.h"
#include "social/desktopusers.h"

#include "file/filemanagerimpl.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzfolders.h"

namespace
{
    // The program folder, with its trailing slash.
    const std::string& appFolder()
    {
        static const std::string s_app =
            (fuzzfolders::makeGameFolders("fuzz-social-users", "app_directory=\"fuzz-social-users\"") / "app").string() + "/";
        return s_app;
    }

    void readInMemory(const uint8_t* data, size_t size)
    {
        Engine::cXML document(data, size);
        sUserData own = desktopusers::builtInOwnUser();
        UserList friends;
        desktopusers::readUsersDocument(document, own, friends);
        if (own.kind != sUserData::kNetworkUser)
            std::abort();
        for (const sUserData& user : friends)
            if (user.kind != sUserData::kNetworkUser || !user.extra1.empty() || !user.extra2.empty())
                std::abort();
        // Only the children of the one list element become users.
        Engine::iXML* list = nullptr;
        const int children = document.getChild(Engine::wideToUtf8(document.getAttribute("me")), list) ? list->getChildCount() : 0;
        if (friends.size() > static_cast<size_t>(children))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readInMemory(data, size);

    fuzzfolders::writeBytes(std::filesystem::path(appFolder()) / "data" / desktopusers::kUsersFile, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    reloadLocalUsers();
    if (getLocalFriendAt(0).kind != sUserData::kNetworkUser)
        std::abort();
    return 0;
}
