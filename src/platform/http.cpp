/*
 * Fetches a URL into a file and sends ready-made request bytes over a bare TCP connection, both
 * through libcurl. A download streams through WriteBody into the open file while a Transfer on the
 * caller's stack keeps the count; afterwards the status, the announced length and that count
 * together decide success. The raw send lets curl connect, then pushes the bytes itself until they
 * are gone or a deadline passes. Both entry points run the one-time curl setup before they create
 * a handle.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

constexpr const char* kUserAgent = "OstranwelderAP";

// State shared between HttpDownloadToFile and WriteBody during one transfer. The file is borrowed:
// HttpDownloadToFile opens and closes it.
struct Transfer {
    std::FILE* file = nullptr;
    int64_t total = 0;
    int64_t maxBytes = 0;
    bool tooLong = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The limit is inclusive and checked before writing. With maxBytes 65536 and 60000 bytes
    // stored, a chunk of 8000 would make 68000, so none of it reaches the file.
    if (t->total + static_cast<int64_t>(bytes) > t->maxBytes) {
        t->tooLong = true;
        return 0;  // aborts the transfer
    }
    // Returning fewer bytes than curl handed over makes curl_easy_perform fail, so a full disk
    // ends the transfer too.
    if (std::fwrite(data, 1, bytes, t->file) != bytes) return 0;
    t->total += static_cast<int64_t>(bytes);
    return bytes;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

int64_t HttpDownloadToFile(const std::string& url, const std::string& hostPath, const HttpLimits& limits) {
    std::FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file) return -1;
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(file);
        return -1;
    }
    Transfer transfer{file, 0, limits.maxBytes, false};
    curl_slist* headers = nullptr;
    // Never an answer from a cache on the way.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // A redirect thus stays the final answer, and its 3xx status fails the 2xx test below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Lets curl refuse early when the announced length is too big; WriteBody still counts for
    // answers that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The list has to outlive the transfer, since curl keeps the pointer rather than a copy.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Without a length the answer can't be told from a cut-off one.
    const bool ok = result == CURLE_OK && status >= 200 && status < 300 && length > 0 && !transfer.tooLong &&
                    transfer.total == length;
    // The close comes first in the condition so that it runs on failure as well, and because
    // buffered bytes may fail to reach the disk only here.
    if (std::fclose(file) != 0 || !ok) {
        if (std::FILE* empty = std::fopen(hostPath.c_str(), "wb")) std::fclose(empty);
        return -1;
    }
    return transfer.total;
}

int HttpSendRawRequest(const std::string& host, int port, const std::string& request, const HttpLimits& limits) {
    if (host.empty() || port < 1 || port > 65535) return -1;
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return -1;
    // The clock starts before the connect, so time spent connecting is taken from the time left
    // for waiting in the send loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    const std::string url = "http://" + host + ":" + std::to_string(port) + "/";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    int answer = -1;
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket);
        size_t sent = 0;
        // One send may take part of the data: if 600 of 1000 bytes go out, the next call starts at
        // offset 600. An empty request skips the loop and counts as sent once connected.
        while (socket != CURL_SOCKET_BAD && sent < request.size()) {
            size_t n = 0;
            const CURLcode code = curl_easy_send(curl, request.data() + sent, request.size() - sent, &n);
            if (code == CURLE_OK) {
                sent += n;
                continue;
            }
            if (code != CURLE_AGAIN) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            // CURLE_AGAIN means the socket can't take more now. Waiting for room, at most for the
            // time left, avoids a busy loop.
            pollfd p{socket, POLLOUT, 0};
            if (poll(&p, 1, int(left.count())) < 0) break;
        }
        if (sent == request.size()) answer = 0;
    }
    curl_easy_cleanup(curl);
    return answer;
}
