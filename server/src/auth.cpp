/*
 * Hashes and checks passwords through libsodium and makes and parses bearer tokens. Argon2id work
 * from hashPassword, verifyPassword and verifyAgainstNothing goes through one process-wide slot,
 * so concurrent callers queue. The UTF-8 copy of a password lives in a wiping wrapper for the
 * length of the call. Sign-in stores only a token's digest, and sign-out recomputes that digest
 * from the bearer header to find the session.
 */
#include "auth.h"

#include <mutex>
#include <new>
#include <semaphore>
#include <sodium.h>

using namespace Qt::StringLiterals;

namespace quendra::server::auth {

namespace {

// Each Argon2id run takes 64 MiB at the interactive limits: one at a time bounds the memory.
std::counting_semaphore<> &hashSlots()
{
    static std::counting_semaphore<> slots(1);
    return slots;
}

// Holds the slot for a scope, so it is given back when hashing throws too. A thread that already
// holds it must not take it again: with a single slot that would wait forever.
class HashSlot
{
public:
    HashSlot() { hashSlots().acquire(); }
    ~HashSlot() { hashSlots().release(); }
    HashSlot(const HashSlot &) = delete;
    HashSlot &operator=(const HashSlot &) = delete;
};

// Wipes the UTF-8 copy of a password when it goes out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toUtf8())
    { }
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return (unsigned long long)m_bytes.size(); }

private:
    QByteArray m_bytes;
};

} // namespace

bool initialize()
{
    // 1 means already initialized, so a repeated call succeeds too; only -1 is a failure.
    return sodium_init() >= 0;
}

QByteArray hashPassword(const QString &password)
{
    const SecretBytes secret(password);
    char out[crypto_pwhash_STRBYTES];
    HashSlot slot;
    if (crypto_pwhash_str(
            out, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::bad_alloc(); // the only documented reason: not enough memory
    // The string ends at its first zero byte, so the unused rest of the buffer is not kept.
    return QByteArray(out);
}

bool verifyPassword(const QByteArray &hash, const QString &password)
{
    const SecretBytes secret(password);
    HashSlot slot;
    // Salt and limits are read from the hash itself, so hashes made with other limits still
    // verify.
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

void verifyAgainstNothing(const QString &password)
{
    static QByteArray decoy;
    static std::once_flag once;
    // If hashing throws, the flag stays unset and the next call tries again. The first call costs
    // two Argon2id runs, later ones a single run.
    std::call_once(once, [] { decoy = hashPassword(newToken()); });
    verifyPassword(decoy, password);
}

QString newToken()
{
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes give 43 characters, and the length includes the closing zero: 44.
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return QString::fromLatin1(text);
}

QByteArray tokenDigest(const QString &token)
{
    const QByteArray utf8 = token.toUtf8();
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    // Unkeyed and unsalted, so the same token gives the same digest and can be looked up by it.
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
        reinterpret_cast<const unsigned char *>(utf8.constData()), size_t(utf8.size()), nullptr, 0);
    return digest;
}

std::optional<QString> bearerToken(const QString &authorization)
{
    static const QString scheme = u"Bearer "_s;
    if (!authorization.startsWith(scheme, Qt::CaseInsensitive))
        return std::nullopt;
    // "bearer  abc " gives "abc"; a header with only blanks after the scheme gives nothing.
    const QString token = authorization.mid(scheme.size()).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

} // namespace quendra::server::auth
