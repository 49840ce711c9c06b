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
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;

    bool complete() const {
        return globalInit && easyInit && easySetopt && easyGetinfo && easyCleanup && slistAppend &&
               slistFreeAll && multiInit && multiAddHandle && multiRemoveHandle && multiPerform &&
               multiPoll && multiInfoRead && multiCleanup;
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
        Resolve(library, "curl_easy_getinfo", loaded.easyGetinfo);
        Resolve(library, "curl_easy_cleanup", loaded.easyCleanup);
        Resolve(library, "curl_slist_append", loaded.slistAppend);
        Resolve(library, "curl_slist_free_all", loaded.slistFreeAll);
        Resolve(library, "curl_multi_init", loaded.multiInit);
        Resolve(library, "curl_multi_add_handle", loaded.multiAddHandle);
        Resolve(library, "curl_multi_remove_handle", loaded.multiRemoveHandle);
        Resolve(library, "curl_multi_perform", loaded.multiPerform);
        Resolve(library, "curl_multi_poll", loaded.multiPoll);
        Resolve(library, "curl_multi_info_read", loaded.multiInfoRead);
        Resolve(library, "curl_multi_cleanup", loaded.multiCleanup);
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

CURLM* curl_multi_init() {
    return Curl().complete() ? Curl().multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return Curl().complete() ? Curl().multiAddHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return Curl().complete() ? Curl().multiRemoveHandle(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Curl().complete() ? Curl().multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready) {
    return Curl().complete() ? Curl().multiPoll(multi, extra, count, timeoutMs, ready)
                             : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return Curl().complete() ? Curl().multiInfoRead(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Curl().complete() ? Curl().multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

} // extern "C"
#pragma GCC visibility pop
