/*
 * Creates, packs and restructures dBase table files, and clears their production-index flag.
 * Packing and restructuring go through openExclusive, which opens the table and takes its write
 * lock, running folder recovery and trying again while a journal still names the table.
 * copyRecords then streams the records in chunks through a per-record converter into a
 * Replacement, a locked temporary file beside the table. After the records and the end-of-file
 * byte, the fixed header part is patched with the new record count, date and change counter, and
 * commit renames the file over the table. Creation writes the new file directly and deletes it if
 * any write fails.
 */
#include "dbase/table_files.h"

#include "dbase/dbf_table.h"
#include "dbase/field_value.h"
#include "dbase/journal.h"
#include "platform/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

namespace dbase {

namespace {

// The wait passed to lockRange when openExclusive takes the write lock; a longer hold by another
// user is reported as the table being in use.
constexpr int ExclusiveWaitMs = 15000;
// Read size per chunk in copyRecords: 1 << 20 is 1048576 bytes, so 100-byte records give chunks of
// 10485.
constexpr qint64 ChunkBytes = 1 << 20;

// Fills error only when a pointer is given, and always returns false so that callers can end with
// return fail(...).
bool fail(QString* error, const QString& path, const QString& what)
{
    if (error) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what);
    }
    return false;
}

// The new file of a table, written beside it and renamed over it once whole.
// It is locked while it is written, so that recovery removes it only when
// the process making it has died.
class Replacement
{
public:
    explicit Replacement(const QString& path) : m_path(path) {}
    // A temp file that is still open and was never renamed is deleted, so a failed or abandoned
    // change leaves nothing behind.
    ~Replacement()
    {
        if (m_temp.isOpen() && !m_done) {
            QFile::remove(m_temp.fileName());
        }
    }
    bool open(QString* error)
    {
        // NewOnly makes open fail on a name that already exists, so each attempt with a fresh
        // random tag gets a file of its own.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const quint32 tag = QRandomGenerator::system()->generate();
            // The tag is eight zero-padded hex digits: tag 0xbeef on "A.DBF" gives
            // "A.DBF.0000beef.tmp".
            m_temp.setFileName(QStringLiteral("%1.%2.tmp").arg(m_path).arg(tag, 8, 16, QLatin1Char('0')));
            if (!m_temp.open(QIODevice::NewOnly | QIODevice::ReadWrite)) {
                continue;
            }
            // Recovery may have taken it before we locked it.
            if (platform::lockRange(m_temp.handle(), WorkFileLockByte, 1, platform::LockKind::Exclusive, 0) &&
                platform::stampOf(m_temp.fileName()).inode == platform::stampOf(m_temp.handle()).inode) {
                return true;
            }
            // The lock is tried without waiting. If it fails, or the name now leads to another
            // file, this handle is dropped and another name is tried.
            m_temp.close();
        }
        // After ten failures the message carries the error of the last attempt.
        return fail(error, m_path,
                    QStringLiteral("fisierul temporar nu se poate crea (%1)").arg(m_temp.errorString()));
    }
    bool write(const QByteArray& bytes, QString* error)
    {
        if (m_temp.write(bytes) != bytes.size()) {
            return fail(error, m_path, QStringLiteral("scrierea a esuat (%1)").arg(m_temp.errorString()));
        }
        return true;
    }
    // Writes at offset and then seeks back to the old end, so later write calls keep appending. It
    // fills in the header once the record count is known.
    bool patch(qint64 offset, const QByteArray& bytes, QString* error)
    {
        const qint64 end = m_temp.pos();
        if (!m_temp.seek(offset) || m_temp.write(bytes) != bytes.size() || !m_temp.seek(end)) {
            return fail(error, m_path, QStringLiteral("scrierea a esuat (%1)").arg(m_temp.errorString()));
        }
        return true;
    }
    bool commit(QString* error)
    {
        // Data is synced before the rename so that the name never leads to unsynced content.
        if (!m_temp.flush() || !platform::syncFile(m_temp.handle())) {
            return fail(error, m_path, QStringLiteral("scrierea pe disc a esuat"));
        }
        if (std::rename(QFile::encodeName(m_temp.fileName()).constData(),
                        QFile::encodeName(m_path).constData()) != 0) {
            return fail(error, m_path, QStringLiteral("fisierul nu poate fi inlocuit"));
        }
        // Set right after the rename, so that a failed folder sync below cannot make the
        // destructor delete what is now the table.
        m_done = true;
        m_temp.close();
        if (!platform::syncFolder(QFileInfo(m_path).absolutePath())) {
            return fail(error, m_path, QStringLiteral("scrierea pe disc a esuat"));
        }
        return true;
    }

private:
    QString m_path;
    QFile m_temp;
    // True once the temp file has become the table.
    bool m_done = false;
};

