/*
 * Deletes or copies table records in bulk. runBulk sorts the among list and zeroes op.done. It
 * then looks up the records matching keyValue through the key index and drops those whose
 * among-column key is missing or not in the list. Delete removes the records that are still live.
 * Copy appends one new record per live source, with constants and column-to-column values
 * overlaid. forEachLive reads the chosen records in file windows, skips deleted ones and stops at
 * the first failure. op.done counts the records deleted or appended up to that point.
 */
#include "dbase/bulk_records.h"

#include "dbase/dbf_table.h"
#include "dbase/field_value.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

constexpr qint64 WindowBytes = 256 * 1024;

// The error pointer may be null, in which case only false is returned.
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Matching ignores case and returns the first match, or -1 when the name is absent.
int fieldIndex(const DbfTable& table, const QString& name)
{
    const QList<Field>& fields = table.fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Integer types map to Integer and Double to Real. A null of any other type maps to Null, and
// everything else becomes text through toString.
FieldValue fieldValueOf(const QVariant& value)
{
    FieldValue v;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        v.kind = FieldValue::Integer;
        v.integer = value.toLongLong();
        break;
    case QMetaType::Double:
        v.kind = FieldValue::Real;
        v.real = value.toDouble();
        break;
    default:
        if (value.isNull()) {
            v.kind = FieldValue::Null;
        } else {
            v.kind = FieldValue::Text;
            v.text = value.toString().toStdString();
        }
        break;
    }
    return v;
}

// The selected records, in record order.
bool selectRecords(DbfTable& table, const BulkOperation& op, std::vector<quint32>* recnos, QString* error)
{
    // Both columns must be key columns of the table, because the selection reads them through its
    // key values.
    const int key = fieldIndex(table, op.keyColumn);
    const int among = fieldIndex(table, op.amongColumn);
    if (key < 0 || among < 0 || !table.isKeyColumn(key) || !table.isKeyColumn(among)) {
        return fail(error, table.error(QStringLiteral("coloanele %1 si %2 nu sunt chei ale tabelului")
                                           .arg(op.keyColumn, op.amongColumn)));
    }
    if (!table.lookup(key, op.keyValue, recnos, error)) {
        return false;
    }
    // binary_search needs op.among sorted, which runBulk does before this call. A record whose
    // among value cannot be read is dropped too.
    std::erase_if(*recnos, [&](quint32 recno) {
        qint64 value = 0;
        return !table.keyValue(among, recno, &value) ||
               !std::binary_search(op.among.begin(), op.among.end(), value);
    });
    return true;
}

// Calls visit for each record of recnos that is not deleted, reading the
// records close together in one go.
template <typename Visit>
bool forEachLive(DbfTable& table, const std::vector<quint32>& recnos, Visit visit, QString* error)
{
    const int length = table.recordLength();
    // A window holds at least one record. With 100-byte records, it holds 2621.
    const quint32 perWindow = quint32(std::max<qint64>(1, WindowBytes / length));
    QByteArray window;
    for (size_t i = 0; i < recnos.size();) {
        const quint32 first = recnos[i];
        size_t last = i;
        // The group grows while the next number stays within perWindow of the first one, which
        // relies on ascending record numbers. For 10, 500 and 3000 with 2621 per window, the first
        // group is 10 and 500, and 3000 starts a new one.
        while (last + 1 < recnos.size() && recnos[last + 1] - first < perWindow) {
            ++last;
        }
        // span also covers the records between the chosen ones. They are read along with the rest
        // but never visited.
        const quint32 span = recnos[last] - first + 1;
        // The records came from the index, so all of them exist: fewer means
        // a read that failed, and readRecords then said why.
        if (table.readRecords(first, span, &window, error) != span) {
            return false;
        }
        for (size_t k = i; k <= last; ++k) {
            const char* record = window.constData() + qint64(recnos[k] - first) * length;
            // If the visitor returns false, the whole walk stops and returns false.
            if (!DbfTable::isDeleted(record) && !visit(recnos[k], record)) {
                return false;
            }
        }
        i = last + 1;
    }
    return true;
}

