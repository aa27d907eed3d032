/*
 * Exposes dBase tables to SQLite as the virtual table module "dbf". connectTable opens the .dbf
 * named in the module arguments, declares a column for each field not marked hidden plus a hidden
 * bulk column, and registers the table with the Connection. bestIndex offers equalities on key
 * columns, ranked by name, and filter turns them into candidate record numbers through the table's
 * key lookup. Otherwise a cursor scans every record. Either way records come in chunks read into
 * the cursor's own buffer, and deleted records are skipped. column decodes each value once per
 * record, update encodes SQL values into records, and begin, sync, commit and rollback forward to
 * the Connection's transaction. The file also installs Unicode-aware upper and lower.
 */
#include "dbase/sql_module.h"

#include "dbase/bulk_records.h"
#include "dbase/connection.h"
#include "dbase/dbf_table.h"
#include "dbase/field_value.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace dbase {

namespace {

// SQLite keeps only the base part. vtabOf casts back to reach the connection and the table this
// object owns.
struct VTab : sqlite3_vtab
{
    Connection* connection = nullptr;
    std::unique_ptr<DbfTable> table;
    // SQL column -> field of the record.
    std::vector<int> columns;
};

// A cursor walks either candidates from a key lookup, by position, or every record from recno up
// to limit. Records are read through chunk, a run of chunkCount records starting at chunkFirst.
struct Cursor : sqlite3_vtab_cursor
{
    std::vector<quint32> candidates;
    bool indexed = false;
    size_t position = 0;
    quint32 recno = 0;
    // The record count taken in filter: records appended after that are not visited by this scan.
    quint32 limit = 0;
    bool eof = true;
    QByteArray chunk;
    quint32 chunkFirst = 0;
    quint32 chunkCount = 0;
    // What the chunk was read at: within one statement, and while the
    // table stays as it was, the inner table of a join is filtered again
    // for every outer row and finds its record still in the chunk.
    quint64 chunkStatement = 0;
    quint64 chunkVersion = 0;
    // Points into chunk at the record the cursor stands on. It is valid only until chunk is read
    // again.
    const char* current = nullptr;
    // Each record the cursor stands on gets a new number; the values of
    // its columns are decoded once for it. A join asks for the same column
    // of its outer row again for every inner row.
    quint64 row = 0;
    // values[i] holds the decoded value of SQL column i. It is current only while valueRow[i]
    // equals row.
    std::vector<FieldValue> values;
    std::vector<quint64> valueRow;
};

// With 200-byte records one read covers 1310 records.
constexpr qint64 ScanChunkBytes = 256 * 1024;

VTab* vtabOf(sqlite3_vtab* v)
{
    return static_cast<VTab*>(v);
}

Cursor* cursorOf(sqlite3_vtab_cursor* c)
{
    return static_cast<Cursor*>(c);
}

// Replaces the table's message, freeing the old one, and returns code, so callers can write return
// setError(...). The "%s" format keeps any % in the message from being read as a format.
int setError(sqlite3_vtab* vtab, const QString& message, int code = SQLITE_ERROR)
{
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
    return code;
}

// How selective an equality on a key column is: the lower, the better.
int keyRank(const QString& name)
{
    // The comparison ignores case, so a key field named Idp ranks 2.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("IDID")) {
        return 1;
    }
    if (upper.startsWith(QLatin1String("ID"))) {
        return 2;
    }
    if (upper == QLatin1String("POZ")) {
        return 3;
    }
    if (upper == QLatin1String("RAND")) {
        return 4;
    }
    return 5;
}

double rankCost(int rank)
{
    // Indexed by rank 1 to 5. Slot 0 is never used, since keyRank never returns 0.
    static const double costs[] = {0, 10, 50, 100, 1000, 5000};
    return costs[rank];
}

QString unquote(const char* text)
{
    QString s = QString::fromUtf8(text).trimmed();
    // Strips one pair of matching quotes and undoes SQL doubling of that quote, so 'a''b' becomes
    // a'b.
    if (s.size() >= 2 && (s.front() == u'\'' || s.front() == u'"') && s.back() == s.front()) {
        const QChar quote = s.front();
        s = s.mid(1, s.size() - 2);
        s.replace(QString(2, quote), QString(quote));
    }
    return s;
}

