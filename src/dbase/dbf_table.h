#pragma once

#include "dbase/appended_records.h"
#include "dbase/codepage.h"
#include "dbase/dbf_header.h"
#include "dbase/memo_file.h"
#include "platform/file_ops.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dbase {

// The before-images of one table, kept until its transaction ends: enough to
// put the file back as it was.
struct TableJournal
{
    QString fileName;
    qint64 originalSize = 0;
    QByteArray fixedHeader;
    int recordLength = 0;
    // Each as long as the record, or one byte: the deletion flag alone.
    std::vector<std::pair<quint32, QByteArray>> images;
    // What followed the last record (the end-of-file mark) where appended
    // records are written over it.
    qint64 tailOffset = 0;
    QByteArray tail;
};

// One open dBase table: its header, its records, an index of its key columns
// and, while a transaction writes it, the changes not yet in the file.
// Records are numbered from 1.
class DbfTable
{
public:
    DbfTable() = default;
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Fails only when no record can be read; a damaged table opens read-only
    // with its readable records.
    bool open(const QString& path, QString* error);
    void close();

    QString path() const { return m_path; }
    QString name() const;
    const Header& header() const { return m_header; }
    const QList<Field>& fields() const { return m_header.fields; }
    const QStringList& damage() const { return m_damage; }
    const CodePage& codePage() const { return *m_codePage; }
    const MemoFile* memo() const { return m_memo.get(); }
    int recordLength() const { return m_header.recordLength; }

    // Sees whether another connection changed or replaced the file and
    // reloads what changed. Fails when the columns of the table changed.
    bool refresh(QString* error);
    // The same, once for each statement of the connection.
    bool refresh(quint64 statement, QString* error);

    // Records visible to this connection, pending appends included.
    quint32 recordCount() const;
    // Changes whenever what readRecords returns may have changed: the file
    // was read again or a record was changed, added or written. Records
    // read at one version can be read again from memory at the same one.
    quint64 version() const { return m_version; }
    // Reads count records starting at first into buffer (pending changes
    // applied); returns how many were read.
    quint32 readRecords(quint32 first, quint32 count, QByteArray* buffer, QString* error);
    // The bytes of one record, valid until the next call.
    const char* record(quint32 recno, QString* error);
    static bool isDeleted(const char* record) { return record[0] == RecordDeleted; }

    // Key columns (ANUL, RAND, POZ and the ID... numbers) are indexed.
    bool isKeyColumn(int field) const;
    // Records whose key column equals value, in record order.
    bool lookup(int field, qint64 value, std::vector<quint32>* recnos, QString* error);
    // The key value of a record from the index (false when null).
    bool keyValue(int field, quint32 recno, qint64* value) const;

    // Writing. beginWrite takes the table's write lock (waiting up to
    // timeoutMs for another writer) and reloads the header under it.
    bool beginWrite(int timeoutMs, QString* error);
    bool inWrite() const { return m_writing; }
    bool hasChanges() const { return !m_changed.empty() || m_appended.count() > 0; }
    bool updateRecord(quint32 recno, const QByteArray& record, QString* error);
    bool appendRecord(const QByteArray& record, quint32* recno, QString* error);
    bool deleteRecord(quint32 recno, QString* error);

    // Commit: the before-images, then the changes into the file (stamped
    // with the day of the commit), then the end of the write (committed or
    // not).
    bool collectJournal(TableJournal* journal, QString* error);
    bool applyChanges(const QDate& today, QString* error);
    void endWrite(bool committed);
    int handle() const { return m_file.handle(); }

    QString error(const QString& what) const;

private:
    bool loadHeader(QString* error);
    bool refreshFrom(const platform::FileStamp& onDisk, QString* error);
    bool readAt(qint64 offset, char* into, qint64 length);
    // While a transaction writes the table nobody else changes its file:
    // records read from it are kept and read again from memory (a delete
    // reads the record its statement just read; a commit needs the
    // before-images).
    bool readFileRecords(quint32 first, quint32 count, char* into);
    const char* fileRecord(quint32 recno);
    // The record as the file held it when the transaction began, kept for
    // the journal from its first change on.
    const QByteArray* beforeImage(quint32 recno, QString* error);
    void dropReadCache();
    bool writeAt(qint64 offset, const char* from, qint64 length);
    bool buildIndex(QString* error);
    void indexRecord(quint32 recno, const char* record, bool replacing);
    qint64 recordOffset(quint32 recno) const
    {
        return m_header.headerLength + qint64(recno - 1) * m_header.recordLength;
    }

    struct KeyIndex
    {
        std::vector<qint64> values;
        std::unordered_map<qint64, std::vector<quint32>> records;
    };

    QString m_path;
    QFile m_file;
    bool m_readOnly = true;
    Header m_header;
    QByteArray m_fixedHeader;
    QStringList m_damage;
    quint32 m_readable = 0;
    const CodePage* m_codePage = &CodePage::windows1250();
    std::unique_ptr<MemoFile> m_memo;
    platform::FileStamp m_stamp;
    quint64 m_refreshedFor = 0;
    quint64 m_version = 0;

    std::unordered_map<int, KeyIndex> m_index;
    bool m_indexValid = false;

    bool m_writing = false;
    quint32 m_baseCount = 0;
    // Ordered by record number: a read overlays only the changes within
    // what it reads, however many the transaction holds, and the commit
    // writes them in file order. A record of the file that is only deleted
    // is kept as the one flag byte it had (a year's records deleted from a
    // big table are not copied twice over in memory, in the journal and in
    // the file).
    std::map<quint32, QByteArray> m_changed;
    static bool isDeletionOnly(const QByteArray& change) { return change.size() == 1; }
    // The records as the file holds them, for the journal.
    std::unordered_map<quint32, QByteArray> m_before;
    QByteArray m_readCache;
    quint32 m_readCacheFirst = 0;
    quint32 m_readCacheCount = 0;
    // The last record fileRecord read: the next one close after it means a
    // statement going through the file, which then reads ahead, twice as
    // far each time it keeps going.
    quint32 m_lastFileRecord = 0;
    quint32 m_readAhead = 0;
    AppendedRecords m_appended;
    QByteArray m_recordBuffer;
};

// Byte ranges locked beyond any real data: writers hold the write byte for a
// whole transaction; the apply byte is held exclusively while a commit
// writes the file and shared while an index is built from it.
namespace lock_bytes {
constexpr qint64 Write = qint64(1) << 40;
constexpr qint64 Apply = Write + 1;
} // namespace lock_bytes

} // namespace dbase
