/*
 * The column types a field can have; dataTypeName gives each its display name.
 */
#pragma once

namespace db {

enum class DataType
{
    Unknown,
    String,
    Integer,
    Float,
    Boolean,
    Date,
    DateTime,
    Blob,
    Cursor
};

const char* dataTypeName(DataType type);

} // namespace db
