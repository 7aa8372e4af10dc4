/*
 * Parses bracket expressions into a tree of shared, read-only nodes by recursive descent, then
 * evaluates a tree against an ExpressionScope that supplies names and aggregates. The grammar
 * levels, from loosest to tightest, are or, and, not, one comparison, &, + and -, * and /, unary
 * minus, then literals, names, calls and parentheses. Depth is limited in two ways: the Nesting
 * guard counts the parser's own recursion, and each node records the height of its subtree,
 * refusing more than maxDepth. Evaluation returns an invalid QVariant as NULL, which spreads
 * through arithmetic, signs and comparisons.
 */
#include "report/Expression.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace {
// Deeper expressions are refused rather than followed until the stack ends.
constexpr int maxDepth = 100;

enum class Operator {
    Add, Subtract, Multiply, Divide, Join,
    Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual,
    And, Or,
};
}

struct Expression {
    enum class Kind { Number, Text, Name, Aggregate, Negate, Not, Binary };
    Kind kind = Kind::Number;
    double number = 0;
    QString text;  // Text: the literal; Name, Aggregate: the name
    // Aggregate only: the lower-cased function name, "count" or "sum".
    QString function;
    Operator op = Operator::Add;
    // Height of the subtree rooted here, a leaf counting 1; withOperands sets it from the
    // operands.
    int depth = 1;
    // Negate and Not have one operand, Binary has two (left, right), a sum() aggregate has one,
    // and count() has none.
    std::vector<std::shared_ptr<const Expression>> operands;
};

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
// '#' may appear inside a name but cannot start one; takeWord also uses this to check that a
// keyword ends where the next character could not continue a name.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

using Node = std::shared_ptr<Expression>;

struct Spelling {
    const char16_t *text;
    Operator op;
};
// Longer spellings first, so that <= is not read as < followed by =.
constexpr Spelling comparisons[] = {
    {u"<=", Operator::LessOrEqual}, {u">=", Operator::GreaterOrEqual}, {u"<>", Operator::NotEqual},
    {u"=", Operator::Equal},        {u"<", Operator::Less},            {u">", Operator::Greater},
};

// Keeps only a reference to the text, so the text must outlive the parser; m_at is the read
// position and only moves forward.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Whatever is left after the outermost disjunction is an error: "1 2" parses 1, then fails
    // with unexpected "2".
    Node parseAll()
    {
        Node result = disjunction();
        skipBlanks();
        if (m_at < m_text.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_at)));
        return result;
    }

