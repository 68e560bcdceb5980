// libcurl loaded at run time: a library that is missing, or lacks the calls the transport makes,
// is refused whole, and a transport without it refuses every request with the reason instead of
// crashing, never calling a completion.
#include "debug.h"
#include "net/curlhttptransport.h"
#include "net/curllibrary.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(HttpLibraryTest, LibraryWithoutCurlIsRefusedWhole)
{
    // A missing file, and a library that loads but has none of curl's calls.
    for (const char* name : {"libquillmarch-missing.so.1", "libz.so.1"})
    {
        SCOPED_TRACE(name);
        sCurlLibrary curl;
        EXPECT_FALSE(loadCurlLibrary(name, curl));
        EXPECT_EQ(curl.global_init, nullptr);
        EXPECT_EQ(curl.easy_setopt, nullptr);
        EXPECT_EQ(curl.mime_free, nullptr);
    }
    sCurlLibrary curl;
    ASSERT_TRUE(loadCurlLibrary(kCurlLibraryName, curl));
    EXPECT_NE(curl.mime_free, nullptr);
}

TEST(HttpLibraryTest, TransportWithoutLibraryRefusesEveryRequest)
{
    cCurlHttpTransport transport([]() -> const sCurlLibrary* { return nullptr; });
    int completions = 0;
    const HttpCallback callback = [&](int32_t, std::vector<uint8_t>&, intptr_t, const sHttpResult&) { ++completions; };
    const HttpHeaders headers = {{"X-Test", "1"}};
    const std::string url = "http://127.0.0.1:9/";
    const std::vector<std::pair<const char*, std::function<bool()>>> requests = {
        {"post", [&] { return transport.post(url.c_str(), 1, headers, "body", callback, 0); }},
        {"postForm", [&] { return transport.postForm(url.c_str(), 2, callback, 0, "name", "value", nullptr); }},
        {"postParts", [&] { return transport.postParts(url.c_str(), 3, {{"name", "value"}}, callback, 0); }},
        {"get", [&] { return transport.get(url.c_str(), 4, headers, "a=1", callback, 0); }},
        {"download", [&] { return transport.download(url.c_str(), 5, callback, 0); }},
        {"send", [&] { return transport.send(url.c_str(), 6, headers, "body", callback, 0); }},
    };
    for (const auto& [name, request] : requests)
    {
        SCOPED_TRACE(name);
        getErrorString().clear();
        EXPECT_FALSE(request());
        EXPECT_NE(getErrorString().find(kCurlLibraryName), std::string::npos) << getErrorString();
    }
    transport.update();
    EXPECT_EQ(completions, 0);
}
