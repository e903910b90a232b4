#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quendra::server {

/// Passwords and sign-in tokens. Passwords are hashed with Argon2id at libsodium's interactive
/// limits, one at a time; tokens are 256 random bits of which only a hash is stored.
namespace auth {

/// Must succeed once before anything else here is used.
bool initialize();

/// The Argon2id string of password (salt and parameters included).
QByteArray hashPassword(const QString &password);
bool verifyPassword(const QByteArray &hash, const QString &password);
/// Spends the time of one verification, so an unknown name answers as slowly as a wrong password.
void verifyAgainstNothing(const QString &password);

/// A fresh token: 32 random bytes, URL-safe base64 without padding.
QString newToken();
/// What is stored and looked up for a token.
QByteArray tokenDigest(const QString &token);
/// The token of an "Authorization: Bearer …" header value, or nothing.
std::optional<QString> bearerToken(const QString &authorization);

} // namespace auth
} // namespace quendra::server