bool deleteSelected(DbfTable& table, const std::vector<quint32>& recnos, BulkOperation& op, QString* error)
{
    // The live numbers are gathered first, so every read is finished before the first delete.
    std::vector<quint32> live;
    live.reserve(recnos.size());
    if (!forEachLive(
            table, recnos,
            [&](quint32 recno, const char*) {
                live.push_back(recno);
                return true;
            },
            error)) {
        return false;
    }
    for (const quint32 recno : live) {
        if (!table.deleteRecord(recno, error)) {
            return false;
        }
        ++op.done;
    }
    return true;
}

bool copySelected(DbfTable& table, const std::vector<quint32>& recnos, BulkOperation& op, QString* error)
{
    const QList<Field>& fields = table.fields();
    for (const Field& f : fields) {
        if (f.type == 'M') {
            return fail(error, table.error(QStringLiteral("tabelele cu memo nu se copiaza pe octeti")));
        }
    }
    // Constants are encoded once into a template record.
    const int length = table.recordLength();
    // Each constant is encoded once at its field's offset in a space-filled template. Only those
    // bytes are copied into each new record.
    QByteArray constants(length, ' ');
    std::vector<int> constantFields;
    for (const auto& [name, value] : op.constants) {
        const int f = fieldIndex(table, name);
        if (f < 0) {
            return fail(error, table.error(QStringLiteral("coloana %1 nu exista").arg(name)));
        }
        if (!encodeField(fields.at(f), fieldValueOf(value), table.codePage(), constants.data(), error)) {
            return false;
        }
        constantFields.push_back(f);
    }
    // A column from another of the same kind and size is a copy of bytes;
    // any other pair goes through the value.
    struct FromColumn
    {
        int target;
        int source;
        bool sameBytes;
    };
    std::vector<FromColumn> copies;
    for (const auto& [target, source] : op.fromColumns) {
        const int t = fieldIndex(table, target);
        const int s = fieldIndex(table, source);
        if (t < 0 || s < 0) {
            return fail(error,
                        table.error(QStringLiteral("coloana %1 sau %2 nu exista").arg(target, source)));
        }
        const Field& a = fields.at(t);
        const Field& b = fields.at(s);
        // sameBytes needs the same type, width and decimals. Any other pair is decoded and
        // re-encoded through a FieldValue.
        copies.push_back({t, s, a.type == b.type && a.width == b.width && a.decimals == b.decimals});
    }
    // The new records go after every record read: the sources, read before
    // in windows of the file, never include them.
    QByteArray record(length, ' ');
    FieldValue value;
    // Each copy starts as the whole source record. Constants are laid over it first, then the
    // column copies. Column copies read from the untouched source, so a column that is both
    // constant and target ends up with the source column's value.
    return forEachLive(
        table, recnos,
        [&](quint32, const char* source) {
            std::memcpy(record.data(), source, size_t(length));
            for (const int f : constantFields) {
                const Field& field = fields.at(f);
                std::memcpy(record.data() + field.offset, constants.constData() + field.offset,
                            size_t(field.width));
            }
            for (const FromColumn& c : copies) {
                const Field& to = fields.at(c.target);
                const Field& from = fields.at(c.source);
                if (c.sameBytes) {
                    std::memcpy(record.data() + to.offset, source + from.offset, size_t(to.width));
                } else if (!decodeField(from, source, table.codePage(), nullptr, &value, error) ||
                           !encodeField(to, value, table.codePage(), record.data(), error)) {
                    return false;
                }
            }
            // The first byte is set to RecordActive, so the copy is live even if it came from a
            // record marked otherwise.
            record[0] = RecordActive;
            quint32 recno = 0;
            if (!table.appendRecord(record, &recno, error)) {
                return false;
            }
            ++op.done;
            return true;
        },
        error);
}

} // namespace

bool runBulk(DbfTable& table, BulkOperation& op, QString* error)
{
    // The sort is what selectRecords' binary_search relies on.
    std::sort(op.among.begin(), op.among.end());
    op.done = 0;
    std::vector<quint32> recnos;
    if (!selectRecords(table, op, &recnos, error)) {
        return false;
    }
    // Every kind other than Delete performs the copy.
    return op.kind == BulkOperation::Kind::Delete ? deleteSelected(table, recnos, op, error)
                                                  : copySelected(table, recnos, op, error);
}

} // namespace dbase