private:
    [[noreturn]] void fail(const QString &problem) const { throw ExpressionError(problem.toStdString()); }

    // Counts the parser's own recursion (parentheses, signs, not).
    class Nesting
    {
    public:
        // Raises the count on entry and fails past maxDepth; the destructor lowers it when the
        // guard goes out of scope, so sibling parentheses do not add up.
        explicit Nesting(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > maxDepth)
                m_parser.failTooDeep();
        }
        ~Nesting() { --m_parser.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        Parser &m_parser;
    };

    [[noreturn]] void failTooDeep() const
    {
        fail(QStringLiteral("expression nested more than %1 deep").arg(maxDepth));
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    // Matches case-sensitively and exactly; the caller's order decides between overlapping
    // symbols, as with the comparisons table.
    bool take(QStringView symbol)
    {
        skipBlanks();
        if (!QStringView(m_text).mid(m_at).startsWith(symbol))
            return false;
        m_at += symbol.size();
        return true;
    }

    // A keyword (and, or, not) in any letter case, standing as a word of its own.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        // "order" does not match "or": the character after the two letters is 'd', a name
        // character. "OR (" does match, in any case.
        const qsizetype end = m_at + word.size();
        if (!QStringView(m_text).mid(m_at).startsWith(word, Qt::CaseInsensitive)
            || (end < m_text.size() && isNameChar(m_text[end])))
            return false;
        m_at = end;
        return true;
    }

    // Depth is one more than the deepest operand: operands of depth 3 and 5 give 6. A chain like
    // 1+1+…+1 is parsed in a loop without recursion, yet each operator adds one level, so 101
    // additions are refused here.
    Node withOperands(Expression::Kind kind, std::vector<std::shared_ptr<const Expression>> operands)
    {
        auto node = std::make_shared<Expression>();
        node->kind = kind;
        for (const auto &operand : operands)
            node->depth = std::max(node->depth, operand->depth + 1);
        if (node->depth > maxDepth)
            failTooDeep();
        node->operands = std::move(operands);
        return node;
    }

    Node binary(Operator op, Node left, Node right)
    {
        Node node = withOperands(Expression::Kind::Binary, {std::move(left), std::move(right)});
        node->op = op;
        return node;
    }

    // The only grammar level with a Nesting guard besides signs and not; each parenthesis and each
    // sum( re-enters here, so each counts one level.
    Node disjunction()
    {
        const Nesting nesting(*this);
        Node left = conjunction();
        while (takeWord(u"or"))
            left = binary(Operator::Or, left, conjunction());
        return left;
    }

    // Binds tighter than or: "a or b and c" is a or (b and c).
    Node conjunction()
    {
        Node left = negation();
        while (takeWord(u"and"))
            left = binary(Operator::And, left, negation());
        return left;
    }

    // Looser than comparisons: "not a = b" is not (a = b). Each repeated not recurses under its
    // own guard.
    Node negation()
    {
        if (!takeWord(u"not"))
            return comparison();
        const Nesting nesting(*this);
        return withOperands(Expression::Kind::Not, {negation()});
    }

    // At most one comparison: in "a < b < c" the second "< c" is left unread and parseAll reports
    // it as unexpected.
    Node comparison()
    {
        Node left = joining();
        for (const Spelling &spelling : comparisons) {
            if (take(spelling.text))
                return binary(spelling.op, left, joining());
        }
        return left;
    }

    // Looser than + and -, so "'n' & 1+2" joins 'n' with the value of 1+2, not with 1.
    Node joining()
    {
        Node left = sum();
        while (take(u"&"))
            left = binary(Operator::Join, left, sum());
        return left;
    }

    // Left-associative: 10-3-2 builds (10-3)-2, which is 5.
    Node sum()
    {
        Node left = product();
        for (;;) {
            if (take(u"+"))
                left = binary(Operator::Add, left, product());
            else if (take(u"-"))
                left = binary(Operator::Subtract, left, product());
            else
                return left;
        }
    }

    Node product()
    {
        Node left = unary();
        for (;;) {
            if (take(u"*"))
                left = binary(Operator::Multiply, left, unary());
            else if (take(u"/"))
                left = binary(Operator::Divide, left, unary());
            else
                return left;
        }
    }

    // Tighter than * and /: "-2*3" is (-2)*3. In "1--2", sum takes the first minus and this takes
    // the second, giving 1-(-2).
    Node unary()
    {
        if (!take(u"-"))
            return primary();
        const Nesting nesting(*this);
        return withOperands(Expression::Kind::Negate, {unary()});
    }

    Node primary()
    {
        skipBlanks();
        // The messages differ by whether the whole text is blank: "" gives "empty expression", "1
        // +" gives "expression ends too early".
        if (m_at >= m_text.size())
            fail(m_text.trimmed().isEmpty() ? QStringLiteral("empty expression")
                                            : QStringLiteral("expression ends too early"));
        const QChar c = m_text[m_at];
        if (take(u"(")) {
            Node inner = disjunction();
            if (!take(u")"))
                fail(QStringLiteral("missing \")\""));
            return inner;
        }
        if (c == u'\'')
            return textLiteral();
        if (c.isDigit() || c == u'.')
            return numberLiteral();
        if (isNameStart(c))
            return nameOrAggregate();
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    // Inside quotes, a doubled quote stands for one: 'it''s' reads as it's. The first ++m_at steps
    // over the opening quote.
    Node textLiteral()
    {
        auto node = std::make_shared<Expression>();
        node->kind = Expression::Kind::Text;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size())
                fail(QStringLiteral("text without its closing quote"));
            const QChar c = m_text[m_at++];
            if (c == u'\'') {
                if (m_at < m_text.size() && m_text[m_at] == u'\'') {
                    node->text += c;
                    ++m_at;
                    continue;
                }
                return node;
            }
            node->text += c;
        }
    }

    Node numberLiteral()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
            ++m_at;
        bool ok = false;
        auto node = std::make_shared<Expression>();
        node->number = m_text.mid(start, m_at - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("bad number \"%1\"").arg(m_text.mid(start, m_at - start)));
        return node;
    }

    // A name may have one dotted part: "Sales.Total" is read whole; in "a.b.c" the name ends at
    // "a.b" and ".c" is left for parseAll to reject. A dot with no name character after it fails
    // at once.
    QString name()
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            if (m_at >= m_text.size() || !isNameChar(m_text[m_at]))
                fail(QStringLiteral("field name missing after \".\""));
            while (m_at < m_text.size() && isNameChar(m_text[m_at]))
                ++m_at;
        }
        return m_text.mid(start, m_at - start);
    }

    // The dataset a sum() walks: that of the first field named in it.
    static QString datasetOf(const Expression &node)
    {
        // Searches depth-first, left operand first: sum(Sales.Qty * Sales.Price) walks Sales.
        // Names without a dot, the variables, are passed over, so sum(2 * x) finds nothing.
        if (node.kind == Expression::Kind::Name && node.text.contains(u'.'))
            return node.text.section(u'.', 0, 0);
        for (const auto &operand : node.operands) {
            const QString dataset = datasetOf(*operand);
            if (!dataset.isEmpty())
                return dataset;
        }
        return {};
    }

    // Any name directly followed by "(" is a call. Only count and sum are known, in any letter
    // case; the error repeats the name as written. count keeps a bare dataset name and no
    // operands; sum keeps its expression as the single operand.
    Node nameOrAggregate()
    {
        auto node = std::make_shared<Expression>();
        node->text = name();
        node->kind = Expression::Kind::Name;
        if (!take(u"("))
            return node;
        const QString function = node->text.toLower();
        node->kind = Expression::Kind::Aggregate;
        node->function = function;
        if (function == u"count") {
            skipBlanks();
            if (m_at >= m_text.size() || !isNameStart(m_text[m_at]))
                fail(QStringLiteral("count() needs a dataset name"));
            node->text = name();
        } else if (function == u"sum") {
            Node operand = disjunction();
            // Set by hand, not through withOperands, so this node's depth is not checked here.
            node->depth = operand->depth + 1;
            node->operands = {std::move(operand)};
            node->text = datasetOf(*node->operands[0]);
            if (node->text.isEmpty())
                fail(QStringLiteral("sum() needs a field, as in sum(Dataset.Field)"));
        } else {
            fail(QStringLiteral("unknown function \"%1\"").arg(node->text));
        }
        if (!take(u")"))
            fail(QStringLiteral("missing \")\""));
        return node;
    }

    const QString &m_text;
    qsizetype m_at = 0;
    int m_depth = 0;
};

