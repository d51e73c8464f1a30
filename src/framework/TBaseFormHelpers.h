#pragma once

#include "Dataset.h"

#include <QString>

// Internal to TBaseForm, whose member definitions are spread over TBaseForm*.cpp.
namespace framework::baseform {

inline const QString kCrLf = QStringLiteral("\r\n");

inline bool hasRows(const db::Dataset* ds)
{
    return ds && ds->isOpen() && !ds->isEmpty();
}

} // namespace framework::baseform
