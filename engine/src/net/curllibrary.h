// libcurl, loaded when the first transfer needs it rather than linked: the library and the TLS
// and authentication libraries it brings stay out of memory in a session that makes no request.
// Only the handful of calls the transport makes are looked up; curl's own header gives the types.
#pragma once

#include <curl/curl.h>

namespace Engine
{
    struct sCurlLibrary
    {
        decltype(&::curl_global_init) global_init = nullptr;
        decltype(&::curl_easy_init) easy_init = nullptr;
        decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
        decltype(&::curl_easy_setopt) easy_setopt = nullptr;
        decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
        decltype(&::curl_easy_strerror) easy_strerror = nullptr;
        decltype(&::curl_multi_init) multi_init = nullptr;
        decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
        decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
        decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
        decltype(&::curl_multi_perform) multi_perform = nullptr;
        decltype(&::curl_multi_info_read) multi_info_read = nullptr;
        decltype(&::curl_slist_append) slist_append = nullptr;
        decltype(&::curl_slist_free_all) slist_free_all = nullptr;
        decltype(&::curl_mime_init) mime_init = nullptr;
        decltype(&::curl_mime_addpart) mime_addpart = nullptr;
        decltype(&::curl_mime_name) mime_name = nullptr;
        decltype(&::curl_mime_data) mime_data = nullptr;
        decltype(&::curl_mime_free) mime_free = nullptr;
    };

    // The runtime library's file name.
    inline constexpr const char* kCurlLibraryName = "libcurl.so.4";

    // Opens the library of that name and looks its calls up into curl; false (logged with the
    // loader's reason, the library closed) when it or one of its calls is missing. No
    // initialisation is run.
    bool loadCurlLibrary(const char* name, sCurlLibrary& curl);

    // libcurl with its global initialisation done, loaded on the first call (once, from any
    // thread); null when the library or one of its calls could not be loaded, which is logged
    // once with the loader's reason. The library stays loaded until the program ends.
    const sCurlLibrary* curlLibrary();
}
