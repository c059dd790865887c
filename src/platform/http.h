// HTTP GET through libcurl, bounded in time and size.
#pragma once

#include <cstdint>
#include <string>

struct HttpLimits {
    long connectTimeoutMs = 5000;  // to reach the host
    long totalTimeoutMs = 10000;   // for the whole request
    int64_t maxBytes = 64 * 1024;  // a longer body is refused
};

// Downloads `url` into the host file `hostPath` (created or emptied first).
// Answers the bytes written, or -1 when the file cannot be opened, the
// connection or request fails or runs out of time, the server answers with a
// status other than 2xx, sends no Content-Length (or 0), or the body exceeds
// the size limit. On -1 the file is left empty, so a partial answer is never
// read as a whole one. Only http and https URLs are fetched, and redirects are
// not followed.
int64_t HttpDownloadToFile(const std::string& url, const std::string& hostPath, const HttpLimits& limits = {});

// Sends `request` exactly as it stands over one TCP connection to host:port
// (libcurl, connection only) and closes it; no answer is read. The connect
// and the whole send are bounded by the limits' times. Answers 0 when every
// byte went out, -1 otherwise (the host can't be resolved or reached, the
// time ran out, or the link failed part-way: a partial send is a failure).
int HttpSendRawRequest(const std::string& host, int port, const std::string& request,
                       const HttpLimits& limits = {});