FieldValue fromSql(sqlite3_value* v)
{
    FieldValue out;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        out.kind = FieldValue::Integer;
        out.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        out.kind = FieldValue::Real;
        out.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
    // A blob is taken as the bytes of a text.
    case SQLITE_BLOB: {
        out.kind = FieldValue::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        out.text.assign(text ? text : "", size_t(sqlite3_value_bytes(v)));
        break;
    }
    default:
        break;
    }
    return out;
}

// The whole number a key column must equal, or false when no stored key can
// equal the value.
bool keyFromSql(sqlite3_value* v, qint64* key)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *key = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // A real that is not whole, or lies beyond 9e18 near the limit of qint64, cannot equal a
        // stored key. So 12.0 gives 12, while 12.5 matches nothing.
        if (std::floor(d) != d || std::fabs(d) > 9e18) {
            return false;
        }
        *key = qint64(d);
        return true;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const QByteArray trimmed = QByteArray(text, sqlite3_value_bytes(v)).trimmed();
        double real = 0;
        bool isInt = false;
        // The text is trimmed and parsed as a number. A result that is not an integer must still
        // be whole and pass roundToInteger, or no key can match.
        if (!parseNumber(trimmed.constData(), int(trimmed.size()), key, &real, &isInt)) {
            return false;
        }
        if (!isInt && (std::floor(real) != real || !roundToInteger(real, key))) {
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

int connectTable(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out,
                 char** errorOut)
{
    auto* connection = static_cast<Connection*>(aux);
    // SQLite passes the module name, the schema name, the table name and then the module
    // arguments, so argv[3] is the first argument, the table path.
    if (argc < 4) {
        *errorOut = sqlite3_mprintf("dbf: lipseste calea tabelului");
        return SQLITE_ERROR;
    }
    const QString schema = QString::fromUtf8(argv[1]);
    const QString path = unquote(argv[3]);
    auto vtab = std::make_unique<VTab>();
    vtab->connection = connection;
    vtab->table = std::make_unique<DbfTable>();
    QString error;
    if (!vtab->table->open(path, &error)) {
        *errorOut = sqlite3_mprintf("%s", error.toUtf8().constData());
        return SQLITE_ERROR;
    }
    // SQLite ignores the table name in this declaration, so x is only a placeholder.
    QByteArray ddl = "CREATE TABLE x(";
    const QList<Field>& fields = vtab->table->fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).hidden) {
            continue;
        }
        if (!vtab->columns.empty()) {
            ddl += ", ";
        }
        // Names are double-quoted, with inner quotes doubled. SQL column i maps to field
        // columns[i], and because hidden fields are skipped the two numbers can differ.
        ddl += '"' + fields.at(i).name.toUtf8().replace('"', "\"\"") + "\" " + sqlType(fields.at(i));
        vtab->columns.push_back(i);
    }
    // The hidden column that runs a bulk operation when written (see
    // Database::bulk); longer than any dBase field name can be.
    ddl += ", \"" + QByteArray(BulkColumn) + "\" HIDDEN)";
    const int rc = sqlite3_declare_vtab(db, ddl.constData());
    if (rc != SQLITE_OK) {
        *errorOut = sqlite3_mprintf("%s: %s", path.toUtf8().constData(), sqlite3_errmsg(db));
        return rc;
    }
    // Registered only after the declaration succeeded. On any earlier return the unique_ptr frees
    // the VTab and its table.
    connection->registerTable(schema, vtab->table.get());
    *out = vtab.release();
    return SQLITE_OK;
}

