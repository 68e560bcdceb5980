// Loading libcurl at run time: the library and its calls, and for the transport's copy
// curl_global_init, once.
#include "curllibrary.h"

#include "debug.h"

#include <dlfcn.h>

#include <mutex>

namespace Engine
{
    namespace
    {
        // Finds one symbol and stores it in function. The type is deduced from the caller's field
        // and dlsym checks none, so a name paired with the wrong field would compile and then be
        // called with the wrong signature.
        template <typename tFunction>
        bool lookUp(void* library, const char* libraryName, const char* name, tFunction& function)
        {
            // Clears an earlier loader error, so the text read after a failed dlsym belongs to
            // this lookup.
            dlerror();
            function = reinterpret_cast<tFunction>(dlsym(library, name));
            if (function)
                return true;
            const char* reason = dlerror();
            debugLog("HTTP: %s has no %s (%s); every request will be refused", libraryName, name,
                     reason ? reason : "no reason given");
            return false;
        }
    }

    bool loadCurlLibrary(const char* name, sCurlLibrary& curl)
    {
        // RTLD_NOW resolves the library's undefined symbols here, so a missing dependency fails
        // this call rather than a later transfer; RTLD_LOCAL keeps its symbols from resolving
        // those of libraries loaded afterwards.
        void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library)
        {
            const char* reason = dlerror();
            debugLog("HTTP: %s could not be loaded (%s); every request will be refused", name,
                     reason ? reason : "no reason given");
            return false;
        }
        // The chain stops at the first missing name, so an incomplete library logs one line and
        // the fields after that name are not looked up.
        const bool complete = lookUp(library, name, "curl_global_init", curl.global_init) &&
                              lookUp(library, name, "curl_easy_init", curl.easy_init) &&
                              lookUp(library, name, "curl_easy_cleanup", curl.easy_cleanup) &&
                              lookUp(library, name, "curl_easy_setopt", curl.easy_setopt) &&
                              lookUp(library, name, "curl_easy_getinfo", curl.easy_getinfo) &&
                              lookUp(library, name, "curl_easy_strerror", curl.easy_strerror) &&
                              lookUp(library, name, "curl_multi_init", curl.multi_init) &&
                              lookUp(library, name, "curl_multi_cleanup", curl.multi_cleanup) &&
                              lookUp(library, name, "curl_multi_add_handle", curl.multi_add_handle) &&
                              lookUp(library, name, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                              lookUp(library, name, "curl_multi_perform", curl.multi_perform) &&
                              lookUp(library, name, "curl_multi_info_read", curl.multi_info_read) &&
                              lookUp(library, name, "curl_slist_append", curl.slist_append) &&
                              lookUp(library, name, "curl_slist_free_all", curl.slist_free_all) &&
                              lookUp(library, name, "curl_mime_init", curl.mime_init) &&
                              lookUp(library, name, "curl_mime_addpart", curl.mime_addpart) &&
                              lookUp(library, name, "curl_mime_name", curl.mime_name) &&
                              lookUp(library, name, "curl_mime_data", curl.mime_data) &&
                              lookUp(library, name, "curl_mime_free", curl.mime_free);
        if (!complete)
        {
            dlclose(library);
            // Pointers found before the missing one lead into the library just closed, so the
            // whole table goes back to null.
            curl = {};
            return false;
        }
        return true;
    }

    const sCurlLibrary* curlLibrary()
    {
        static sCurlLibrary curl;
        static bool loaded = false;
        static std::once_flag once;
        // Threads that arrive during the load wait in call_once, and both statics are only read
        // afterwards, so the table needs no lock. A failed load uses up the flag too: later calls
        // return null without trying again.
        std::call_once(once, [] {
            loaded = loadCurlLibrary(kCurlLibraryName, curl);
            if (loaded)
                curl.global_init(CURL_GLOBAL_DEFAULT);
        });
        return loaded ? &curl : nullptr;
    }
}
