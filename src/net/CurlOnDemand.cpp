// libcurl's entry points, loading the library on first use and unloading it on request.
//
// libcurl brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN...), whose
// loading and initialisers cost tens of milliseconds before main. Only the configuration fetch
// and the update download use it, both on threads of their own, so the program does not link
// it: the first call here (curl_global_init, from HttpReady) loads it on that thread, off the
// path of the launcher's first paint. The functions are hidden, so that libcurl's own calls
// never land here.
//
// Once the launcher knows no transfer is coming it unloads the library (UnloadCurlWhenIdle).
// Every handle and header list libcurl makes is counted, under the one lock that also guards
// loading and unloading, and the library leaves only when none is left: never under a transfer.
// A call that makes one after that loads it again and repeats the global initialisation, so a
// caller that initialised once (HttpReady) never notices. Calls that only use a handle or a list
// take no lock: while it lives, the library stays, and its functions with it.
#include "net/CurlOnDemand.h"

#pragma GCC visibility push(hidden)
#include <curl/curl.h>
#pragma GCC visibility pop

#include <cstdarg>
#include <cstddef>
#include <dlfcn.h>
#include <mutex>

namespace {

struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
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
        return globalInit && globalCleanup && easyInit && easySetopt && easyGetinfo &&
               easyCleanup && slistAppend && slistFreeAll && multiInit && multiAddHandle &&
               multiRemoveHandle && multiPerform && multiPoll && multiInfoRead && multiCleanup;
    }
};

template <class Function> void Resolve(void* library, const char* name, Function& to) {
    to = reinterpret_cast<Function>(dlsym(library, name));
}

struct CurlState {
    std::mutex mutex; // guards the rest
    void* library = nullptr;
    // Written only under the lock while nothing libcurl made is alive; read without it by the
    // calls that use a live handle or list.
    CurlFunctions curl;
    long initFlags = CURL_GLOBAL_DEFAULT; // repeated at every load
    std::size_t alive = 0;                // handles and lists made and not yet let go of
    bool unloadWanted = false;            // as soon as alive drops to zero
    // libcurl was asked to leave resolver threads running past a transfer (CURLOPT_QUICK_EXIT):
    // unloading could pull its code from under them.
    bool pinned = false;
};

CurlState& State() {
    static CurlState state;
    return state;
}

// Loads libcurl and initialises it, unless that is done already; all or nothing.
CURLcode LoadLocked(CurlState& state) {
    if (state.library)
        return CURLE_OK;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return CURLE_FAILED_INIT;
    CurlFunctions curl;
    Resolve(library, "curl_global_init", curl.globalInit);
    Resolve(library, "curl_global_cleanup", curl.globalCleanup);
    Resolve(library, "curl_easy_init", curl.easyInit);
    Resolve(library, "curl_easy_setopt", curl.easySetopt);
    Resolve(library, "curl_easy_getinfo", curl.easyGetinfo);
    Resolve(library, "curl_easy_cleanup", curl.easyCleanup);
    Resolve(library, "curl_slist_append", curl.slistAppend);
    Resolve(library, "curl_slist_free_all", curl.slistFreeAll);
    Resolve(library, "curl_multi_init", curl.multiInit);
    Resolve(library, "curl_multi_add_handle", curl.multiAddHandle);
    Resolve(library, "curl_multi_remove_handle", curl.multiRemoveHandle);
    Resolve(library, "curl_multi_perform", curl.multiPerform);
    Resolve(library, "curl_multi_poll", curl.multiPoll);
    Resolve(library, "curl_multi_info_read", curl.multiInfoRead);
    Resolve(library, "curl_multi_cleanup", curl.multiCleanup);
    const CURLcode code = curl.complete() ? curl.globalInit(state.initFlags) : CURLE_FAILED_INIT;
    if (code != CURLE_OK) {
        dlclose(library);
        return code;
    }
    state.library = library;
    state.curl = curl;
    return CURLE_OK;
}

