/*
 * Rethrows the exception being handled to read its message: what() for standard exceptions, a
 * fixed text for anything else.
 */
#include "platform/ExceptionText.h"

#include <QString>

#include <exception>

QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("An unknown error occurred.");
    }
}
