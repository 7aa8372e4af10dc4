#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class TDM;

// The accounts of the Security table: who may log in, with which password
// and level letter. The table always holds the administrator's account: it
// is added with the installation's password whenever it is missing.

QString AdministratorLoginID();
QString DefaultAdministratorPassword();

struct LoginCheck {
    // A Security row has the login ID.
    bool found = false;
    bool passwordMatched = false;
};

// Looks the login ID up as typed and compares the password (see
// Passwords.h). On a match the row's level letter (NUL for an empty level)
// goes into securityLevel, and a plain stored password is replaced by its
// hash; on a mismatch securityLevel is left as it was.
LoginCheck CheckLogin(TDM &dm, const QString &loginID, const QString &password, QChar &securityLevel);

// The login IDs the login dialog offers, in key order: the Security
// table's, or while security is off the Users table's (who ran the program).
QStringList FillLoginList(TDM &dm, bool useSecurityTable);

// Stores a new password of the account as its hash; raises AppError when
// the account does not exist.
void SetPassword(TDM &dm, const QString &loginID, const QString &password);
