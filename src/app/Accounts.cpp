/*
 * Keeps the Security table's accounts. Every entry point first goes through securityTable, which
 * opens the table and restores the administrator's row if it is missing. CheckLogin compares the
 * typed password with the stored value and, on a match, replaces a plain stored password with its
 * hash. SetPassword always stores a hash. FillLoginList reads the login IDs from either Security
 * or Users.
 */
#include "app/Accounts.h"

#include "app/Passwords.h"
#include "app/Secure.h"
#include "platform/AppError.h"
#include "store/fDM.h"

using namespace Qt::StringLiterals;

namespace {

const QString passwordField = u"Password"_s;

// Opens Security and adds the administrator's account when it is missing.
TTable &securityTable(TDM &dm)
{
    dm.OpenTable(dm.tblSecurity);
    // The lookup uses the login ID alone. A missing administrator row is recreated on every open,
    // with the default password in plain text and the administrator level letter, and CheckLogin
    // hashes that password at the first matching login.
    if (!dm.tblSecurity.findKey({AdministratorLoginID()}))
        dm.tblSecurity.appendRecord({AdministratorLoginID(), AdministratorLoginID(), QString(), 0,
                                     DefaultAdministratorPassword(), QString(QChar(AdministratorLevel)), true});
    return dm.tblSecurity;
}

TTable &usersTable(TDM &dm)
{
    dm.OpenTable(dm.tblUsers);
    return dm.tblUsers;
}

QChar levelLetter(const TRecord &account)
{
    const QString level = account.asString(u"Level"_s);
    // An empty Level yields NUL instead of calling front() on an empty string.
    return level.isEmpty() ? QChar(0) : level.front();
}

void storeHash(TTable &security, TRecord &account, const QString &password)
{
    // HashPassword may throw AppError, and then nothing is posted and the stored value stays as it
    // was.
    account.setValue(passwordField, HashPassword(password));
    security.post(account);
}

} // namespace

QString AdministratorLoginID()
{
    return u"Administrator"_s;
}

QString DefaultAdministratorPassword()
{
    return u"tovel"_s;
}

LoginCheck CheckLogin(TDM &dm, const QString &loginID, const QString &password, QChar &securityLevel)
{
    TTable &security = securityTable(dm);
    std::optional<TRecord> account = security.findKey({loginID});
    if (!account)
        return {};
    const QString stored = account->asString(passwordField);
    // A miss returns before securityLevel is touched, so the caller's value survives it.
    if (!PasswordMatches(stored, password))
        return {.found = true, .passwordMatched = false};
    securityLevel = levelLetter(*account);
    // The test uses the value read before the match, so a plain password is rewritten once and
    // later logins do no write.
    if (!IsPasswordHash(stored))
        storeHash(security, *account, password);
    return {.found = true, .passwordMatched = true};
}

QStringList FillLoginList(TDM &dm, bool useSecurityTable)
{
    // Both tables are read through the same LoginID column, in the order rows() yields them.
    const TTable &source = useSecurityTable ? securityTable(dm) : usersTable(dm);
    QStringList loginIDs;
    for (const TRecord &row : source.rows())
        loginIDs.append(row.asString(u"LoginID"_s));
    return loginIDs;
}

void SetPassword(TDM &dm, const QString &loginID, const QString &password)
{
    TTable &security = securityTable(dm);
    std::optional<TRecord> account = security.findKey({loginID});
    // An unknown ID throws instead of creating an account. The administrator's ID is always found,
    // because securityTable has just ensured its row.
    if (!account)
        throw AppError(u"Invalid LoginID."_s);
    storeHash(security, *account, password);
}
