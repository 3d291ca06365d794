/*
 * Runs HTTP requests over one libcurl multi handle without blocking the caller. Send checks the
 * URL, builds a Transfer and starts it; Poll drives the open transfers, turns each finished one
 * into a response and runs the callbacks. A refused request never reaches libcurl and waits in
 * answered_ for the next Poll. While a transfer runs, the libcurl callbacks record what they find
 * in its Transfer, and Poll reads those flags to choose the error text. Ready must succeed before
 * a transfer is made, and Reset undoes it. Nothing here locks, so all calls belong on one thread.
 */
#include "engine/platform/HttpClient.h"

#include "engine/platform/CurlLibrary.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenSslLibrary.h"

#include <algorithm>
#include <limits>

// libcurl keeps raw pointers to this object, its request body and its error buffer, so it must
// stay at one address until the easy handle is gone; transfers_ therefore holds it by unique_ptr.
struct HttpClient::Transfer {
    const CurlLibrary* curl = nullptr;
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string caFile;
    std::string received;
    size_t cap = 0;
    bool overflow = false;
    bool plainToRemote = false;   // plain http that must stay on loopback
    bool refusedRemote = false;
    Done done;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list. By now it must be out
        // of the multi handle.
        if (easy) curl->easy_cleanup(easy);
        if (headers) curl->slist_free_all(headers);
    }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const size_t n = size * count;
    // With a cap of 10 and 6 bytes held, 4 more fit and 5 more abort. libcurl reports the abort
    // only as a write error, so the flag keeps the real reason for Poll.
    if (t->received.size() + n > t->cap) {
        t->overflow = true;
        return 0;   // aborts the transfer before anything beyond the cap is kept
    }
    t->received.append(data, n);
    return n;
}

// Every hop of a plain-http request (redirects included) must connect to a loopback address.
int OnPrerequest(void* user, char* ip, char*, int, int) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    // The ip is the address really connected to, so a host name that passed the text check in Send
    // but resolves elsewhere is stopped here, before the request is sent.
    if (t->plainToRemote && !HttpClient::IsLoopbackHost(ip)) {
        t->refusedRemote = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// Adds the configured CA to the system store instead of replacing it.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    // libcurl has loaded OpenSSL by now: this finds the same libraries.
    std::string error;
    const OpenSslLibrary* ssl = OpenSslLibrary::Load(error);
    // An error return fails the connection, so a request does not go on without the CA it was
    // configured with.
    if (!ssl) {
        Log::Error("HttpClient: cannot add the CA file: " + error);
        return CURLE_SSL_CACERT_BADFILE;
    }
    X509_STORE* store = ssl->SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store || ssl->X509_STORE_load_locations(store, t->caFile.c_str(), nullptr) != 1) return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

struct UrlParts {
    std::string scheme, host;
};

// False when the URL does not parse; the host is left empty when it has none (file:).
bool SplitUrl(const CurlLibrary& curl, const std::string& url, UrlParts& parts) {
    CURLU* u = curl.url();
    // With no flags set, libcurl rejects text without a scheme, such as "host/path", instead of
    // guessing one.
    bool ok = curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    ok = ok && curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    if (ok) {
        parts.scheme = scheme;
        if (curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) parts.host = host;
    }
    // Both strings were allocated by libcurl and need its own free, which accepts null for a part
    // that was not read.
    curl.free(scheme);
    curl.free(host);
    curl.url_cleanup(u);
    return ok;
}

}  // namespace

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

HttpClient::~HttpClient() { Reset(); }

bool HttpClient::Ready(std::string& error) {
    if (multi_) return true;
    // A failed start stays in loadError_ and is not tried again until Reset clears it; later
    // requests fail at once with the same reason.
    if (loadError_.empty()) {
        const std::string& file = options_.curlLibrary.empty() ? CurlLibrary::kDefaultFile : options_.curlLibrary;
        curl_ = CurlLibrary::Load(file, loadError_);
        if (curl_) multi_ = curl_->multi_init();
        else Log::Error("HttpClient: no HTTP, every request fails: " + loadError_);
        if (curl_ && !multi_) loadError_ = "cannot start libcurl";
    }
    error = loadError_;
    return multi_ != nullptr;
}

bool HttpClient::IsLoopbackHost(std::string_view host) {
    // A URL writes an IPv6 host in brackets, "[::1]", while the address given to OnPrerequest has
    // none.
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (host.starts_with("::ffff:")) host.remove_prefix(7);
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::string HttpClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep both hex indexes within 0 to 15 for non-ASCII text: byte 0xC3 becomes
    // "%C3".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::FormEncode(const std::map<std::string, std::string>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        // Encoding both sides leaves a bare = or & only as a separator: a = "1 2" and b = "x&y"
        // give "a=1+2&b=x%26y".
        out += UrlEncode(key) + "=" + UrlEncode(value);
    }
    return out;
}

