#include "dbase/journal.h"

#include "dbase/commit_lock.h"
#include "platform/file_ops.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace dbase {

namespace {

// Version 1 kept no bytes after the last record, version 2 only whole
// records; their journals still roll back. Version 3 gives each image its
// length: a record, or its deletion flag alone.
const QByteArray MagicV1 = QByteArrayLiteral("ZVKJRN01");
const QByteArray MagicV2 = QByteArrayLiteral("ZVKJRN02");
const QByteArray Magic = QByteArrayLiteral("ZVKJRN03");
const QByteArray EndMark = QByteArrayLiteral("ZVKJEND1");
const QString TempSuffix = QStringLiteral(".tmp");

constexpr quint64 ChecksumStart = 1469598103934665603ULL;

quint64 checksum(const char* data, qsizetype size, quint64 hash = ChecksumStart)
{
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= uchar(data[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Passes what a journal's stream writes on to its file in large pieces and
// keeps the checksum of every byte on the way: the journal of a big command
// is never held whole in memory.
class JournalSink : public QIODevice
{
public:
    explicit JournalSink(QIODevice* out) : m_out(out) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    quint64 checksum() const { return m_hash; }
    // The bytes after the checksum are not part of it.
    void stopChecksum() { m_hashing = false; }
    bool flushAll()
    {
        const bool ok = m_out->write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
        return ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_hashing) {
            m_hash = dbase::checksum(data, size, m_hash);
        }
        m_buffer.append(data, size);
        if (m_buffer.size() >= FlushBytes && !flushAll()) {
            return -1;
        }
        return size;
    }

private:
    static constexpr qsizetype FlushBytes = 1 << 20;
    QIODevice* m_out;
    QByteArray m_buffer;
    quint64 m_hash = ChecksumStart;
    bool m_hashing = true;
};

bool writeJournal(const FolderJournal& journal, QIODevice* device)
{
    JournalSink sink(device);
    QDataStream out(&sink);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(Magic.constData(), int(Magic.size()));
    out << journal.primaryPath << journal.secondaryPaths << quint32(journal.tables.size());
    for (const TableJournal& table : journal.tables) {
        out << table.fileName << qint64(table.originalSize) << table.fixedHeader << qint32(table.recordLength)
            << quint32(table.images.size());
        for (const auto& [recno, image] : table.images) {
            out << recno << qint32(image.size());
            out.writeRawData(image.constData(), int(image.size()));
        }
        out << qint64(table.tailOffset) << table.tail;
    }
    sink.stopChecksum();
    out << sink.checksum();
    out.writeRawData(EndMark.constData(), int(EndMark.size()));
    return out.status() == QDataStream::Ok && sink.flushAll();
}

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Takes the lock of a file whose owner has gone: a journal whose writer
// died, or the work file of a dead pack. False when its owner still holds
// it, or when the name no longer leads to the file that was locked (its
// owner removed it meanwhile).
bool takeAbandoned(const QString& path, QFile* file, int waitMs)
{
    file->setFileName(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        return false;
    }
    if (!platform::lockRange(file->handle(), WorkFileLockByte, 1, platform::LockKind::Exclusive, waitMs) ||
        platform::stampOf(path).inode != platform::stampOf(file->handle()).inode) {
        file->close();
        return false;
    }
    return true;
}

// Removes a file while its lock is still held, so nobody takes the name for
// a file of their own in between.
void removeHeld(QFile* file, const QString& path)
{
    QFile::remove(path);
    platform::syncFolder(QFileInfo(path).absolutePath());
    file->close();
}

// Opens a table of a journal and takes its write lock, on the file its name
// leads to now.
bool lockForRollback(const QString& folder, const TableJournal& table, QFile* file, int lockWaitMs,
                     QString* error)
{
    const QString path = QDir(folder).filePath(table.fileName);
    file->setFileName(path);
    // A table is never made by opening it: one that is gone stays gone.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        return fail(error,
                    QStringLiteral("%1: nu se poate deschide pentru anularea modificarilor neterminate (%2)")
                        .arg(native(path), file->errorString()));
    }
    if (!platform::lockRange(file->handle(), lock_bytes::Write, 1, platform::LockKind::Exclusive,
                             lockWaitMs)) {
        return fail(error,
                    QStringLiteral("%1: tabelul este folosit de alt utilizator; modificarile neterminate "
                                   "vor fi anulate la o deschidere urmatoare")
                        .arg(native(path)));
    }
    if (platform::stampOf(path).inode != platform::stampOf(file->handle()).inode) {
        return fail(error,
                    QStringLiteral("%1: fisierul a fost inlocuit; modificarile neterminate nu se pot anula")
                        .arg(native(path)));
    }
    return true;
}

// Puts back the tables of one journal: all of them or, when one cannot be
// locked, none.
bool rollBackJournal(const QString& path, const FolderJournal& journal, int lockWaitMs, QStringList* notes,
                     QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The tables first, then the readers kept out: readers never wait while
    // we wait for a table.
    std::vector<std::unique_ptr<QFile>> files;
    for (const TableJournal& table : journal.tables) {
        // A table deleted since has nothing left to put back; creating it
        // again would only bring back a file of blanks.
        if (!QFileInfo::exists(QDir(folder).filePath(table.fileName))) {
            if (notes) {
                notes->append(QStringLiteral("%1: tabelul nu mai exista; modificarile lui neterminate nu "
                                             "mai pot fi anulate")
                                  .arg(table.fileName));
            }
            files.push_back(nullptr);
            continue;
        }
        files.push_back(std::make_unique<QFile>());
        if (!lockForRollback(folder, table, files.back().get(), lockWaitMs, error)) {
            return false;
        }
    }
    CommitLock lock(folder);
    if (!lock.lockExclusive(lockWaitMs, error)) {
        return false;
    }
    for (int i = 0; i < journal.tables.size(); ++i) {
        const TableJournal& table = journal.tables.at(i);
        if (!files[size_t(i)]) {
            continue;
        }
        if (!restoreTable(files[size_t(i)]->handle(), table, error) ||
            !platform::syncFile(files[size_t(i)]->handle())) {
            return fail(error, QStringLiteral("%1: anularea modificarilor neterminate a esuat (%2)")
                                   .arg(native(files[size_t(i)]->fileName()), qt_error_string(errno)));
        }
        if (notes) {
            notes->append(QStringLiteral("%1: modificarile neterminate au fost anulate").arg(table.fileName));
        }
    }
    // Closing the files lets their locks go.
    return true;
}

bool recoverJournal(const QString& path, int lockWaitMs, QStringList* notes, QString* error)
{
    QFile file;
    if (!takeAbandoned(path, &file, 0)) {
        // Its writer is at work, another process is putting it back, or it is gone.
        return true;
    }
    FolderJournal journal;
    if (!parseJournal(file.readAll(), &journal)) {
        // Never given its name whole (an older version wrote it in place):
        // no table was touched yet.
        removeHeld(&file, path);
        return true;
    }
    if (!journal.primaryPath.isEmpty() && !QFileInfo::exists(journal.primaryPath)) {
        // The primary is removed at the commit point: the transaction
        // committed and this journal is only left over.
        removeHeld(&file, path);
        return true;
    }
    if (!rollBackJournal(path, journal, lockWaitMs, notes, error)) {
        return false;
    }
    for (const QString& secondary : journal.secondaryPaths) {
        QFile other;
        if (!takeAbandoned(secondary, &other, lockWaitMs)) {
            if (!QFileInfo::exists(secondary)) {
                continue;
            }
            return fail(error,
                        QStringLiteral("%1: jurnalul este folosit de alt proces; modificarile neterminate "
                                       "vor fi anulate la o deschidere urmatoare")
                            .arg(native(secondary)));
        }
        FolderJournal second;
        if (parseJournal(other.readAll(), &second) &&
            !rollBackJournal(secondary, second, lockWaitMs, notes, error)) {
            return false;
        }
        removeHeld(&other, secondary);
    }
    // The primary last: while it is there, its secondaries are undone too.
    removeHeld(&file, path);
    return true;
}

// Work files of journals not yet in place and of packs and restructures.
bool isWorkFile(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(zavok-[0-9a-f]{16}\.journal|.+\.dbf\.[0-9a-f]{8})\.tmp$)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

bool isPlacedJournal(QStringView fileName)
{
    return fileName.startsWith(u"zavok-", Qt::CaseInsensitive) &&
           fileName.endsWith(u".journal", Qt::CaseInsensitive);
}

// The journals in place in the folder, by name. Every write looks here for
// each table it takes, so the folder's list is read as it is.
QStringList placedJournals(const QString& folder)
{
    QStringList names;
    for (const QString& name : platform::fileNamesStartingWith(folder, QStringLiteral("zavok-"))) {
        if (isPlacedJournal(name)) {
            names << name;
        }
    }
    names.sort();
    return names;
}

} // namespace

