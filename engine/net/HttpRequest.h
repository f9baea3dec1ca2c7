#pragma once
#include <string>

#include "engine/net/HttpImage.h"

/// One web request and, once finished, its result. Made by HttpClient and shared with it; a
/// routine awaits it with `co_await request;` (a shared_ptr). Main thread only.
class HttpRequest {
public:
    enum class Kind { Text, Texture };

    /// Whether the request has finished (successfully or not).
    bool isDone() const { return done_; }
    /// The transfer failed: no connection, TLS refused, time limit, reply cut short.
    bool networkError() const { return networkError_; }
    /// The server answered with a status of 400 or more.
    bool httpError() const { return httpError_; }
    /// The HTTP status (0 when no answer arrived).
    long status() const { return status_; }
    /// The reply body (also for HTTP errors; empty on network errors).
    const std::string& body() const { return body_; }
    /// Why the request failed, or why a downloaded picture could not be decoded; empty otherwise.
    const std::string& error() const { return error_; }
    /// Finished with neither a network nor an HTTP error.
    bool ok() const { return done_ && !networkError_ && !httpError_; }
    /// The decoded picture of a texture download (empty until done, or when decoding failed).
    const HttpImage& texture() const { return texture_; }

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    Kind kind() const { return kind_; }

private:
    friend class HttpClient;

    std::string url_;
    std::string method_;
    Kind kind_ = Kind::Text;
    bool done_ = false;
    bool networkError_ = false;
    bool httpError_ = false;
    long status_ = 0;
    std::string body_;
    std::string error_;
    HttpImage texture_;
};
