#pragma once
#include <filesystem>

/// A throw-away self-signed certificate for 127.0.0.1 and localhost (EC P-256, valid one day),
/// made with libcrypto at test time. `certFile` doubles as the CA file a client may trust.
struct SelfSignedCertificate {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;

    /// Writes "cert.pem" and "key.pem" into `directory`; throws on failure.
    static SelfSignedCertificate Generate(const std::filesystem::path& directory);
};