void UnloadLocked(CurlState& state) {
    state.curl.globalCleanup();
    state.curl = {};
    // Libraries marked to stay once loaded (OpenSSL's, p11-kit) stay, with what they use.
    dlclose(state.library);
    state.library = nullptr;
    state.unloadWanted = false;
}

// Something libcurl makes, loading it first when needed; counted when made.
template <class Make> auto Made(Make make) {
    CurlState& state = State();
    const std::lock_guard lock(state.mutex);
    decltype(make(state.curl)) made = nullptr;
    if (LoadLocked(state) != CURLE_OK)
        return made;
    made = make(state.curl);
    if (made)
        ++state.alive;
    return made;
}

// Called once something made is gone; the last one out unloads the library when that is wanted.
void Released() {
    CurlState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.alive > 0)
        --state.alive;
    if (state.alive == 0 && state.unloadWanted && !state.pinned && state.library)
        UnloadLocked(state);
}

void Pin() {
    CurlState& state = State();
    const std::lock_guard lock(state.mutex);
    state.pinned = true;
}

// The functions of the loaded library, for calls on something it made.
const CurlFunctions& Curl() {
    return State().curl;
}

} // namespace

namespace vantel {

void UnloadCurlWhenIdle() {
    CurlState& state = State();
    const std::lock_guard lock(state.mutex);
    if (!state.library || state.pinned)
        return;
    if (state.alive > 0)
        state.unloadWanted = true;
    else
        UnloadLocked(state);
}

} // namespace vantel

#pragma GCC visibility push(hidden)
extern "C" {

CURLcode curl_global_init(long flags) {
    CurlState& state = State();
    const std::lock_guard lock(state.mutex);
    state.initFlags = flags;
    return LoadLocked(state);
}

CURL* curl_easy_init() {
    return Made([](const CurlFunctions& curl) { return curl.easyInit(); });
}

// The option's number tells the type of its one argument, as in libcurl itself.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const CurlFunctions& curl = Curl();
    if (!handle || !curl.easySetopt)
        return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        const long value = va_arg(arguments, long);
#if CURL_AT_LEAST_VERSION(7, 87, 0)
        if (option == CURLOPT_QUICK_EXIT && value != 0)
            Pin();
#endif
        code = curl.easySetopt(handle, option, value);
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
    const CurlFunctions& curl = Curl();
    if (!handle || !curl.easyGetinfo)
        return CURLE_BAD_FUNCTION_ARGUMENT;
    va_list arguments;
    va_start(arguments, info);
    void* to = va_arg(arguments, void*);
    va_end(arguments);
    return curl.easyGetinfo(handle, info, to);
}

void curl_easy_cleanup(CURL* handle) {
    if (!handle)
        return;
    Curl().easyCleanup(handle);
    Released();
}

// Appending to no list makes one.
curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    if (list)
        return Curl().slistAppend(list, text);
    return Made([text](const CurlFunctions& curl) { return curl.slistAppend(nullptr, text); });
}

void curl_slist_free_all(curl_slist* list) {
    if (!list)
        return;
    Curl().slistFreeAll(list);
    Released();
}

CURLM* curl_multi_init() {
    return Made([](const CurlFunctions& curl) { return curl.multiInit(); });
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    return multi ? Curl().multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    return multi ? Curl().multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return multi ? Curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready) {
    return multi ? Curl().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    return multi ? Curl().multiInfoRead(multi, left) : nullptr;
}

// A multi handle that libcurl refuses to clean up is still alive, and keeps the library.
CURLMcode curl_multi_cleanup(CURLM* multi) {
    if (!multi)
        return CURLM_BAD_HANDLE;
    const CURLMcode code = Curl().multiCleanup(multi);
    if (code == CURLM_OK)
        Released();
    return code;
}

} // extern "C"
#pragma GCC visibility pop
