#pragma once

#include "platform/AppError.h"

// A statement the server refused, or a link that failed while a statement
// waited for its answer. It travels to whoever ran the statement.
class ERemoteError : public AppError
{
public:
    using AppError::AppError;
};
