/*
 * Compiles a filter text into a Program by recursive descent over the lexer's tokens. OR binds
 * loosest, then AND, then NOT, then a comparison, an IS [NOT] NULL test or a parenthesised group.
 * Each finished node is appended to the nodes after its operands, literals go to literals, And/Or
 * children sit in one flat children array, and root names the top node. Syntax errors throw
 * through throwFilterSyntaxError with a position; an unknown field throws a plain DbError.
 */
#include "DbError.h"
#include "FilterLexer.h"
#include "FilterProgram.h"

// Recursive descent over the lexer's tokens into the nodes of a Program: OR over AND over NOT
// over comparisons and parentheses.
namespace db {

using namespace filterexpr;

namespace {

// Deeper nesting than this is no hand-written filter; refusing it keeps the recursion bounded.
constexpr int kMaxDepth = 200;

} // namespace

// Lives only for one Program::parse call and holds references to the text, the field lookup and
// the program, so all three must outlive it.
class FilterExpression::Program::Parser
{
public:
    Parser(const QString& text, const std::function<int(const QString&)>& fieldIndex, Program& program)
        : mText(text), mFieldIndex(fieldIndex), mProgram(program)
    {
    }

    bool tokenize();
    void parse();

private:
    [[noreturn]] void fail(const QString& what, int pos) const;
    [[noreturn]] void unexpected(const QString& expected) const;
    QString describe(const Token& token) const;

    const Token& current() const { return mTokens[mPos]; }
    bool accept(Token::Kind kind);
    int parseOr();
    int parseAnd();
    int parseNot();
    int parsePrimary();
    Operand parseOperand();
    Operand bindField(const Token& token);
    Operand addLiteral(Literal literal);
    int addNode(const Node& node);
    int addList(Node::Kind kind, const std::vector<int>& items);

