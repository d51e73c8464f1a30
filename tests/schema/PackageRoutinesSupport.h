#pragma once

// The package tev_utils called the ways the console calls it: positional package calls, named
// stored-procedure calls, one-call blocks through a query, cursor outputs; the rows it leaves
// and the Oracle error numbers the console tells apart.
#include "SchemaTestSupport.h"

#include <QDateTime>

inline QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
