#pragma once

#include "report/ValueFormat.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The little expressions of a template's [brackets]: names (Dataset.Field or
// a variable), numbers, 'text', + - * / and parentheses, & joining text,
// comparisons = <> < > <= >=, and, or, not, and the aggregates
// sum(expression over one dataset's fields) and count(Dataset).
struct Expression;

class ExpressionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Raises ExpressionError with a short description of the fault, also for an
// expression nested deeper than the engine follows.
std::shared_ptr<const Expression> parseExpression(const QString &text);

// How names are looked up while evaluating. An empty optional is a missing
// value, which evaluates like a NULL.
struct ExpressionScope {
    std::function<std::optional<QVariant>(const QString &name)> value;
    // count: the records of the dataset; sum: the expression evaluated on
    // each of them and added up.
    std::function<std::optional<QVariant>(const QString &function, const QString &dataset,
                                          const Expression *operand)> aggregate;
};

// An invalid QVariant stands for NULL: a missing value, arithmetic with a
// NULL or with text that is no number, a division by zero, a comparison
// with a NULL.
QVariant evaluate(const Expression &expression, const ExpressionScope &scope);

// Whether a value counts as true for [if]: present, not blank and not zero.
bool isTrue(const QVariant &value);
// A number read from a value; text is read with "." or the locale's separator.
std::optional<double> numberOf(const QVariant &value);