QByteArray serializeJournal(const FolderJournal& journal)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeJournal(journal, &buffer);
    return bytes;
}

bool parseJournal(const QByteArray& bytes, FolderJournal* journal)
{
    const qsizetype tail = EndMark.size() + qsizetype(sizeof(quint64));
    const int version = bytes.startsWith(Magic)     ? 3
                        : bytes.startsWith(MagicV2) ? 2
                        : bytes.startsWith(MagicV1) ? 1
                                                    : 0;
    if (bytes.size() < Magic.size() + tail || version == 0 || !bytes.endsWith(EndMark)) {
        return false;
    }
    const quint64 stored = qFromLittleEndian<quint64>(bytes.constData() + bytes.size() - tail);
    if (stored != checksum(bytes.constData(), bytes.size() - tail)) {
        return false;
    }
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(int(Magic.size()));
    quint32 tables = 0;
    in >> journal->primaryPath >> journal->secondaryPaths >> tables;
    journal->tables.clear();
    for (quint32 t = 0; t < tables && in.status() == QDataStream::Ok; ++t) {
        TableJournal table;
        qint32 recordLength = 0;
        quint32 images = 0;
        in >> table.fileName >> table.originalSize >> table.fixedHeader >> recordLength >> images;
        table.recordLength = recordLength;
        if (recordLength <= 0 || table.fixedHeader.size() != header_offsets::FixedSize ||
            table.fileName.contains(u'/') || table.fileName.contains(u'\\')) {
            return false;
        }
        for (quint32 i = 0; i < images && in.status() == QDataStream::Ok; ++i) {
            quint32 recno = 0;
            qint32 length = recordLength;
            in >> recno;
            if (version >= 3) {
                in >> length;
            }
            if (length <= 0 || length > recordLength) {
                return false;
            }
            QByteArray image(length, '\0');
            if (in.readRawData(image.data(), length) != length) {
                return false;
            }
            table.images.emplace_back(recno, image);
        }
        if (version >= 2) {
            qint64 tailOffset = 0;
            in >> tailOffset >> table.tail;
            table.tailOffset = tailOffset;
            if (tailOffset < 0 || tailOffset + table.tail.size() > table.originalSize) {
                return false;
            }
        }
        journal->tables.append(table);
    }
    return in.status() == QDataStream::Ok;
}