// Opens the table and takes its write lock for a whole-file change, on the
// file its name leads to now and once no cut-short command has it half
// written.
bool openExclusive(DbfTable* table, const QString& path, QString* error)
{
    const QFileInfo file(path);
    // Each round reopens the table, because another writer or recovery may have put a new file
    // under the name.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!table->open(path, error)) {
            return false;
        }
        if (!platform::lockRange(table->handle(), lock_bytes::Write, 1, platform::LockKind::Exclusive,
                                 ExclusiveWaitMs)) {
            return fail(error, path, QStringLiteral("tabelul este folosit de alt utilizator"));
        }
        if (platform::stampOf(path).inode != platform::stampOf(table->handle()).inode) {
            // Replaced while we waited.
            continue;
        }
        // A journal naming this table means a command was cut short with the file part written.
        if (!journalNamesTable(file.absolutePath(), file.fileName())) {
            // What was appended while we waited counts too.
            return table->refresh(error);
        }
        // The table is closed before recoverFolder so that this handle does not hold the lock
        // during recovery. The next round opens whatever file recovery leaves.
        table->close();
        QStringList notes;
        if (!recoverFolder(file.absolutePath(), &notes, error)) {
            return false;
        }
    }
    // Reached after five rounds that each found the file replaced or needing recovery.
    return fail(error, path, QStringLiteral("tabelul este folosit de alt utilizator"));
}

