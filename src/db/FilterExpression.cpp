/*
 * Holds a compiled filter program under shared ownership, so copies of one expression share a
 * single program.
 */
#include "FilterExpression.h"

#include "FilterProgram.h"

// The filter is compiled by FilterParser.cpp (tokens from FilterLexer.cpp) and run by
// FilterEvaluator.cpp.
namespace db {

FilterExpression::FilterExpression() = default;

FilterExpression FilterExpression::compile(const QString& text,
                                           const std::function<int(const QString& name)>& fieldIndex)
{
    auto program = std::make_shared<Program>();
    FilterExpression expression;
    // If parse returns false, mProgram stays empty, and the expression then matches every row.
    if (!program->parse(text, fieldIndex))
        return expression;
    expression.mProgram = std::move(program);
    return expression;
}

bool FilterExpression::matches(const std::function<QVariant(int fieldIndex)>& value) const
{
    // Only True lets a row through; False and Unknown, for example from a comparison with a null
    // field, both reject it.
    return !mProgram || mProgram->eval(mProgram->root, value) == filterexpr::Truth::True;
}

QList<int> FilterExpression::fields() const
{
    return mProgram ? mProgram->fields : QList<int>();
}

} // namespace db
