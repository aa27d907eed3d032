/*
 * Gives one table file record-level reads and a buffered write that reaches the file only when
 * applied. open and loadHeader read and check the header. record and readRecords answer from three
 * layers: the file's records, new records held in m_appended, and replaced or deleted records held
 * in m_changed. A write runs beginWrite to take the Write byte exclusively, then any updateRecord,
 * appendRecord and deleteRecord calls. collectJournal then saves what the file held, applyChanges
 * writes under the Apply byte, and endWrite keeps or drops the result and releases the lock. An
 * index of whole-number key columns maps values to record numbers and follows writes as they
 * happen.
 */
#include "dbase/dbf_table.h"

#include "dbase/field_value.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace dbase {

namespace {

// Marks a record with no key value, so LLONG_MIN itself is never indexed.
constexpr qint64 NullKey = LLONG_MIN;
// ApplyLockWaitMs bounds the wait before writing the file; IndexLockWaitMs bounds how long an
// index build waits for the Apply byte before reading without it.
constexpr int ApplyLockWaitMs = 10000;
constexpr int IndexLockWaitMs = 2000;
// Limit for one read while building the index and for one run of adjacent changed records written
// at once.
constexpr qint64 ChunkBytes = 1 << 20;
// What a write keeps of the records it read: a cursor's chunk, not the
// passes that build an index.
constexpr qint64 ReadCacheBytes = 256 * 1024;

// Offsets count too: the same names and types at other places are a different layout.
bool sameColumns(const QList<Field>& a, const QList<Field>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        const Field& x = a.at(i);
        const Field& y = b.at(i);
        if (x.name.compare(y.name, Qt::CaseInsensitive) != 0 || x.type != y.type || x.width != y.width ||
            x.decimals != y.decimals || x.offset != y.offset) {
            return false;
        }
    }
    return true;
}

} // namespace

DbfTable::~DbfTable()
{
    close();
}

// completeBaseName drops only the last suffix, so "Cap2B.dbf" gives "Cap2B".
QString DbfTable::name() const
{
    return QFileInfo(m_path).completeBaseName();
}

// Every message of this class names the file first, in the platform's separators.
QString DbfTable::error(const QString& what) const
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_path), what);
}

// Reopening the same object starts over: close ends any write uncommitted, and clearing m_header
// keeps loadHeader from comparing columns with the previous file.
bool DbfTable::open(const QString& path, QString* error)
{
    close();
    m_header = Header{};
    m_path = path;
    m_file.setFileName(path);
    m_readOnly = false;
    // Opening never creates: a table whose file is gone must not come back
    // as an empty file.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        // A file that cannot be opened for writing stays read-only, and beginWrite refuses it.
        m_readOnly = true;
        if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            if (error) {
                *error = this->error(QStringLiteral("nu se poate deschide (%1)").arg(m_file.errorString()));
            }
            return false;
        }
    }
    // A header that fails its checks leaves the file closed.
    if (!loadHeader(error)) {
        m_file.close();
        return false;
    }
    return true;
}

void DbfTable::close()
{
    // m_version is bumped here, as in the other methods that change what reads return.
    ++m_version;
    if (m_writing) {
        endWrite(false);
    }
    m_file.close();
    m_memo.reset();
    m_index.clear();
    m_indexValid = false;
}

bool DbfTable::readAt(qint64 offset, char* into, qint64 length)
{
    return platform::readAt(m_file.handle(), offset, into, length);
}

bool DbfTable::writeAt(qint64 offset, const char* from, qint64 length)
{
    return platform::writeAt(m_file.handle(), offset, from, length);
}

