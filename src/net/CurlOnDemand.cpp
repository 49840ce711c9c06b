// libcurl's entry points, loading the library on first use.
//
// libcurl brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN...), whose
// loading and initialisers cost tens of milliseconds before main. Only the configuration fetch
// and the update download use it, both on threads of their own, so the program does not link
// it: the first call here (curl_global_init, from HttpReady) loads it on that thread, off the
// path of the launcher's first paint. The functions are hidden, so that libcurl's own calls
// never land here.
#pragma GCC visibility push(hidden)
#include <curl/curl.h>
#pragma GCC visibility pop

#include <cstdarg>
#include <dlfcn.h>

namespace {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    bool complete() const {
        return globalInit && easyInit && easySetopt && easyPerform && easyGetinfo && easyCleanup &&
               slistAppend && slistFreeAll;
    }
};

template <class Function> void Resolve(void* library, const char* name, Function& to) {
    to = reinterpret_cast<Function>(dlsym(library, name));
}

// Loaded once, by whichever thread asks first; all or nothing.
const CurlLibrary& Curl() {
    static const CurlLibrary curl = [] {
        CurlLibrary loaded;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return loaded;
        Resolve(library, "curl_global_init", loaded.globalInit);
        Resolve(library, "curl_easy_init", loaded.easyInit);
        Resolve(library, "curl_easy_setopt", loaded.easySetopt);
        Resolve(library, "curl_easy_perform", loaded.easyPerform);
        Resolve(library, "curl_easy_getinfo", loaded.easyGetinfo);
        Resolve(library, "curl_easy_cleanup", loaded.easyCleanup);
        Resolve(library, "curl_slist_append", loaded.slistAppend);
        Resolve(library, "curl_slist_free_all", loaded.slistFreeAll);
        return loaded.complete() ? loaded : CurlLibrary{};
    }();
    return curl;
}

} // namespace

#pragma GCC visibility push(hidden)
extern "C" {

CURLcode curl_global_init(long flags) {
    const CurlLibrary& curl = Curl();
    return curl.complete() ? curl.globalInit(flags) : CURLE_FAILED_INIT;
}

// The rest is reached only after curl_global_init succeeded.

CURL* curl_easy_init() {
    return Curl().complete() ? Curl().easyInit() : nullptr;
}

// The option's number tells the type of its one argument, as in libcurl itself.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const CurlLibrary& curl = Curl();
    if (!curl.complete())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = curl.easySetopt(handle, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // Object and function pointers alike travel as one pointer.
        code = curl.easySetopt(handle, option, va_arg(arguments, void*));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = curl.easySetopt(handle, option, va_arg(arguments, curl_off_t));
    } else {
        code = curl.easySetopt(handle, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return code;
}

CURLcode curl_easy_perform(CURL* handle) {
    return Curl().complete() ? Curl().easyPerform(handle) : CURLE_FAILED_INIT;
}

// Every piece of information is written through one pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const CurlLibrary& curl = Curl();
    if (!curl.complete())
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* to = va_arg(arguments, void*);
    va_end(arguments);
    return curl.easyGetinfo(handle, info, to);
}

void curl_easy_cleanup(CURL* handle) {
    if (Curl().complete())
        Curl().easyCleanup(handle);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Curl().complete() ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Curl().complete())
        Curl().slistFreeAll(list);
}

} // extern "C"
#pragma GCC visibility pop
