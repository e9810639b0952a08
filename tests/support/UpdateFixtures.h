// Material for the update tests: a signing key pair of the test's own (never one the program
// trusts), zip archives with any entry names, and an "installer" script that records how it was
// run.
#pragma once

#include <sodium.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/string.h>

class TestSigningKey {
public:
    TestSigningKey();
    // The public key as 64 hex digits, or as a PEM "PUBLIC KEY" block.
    void WritePublicKeyHex(const wxString& path) const;
    void WritePublicKeyPem(const wxString& path) const;
    // The 64-byte detached signature of the bytes.
    std::string Sign(const std::string& bytes) const;

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

// A zip archive holding the entries in order.
std::string MakeZip(const std::vector<std::pair<wxString, std::string>>& entries);
// A shell script that waits a little, then writes its own path and its arguments, one a line,
// to recordPath; a record that exists once the caller returns proves that the caller waited.
std::string InstallerScript(const wxString& recordPath);
// Lines of a text file; empty when it does not exist.
std::vector<std::string> ReadLines(const wxString& path);
void WriteBytes(const wxString& path, const std::string& bytes);
std::string ReadBytes(const wxString& path);
// Hex form of bytes.
std::string ToHex(const std::string& bytes);
