/*
 * Holds parameter values whose type is learned from the first typed value, and keeps a list of
 * them, named without regard to case, in step with a routine's names.
 */
#include "Param.h"

#include "DbError.h"

#include <QDateTime>

namespace db {

// Maps a variant's metatype to a DataType; a null or unlisted variant gives Unknown.
static DataType typeOfValue(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return DataType::Integer;
    case QMetaType::Bool:
        return DataType::Boolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return DataType::Float;
    case QMetaType::QDate:
        return DataType::Date;
    case QMetaType::QDateTime:
        return DataType::DateTime;
    case QMetaType::QByteArray:
        return DataType::Blob;
    case QMetaType::QString:
        return DataType::String;
    default:
        return DataType::Unknown;
    }
}

void Param::setValue(const QVariant& value)
{
    mValue = value;
    // Only the first value with a known type fixes the type: a null first value leaves Unknown, so
    // a later int still sets Integer.
    if (mType == DataType::Unknown)
        mType = typeOfValue(value);
}

Param* ParamList::find(const QString& name)
{
    for (auto& p : mItems)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* ParamList::find(const QString& name) const
{
    return const_cast<ParamList*>(this)->find(name);
}

Param& ParamList::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name).toStdString());
}

const Param& ParamList::byName(const QString& name) const
{
    return const_cast<ParamList*>(this)->byName(name);
}

Param& ParamList::add(const Param& param)
{
    // An existing parameter of the same name, in any letter case, is replaced whole, including its
    // name, type, direction and value.
    if (Param* p = find(param.name())) {
        *p = param;
        return *p;
    }
    mItems.append(param);
    return mItems.last();
}

void ParamList::syncNames(const QStringList& names)
{
    QList<Param> next;
    // The result follows the order of names, drops later duplicates that differ only in case and
    // keeps old entries with their values. From A=1, B=2 and the names b, C, B it builds B=2 and a
    // null C.
    for (const QString& n : names) {
        bool seen = false;
        for (const auto& p : next)
            seen = seen || p.name().compare(n, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        if (const Param* old = find(n))
            next.append(*old);
        else
            next.append(Param(n));
    }
    mItems = next;
}

} // namespace db