// Serves both disconnect and destroy. The table is unregistered and freed, and no file is removed.
int disconnectTable(sqlite3_vtab* v)
{
    VTab* vtab = vtabOf(v);
    vtab->connection->unregisterTable(vtab->table.get());
    delete vtab;
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* v, sqlite3_index_info* info)
{
    VTab* vtab = vtabOf(v);
    DbfTable& table = *vtab->table;
    struct Candidate
    {
        int constraint;
        int field;
        int rank;
    };
    std::vector<Candidate> usable;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // Only usable equalities on declared columns are kept. The hidden bulk column has index
        // columns.size() and fails the range check, and fields that are not key columns are
        // skipped.
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ || c.iColumn < 0 ||
            size_t(c.iColumn) >= vtab->columns.size()) {
            continue;
        }
        const int field = vtab->columns[size_t(c.iColumn)];
        if (!table.isKeyColumn(field)) {
            continue;
        }
        // A second equality on the same field is left for SQLite to test.
        bool seen = false;
        for (const Candidate& u : usable) {
            seen = seen || u.field == field;
        }
        if (!seen) {
            usable.push_back({i, field, keyRank(table.fields().at(field).name)});
        }
    }
    // The +10 keeps the estimate above zero for an empty table. A full scan costs 1e6 plus the
    // rows, so any indexed plan is cheaper: 1000 records cost 1001010.
    const double rows = double(table.recordCount()) + 10;
    if (usable.empty()) {
        info->idxNum = 0;
        info->estimatedCost = 1e6 + rows;
        info->estimatedRows = sqlite3_int64(rows);
        return SQLITE_OK;
    }
    // The best-ranked key comes first, because filter looks up by the first key only and tests the
    // others on each candidate. stable_sort keeps constraint order among equal ranks.
    std::stable_sort(usable.begin(), usable.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    QByteArray fields;
    for (size_t k = 0; k < usable.size(); ++k) {
        // argvIndex k+1 makes filter's argv[k] the value for the k-th field of idxStr. omit 0 has
        // SQLite test the equality again itself.
        info->aConstraintUsage[usable[k].constraint].argvIndex = int(k) + 1;
        info->aConstraintUsage[usable[k].constraint].omit = 0;
        if (k > 0) {
            fields += ',';
        }
        fields += QByteArray::number(usable[k].field);
    }
    info->idxNum = int(usable.size());
    // Field numbers are comma-separated in rank order, such as "3,0". SQLite frees the string.
    info->idxStr = sqlite3_mprintf("%s", fields.constData());
    info->needToFreeIdxStr = 1;
    // An IDID equality alone costs 10. An ID key with POZ costs 50/2 = 25, with 12 rows estimated.
    // The row estimate is half the cost, and at least 1.
    const double cost = rankCost(usable.front().rank) / double(usable.size());
    info->estimatedCost = cost;
    info->estimatedRows = sqlite3_int64(std::max(1.0, cost / 2));
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = new Cursor();
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor* c)
{
    delete cursorOf(c);
    return SQLITE_OK;
}

// How many records to read from recno on, for the candidates still to come:
// one when they are sparse, a run of them when they lie close together.
quint32 indexedSpan(const Cursor* cursor, quint32 recno, quint32 perChunk)
{
    // advance has already moved position past recno, so c[position] onward are the candidates
    // still to come. At most 512 of them within one chunk's reach are counted.
    const auto& c = cursor->candidates;
    size_t last = cursor->position;
    while (last < c.size() && c[last] - recno < perChunk && last - cursor->position < 512) {
        ++last;
    }
    // With recno 100 and next candidates 103 and 110, wanted is 3 and span 11, and 24 ≥ 11 reads
    // 11 records. With only 400 next, wanted is 2 and span 301, and 16 < 301 reads 1.
    const size_t wanted = last - cursor->position + 1;
    const quint32 span = last > cursor->position ? c[last - 1] - recno + 1 : 1;
    // Worth it when at least one record in eight is wanted.
    return wanted * 8 >= span ? span : 1;
}

// Loads the record into the cursor's own buffer: another cursor over the
// same table (a self-join) must not see it change under it.
bool fetch(Cursor* cursor, DbfTable& table, quint32 recno, QString* error)
{
    const int length = table.recordLength();
    bool read = false;
    // Records are read again only when recno lies outside the loaded run. A record already in it
    // is reused.
    if (recno < cursor->chunkFirst || recno >= cursor->chunkFirst + cursor->chunkCount) {
        const quint32 perChunk = quint32(std::max<qint64>(1, ScanChunkBytes / length));
        const quint32 count = cursor->indexed ? indexedSpan(cursor, recno, perChunk) : perChunk;
        cursor->chunkCount = table.readRecords(recno, count, &cursor->chunk, error);
        cursor->chunkFirst = recno;
        // chunkCount 0 leaves no loaded run, so the next fetch reads again.
        if (cursor->chunkCount == 0) {
            return false;
        }
        read = true;
    }
    const char* at = cursor->chunk.constData() + qint64(recno - cursor->chunkFirst) * length;
    // row changes when the cursor moves to another record or the chunk was reloaded, which voids
    // column()'s cached values. Coming back to the same record keeps them.
    if (read || at != cursor->current) {
        cursor->current = at;
        ++cursor->row;
    }
    return true;
}