uint64_t HttpClient::Send(HttpRequest request, Done done) {
    const uint64_t id = nextId_++;
    // Queues the refusal instead of calling back from inside Send, so the caller has its id before
    // the answer comes.
    auto refuse = [&](std::string why) {
        HttpResponse response;
        response.error = std::move(why);
        answered_.emplace_back(std::move(done), std::move(response));
        return id;
    };
    std::string unready;
    if (!Ready(unready)) return refuse(unready);
    UrlParts parts;
    if (!SplitUrl(*curl_, request.url, parts)) return refuse("malformed URL");
    if (parts.scheme != "http" && parts.scheme != "https") return refuse("unsupported scheme " + parts.scheme);
    if (parts.host.empty()) return refuse("malformed URL");
    // Also true for a loopback target: the host text is checked now, and OnPrerequest checks the
    // address of every connection, redirects included.
    const bool plainToRemote = parts.scheme == "http" && !options_.allowPlainHttp;
    if (plainToRemote && !IsLoopbackHost(parts.host)) return refuse("plain http is allowed only to loopback");

    auto t = std::make_unique<Transfer>();
    t->curl = curl_;
    t->id = id;
    t->easy = curl_->easy_init();
    t->requestBody = std::move(request.body);
    t->caFile = options_.caFile;
    t->cap = options_.maxBodyBytes;
    t->plainToRemote = plainToRemote;
    t->done = std::move(done);
    CURL* e = t->easy;
    // Poll gets from a finished easy handle back to its Transfer through this pointer.
    curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_->easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_->easy_setopt(e, CURLOPT_PREREQFUNCTION, OnPrerequest);
    curl_->easy_setopt(e, CURLOPT_PREREQDATA, t.get());
    // Refuses a body whose announced length is too large; OnBody covers a length the server did
    // not announce.
    curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    // Redirects are followed only within the scheme the caller chose.
    curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, parts.scheme.c_str());
    curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, parts.scheme.c_str());
    curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t->caFile.empty()) {
        curl_->easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
        curl_->easy_setopt(e, CURLOPT_SSL_CTX_DATA, t.get());
    }
    if (request.timeoutSeconds > 0)
        curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    if (request.method == "POST") {
        curl_->easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy this body, so it points into the Transfer, not into the request,
        // which ends with this call. The explicit size lets the body contain zero bytes.
        curl_->easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
        curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        t->headers = curl_->slist_append(t->headers, "Expect:");   // no 100-continue round trip
    } else if (request.method != "GET") {
        // Setting POSTFIELDS alone would make this a POST; the custom name keeps the caller's
        // method, such as PUT.
        curl_->easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!t->requestBody.empty()) {
            curl_->easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
            curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
        }
    }
    for (const auto& [name, value] : request.headers)
        t->headers = curl_->slist_append(t->headers, (name + ": " + value).c_str());
    if (t->headers) curl_->easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    CURLM* multi = static_cast<CURLM*>(multi_);
    if (curl_->multi_add_handle(multi, e) != CURLM_OK) return refuse("cannot start the transfer");
    transfers_.emplace(id, std::move(t));
    int running = 0;
    curl_->multi_perform(multi, &running);   // the request leaves now, not at the next frame
    return id;
}

void HttpClient::Poll() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Answers of earlier calls first; those that end now wait for the next Poll, so an answer never
    // comes in the call that sent the request.
    std::vector<std::pair<Done, HttpResponse>> ready;
    ready.swap(answered_);
    if (!transfers_.empty()) {
        int running = 0;
        curl_->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            // Removing the handle invalidates msg, so the result is copied out first.
            const CURLcode code = msg->data.result;
            curl_->multi_remove_handle(multi, msg->easy_handle);
            auto it = transfers_.find(raw->id);
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);

            HttpResponse r;
            curl_->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            // The flags come before the code because both aborts made by our own callbacks would
            // otherwise show up as general libcurl errors.
            if (t->overflow || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "response body larger than " + std::to_string(t->cap) + " bytes";
            } else if (t->refusedRemote) {
                r.error = "plain http is allowed only to loopback";
            } else if (code != CURLE_OK) {
                r.error = t->errorText[0] ? t->errorText : curl_->easy_strerror(code);
            } else if (r.status >= 400) {
                r.error = "HTTP error " + std::to_string(r.status);
            } else {
                r.ok = true;
            }
            r.body = std::move(t->received);
            ready.emplace_back(std::move(t->done), std::move(r));
        }
    }
    // Callbacks run last and from a local list, so they may call Send or Reset without disturbing
    // the loops above.
    for (auto& [done, response] : ready)
        if (done) done(response);
}

double HttpClient::SecondsUntilDue() const {
    if (!answered_.empty()) return 0;
    if (transfers_.empty()) return std::numeric_limits<double>::infinity();
    long ms = -1;
    curl_->multi_timeout(static_cast<CURLM*>(multi_), &ms);
    // Sockets are not watched here: an open transfer is looked at every frame.
    const double frame = 1.0 / 60;
    // A negative value means libcurl has no timer set. 5 ms gives 0.005, while 200 ms is cut to
    // one frame.
    return ms < 0 ? frame : std::min(frame, ms / 1000.0);
}

void HttpClient::Reset() {
    answered_.clear();
    loadError_.clear();
    if (!multi_) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Handles leave the multi handle before transfers_.clear() destroys them, and the multi handle
    // itself is cleaned up last.
    for (auto& [id, t] : transfers_) curl_->multi_remove_handle(multi, t->easy);
    transfers_.clear();
    // The next request makes a fresh multi handle, without the connections this one kept alive.
    curl_->multi_cleanup(multi);
    multi_ = nullptr;
    curl_ = nullptr;
}
