#pragma once

#include <QString>

// Passwords are kept only as Argon2id hashes ("$argon2id$..."), made with
// libsodium at no less than its interactive limits. A stored value that is
// not such a hash is an old plain password: it is compared as it stands and
// replaced by its hash at the first login that matches it.
//
// A typed password loses its leading and trailing blanks before it is
// compared or hashed; letter case counts.

// A fresh hash (with its own salt) of the typed password; raises AppError
// when the hash cannot be made (out of memory).
QString HashPassword(const QString &typed);
// Whether a stored value is a password hash rather than a plain password.
bool IsPasswordHash(const QString &stored);
// Whether the typed password matches the stored hash or plain password.
bool PasswordMatches(const QString &stored, const QString &typed);
