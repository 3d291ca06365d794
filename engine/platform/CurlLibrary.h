#pragma once
// libcurl, opened by the first request instead of at process start: it and what it links (TLS,
// Kerberos, LDAP, SSH, IDN…) are dozens of libraries, and loading them cost every start more than
// its first frame. The header comes from the build; the library named here must be installed.
#include <curl/curl.h>

#include <string>

// The calls the HTTP client makes, without their "curl_" prefix (curl.h makes macros of some of
// the prefixed names).
#define MIRELO_CURL_FUNCTIONS(X)                                                                   \
    X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) \
    X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)  \
    X(multi_info_read) X(multi_timeout) X(slist_append) X(slist_free_all) X(url) X(url_set)     \
    X(url_get) X(url_cleanup) X(free)

struct CurlLibrary {
#define MIRELO_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    MIRELO_CURL_FUNCTIONS(MIRELO_CURL_MEMBER)
#undef MIRELO_CURL_MEMBER

    // The build's libcurl (its soname).
    static constexpr const char* kDefaultFile = MIRELO_CURL_LIBRARY;
    // Opens `file`, binds every call and initialises the library; null with `error` saying which
    // file or call is missing. What it returns stays valid until the process ends.
    static const CurlLibrary* Load(const std::string& file, std::string& error);
};