int advance(Cursor* cursor, VTab* vtab)
{
    DbfTable& table = *vtab->table;
    QString error;
    for (;;) {
        quint32 next = 0;
        if (cursor->indexed) {
            if (cursor->position >= cursor->candidates.size()) {
                cursor->eof = true;
                return SQLITE_OK;
            }
            next = cursor->candidates[cursor->position++];
            // A candidate beyond the current record count is skipped.
            if (next > table.recordCount()) {
                continue;
            }
        } else {
            // A scan runs recno up from 0 to limit, one record at a time.
            if (cursor->recno >= cursor->limit) {
                cursor->eof = true;
                return SQLITE_OK;
            }
            next = cursor->recno + 1;
        }
        cursor->recno = next;
        if (!fetch(cursor, table, next, &error)) {
            cursor->eof = true;
            return setError(vtab, error);
        }
        // Deleted records are passed over, so the loop runs until a live record or the end.
        if (!DbfTable::isDeleted(cursor->current)) {
            cursor->eof = false;
            return SQLITE_OK;
        }
    }
}

int filter(sqlite3_vtab_cursor* c, int idxNum, const char* idxStr, int argc, sqlite3_value** argv)
{
    Cursor* cursor = cursorOf(c);
    VTab* vtab = vtabOf(c->pVtab);
    DbfTable& table = *vtab->table;
    QString error;
    // A table this connection writes needs no shared commit lock: no other
    // commit can reach it while its write lock is ours. The statements of a
    // command that only touch its own tables then never wait for readers.
    if (!table.inWrite() && !vtab->connection->lockForReading(&error)) {
        return setError(c->pVtab, error, SQLITE_BUSY);
    }
    const quint64 statement = vtab->connection->currentStatement();
    if (!table.refresh(statement, &error)) {
        return setError(c->pVtab, error);
    }
    // The chunk is kept only within the same nonzero statement and table version. Otherwise it is
    // emptied, so the first fetch reads afresh.
    if (statement == 0 || cursor->chunkStatement != statement || cursor->chunkVersion != table.version()) {
        cursor->chunkCount = 0;
        cursor->chunkFirst = 0;
        cursor->chunkStatement = statement;
        cursor->chunkVersion = table.version();
    }
    cursor->recno = 0;
    cursor->position = 0;
    cursor->candidates.clear();
    cursor->indexed = idxNum > 0;
    cursor->limit = table.recordCount();
    if (cursor->indexed) {
        const QList<QByteArray> fields = QByteArray(idxStr).split(',');
        std::vector<std::pair<int, qint64>> keys;
        // argv comes in the order bestIndex gave the fields in idxStr.
        for (int i = 0; i < argc && i < fields.size(); ++i) {
            qint64 key = 0;
            // A value that no stored key can equal means no rows, so the cursor ends without a
            // lookup.
            if (!keyFromSql(argv[i], &key)) {
                cursor->eof = true;
                return SQLITE_OK;
            }
            keys.emplace_back(fields.at(i).toInt(), key);
        }
        // The first key narrows the records through the table's lookup. Each further key is read
        // per candidate, and a candidate whose value differs or cannot be read is dropped.
        if (!table.lookup(keys.front().first, keys.front().second, &cursor->candidates, &error)) {
            return setError(c->pVtab, error);
        }
        if (keys.size() > 1) {
            std::erase_if(cursor->candidates, [&](quint32 recno) {
                for (size_t k = 1; k < keys.size(); ++k) {
                    qint64 stored = 0;
                    if (!table.keyValue(keys[k].first, recno, &stored) || stored != keys[k].second) {
                        return true;
                    }
                }
                return false;
            });
        }
    }
    return advance(cursor, vtab);
}

int next(sqlite3_vtab_cursor* c)
{
    return advance(cursorOf(c), vtabOf(c->pVtab));
}

int eof(sqlite3_vtab_cursor* c)
{
    return cursorOf(c)->eof ? 1 : 0;
}