// The default branch is Divide; dividing by zero gives NULL rather than an infinity.
QVariant arithmetic(Operator op, double left, double right)
{
    switch (op) {
    case Operator::Add: return left + right;
    case Operator::Subtract: return left - right;
    case Operator::Multiply: return left * right;
    default: return right == 0 ? QVariant() : QVariant(left / right);
    }
}

// Numbers (also numbers written as text, as report variables are) compare
// as numbers, everything else as text.
QVariant compared(Operator op, const QVariant &left, const QVariant &right)
{
    // A NULL on either side makes the comparison NULL, not false; [if] then treats it as false
    // through isTrue.
    if (isNullValue(left) || isNullValue(right))
        return {};
    const auto leftNumber = numberOf(left);
    const auto rightNumber = numberOf(right);
    int order = 0;
    // Both sides readable as numbers compare numerically: '10' > '9' holds, where as text "10"
    // would sort before "9". Otherwise formatted texts compare by QString::compare, which is
    // case-sensitive.
    if (leftNumber && rightNumber)
        order = *leftNumber < *rightNumber ? -1 : (*leftNumber > *rightNumber ? 1 : 0);
    else
        order = formatValue(left, {}).compare(formatValue(right, {}));
    switch (op) {
    case Operator::Equal: return order == 0;
    case Operator::NotEqual: return order != 0;
    case Operator::Less: return order < 0;
    case Operator::Greater: return order > 0;
    case Operator::LessOrEqual: return order <= 0;
    // The default branch is GreaterOrEqual.
    default: return order >= 0;
    }
}