QString newJournalPath(const QString& folder)
{
    const quint64 id = QRandomGenerator::system()->generate64();
    return QDir(folder).filePath(QStringLiteral("zavok-%1.journal").arg(id, 16, 16, QLatin1Char('0')));
}

bool isJournalFile(const QString& fileName)
{
    QString name = fileName;
    if (name.endsWith(TempSuffix, Qt::CaseInsensitive)) {
        name.chop(TempSuffix.size());
    }
    return name.startsWith(QLatin1String("zavok-"), Qt::CaseInsensitive) &&
           name.endsWith(QLatin1String(".journal"), Qt::CaseInsensitive);
}

JournalFile::JournalFile(const QString& path) : m_path(path), m_tempPath(path + TempSuffix) {}

JournalFile::~JournalFile()
{
    if (m_file.isOpen() && !m_published) {
        QFile::remove(m_tempPath);
    }
    // Closing lets the lock go: a journal left in place is now for recovery.
    m_file.close();
}

bool JournalFile::write(const FolderJournal& journal, QString* error)
{
    auto failed = [&] {
        return fail(error, QStringLiteral("%1: jurnalul tranzactiei nu poate fi scris (%2)")
                               .arg(native(m_path), m_file.errorString()));
    };
    // Recovery removes the work files it can lock: one it took between our
    // creating and locking it is made again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        m_file.setFileName(m_tempPath);
        if (m_file.open(QIODevice::NewOnly | QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            if (platform::lockRange(m_file.handle(), WorkFileLockByte, 1, platform::LockKind::Exclusive, 0) &&
                platform::stampOf(m_tempPath).inode == platform::stampOf(m_file.handle()).inode) {
                break;
            }
            m_file.close();
        }
        QThread::msleep(1);
    }
    if (!m_file.isOpen()) {
        return failed();
    }
    // Flushed once it has its name, together with that name.
    if (!writeJournal(journal, &m_file)) {
        return failed();
    }
    return true;
}

