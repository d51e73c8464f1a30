#pragma once

#include "SqlAdapter.h"
#include "SqlTokenView.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Internal to SqlAdapter: the rewriter that adaptOracleSql runs. Each family of rewrites keeps its
// members in a file of its own, named below.
namespace db::sqladapter {

// A run of operands joined by || at one level: [b, ops[0]), [ops[k] + 1, ops[k + 1]), ...,
// [ops.last() + 1, e).
struct ConcatChain
{
    int b = 0;
    int e = 0;
    QList<int> ops;
};

// What a DECODE search value is.
enum class Literal
{
    None,
    Null,
    Value
};

struct FromItem;
struct Conjunct;

class SqlRewriter : public SqlTokenView
{
public:
    explicit SqlRewriter(const QString& sql);

    AdaptedSql run();

private:
    // ---- the pipeline and its output (SqlAdapter.cpp) ---------------------------------------

    QString bindRef(int i);
    void put(QString& out, int b, int e, bool drop);
    QString render(Range r, bool drop);
    int rewriteName(QString& out, int i, int e, bool drop);

    // ---- Oracle's || (SqlConcatRewrite.cpp) -------------------------------------------------

    bool endsConcatOperand(int i) const;
    bool isComparison(int i) const;
    bool continuesCall(int i, int before) const;
    void findConcatChains();
    void putConcat(QString& out, const ConcatChain& chain, bool drop);

    // ---- NVL, DECODE, package functions (SqlFunctionRewrite.cpp) ----------------------------

    bool callFollows(int i, int e) const;
    int adaptNvl(QString& out, int i, int e);
    int adaptPackageFunction(QString& out, int i, int e);
    Literal literalKind(Range r) const;
    bool isSimpleOperand(Range r) const;
    int adaptDecode(QString& out, int i, int e, bool drop);

    // ---- SELECT: FROM DUAL, unnamed subqueries (SqlSelectRewrite.cpp) -----------------------

    bool isSetOperator(int i) const;
    bool endsClause(int i) const;
    int adaptSelect(QString& out, int s, int e);
    void markMissingAliases(Range from);
    bool isDual(Range r) const;

    // ---- SELECT: Oracle's (+) outer joins (SqlOuterJoinRewrite.cpp) -------------------------

    template <typename F> void scanCondition(Range r, F&& onToken) const;
    bool hasTopLevelOr(Range r) const;
    void splitConjuncts(Range r, QList<Range>& out) const;
    QString outerJoinQualifier(int i, int b) const;
    bool classify(Conjunct& c, const QList<FromItem>& items) const;
    bool parseFromItems(Range r, QList<FromItem>& items) const;
    int adaptOuterJoins(QString& out, int s, int fromKw, Range from, int whereKw, int whereEnd);

    // ---- whole-text forms (SqlProcedureCallRewrite.cpp, SqlAlterUserRewrite.cpp) -------------

    bool adaptProcedureCall(AdaptedSql& r);
    bool adaptAlterUser(AdaptedSql& r) const;

    QList<int> mChainAt; // per token: index into mChains of the chain it starts, else -1
    QList<ConcatChain> mChains;
    QSet<int> mMissingAlias; // closing parentheses of FROM subqueries that have no alias
    int mAliasCount = 0;
    QStringList mParams;
    QHash<QString, int> mBindIndex;
};

} // namespace db::sqladapter
