/*
 * Makes the inputs of update tests and reads back what a run left behind. A key pair is generated
 * for each TestSigningKey, which signs bytes in memory and writes its public half to disk in two
 * text forms. Archives, scripts and signatures are returned as byte strings, so a test can alter
 * them before it stores them with WriteBytes.
 */
#include "tests/support/UpdateFixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

TestSigningKey::TestSigningKey() {
    // A repeated call returns 1, which is no error; only a negative result means the library
    // cannot be used.
    if (sodium_init() < 0) throw std::runtime_error("libsodium");
    crypto_sign_keypair(m_public, m_secret);
}

void TestSigningKey::WritePublicKeyHex(const wxString& path) const {
    WriteBytes(path, ToHex(std::string(reinterpret_cast<const char*>(m_public), sizeof m_public)) + "\n");
}

void TestSigningKey::WritePublicKeyPem(const wxString& path) const {
    const unsigned char prefix[] = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03, 0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
    unsigned char der[sizeof prefix + crypto_sign_PUBLICKEYBYTES];
    std::copy(prefix, prefix + sizeof prefix, der);
    std::copy(m_public, m_public + sizeof m_public, der + sizeof prefix);
    // The 12 prefix bytes and the 32 key bytes make 44, hence 60 base64 characters and a
    // terminator, well within 128.
    char base64[128];
    sodium_bin2base64(base64, sizeof base64, der, sizeof der, sodium_base64_VARIANT_ORIGINAL);
    WriteBytes(path, std::string("-----BEGIN PUBLIC KEY-----\n") + base64 + "\n-----END PUBLIC KEY-----\n");
}

std::string TestSigningKey::Sign(const std::string& bytes) const {
    unsigned char signature[crypto_sign_BYTES];
    // The length is not asked for because a detached signature always fills crypto_sign_BYTES.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), m_secret);
    return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
}

std::string MakeZip(const std::vector<std::pair<wxString, std::string>>& entries) {
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        for (const auto& [name, content] : entries) {
            zip.PutNextEntry(name);
            zip.Write(content.data(), content.size());
        }
        // Closing writes the archive's central directory, so the bytes may be copied out of memory
        // only after this.
        zip.Close();
    }
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string InstallerScript(const wxString& recordPath) {
    std::string record(recordPath.utf8_str());
    // The record path stands between single quotes in the script, so it must not contain one
    // itself.
    return "#!/bin/sh\nsleep 0.3\n{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
           "} > '" +
           record + "'\n";
}

std::vector<std::string> ReadLines(const wxString& path) {
    std::vector<std::string> lines;
    std::ifstream in(path.fn_str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteBytes(const wxString& path, const std::string& bytes) {
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ToHex(const std::string& bytes) {
    // sodium_bin2hex also writes a terminating zero and needs room for it: 3 bytes take 7
    // characters, and pop_back leaves 6.
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size());
    hex.pop_back();
    return hex;
}
