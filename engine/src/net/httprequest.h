// One queued transfer of the HTTP transport and the functions libcurl calls for it: collect the
// answer, hand out the body to upload, size the answer buffer once from the announced length.
#pragma once

#include "curllibrary.h"
#include "net/httptransport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    struct sHttpRequest
    {
        sHttpRequest() = default;
        // Frees the form and the header list.
        ~sHttpRequest();
        sHttpRequest(const sHttpRequest&) = delete;
        sHttpRequest& operator=(const sHttpRequest&) = delete;

        // The library the form and the header list were made with, and are freed with.
        const sCurlLibrary* curl = nullptr;
        int32_t tag = 0;
        // Every byte received so far, in order.
        std::vector<uint8_t> response;
        // The most bytes response may hold ("network"/"max_answer_bytes").
        size_t maxResponse = SIZE_MAX;
        // Set when the answer outgrew maxResponse; the transfer then fails and response is empty.
        bool tooLarge = false;
        // Bytes to upload (post, send).
        std::string body;
        // How many bytes of body libcurl has taken.
        size_t readOffset = 0;
        // postForm only; must outlive the easy handle.
        curl_mime* form = nullptr;
        HttpCallback callback;
        curl_slist* headers = nullptr;
        intptr_t userData = 0;
        // libcurl's detailed text for a failure.
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    // Write function: appends the bytes to the record's response. Returns 0 (which fails the
    // transfer) when the answer would outgrow the record's cap (tooLarge is then set and the
    // response emptied) or memory runs out.
    size_t appendResponse(char* data, size_t size, size_t count, void* record);

    // Read function: copies the next part of the record's body; 0 at its end.
    size_t readBody(char* buffer, size_t size, size_t count, void* record);

    // Progress function: reserves the announced answer length once (within a cap, so a hostile
    // announcement cannot force a huge allocation). Never aborts a transfer.
    int reserveResponse(void* record, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
                        curl_off_t uploadNow);
}
