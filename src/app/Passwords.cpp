/*
 * Hashes and checks passwords in libsodium's Argon2id string format, running the slow work through
 * resultOffThread. sodium_init runs once, from the first hash or check. A stored value without the
 * Argon2id prefix is treated as plain text and compared directly.
 */
#include "app/Passwords.h"

#include "platform/AppError.h"
#include "platform/OffThread.h"

#include <sodium.h>

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");

void initialiseSodium()
{
    // The static keeps the first result, so a failed start is reported on every later call and
    // never retried.
    static const int result = sodium_init();
    if (result < 0)
        throw AppError(QStringLiteral("The password library could not be started."));
}

QByteArray typedBytes(const QString &typed)
{
    return typed.trimmed().toUtf8();
}

} // namespace

QString HashPassword(const QString &typed)
{
    initialiseSodium();
    const QByteArray password = typedBytes(typed);
    char hash[crypto_pwhash_STRBYTES];
    const int result = resultOffThread([&] {
        // password.size() is the UTF-8 byte count of the trimmed text, not its character count.
        return crypto_pwhash_str_alg(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                     crypto_pwhash_ALG_ARGON2ID13);
    });
    if (result != 0)
        throw AppError(QStringLiteral("Not enough memory to protect the password."));
    // The encoded hash is ASCII, so Latin-1 conversion keeps it intact.
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(hashPrefix);
}

bool PasswordMatches(const QString &stored, const QString &typed)
{
    if (!IsPasswordHash(stored))
        return stored == typed.trimmed();
    initialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray password = typedBytes(typed);
    return resultOffThread([&] {
        return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                        static_cast<unsigned long long>(password.size()));
    }) == 0;
}