int column(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int col)
{
    if (sqlite3_vtab_nochange(ctx)) {
        // An UPDATE that leaves this column alone keeps its bytes as they are.
        return SQLITE_OK;
    }
    Cursor* cursor = cursorOf(c);
    VTab* vtab = vtabOf(c->pVtab);
    // An index at or past columns.size() is the hidden bulk column, which always reads as NULL.
    if (size_t(col) >= vtab->columns.size()) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    // Sized on first use. valueRow 0 never matches, since row is at least 1 once a record has been
    // fetched.
    if (cursor->values.size() != vtab->columns.size()) {
        cursor->values.assign(vtab->columns.size(), FieldValue());
        cursor->valueRow.assign(vtab->columns.size(), 0);
    }
    FieldValue& value = cursor->values[size_t(col)];
    // Each column is decoded once per record, and later calls reuse the cached value.
    if (cursor->valueRow[size_t(col)] != cursor->row) {
        const Field& field = vtab->table->fields().at(vtab->columns[size_t(col)]);
        QString error;
        if (!decodeField(field, cursor->current, vtab->table->codePage(), vtab->table->memo(), &value,
                         &error)) {
            const QByteArray message =
                vtab->table->error(QStringLiteral("inregistrarea %1, %2").arg(cursor->recno).arg(error))
                    .toUtf8();
            sqlite3_result_error(ctx, message.constData(), int(message.size()));
            return SQLITE_ERROR;
        }
        cursor->valueRow[size_t(col)] = cursor->row;
    }
    switch (value.kind) {
    case FieldValue::Integer:
        sqlite3_result_int64(ctx, value.integer);
        break;
    case FieldValue::Real:
        sqlite3_result_double(ctx, value.real);
        break;
    case FieldValue::Text:
        // SQLITE_TRANSIENT makes SQLite copy the text, since the cached value is overwritten on
        // the next record.
        sqlite3_result_text(ctx, value.text.data(), int(value.text.size()), SQLITE_TRANSIENT);
        break;
    case FieldValue::Null:
        sqlite3_result_null(ctx);
        break;
    }
    return SQLITE_OK;
}

// The rowid is the record number from 1, and update() receives it back to find the record.
int rowid(sqlite3_vtab_cursor* c, sqlite3_int64* out)
{
    *out = cursorOf(c)->recno;
    return SQLITE_OK;
}

int update(sqlite3_vtab* v, int argc, sqlite3_value** argv, sqlite3_int64* rowidOut)
{
    VTab* vtab = vtabOf(v);
    DbfTable& table = *vtab->table;
    QString error;
    // A single argument is a DELETE, and argv[0] is the rowid of the record.
    if (argc == 1) {
        const auto recno = quint32(sqlite3_value_int64(argv[0]));
        return table.deleteRecord(recno, &error) ? SQLITE_OK : setError(v, error);
    }
    // A NULL argv[0] is an INSERT. Otherwise argv[0] is the old rowid, argv[1] the new one, and
    // argv[2] onward the column values.
    const bool inserting = sqlite3_value_type(argv[0]) == SQLITE_NULL;
    // The hidden column follows the two rowid arguments and the declared columns, so with 5
    // columns it is argv[7].
    const size_t bulkArg = 2 + vtab->columns.size();
    // An INSERT that sets the hidden column runs the connection's pending bulk operation on this
    // table and adds no record.
    if (inserting && size_t(argc) > bulkArg && sqlite3_value_type(argv[bulkArg]) != SQLITE_NULL) {
        BulkOperation* op = vtab->connection->bulk();
        if (!op) {
            return setError(v, table.error(QStringLiteral("coloana %1 nu se scrie").arg(BulkColumn)));
        }
        if (!runBulk(table, *op, &error)) {
            return setError(v, error);
        }
        *rowidOut = 0;
        return SQLITE_OK;
    }
    QByteArray record;
    quint32 recno = 0;
    if (inserting) {
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL) {
            return setError(v, table.error(QStringLiteral("numarul inregistrarii nu poate fi ales")));
        }
        // A new record starts as spaces. Every column is then encoded into it, and the flag byte
        // is set just before it is appended.
        record = QByteArray(table.recordLength(), ' ');
    } else {
        recno = quint32(sqlite3_value_int64(argv[0]));
        if (sqlite3_value_int64(argv[1]) != sqlite3_value_int64(argv[0])) {
            return setError(v, table.error(QStringLiteral("numarul inregistrarii nu poate fi schimbat")));
        }
        if (table.readRecords(recno, 1, &record, &error) != 1) {
            return setError(v,
                            error.isEmpty() ? table.error(QStringLiteral("inregistrarea lipseste")) : error);
        }
    }
    for (size_t col = 0; col < vtab->columns.size(); ++col) {
        sqlite3_value* value = argv[2 + col];
        // A column the UPDATE leaves alone keeps the bytes just read from the stored record.
        if (!inserting && sqlite3_value_nochange(value)) {
            continue;
        }
        const Field& field = table.fields().at(vtab->columns[col]);
        if (!encodeField(field, fromSql(value), table.codePage(), record.data(), &error)) {
            // A value that cannot be stored in its field fails the statement as a constraint
            // error.
            return setError(v, table.error(error), SQLITE_CONSTRAINT);
        }
    }
    if (inserting) {
        // The first byte is the deletion flag, and it marks the new record live.
        record[0] = RecordActive;
        if (!table.appendRecord(record, &recno, &error)) {
            return setError(v, error);
        }
        *rowidOut = recno;
        return SQLITE_OK;
    }
    return table.updateRecord(recno, record, &error) ? SQLITE_OK : setError(v, error);
}