bool DbfTable::loadHeader(QString* error)
{
    // The stamp is taken before the bytes are read, so a change made in between shows as a stamp
    // mismatch at the next refresh.
    const platform::FileStamp stamp = platform::stampOf(m_file.handle());
    QByteArray start(32, '\0');
    if (stamp.size >= 32 && readAt(0, start.data(), 32)) {
        // The header length lies little-endian in bytes 8 and 9; at least 33 bytes and at most the
        // whole file are read, e.g. 97 bytes for a 97-byte header in a 5000-byte file.
        const int headerLength = (uchar(start[9]) << 8) | uchar(start[8]);
        const qint64 wanted = std::min<qint64>(stamp.size, std::max(headerLength, 33));
        start.resize(wanted);
        if (!readAt(0, start.data(), wanted)) {
            start.clear();
        }
    } else {
        // An empty start makes parseHeader report the file as too short.
        start.clear();
    }
    Header header;
    const HeaderCheck check = parseHeader(start, stamp.size, &header);
    if (!check.fatal.isEmpty()) {
        if (error) {
            *error = this->error(check.fatal);
        }
        return false;
    }
    // A table already open must keep its columns: record buffers and the field numbers keying
    // m_index depend on them, so a changed layout is an error, not a reload.
    const bool layoutKnown = !m_header.fields.isEmpty();
    if (layoutKnown && !sameColumns(m_header.fields, header.fields)) {
        if (error) {
            *error = this->error(
                QStringLiteral("structura tabelului s-a schimbat intre timp; redeschideti datele"));
        }
        return false;
    }
    m_header = header;
    m_fixedHeader = start.left(header_offsets::FixedSize);
    m_damage = check.damage;
    m_readable = check.readableRecords;
    m_codePage = &CodePage::forLanguageDriver(header.languageDriver);
    m_stamp = stamp;
    m_indexValid = false;
    // Sized for the single-record reads of fileRecord.
    m_recordBuffer.resize(header.recordLength);
    dropReadCache();
    ++m_version;
    // The memo file is opened once and kept across header reloads; a later reload only repeats any
    // problem it has.
    if (header.hasMemo() && !m_memo) {
        // Kept even when broken: reading a memo then names the problem.
        m_memo = std::make_unique<MemoFile>();
        QString memoError;
        if (!m_memo->open(m_path, header.version, &memoError)) {
            m_damage << memoError;
        }
    } else if (m_memo && !m_memo->problem().isEmpty()) {
        m_damage << m_memo->problem();
    }
    return true;
}

// Statement 0 always refreshes; a nonzero id refreshes only the first time it is seen, and a
// failed refresh does not mark the id as done.
bool DbfTable::refresh(quint64 statement, QString* error)
{
    // Once per statement: a join looks a table up once per row of another.
    if (statement != 0 && statement == m_refreshedFor) {
        return true;
    }
    if (!refresh(error)) {
        return false;
    }
    m_refreshedFor = statement;
    return true;
}

bool DbfTable::refresh(QString* error)
{
    // Nothing is reread while a write is open, so the buffered records and base count stay as
    // beginWrite left them.
    if (m_writing) {
        return true;
    }
    return refreshFrom(platform::stampOf(m_path), error);
}