    const QString& mText;
    const std::function<int(const QString&)>& mFieldIndex;
    Program& mProgram;
    std::vector<Token> mTokens;
    // Index of the current token. It never moves past the final End token, because no accept call
    // asks for End, so current() stays in range.
    size_t mPos = 0;
    // Number of NOTs and open parentheses being parsed at once, checked against kMaxDepth.
    int mDepth = 0;
};

bool FilterExpression::Program::parse(const QString& text,
                                      const std::function<int(const QString&)>& fieldIndex)
{
    Parser parser(text, fieldIndex, *this);
    if (!parser.tokenize())
        return false;
    parser.parse();
    return true;
}

void FilterExpression::Program::Parser::fail(const QString& what, int pos) const
{
    throwFilterSyntaxError(mText, what, pos);
}

QString FilterExpression::Program::Parser::describe(const Token& token) const
{
    if (token.kind == Token::End)
        return QStringLiteral("end of text");
    return QLatin1Char('"') + mText.mid(token.pos, token.length) + QLatin1Char('"');
}

void FilterExpression::Program::Parser::unexpected(const QString& expected) const
{
    fail(expected + QStringLiteral(", found ") + describe(current()), current().pos);
}

// Returns false for a blank text.
bool FilterExpression::Program::Parser::tokenize()
{
    mTokens = tokenizeFilter(mText);
    return mTokens.size() > 1;
}

void FilterExpression::Program::Parser::parse()
{
    mProgram.root = parseOr();
    // Anything left after a complete expression is an error; for example "a = 1 b" stops at "b".
    if (current().kind != Token::End)
        unexpected(QStringLiteral("expected AND, OR or the end of the text"));
}

bool FilterExpression::Program::Parser::accept(Token::Kind kind)
{
    if (current().kind != kind)
        return false;
    ++mPos;
    return true;
}

int FilterExpression::Program::Parser::parseOr()
{
    std::vector<int> items{parseAnd()};
    while (accept(Token::Or))
        items.push_back(parseAnd());
    // A chain becomes one n-ary node: "a=1 OR b=2 OR c=3" gives a single Or with three children. A
    // lone operand is returned as it is, with no node added.
    return items.size() == 1 ? items.front() : addList(Node::Or, items);
}

int FilterExpression::Program::Parser::parseAnd()
{
    std::vector<int> items{parseNot()};
    while (accept(Token::And))
        items.push_back(parseNot());
    return items.size() == 1 ? items.front() : addList(Node::And, items);
}

int FilterExpression::Program::Parser::parseNot()
{
    // NOT binds tighter than AND, so "NOT a=1 AND b=2" is And(Not(a=1), b=2); NOT NOT recurses and
    // counts toward the depth limit.
    if (current().kind != Token::Not)
        return parsePrimary();
    if (++mDepth > kMaxDepth)
        fail(QStringLiteral("expression nested too deeply"), current().pos);
    ++mPos;
    Node node;
    node.kind = Node::Not;
    node.first = parseNot();
    --mDepth;
    return addNode(node);
}

int FilterExpression::Program::Parser::parsePrimary()
{
    if (current().kind == Token::LParen) {
        if (++mDepth > kMaxDepth)
            fail(QStringLiteral("expression nested too deeply"), current().pos);
        ++mPos;
        // Parentheses add no node: the inner expression's index is returned directly.
        const int inner = parseOr();
        if (!accept(Token::RParen))
            unexpected(QStringLiteral("expected \")\""));
        --mDepth;
        return inner;
    }
    Node node;
    node.a = parseOperand();
    if (accept(Token::Is)) {
        // "x IS NULL" gives IsNull and "x IS NOT NULL" gives IsNotNull; only operand a is set.
        node.kind = accept(Token::Not) ? Node::IsNotNull : Node::IsNull;
        if (!accept(Token::Null))
            unexpected(QStringLiteral("expected NULL"));
        return addNode(node);
    }
    // Either side may be a field or a literal, so "5 < a" and "NULL = a" both parse, while an
    // operand standing alone, as in "a", fails here.
    if (current().kind != Token::Op)
        unexpected(QStringLiteral("expected a comparison operator or IS"));
    node.kind = Node::Compare;
    node.cmp = current().cmp;
    ++mPos;
    node.b = parseOperand();
    return addNode(node);
}

Operand FilterExpression::Program::Parser::parseOperand()
{
    const Token& token = current();
    Literal literal;
    switch (token.kind) {
    case Token::Name:
        ++mPos;
        return bindField(token);
    case Token::Null:
        ++mPos;
        return addLiteral(literal);
    case Token::Number: {
        ++mPos;
        literal.kind = Literal::Number;
        // A leading plus is dropped from the stored text, so "+5" keeps "5".
        literal.text = token.text.startsWith(QLatin1Char('+')) ? token.text.mid(1) : token.text;
        Number n;
        // Text the lexer took as a number but parseNumber rejects, such as a value beyond double's
        // range, is reported at the token's position.
        if (!parseNumber(literal.text, n))
            fail(QStringLiteral("number out of range"), token.pos);
        literal.hasNumber = true;
        literal.isInt = n.isInt;
        literal.i = n.i;
        literal.d = n.d;
        return addLiteral(literal);
    }
    case Token::String: {
        ++mPos;
        literal.kind = Literal::String;
        literal.text = token.text;
        Number n;
        // A string is prepared for every comparison it might meet. '42' also gets hasNumber, isInt
        // and i = 42, and text that parseMoment reads also keeps its date, so no row has to read
        // it again.
        if (parseNumber(literal.text, n)) {
            literal.hasNumber = true;
            literal.isInt = n.isInt;
            literal.i = n.i;
            literal.d = n.d;
        }
        Moment m;
        if (parseMoment(literal.text, m)) {
            literal.hasDate = true;
            literal.wallClock = m.wallClock;
            literal.date = m.date;
            literal.time = m.time;
            literal.dateTime = m.wallClock ? QDateTime(m.date, m.time) : m.instant;
        }
        return addLiteral(literal);
    }
    default:
        // unexpected never returns, so this branch needs no return value.
        unexpected(QStringLiteral("expected a field name or a value"));
    }
}

Operand FilterExpression::Program::Parser::bindField(const Token& token)
{
    // Tries the name as written, then upper-cased, then lower-cased: "Name" looks up "Name",
    // "NAME" and "name", and the first non-negative index wins.
    int index = mFieldIndex(token.text);
    if (index < 0)
        index = mFieldIndex(token.text.toUpper());
    if (index < 0)
        index = mFieldIndex(token.text.toLower());
    if (index < 0) {
        throw DbError(
            QStringLiteral("Unknown field \"%1\" in filter \"%2\"").arg(token.text, mText).toStdString());
    }
    // fields lists each referenced index once, in order of first use.
    if (!mProgram.fields.contains(index))
        mProgram.fields.append(index);
    return {true, index};
}

Operand FilterExpression::Program::Parser::addLiteral(Literal literal)
{
    mProgram.literals.push_back(std::move(literal));
    return {false, int(mProgram.literals.size()) - 1};
}

int FilterExpression::Program::Parser::addNode(const Node& node)
{
    mProgram.nodes.push_back(node);
    return int(mProgram.nodes.size()) - 1;
}

int FilterExpression::Program::Parser::addList(Node::Kind kind, const std::vector<int>& items)
{
    Node node;
    node.kind = kind;
    // All of a list's items are finished before addList runs, so nested lists are stored first and
    // each list's children form one unbroken range starting at first.
    node.first = int(mProgram.children.size());
    node.count = int(items.size());
    mProgram.children.insert(mProgram.children.end(), items.begin(), items.end());
    return addNode(node);
}

} // namespace db
