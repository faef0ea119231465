// libcurl, loaded at first use: it brings some thirty libraries along, which would slow every start of the program.
#pragma once

#include <curl/curl.h>

#include <QLibrary>

#include "platform/http/transfer_options.h"

namespace qm::http {

class CurlLibrary {
    // Each member below gets its type from the declaration in curl.h, and its address by name.
    struct Symbol {
        QFunctionPointer Address;

        template <typename Function>
        operator Function*() const {
            return reinterpret_cast<Function*>(Address);
        }
    };

    static Symbol Find(const char* name) {
        constexpr int kMajorVersion = 4;
        const QFunctionPointer address = QLibrary::resolve("curl", kMajorVersion, name);
        if (address == nullptr) throw ETransferError("libcurl could not be loaded");
        return {address};
    }

public:
    decltype(&curl_global_init) GlobalInit = Find("curl_global_init");
    decltype(&curl_easy_init) EasyInit = Find("curl_easy_init");
    decltype(&curl_easy_setopt) EasySetOption = Find("curl_easy_setopt");
    decltype(&curl_easy_getinfo) EasyGetInfo = Find("curl_easy_getinfo");
    decltype(&curl_easy_strerror) EasyErrorText = Find("curl_easy_strerror");
    decltype(&curl_easy_cleanup) EasyCleanUp = Find("curl_easy_cleanup");
    decltype(&curl_multi_init) MultiInit = Find("curl_multi_init");
    decltype(&curl_multi_add_handle) MultiAdd = Find("curl_multi_add_handle");
    decltype(&curl_multi_remove_handle) MultiRemove = Find("curl_multi_remove_handle");
    decltype(&curl_multi_perform) MultiPerform = Find("curl_multi_perform");
    decltype(&curl_multi_poll) MultiPoll = Find("curl_multi_poll");
    decltype(&curl_multi_info_read) MultiReadInfo = Find("curl_multi_info_read");
    decltype(&curl_multi_cleanup) MultiCleanUp = Find("curl_multi_cleanup");
    decltype(&curl_slist_append) ListAppend = Find("curl_slist_append");
    decltype(&curl_slist_free_all) ListFree = Find("curl_slist_free_all");
};

// Throws ETransferError where it is not installed.
inline const CurlLibrary& Curl() {
    static const CurlLibrary library;
    return library;
}

}  // namespace qm::http