int begin(sqlite3_vtab* v)
{
    VTab* vtab = vtabOf(v);
    QString error;
    // A table that cannot join the connection's transaction fails with SQLITE_BUSY.
    return vtab->connection->tableBegin(vtab->table.get(), &error) ? SQLITE_OK
                                                                   : setError(v, error, SQLITE_BUSY);
}

int sync(sqlite3_vtab* v)
{
    VTab* vtab = vtabOf(v);
    QString error;
    // Only this step can fail the commit. transactionCommit's outcome is not checked.
    return vtab->connection->transactionSync(&error) ? SQLITE_OK : setError(v, error);
}

int commit(sqlite3_vtab* v)
{
    vtabOf(v)->connection->transactionCommit();
    return SQLITE_OK;
}

int rollback(sqlite3_vtab* v)
{
    vtabOf(v)->connection->transactionRollback();
    return SQLITE_OK;
}

int rename(sqlite3_vtab* v, const char*)
{
    // Renaming through SQL is always refused.
    return setError(v, QStringLiteral("tabelele se redenumesc prin fisierele lor"));
}

// xCreate and xConnect share connectTable, so CREATE VIRTUAL TABLE opens an existing file and
// makes none.
const sqlite3_module DbfModule = {
    /* iVersion */ 1,
    /* xCreate */ connectTable,
    /* xConnect */ connectTable,
    /* xBestIndex */ bestIndex,
    /* xDisconnect */ disconnectTable,
    /* xDestroy */ disconnectTable,
    /* xOpen */ openCursor,
    /* xClose */ closeCursor,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ update,
    /* xBegin */ begin,
    /* xSync */ sync,
    /* xCommit */ commit,
    /* xRollback */ rollback,
    /* xFindFunction */ nullptr,
    /* xRename */ rename,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

// ASCII text is converted byte by byte. Anything else goes through QString for Unicode case
// mapping, which SQLite's built-in upper and lower do only for ASCII.
void changeCase(sqlite3_context* ctx, int, sqlite3_value** argv, bool upper)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i) {
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    }
    QByteArray out;
    if (ascii) {
        out = QByteArray(text, size);
        out = upper ? out.toUpper() : out.toLower();
    } else {
        const QString s = QString::fromUtf8(text, size);
        out = (upper ? s.toUpper() : s.toLower()).toUtf8();
    }
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

bool registerDbfModule(sqlite3* db, Connection* connection)
{
    // The connection is passed to connectTable as the module's aux pointer. No destructor is
    // given, so the module never frees it.
    return sqlite3_create_module_v2(db, "dbf", &DbfModule, connection, nullptr) == SQLITE_OK;
}

bool registerTextFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registered under the built-in names, so these replace upper and lower for this database
    // handle. It succeeds only when both are registered.
    return sqlite3_create_function(
               db, "upper", 1, flags, nullptr,
               [](sqlite3_context* c, int n, sqlite3_value** v) { changeCase(c, n, v, true); }, nullptr,
               nullptr) == SQLITE_OK &&
           sqlite3_create_function(
               db, "lower", 1, flags, nullptr,
               [](sqlite3_context* c, int n, sqlite3_value** v) { changeCase(c, n, v, false); }, nullptr,
               nullptr) == SQLITE_OK;
}

} // namespace dbase