bool JournalFile::publish(QString* error)
{
    if (std::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(m_path).constData()) != 0) {
        return fail(error, QStringLiteral("%1: jurnalul tranzactiei nu poate fi pus in locul sau (%2)")
                               .arg(native(m_path), qt_error_string(errno)));
    }
    m_published = true;
    // No table is touched before the journal and its name are on disk. A
    // power loss before that leaves a journal that is not whole, which
    // recovery drops: no table was touched yet.
    if (!platform::syncFileAndFolder(m_file.handle(), QFileInfo(m_path).absolutePath())) {
        return fail(error,
                    QStringLiteral("%1: jurnalul tranzactiei nu poate fi scris pe disc").arg(native(m_path)));
    }
    return true;
}

void JournalFile::remove()
{
    if (!m_file.isOpen()) {
        return;
    }
    QFile::remove(m_published ? m_path : m_tempPath);
    platform::syncFolder(QFileInfo(m_path).absolutePath());
    m_published = true;
    m_file.close();
}

bool restoreTable(int fd, const TableJournal& journal, QString* error)
{
    const int headerLength =
        qFromLittleEndian<quint16>(journal.fixedHeader.constData() + header_offsets::HeaderLength);
    bool ok = platform::resizeFile(fd, journal.originalSize) &&
              platform::writeAt(fd, 0, journal.fixedHeader.constData(), journal.fixedHeader.size());
    for (const auto& [recno, bytes] : journal.images) {
        ok = ok && platform::writeAt(fd, headerLength + qint64(recno - 1) * journal.recordLength,
                                     bytes.constData(), bytes.size());
    }
    ok = ok && platform::writeAt(fd, journal.tailOffset, journal.tail.constData(), journal.tail.size());
    if (!ok) {
        fail(error, QStringLiteral("%1: refacerea starii anterioare a esuat (%2)")
                        .arg(journal.fileName, qt_error_string(errno)));
    }
    return ok;
}

bool journalNamesTable(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    for (const QString& entry : placedJournals(folder)) {
        QFile file(dir.filePath(entry));
        FolderJournal journal;
        if (!file.open(QIODevice::ReadOnly) || !parseJournal(file.readAll(), &journal)) {
            continue;
        }
        if (!journal.primaryPath.isEmpty() && !QFileInfo::exists(journal.primaryPath)) {
            continue;
        }
        for (const TableJournal& table : journal.tables) {
            if (table.fileName.compare(fileName, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool recoverFolder(const QString& folder, QStringList* notes, QString* error, int lockWaitMs)
{
    const QDir dir(folder);
    bool ok = true;
    for (const QString& entry : placedJournals(folder)) {
        QString problem;
        if (!recoverJournal(dir.filePath(entry), lockWaitMs, notes, &problem)) {
            if (ok && error) {
                *error = problem;
            }
            ok = false;
        }
    }
    for (const QString& entry : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden)) {
        QFile file;
        if (isWorkFile(entry) && takeAbandoned(dir.filePath(entry), &file, 0)) {
            removeHeld(&file, dir.filePath(entry));
        }
    }
    return ok;
}

} // namespace dbase
