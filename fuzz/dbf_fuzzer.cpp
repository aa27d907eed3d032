// The dBase table reader with its memo file, as it reads a table another
// program wrote. The input is the table's bytes, optionally followed by
// MemoMark and the bytes of its memo file (offered both as .dbt and .fpt, so
// the table's version picks the kind).

#include "dbase/dbf_table.h"
#include "dbase/field_value.h"
#include "scratch.h"

#include <cstdint>

namespace {

constexpr QByteArrayView MemoMark("\n--memo--\n");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    const QByteArrayView input = fuzz::bytesOf(data, size);
    const qsizetype mark = input.indexOf(MemoMark);
    const QByteArrayView table = mark < 0 ? input : input.first(mark);
    if (!scratch.write(QStringLiteral("T.DBF"), table)) {
        return 0;
    }
    if (mark < 0) {
        scratch.remove(QStringLiteral("T.DBT"));
        scratch.remove(QStringLiteral("T.FPT"));
    } else {
        const QByteArrayView memo = input.sliced(mark + MemoMark.size());
        scratch.write(QStringLiteral("T.DBT"), memo);
        scratch.write(QStringLiteral("T.FPT"), memo);
    }

    dbase::DbfTable dbf;
    QString error;
    if (!dbf.open(scratch.path(QStringLiteral("T.DBF")), &error)) {
        return 0;
    }
    const quint32 count = dbf.recordCount();
    for (quint32 recno = 1; recno <= count; ++recno) {
        const char* record = dbf.record(recno, &error);
        if (!record) {
            break;
        }
        for (int i = 0; i < dbf.fields().size(); ++i) {
            const dbase::Field& field = dbf.fields().at(i);
            dbase::FieldValue value;
            dbase::decodeField(field, record, dbf.codePage(), dbf.memo(), &value, &error);
            qint64 key = 0;
            if (dbf.isKeyColumn(i)) {
                dbf.keyValue(i, recno, &key);
            }
        }
    }
    // The index of a key column, as a lookup by it builds it.
    for (int i = 0; i < dbf.fields().size(); ++i) {
        if (dbf.isKeyColumn(i)) {
            std::vector<quint32> found;
            dbf.lookup(i, 1, &found, &error);
            break;
        }
    }
    return 0;
}
