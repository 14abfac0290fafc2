#pragma once
#include <curl/curl.h>

namespace velmora {

// libcurl, opened the first time the game asks the network for something. Linked in, it and
// its TLS, Kerberos and LDAP libraries cost some 7 MB of memory and a good part of the start-up
// time of every run, most of which never fetches anything. The functions are the ones the web
// client and the address check use; curl_global_init has run once the table is returned.
struct CurlLibrary {
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLU* (*url)();
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int);
    CURLUcode (*urlGet)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*urlCleanup)(CURLU*);
    void (*freeText)(void*);

    // The library, or nullptr when it cannot be opened (then nothing is fetched and no
    // address passes a check). Safe from any thread; loaded once.
    static const CurlLibrary* Get();
    // Whether it has been opened yet (for the memory a run without the network saves).
    static bool Loaded();
};

}  // namespace velmora
