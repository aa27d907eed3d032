#pragma once

#include "dbase/field.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace dbase {

// A column as it lies in the record: its descriptor and its byte offset.
struct Field
{
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0;
    // FoxPro's system columns (_NullFlags) take room in the record but are
    // not shown.
    bool hidden = false;

    FieldSpec descriptor() const { return {name, type, width, decimals}; }
};

// The fixed part of a table header and its field descriptors.
struct Header
{
    quint8 version = 0x03;
    QDate lastUpdate;
    quint32 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    quint8 productionIndex = 0;
    quint8 languageDriver = 0;
    // Bumped at every commit (bytes 16-19, reserved for multi-user use by
    // dBase): lets other connections see that the file changed.
    quint32 changeCounter = 0;
    QList<Field> fields;

    bool hasMemo() const;
    int fieldIndex(const QString& name) const;
};

// Offsets of the fixed header fields that writers update in place.
namespace header_offsets {
constexpr int Version = 0;
constexpr int Date = 1;
constexpr int RecordCount = 4;
constexpr int HeaderLength = 8;
constexpr int RecordLength = 10;
constexpr int ChangeCounter = 16;
constexpr int ProductionIndex = 28;
constexpr int LanguageDriver = 29;
constexpr int FixedSize = 32;
} // namespace header_offsets

constexpr char RecordActive = ' ';
constexpr char RecordDeleted = '*';
constexpr char EndOfFile = 0x1A;
constexpr quint8 Windows1250Driver = 0xC8;

// Result of reading a header from the start of a file. A fatal problem means
// no record can be read; damage lists what is wrong but leaves the readable
// records readable (the table is then opened read-only).
struct HeaderCheck
{
    QString fatal;
    QStringList damage;
    // Records that lie wholly inside the file, at most the header's count.
    quint32 readableRecords = 0;
};

// fileStart holds at least the first headerLength bytes of the file (or the
// whole file when shorter).
HeaderCheck parseHeader(const QByteArray& fileStart, qint64 fileSize, Header* header);

// The header of a new, empty table at the dBase IV level.
QByteArray buildHeader(const FieldList& fields, quint8 languageDriver, quint8 version = 0x03);

// Writes count, date and change counter into the first 32 bytes of a header.
void stampHeader(char* fixedHeader, quint32 recordCount, const QDate& date, quint32 changeCounter);

} // namespace dbase