QVariant binaryValue(const Expression &expression, const ExpressionScope &scope)
{
    const Operator op = expression.op;
    const Expression &leftOperand = *expression.operands[0];
    const Expression &rightOperand = *expression.operands[1];
    switch (op) {
    // C++ && and || skip the right operand once the left decides, so its names and aggregates are
    // not evaluated then. The result is a bool.
    case Operator::And:
        return isTrue(evaluate(leftOperand, scope)) && isTrue(evaluate(rightOperand, scope));
    case Operator::Or:
        return isTrue(evaluate(leftOperand, scope)) || isTrue(evaluate(rightOperand, scope));
    case Operator::Join:
        // A NULL joins as nothing, so that one blank part keeps the rest.
        return QString(formatValue(evaluate(leftOperand, scope), {}) + formatValue(evaluate(rightOperand, scope), {}));
    case Operator::Add:
    case Operator::Subtract:
    case Operator::Multiply:
    // Text operands are read through numberOf, so '1'+'2' gives 3, not "12"; a side that is not a
    // number makes the result NULL.
    case Operator::Divide: {
        const auto left = numberOf(evaluate(leftOperand, scope));
        const auto right = numberOf(evaluate(rightOperand, scope));
        return left && right ? arithmetic(op, *left, *right) : QVariant();
    }
    default:
        return compared(op, evaluate(leftOperand, scope), evaluate(rightOperand, scope));
    }
}
}

std::shared_ptr<const Expression> parseExpression(const QString &text)
{
    return Parser(text).parseAll();
}

std::optional<double> numberOf(const QVariant &value)
{
    if (isNullValue(value))
        return std::nullopt;
    // A Bool reads as 1 or 0.
    if (isNumericValue(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Text is trimmed, then read with "." first and with the system locale's separator second, so
    // " 3,5 " is 3.5 where the locale writes decimals with a comma. Other types give no number.
    const QString text = value.toString().trimmed();
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok)
        number = QLocale().toDouble(text, &ok);
    if (ok)
        return number;
    return std::nullopt;
}

// Numeric values are true when nonzero, so the text "0" and "0.0" are false, while other text such
// as 'no' is true unless blank.
bool isTrue(const QVariant &value)
{
    if (isNullValue(value))
        return false;
    if (const auto number = numberOf(value))
        return *number != 0;
    return !value.toString().trimmed().isEmpty();
}

QVariant evaluate(const Expression &expression, const ExpressionScope &scope)
{
    switch (expression.kind) {
    case Expression::Kind::Number:
        return expression.number;
    case Expression::Kind::Text:
        return expression.text;
    case Expression::Kind::Name:
        // A name the scope does not know becomes NULL.
        return scope.value(expression.text).value_or(QVariant());
    case Expression::Kind::Aggregate:
        return scope
            .aggregate(expression.function, expression.text,
                       expression.operands.empty() ? nullptr : expression.operands[0].get())
            .value_or(QVariant());
    case Expression::Kind::Negate: {
        const auto operand = numberOf(evaluate(*expression.operands[0], scope));
        return operand ? QVariant(-*operand) : QVariant();
    }
    case Expression::Kind::Not:
        // isTrue counts NULL as false, so "not x" with x missing is true.
        return !isTrue(evaluate(*expression.operands[0], scope));
    case Expression::Kind::Binary:
        return binaryValue(expression, scope);
    }
    // Reached only for a kind outside the enum.
    return {};
}
