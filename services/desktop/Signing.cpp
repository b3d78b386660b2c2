/*
 * Supplies the HMAC-SHA256 signature and the random hex identifiers used by the analytics client,
 * both through OpenSSL.
 */
#include "services/desktop/Signing.h"

#include <cstdio>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace services
{
std::string HmacSha256Base64(const std::string& key, const std::string& body)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length))
        return {};
    // Base64 writes 4 characters for each started group of 3 bytes, and EVP_EncodeBlock adds a
    // zero byte: a 32-byte digest needs 4 * 11 + 1 = 45, of which n counts 44.
    std::vector<unsigned char> out(4 * ((length + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), digest, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

std::string RandomHex32()
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::string(32, '0');
    std::string hex;
    char buf[3];
    for (unsigned char b : bytes)
    {
        std::snprintf(buf, sizeof buf, "%02x", b);
        hex += buf;
    }
    return hex;
}
} // namespace services
