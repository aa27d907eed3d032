#pragma once

#include "dbase/field.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

// One of the 26 register tables, as the program creates it in a data folder.
struct TableDef
{
    QString name;     // upper-case name, as in tableNames(): "CAP2BTITULARI"
    QString fileName; // file name as created: "Cap2bTitulari.DBF"
    QString title;    // text naming the table in certificates, as in tableTitles()
    dbase::FieldList fields;

    // File name without its extension, the name the engine gives the table.
    QString fileStem() const;
    bool hasField(const QString& field) const;
};

// The 26 tables in creation order (also the order of tableNames()).
const QList<TableDef>& tableCatalogue();
// Finds a table by name or file stem, without regard to case; null when unknown.
const TableDef* findTable(const QString& name);
// The column list of a table, empty when the table is unknown.
dbase::FieldList tableLayout(const QString& name);
// The width of a field of a table (names without regard to case), 0 when
// either is unknown: what a text may hold before it is cut.
int fieldWidth(const QString& table, const QString& field);

QStringList tableNames();
QStringList tableTitles();
// Cap1 COD 1 ... 5 and the matching DENUM texts.
QStringList kinshipNames();
QStringList wallMaterials();
// Cap2b CATEG 1 ... 11.
QStringList landCategories();

// Column lists used when rows are copied between two folders.
QString cap1ColumnList();
QString cap2bColumnList();

} // namespace store