// Streams the records of a table through convert, which appends the bytes
// of the new record (or nothing, to drop it).
template <typename Convert>
bool copyRecords(DbfTable& table, Replacement& out, quint32* written, QString* error, Convert convert)
{
    const int length = table.recordLength();
    // At least 1, so a record longer than ChunkBytes still moves the loop on. A 4000-byte record
    // gives 262 records per chunk.
    const quint32 perChunk = quint32(std::max<qint64>(1, ChunkBytes / length));
    QByteArray chunk;
    QByteArray converted;
    *written = 0;
    // Record numbers start at 1; each chunk starts perChunk records after the one before.
    for (quint32 first = 1; first <= table.recordCount(); first += perChunk) {
        const quint32 n = table.readRecords(first, perChunk, &chunk, error);
        // A chunk that yields no records ends the whole copy as a failure.
        if (n == 0) {
            return false;
        }
        converted.clear();
        for (quint32 k = 0; k < n; ++k) {
            const char* record = chunk.constData() + qint64(k) * length;
            const qsizetype before = converted.size();
            if (!convert(first + k, record, &converted, error)) {
                return false;
            }
            // A record counts only if convert added bytes, so dropped records are left out of the
            // count stamped in the header.
            if (converted.size() > before) {
                ++*written;
            }
        }
        if (!out.write(converted, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool createTableFile(const QString& path, const FieldList& fields, QString* error)
{
    QString problem;
    if (!validateFields(fields, &problem)) {
        return fail(error, path, problem);
    }
    QFile file(path);
    // NewOnly refuses an existing file; the message tells that case apart from other open errors.
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
        return fail(error, path,
                    file.exists() ? QStringLiteral("fisierul exista deja")
                                  : QStringLiteral("nu se poate crea (%1)").arg(file.errorString()));
    }
    // The end-of-file byte follows the header directly, because a new table has no records.
    QByteArray bytes = buildHeader(fields, Windows1250Driver);
    bytes.append(EndOfFile);
    if (file.write(bytes) != bytes.size() || !file.flush() || !platform::syncFile(file.handle())) {
        // The error text is kept before close and remove, which can replace it.
        const QString why = file.errorString();
        file.close();
        // The partial file is removed so that a later NewOnly create is not blocked by it.
        file.remove();
        return fail(error, path, QStringLiteral("nu se poate scrie (%1)").arg(why));
    }
    // The folder sync result is ignored; the file itself is already written and synced.
    platform::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool packTableFile(const QString& path, QString* error)
{
    DbfTable table;
    if (!openExclusive(&table, path, error)) {
        return false;
    }
    // The old header is copied whole, field descriptors included, because packing keeps the column
    // layout.
    QByteArray head(table.header().headerLength, '\0');
    if (!platform::readAt(table.handle(), 0, head.data(), head.size())) {
        return fail(error, path, QStringLiteral("antetul nu se poate citi"));
    }
    Replacement out(path);
    quint32 kept = 0;
    const int length = table.recordLength();
    if (!out.open(error) || !out.write(head, error) ||
        !copyRecords(table, out, &kept, error,
                     [length](quint32, const char* record, QByteArray* into, QString*) {
                         // Records that are not deleted are copied byte for byte.
                         if (!DbfTable::isDeleted(record)) {
                             into->append(record, length);
                         }
                         return true;
                     }) ||
        !out.write(QByteArray(1, EndOfFile), error)) {
        return false;
    }
    // Only the fixed part is rewritten: 120 records with 20 deleted are stamped as 100, with
    // today's date and the change counter raised by one.
    QByteArray fixed = head.left(header_offsets::FixedSize);
    stampHeader(fixed.data(), kept, QDate::currentDate(), table.header().changeCounter + 1);
    // Production index files are never kept: no index is ever looked for.
    fixed[header_offsets::ProductionIndex] = 0;
    return out.patch(0, fixed, error) && out.commit(error);
}

bool restructureTableFile(const QString& path, const FieldList& fields,
                          const QHash<QString, QString>& renames, QString* error)
{
    QString problem;
    if (!validateFields(fields, &problem)) {
        return fail(error, path, problem);
    }
    DbfTable table;
    if (!openExclusive(&table, path, error)) {
        return false;
    }
    // The old language driver is kept, or Windows1250Driver is used when the old header has 0.
    const QByteArray head = buildHeader(
        fields, table.header().languageDriver == 0 ? Windows1250Driver : table.header().languageDriver);
    Header target;
    // The built header is parsed back to get the new field layout and record length, sized as a
    // file holding the header plus one end-of-file byte.
    const HeaderCheck check = parseHeader(head, head.size() + 1, &target);
    if (!check.fatal.isEmpty()) {
        return fail(error, path, check.fatal);
    }
    // For each new column, the old column it takes its values from.
    std::vector<int> sources;
    // The source is the renames value whose key matches the new name, ignoring case; otherwise it
    // is the same name. With renames {"PRET": "PRETV"}, new PRET reads old PRETV. A name that is
    // not found gives a negative index.
    for (const FieldSpec& f : fields) {
        QString from = f.name;
        for (auto it = renames.begin(); it != renames.end(); ++it) {
            if (it.key().compare(f.name, Qt::CaseInsensitive) == 0) {
                from = it.value();
            }
        }
        sources.push_back(table.header().fieldIndex(from));
    }
    const CodePage& codePage = table.codePage();
    const QList<Field>& oldFields = table.fields();
    const int newLength = target.recordLength;
    Replacement out(path);
    quint32 written = 0;
    FieldValue value;
    const bool copied =
        out.open(error) && out.write(head, error) &&
        copyRecords(table, out, &written, error,
                    [&](quint32 recno, const char* record, QByteArray* into, QString* why) {
                        if (DbfTable::isDeleted(record)) {
                            return true;
                        }
                        // Starts as all spaces, so columns with no source stay blank and the
                        // leading dBase deletion flag reads as not deleted.
                        QByteArray fresh(newLength, ' ');
                        for (int i = 0; i < target.fields.size(); ++i) {
                            if (sources[i] < 0) {
                                continue;
                            }
                            decodeField(oldFields.at(sources[i]), record, codePage, table.memo(), &value);
                            QString message;
                            // With TextFit::Refuse a value that does not fit fails the whole
                            // change and names the record number. The Replacement then deletes its
                            // temp file and the old table stays as it was.
                            if (!encodeField(target.fields.at(i), value, codePage, fresh.data(), &message,
                                             TextFit::Refuse)) {
                                return fail(why, path,
                                            QStringLiteral("inregistrarea %1: %2").arg(recno).arg(message));
                            }
                        }
                        into->append(fresh);
                        return true;
                    }) &&
        out.write(QByteArray(1, EndOfFile), error);
    if (!copied) {
        return false;
    }
    QByteArray fixed = head.left(header_offsets::FixedSize);
    stampHeader(fixed.data(), written, QDate::currentDate(), table.header().changeCounter + 1);
    return out.patch(0, fixed, error) && out.commit(error);
}

bool clearProductionIndexFlag(const QString& path, QString* error)
{
    QFile file(path);
    // ExistingOnly keeps a missing path from being created. This function takes no lock and
    // changes the one byte in place.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        return fail(error, path, QStringLiteral("nu se poate deschide (%1)").arg(file.errorString()));
    }
    if (file.size() < header_offsets::FixedSize) {
        return fail(error, path, QStringLiteral("fisierul este prea scurt pentru un tabel dBase"));
    }
    char flag = 0;
    if (!file.seek(header_offsets::ProductionIndex) || !file.getChar(&flag)) {
        return fail(error, path, file.errorString());
    }
    // The byte is written only when it is set, so an already clear file is left untouched.
    if (flag != 0 && (!file.seek(header_offsets::ProductionIndex) || !file.putChar(0))) {
        return fail(error, path, QStringLiteral("scrierea a esuat (%1)").arg(file.errorString()));
    }
    return true;
}

} // namespace dbase