bool DbfTable::refreshFrom(const platform::FileStamp& onDisk, QString* error)
{
    if (!onDisk.exists) {
        if (error) {
            *error = this->error(QStringLiteral("fisierul nu mai exista"));
        }
        return false;
    }
    if (onDisk.inode != m_stamp.inode) {
        // Replaced by a pack or restructure of another connection.
        m_file.close();
        m_memo.reset();
        // The new file is opened in the same mode; loadHeader then rejects it if its columns
        // differ.
        const QIODevice::OpenMode mode = m_readOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite;
        if (!m_file.open(mode | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            if (error) {
                *error = this->error(QStringLiteral("nu se poate redeschide (%1)").arg(m_file.errorString()));
            }
            return false;
        }
        return loadHeader(error);
    }
    char fixed[header_offsets::FixedSize];
    // A matching stamp alone is not trusted: the 32 fixed bytes, where applyChanges writes the
    // count and change counter, must match what was read too.
    if (onDisk == m_stamp && readAt(0, fixed, sizeof fixed) &&
        std::equal(fixed, fixed + sizeof fixed, m_fixedHeader.constData())) {
        return true;
    }
    return loadHeader(error);
}

// While writing, the count includes the buffered appends; otherwise it is the records lying wholly
// in the file, which can be fewer than the header claims.
quint32 DbfTable::recordCount() const
{
    return m_writing ? m_baseCount + m_appended.count() : m_readable;
}

// Fills buffer with up to count records from first on: file records up to the base count, then
// buffered appends, then m_changed laid over both. With a base of 10, total 12, first 8 and count
// 5, three records come from the file and two from m_appended. Returns 0 for a first outside
// 1..total or a failed read.
quint32 DbfTable::readRecords(quint32 first, quint32 count, QByteArray* buffer, QString* error)
{
    const quint32 total = recordCount();
    if (first < 1 || first > total) {
        buffer->clear();
        return 0;
    }
    count = std::min(count, total - first + 1);
    const int length = m_header.recordLength;
    buffer->resize(qsizetype(count) * length);
    const quint32 inFile = m_writing ? m_baseCount : m_readable;
    quint32 done = 0;
    if (first <= inFile) {
        const quint32 n = std::min(count, inFile - first + 1);
        if (!readFileRecords(first, n, buffer->data())) {
            if (error) {
                *error = this->error(QStringLiteral("citirea inregistrarii %1 a esuat").arg(first));
            }
            return 0;
        }
        done = n;
    }
    if (done < count) {
        m_appended.copyOut(first + done - inFile - 1, count - done, buffer->data() + qint64(done) * length);
    }
    const quint64 end = quint64(first) + count;
    for (auto it = m_changed.lower_bound(first); it != m_changed.end() && it->first < end; ++it) {
        char* into = buffer->data() + qint64(it->first - first) * length;
        // A deletion-only change sets just the flag over the bytes already in the buffer.
        if (isDeletionOnly(it->second)) {
            into[0] = RecordDeleted;
        } else {
            memcpy(into, it->second.constData(), size_t(length));
        }
    }
    return count;
}

// Returns a pointer into m_changed, m_appended, m_readCache or m_recordBuffer, so it may not
// survive the next read or change of this table.
const char* DbfTable::record(quint32 recno, QString* error)
{
    if (recno < 1 || recno > recordCount()) {
        if (error) {
            *error = this->error(QStringLiteral("inregistrarea %1 nu exista").arg(recno));
        }
        return nullptr;
    }
    if (!m_changed.empty()) {
        auto it = m_changed.find(recno);
        if (it != m_changed.end() && !isDeletionOnly(it->second)) {
            return it->second.constData();
        }
        // A deletion-only change keeps the file's bytes; they are copied into m_recordBuffer so
        // the flag can be set without touching the read cache.
        if (it != m_changed.end()) {
            const char* bytes = fileRecord(recno);
            if (!bytes) {
                if (error) {
                    *error = this->error(QStringLiteral("citirea inregistrarii %1 a esuat").arg(recno));
                }
                return nullptr;
            }
            if (bytes != m_recordBuffer.constData()) {
                memcpy(m_recordBuffer.data(), bytes, size_t(m_header.recordLength));
            }
            m_recordBuffer[0] = RecordDeleted;
            return m_recordBuffer.constData();
        }
    }
    const quint32 inFile = m_writing ? m_baseCount : m_readable;
    if (recno > inFile) {
        return m_appended.at(recno - inFile - 1);
    }
    const char* bytes = fileRecord(recno);
    if (!bytes && error) {
        *error = this->error(QStringLiteral("citirea inregistrarii %1 a esuat").arg(recno));
    }
    return bytes;
}

// The cache serves and stores only while writing, and a range must lie wholly inside the cached
// records; ranges over 256 KB are read but not kept.
bool DbfTable::readFileRecords(quint32 first, quint32 count, char* into)
{
    const int length = m_header.recordLength;
    const qint64 bytes = qint64(count) * length;
    if (m_writing && m_readCacheCount > 0 && first >= m_readCacheFirst &&
        qint64(first) + count <= qint64(m_readCacheFirst) + m_readCacheCount) {
        memcpy(into, m_readCache.constData() + qint64(first - m_readCacheFirst) * length, size_t(bytes));
        return true;
    }
    if (!readAt(recordOffset(first), into, bytes)) {
        return false;
    }
    if (m_writing && bytes <= ReadCacheBytes) {
        m_readCache.resize(bytes);
        memcpy(m_readCache.data(), into, size_t(bytes));
        m_readCacheFirst = first;
        m_readCacheCount = count;
    }
    return true;
}

// Reads one file record, reading ahead while a write moves forward. With 100-byte records perChunk
// is 2621: record 5 then 6 reads 16 records, 6 to 21, and 7 to 21 then come from the cache. Record
// 22 reads 32, doubling up to perChunk. A backward or distant jump reads a single record into
// m_recordBuffer.
const char* DbfTable::fileRecord(quint32 recno)
{
    if (m_writing && m_readCacheCount > 0 && recno >= m_readCacheFirst &&
        recno - m_readCacheFirst < m_readCacheCount) {
        return m_readCache.constData() + qint64(recno - m_readCacheFirst) * m_header.recordLength;
    }
    const int length = m_header.recordLength;
    const quint32 perChunk = quint32(std::max<qint64>(1, ReadCacheBytes / length));
    const bool onward =
        m_writing && m_lastFileRecord > 0 && recno > m_lastFileRecord && recno - m_lastFileRecord < perChunk;
    m_lastFileRecord = recno;
    m_readAhead = onward ? std::min(perChunk, std::max<quint32>(16, m_readAhead * 2)) : 0;
    if (onward) {
        // The deletes and updates of a statement come in record order, each
        // a read of its own: one read for the records that follow instead.
        const quint32 count = std::min(m_readAhead, m_baseCount - recno + 1);
        m_readCache.resize(qint64(count) * length);
        if (readAt(recordOffset(recno), m_readCache.data(), m_readCache.size())) {
            m_readCacheFirst = recno;
            m_readCacheCount = count;
            return m_readCache.constData();
        }
        // A failed read-ahead falls back to reading the single record.
        dropReadCache();
    }
    if (!readAt(recordOffset(recno), m_recordBuffer.data(), length)) {
        return nullptr;
    }
    return m_recordBuffer.constData();
}

// Keeps the record as the file held it before its first change in this write; later changes reuse
// that image, and collectJournal puts it into the journal.
const QByteArray* DbfTable::beforeImage(quint32 recno, QString* error)
{
    auto it = m_before.find(recno);
    if (it == m_before.end()) {
        const char* before = fileRecord(recno);
        if (!before) {
            if (error) {
                *error = this->error(QStringLiteral("citirea inregistrarii %1 a esuat").arg(recno));
            }
            return nullptr;
        }
        it = m_before.emplace(recno, QByteArray(before, m_header.recordLength)).first;
    }
    return &it->second;
}

void DbfTable::dropReadCache()
{
    m_readCacheFirst = 0;
    m_readCacheCount = 0;
    m_lastFileRecord = 0;
    m_readAhead = 0;
}

// Only whole numbers fit the 64-bit keys: 'N' without decimals up to 18 digits, or 'I'. Of these,
// only columns whose names start with ID or are ANUL, RAND or POZ are indexed.
bool DbfTable::isKeyColumn(int field) const
{
    const Field& f = m_header.fields.at(field);
    const bool whole = (f.type == 'N' && f.decimals == 0 && f.width <= 18) || f.type == 'I';
    if (!whole) {
        return false;
    }
    const QString upper = f.name.toUpper();
    return upper.startsWith(QLatin1String("ID")) || upper == QLatin1String("ANUL") ||
           upper == QLatin1String("RAND") || upper == QLatin1String("POZ");
}

// Records recno's value in every indexed column: the decoded 'I' integer, or the parsed number,
// rounded when roundToInteger allows; anything else is NullKey. With replacing, recno first leaves
// the list of its old value unless the value is unchanged. Each list stays sorted, with a cheap
// append when records come in order; the deletion flag is not looked at.
void DbfTable::indexRecord(quint32 recno, const char* record, bool replacing)
{
    for (auto& [field, index] : m_index) {
        qint64 value = NullKey;
        qint64 i = 0;
        double r = 0;
        bool isInt = false;
        const Field& f = m_header.fields.at(field);
        if (f.type == 'I') {
            FieldValue v;
            decodeField(f, record, *m_codePage, nullptr, &v);
            value = v.kind == FieldValue::Integer ? v.integer : NullKey;
        } else if (parseNumber(record + f.offset, f.width, &i, &r, &isInt) &&
                   (isInt || roundToInteger(r, &i))) {
            value = i;
        }
        // values grows with NullKey, so record numbers between the old size and recno read as
        // having no key.
        if (index.values.size() < recno) {
            index.values.resize(recno, NullKey);
        }
        qint64& slot = index.values[recno - 1];
        if (replacing && slot != NullKey) {
            if (slot == value) {
                continue;
            }
            auto& old = index.records[slot];
            old.erase(std::remove(old.begin(), old.end(), recno), old.end());
        }
        slot = value;
        if (value != NullKey) {
            auto& list = index.records[value];
            if (list.empty() || list.back() < recno) {
                list.push_back(recno);
            } else {
                list.insert(std::lower_bound(list.begin(), list.end(), recno), recno);
            }
        }
    }
}

// Builds the whole index through readRecords, so the buffered changes and appends of an open write
// are included.
bool DbfTable::buildIndex(QString* error)
{
    m_index.clear();
    for (int f = 0; f < m_header.fields.size(); ++f) {
        if (isKeyColumn(f)) {
            m_index[f].values.reserve(recordCount());
        }
    }
    // Outside a write, a shared lock on the Apply byte keeps another connection's applyChanges
    // from writing midway; if it is not had within IndexLockWaitMs, the build goes on without it.
    // Inside a write, the Write lock held here already keeps other writers out.
    const bool locked = !m_writing && platform::lockRange(handle(), lock_bytes::Apply, 1,
                                                          platform::LockKind::Shared, IndexLockWaitMs);
    const quint32 total = recordCount();
    // One megabyte a read: with 100-byte records, 10485 records each.
    const quint32 perChunk = quint32(std::max<qint64>(1, ChunkBytes / m_header.recordLength));
    QByteArray chunk;
    bool ok = true;
    for (quint32 first = 1; first <= total && ok; first += perChunk) {
        const quint32 n = readRecords(first, perChunk, &chunk, error);
        // A read of 0 records stops the build and leaves no index.
        ok = n > 0;
        for (quint32 k = 0; k < n; ++k) {
            indexRecord(first + k, chunk.constData() + qint64(k) * m_header.recordLength, false);
        }
    }
    if (locked) {
        platform::unlockRange(handle(), lock_bytes::Apply, 1);
    }
    m_indexValid = ok;
    if (!ok) {
        m_index.clear();
    }
    return ok;
}

// field must be a column isKeyColumn accepts, as m_index.at throws for any other. recnos gets the
// sorted record numbers holding value, deleted records included, or stays empty.
bool DbfTable::lookup(int field, qint64 value, std::vector<quint32>* recnos, QString* error)
{
    recnos->clear();
    if (!m_indexValid && !buildIndex(error)) {
        return false;
    }
    const auto& index = m_index.at(field);
    auto it = index.records.find(value);
    if (it != index.records.end()) {
        *recnos = it->second;
    }
    return true;
}

// Never builds the index: false when it is not built, the column is not indexed, recno lies past
// the known values or has no key.
bool DbfTable::keyValue(int field, quint32 recno, qint64* value) const
{
    if (!m_indexValid) {
        return false;
    }
    auto it = m_index.find(field);
    if (it == m_index.end() || recno < 1 || recno > it->second.values.size()) {
        return false;
    }
    *value = it->second.values[recno - 1];
    return *value != NullKey;
}

// Starts a buffered write; the Write byte stays locked exclusively until endWrite, so writes of
// two connections to one table follow each other.
bool DbfTable::beginWrite(int timeoutMs, QString* error)
{
    if (m_writing) {
        return true;
    }
    if (m_readOnly) {
        if (error) {
            *error = this->error(QStringLiteral("fisierul este doar pentru citire"));
        }
        return false;
    }
    platform::FileStamp onDisk;
    // Up to six tries: each time the file at the path is not the one locked, the lock is dropped,
    // the table is reopened through refresh and the lock is tried again.
    for (int attempt = 0;; ++attempt) {
        if (!platform::lockRange(handle(), lock_bytes::Write, 1, platform::LockKind::Exclusive, timeoutMs)) {
            if (error) {
                *error = this->error(
                    QStringLiteral("tabelul este modificat acum de alt utilizator; incercati din nou"));
            }
            return false;
        }
        // A pack or restructure may have replaced the file while we waited:
        // the lock must be held on the file that is there now.
        onDisk = platform::stampOf(m_path);
        if (onDisk.inode == platform::stampOf(handle()).inode) {
            break;
        }
        platform::unlockRange(handle(), lock_bytes::Write, 1);
        if (attempt == 5 || !refresh(error)) {
            if (error && attempt == 5) {
                *error = this->error(QStringLiteral("fisierul este inlocuit mereu de alt utilizator"));
            }
            return false;
        }
    }
    // Under the lock the header is brought up to date, so the base count includes what earlier
    // writers committed.
    if (!refreshFrom(onDisk, error)) {
        platform::unlockRange(handle(), lock_bytes::Write, 1);
        return false;
    }
    // Any damage noted by loadHeader refuses the write and releases the lock.
    if (!m_damage.isEmpty()) {
        if (error) {
            *error = this->error(QStringLiteral("tabelul este deteriorat si nu poate fi modificat (%1)")
                                     .arg(m_damage.join(QStringLiteral("; "))));
        }
        platform::unlockRange(handle(), lock_bytes::Write, 1);
        return false;
    }
    m_writing = true;
    // Record numbers up to m_baseCount live in the file; higher ones are in m_appended.
    m_baseCount = m_readable;
    m_appended.reset(m_header.recordLength);
    dropReadCache();
    ++m_version;
    return true;
}

// A file record has its before image saved first and its new bytes kept in m_changed; an appended
// record is overwritten in place, as the file never held it. record must be exactly one record
// long.
bool DbfTable::updateRecord(quint32 recno, const QByteArray& record, QString* error)
{
    Q_ASSERT(m_writing);
    if (recno < 1 || recno > recordCount() || record.size() != m_header.recordLength) {
        if (error) {
            *error = this->error(QStringLiteral("inregistrarea %1 nu exista").arg(recno));
        }
        return false;
    }
    ++m_version;
    if (recno <= m_baseCount) {
        if (!beforeImage(recno, error)) {
            return false;
        }
        m_changed[recno] = record;
    } else {
        memcpy(m_appended.at(recno - m_baseCount - 1), record.constData(), size_t(record.size()));
    }
    if (m_indexValid) {
        indexRecord(recno, record.constData(), true);
    }
    return true;
}

bool DbfTable::appendRecord(const QByteArray& record, quint32* recno, QString* error)
{
    Q_ASSERT(m_writing);
    // Record numbers are 32-bit, so appending stops once base and appended records together reach
    // 0xFFFFFFFF.
    if (qint64(m_baseCount) + m_appended.count() >= 0xFFFFFFFFLL) {
        if (error) {
            *error = this->error(QStringLiteral("tabelul a atins numarul maxim de inregistrari"));
        }
        return false;
    }
    ++m_version;
    char* into = m_appended.append();
    if (!into) {
        if (error) {
            *error = this->error(QStringLiteral("nu mai este memorie pentru inregistrarile noi"));
        }
        return false;
    }
    memcpy(into, record.constData(), size_t(m_header.recordLength));
    *recno = m_baseCount + m_appended.count();
    if (m_indexValid) {
        indexRecord(*recno, record.constData(), false);
    }
    return true;
}

bool DbfTable::deleteRecord(quint32 recno, QString* error)
{
    if (m_writing && recno >= 1 && recno <= m_baseCount && m_changed.find(recno) == m_changed.end()) {
        // A record of the file not yet changed: only its flag changes, and
        // the flag it had is all the journal needs to put it back. Its key
        // values stay in the index, as for any deleted record.
        const char* bytes = fileRecord(recno);
        if (!bytes) {
            if (error) {
                *error = this->error(QStringLiteral("citirea inregistrarii %1 a esuat").arg(recno));
            }
            return false;
        }
        // A file record already deleted needs no entry.
        if (!isDeleted(bytes)) {
            ++m_version;
            m_changed.emplace(recno, QByteArray(1, bytes[0]));
        }
        return true;
    }
    // Records already changed or appended get their current bytes with the flag set, through
    // updateRecord so the before image and index follow.
    const char* current = record(recno, error);
    if (!current) {
        return false;
    }
    QByteArray copy(current, m_header.recordLength);
    copy[0] = RecordDeleted;
    return updateRecord(recno, copy, error);
}

// Fills journal with what is needed to put the file back as the Write lock found it.
bool DbfTable::collectJournal(TableJournal* journal, QString* error)
{
    // The file is as the write lock found it: its size, its header and the
    // records kept as they were before their first change.
    journal->fileName = QFileInfo(m_path).fileName();
    journal->originalSize = m_stamp.size;
    journal->recordLength = m_header.recordLength;
    journal->fixedHeader = m_fixedHeader;
    journal->images.clear();
    journal->images.reserve(m_changed.size());
    for (const auto& [recno, change] : m_changed) {
        // A deletion alone keeps the flag byte the record had.
        journal->images.emplace_back(recno, isDeletionOnly(change) ? change : m_before.at(recno));
    }
    // tail keeps the file bytes the appends will overwrite: applyChanges writes the appended bytes
    // and one end mark from tailOffset, so at most that many bytes plus one are saved. A file
    // whose end mark directly follows its last record gives a tail of that single byte.
    journal->tailOffset = recordOffset(m_baseCount + 1);
    journal->tail.clear();
    if (m_appended.count() > 0 && journal->originalSize > journal->tailOffset) {
        journal->tail.resize(
            std::min<qint64>(journal->originalSize - journal->tailOffset, m_appended.bytes() + 1));
        if (!readAt(journal->tailOffset, journal->tail.data(), journal->tail.size())) {
            if (error) {
                *error = this->error(QStringLiteral("sfarsitul fisierului nu se poate citi"));
            }
            return false;
        }
    }
    return true;
}

// Writes the buffered changes to the file, records first and header last, holding the Apply byte
// exclusively so index builds of other connections wait; the Write lock stays held. With no
// changes nothing is written.
bool DbfTable::applyChanges(const QDate& today, QString* error)
{
    if (!hasChanges()) {
        return true;
    }
    auto fail = [&](const QString& what) {
        if (error) {
            *error = this->error(what);
        }
        platform::unlockRange(handle(), lock_bytes::Apply, 1);
        return false;
    };
    if (!platform::lockRange(handle(), lock_bytes::Apply, 1, platform::LockKind::Exclusive,
                             ApplyLockWaitMs)) {
        if (error) {
            *error = this->error(QStringLiteral("tabelul este citit de alt utilizator; incercati din nou"));
        }
        return false;
    }
    // Records next to each other go in one write; a deletion alone writes
    // its flag, or within such a run the record as the file holds it.
    dropReadCache();
    ++m_version;
    const int length = m_header.recordLength;
    const char deletedFlag = RecordDeleted;
    QByteArray run;
    // Changes at 4 (whole), 5 (deletion only), 6 (whole) and 9 (deletion only) give a run of 4-6,
    // read from the file and then overlaid, and a one-byte write of record 9's flag.
    for (auto it = m_changed.begin(); it != m_changed.end();) {
        const quint32 first = it->first;
        auto end = std::next(it);
        quint32 count = 1;
        bool whole = !isDeletionOnly(it->second);
        // A run ends at a gap in record numbers or once it holds about a megabyte.
        while (end != m_changed.end() && end->first == first + count && qint64(count) * length < ChunkBytes) {
            whole = whole && !isDeletionOnly(end->second);
            ++end;
            ++count;
        }
        const char* bytes = it->second.constData();
        qint64 size = qint64(count) * length;
        if (count == 1 && !whole) {
            bytes = &deletedFlag;
            size = 1;
        } else if (count > 1) {
            run.resize(size);
            // A run of whole records needs no read, as each of its records is replaced.
            if (!whole && !readAt(recordOffset(first), run.data(), size)) {
                return fail(QStringLiteral("citirea inregistrarii %1 a esuat (%2)")
                                .arg(first)
                                .arg(qt_error_string(errno)));
            }
            char* into = run.data();
            for (auto k = it; k != end; ++k, into += length) {
                if (isDeletionOnly(k->second)) {
                    into[0] = RecordDeleted;
                } else {
                    memcpy(into, k->second.constData(), size_t(length));
                }
            }
            bytes = run.constData();
        }
        if (!writeAt(recordOffset(first), bytes, size)) {
            return fail(QStringLiteral("scrierea inregistrarii %1 a esuat (%2)")
                            .arg(first)
                            .arg(qt_error_string(errno)));
        }
        it = end;
    }
    if (m_appended.count() > 0) {
        // The end-of-file mark in a write of its own: no copy of what may be
        // hundreds of megabytes of new records.
        const char mark = EndOfFile;
        qint64 offset = recordOffset(m_baseCount + 1);
        const bool written = m_appended.forEachRun([&](const char* bytes, qint64 size) {
            const bool ok = writeAt(offset, bytes, size);
            offset += size;
            return ok;
        });
        if (!written || !writeAt(offset, &mark, 1)) {
            return fail(QStringLiteral("adaugarea inregistrarilor a esuat (%1)").arg(qt_error_string(errno)));
        }
    }
    // The count includes the appends; the change counter grows by one so the fixed bytes of other
    // connections no longer match, even when size and stamp look the same.
    QByteArray fixed = m_fixedHeader;
    const quint32 counter = m_header.changeCounter + 1;
    stampHeader(fixed.data(), m_baseCount + m_appended.count(), today, counter);
    if (!writeAt(0, fixed.constData(), fixed.size())) {
        return fail(QStringLiteral("scrierea antetului a esuat (%1)").arg(qt_error_string(errno)));
    }
    // The kept header follows what was written, so refreshFrom can match the file without a
    // reload.
    m_fixedHeader = fixed;
    m_header.changeCounter = counter;
    m_header.recordCount = m_baseCount + m_appended.count();
    platform::unlockRange(handle(), lock_bytes::Apply, 1);
    return true;
}

// Ends a write. When committed, the appends join the readable records and the stamp is retaken, so
// the changes just written are not taken for another's. When rolled back, an index that followed
// discarded changes is dropped and the header is reread. The Write byte is released in both cases.
void DbfTable::endWrite(bool committed)
{
    if (!m_writing) {
        return;
    }
    if (committed) {
        m_readable = m_baseCount + m_appended.count();
        if (hasChanges()) {
            m_stamp = platform::stampOf(handle());
        }
    } else if (hasChanges()) {
        m_indexValid = false;
        m_index.clear();
    }
    m_changed.clear();
    m_before.clear();
    m_appended.clear();
    m_writing = false;
    dropReadCache();
    ++m_version;
    platform::unlockRange(handle(), lock_bytes::Write, 1);
    if (!committed) {
        QString ignored;
        loadHeader(&ignored);
    }
}

} // namespace dbase
