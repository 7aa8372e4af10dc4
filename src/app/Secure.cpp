/*
 * Manager rights need only security off, or the administrator's level letter while it is on.
 */
#include "app/Secure.h"

bool GrantsManagerRights(const TSecure &secure, QChar securityLevel)
{
    return !secure.Enabled || securityLevel == QChar(AdministratorLevel);
}
