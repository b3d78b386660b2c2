#include "services/local/Signing.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

// The SHA-256 block functions alone: OpenSSL's HMAC and EVP layers bring in its provider
// machinery, which is most of libcrypto's size in the browser's program. HMAC (RFC 2104) on
// the digest is a few lines, and the same for every build.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace services
{
namespace
{
using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// The digest of `pad` (a block, or nothing) followed by `data`. OpenSSL's one-shot SHA256()
// goes through the EVP layer, so not even that is used.
Digest Sha256Of(const unsigned char* pad, const void* data, size_t size)
{
    SHA256_CTX context;
    SHA256_Init(&context);
    if (pad)
        SHA256_Update(&context, pad, SHA256_CBLOCK);
    SHA256_Update(&context, data, size);
    Digest digest{};
    SHA256_Final(digest.data(), &context);
    return digest;
}
} // namespace

std::string HmacSha256Base64(const std::string& key, const std::string& body)
{
    // A key longer than a block is replaced by its digest; a shorter one is padded with zeros.
    unsigned char block[SHA256_CBLOCK] = {};
    if (key.size() > sizeof block)
    {
        const Digest keyDigest = Sha256Of(nullptr, key.data(), key.size());
        std::memcpy(block, keyDigest.data(), keyDigest.size());
    }
    else
        std::memcpy(block, key.data(), key.size());
    unsigned char inner[SHA256_CBLOCK];
    unsigned char outer[SHA256_CBLOCK];
    for (size_t i = 0; i < sizeof block; ++i)
    {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    const Digest innerDigest = Sha256Of(inner, body.data(), body.size());
    const Digest digest = Sha256Of(outer, innerDigest.data(), innerDigest.size());
    std::vector<unsigned char> out(4 * ((digest.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), digest.data(), static_cast<int>(digest.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(n));
}

std::string RandomHex32()
{
    // getentropy() is the system's generator in glibc and in the browser (crypto.getRandomValues).
    unsigned char bytes[16];
    if (getentropy(bytes, sizeof bytes) != 0)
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
