#pragma once

#include <QList>
#include <QString>

namespace dbase {

// One column of a dBase table: name (up to 10 characters), type letter
// (C text, N number, F float, D date, L logical, I integer, M memo), width in
// bytes and number of decimals.
struct FieldSpec
{
    QString name;
    char type = 'C';
    int width = 10;
    int decimals = 0;

    static FieldSpec text(const QString& name, int width) { return {name, 'C', width, 0}; }
    static FieldSpec number(const QString& name, int width, int decimals = 0)
    {
        return {name, 'N', width, decimals};
    }
    static FieldSpec date(const QString& name) { return {name, 'D', 8, 0}; }
    static FieldSpec logical(const QString& name) { return {name, 'L', 1, 0}; }

    bool operator==(const FieldSpec& other) const = default;
};

using FieldList = QList<FieldSpec>;

// Checks a column list before a table is created or restructured: names
// present, unique and at most 10 characters, types and widths within what a
// dBase IV table can hold.
bool validateFields(const FieldList& fields, QString* error);

} // namespace dbase
