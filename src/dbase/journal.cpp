#include "dbase/journal.h"

#include "platform/file_ops.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

namespace dbase {

namespace {

const QByteArray Magic = QByteArrayLiteral("ZVKJRN01");
const QByteArray EndMark = QByteArrayLiteral("ZVKJEND1");
constexpr int RecoveryLockWaitMs = 30000;

quint64 checksum(const char* data, qsizetype size)
{
    quint64 hash = 1469598103934665603ULL;
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= uchar(data[i]);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool rollBackTable(const QString& folder, const TableJournal& table, QString* error)
{
    QFile file(QDir(folder).filePath(table.fileName));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("%1: nu se poate deschide pentru refacere (%2)")
                     .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    platform::lockRange(file.handle(), lock_bytes::Write, 1, platform::LockKind::Exclusive,
                        RecoveryLockWaitMs);
    const int headerLength =
        qFromLittleEndian<quint16>(table.fixedHeader.constData() + header_offsets::HeaderLength);
    bool ok = file.resize(table.originalSize) && file.seek(0) &&
              file.write(table.fixedHeader) == table.fixedHeader.size();
    for (const auto& [recno, bytes] : table.images) {
        ok = ok && file.seek(headerLength + qint64(recno - 1) * table.recordLength) &&
             file.write(bytes) == bytes.size();
    }
    ok = ok && platform::syncFile(file.handle());
    platform::unlockRange(file.handle(), lock_bytes::Write, 1);
    if (!ok) {
        *error = QStringLiteral("%1: refacerea a esuat (%2)")
                     .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
    return ok;
}

bool readJournal(const QString& path, FolderJournal* journal)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return parseJournal(file.readAll(), journal);
}

bool rollBackJournal(const QString& path, const FolderJournal& journal, QStringList* notes, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    for (const TableJournal& table : journal.tables) {
        // A table deleted since has nothing left to put back; creating it
        // again would only bring back a file of blanks.
        if (!QFileInfo::exists(QDir(folder).filePath(table.fileName))) {
            if (notes) {
                notes->append(QStringLiteral("%1: tabelul nu mai exista; modificarile lui neterminate nu "
                                             "mai pot fi anulate")
                                  .arg(table.fileName));
            }
            continue;
        }
        if (!rollBackTable(folder, table, error)) {
            return false;
        }
        if (notes) {
            notes->append(QStringLiteral("%1: modificarile neterminate au fost anulate").arg(table.fileName));
        }
    }
    return true;
}

} // namespace

QByteArray serializeJournal(const FolderJournal& journal)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(Magic.constData(), int(Magic.size()));
    out << journal.primaryPath << journal.secondaryPaths << quint32(journal.tables.size());
    for (const TableJournal& table : journal.tables) {
        out << table.fileName << qint64(table.originalSize) << table.fixedHeader << qint32(table.recordLength)
            << quint32(table.images.size());
        for (const auto& [recno, image] : table.images) {
            out << recno;
            out.writeRawData(image.constData(), int(image.size()));
        }
    }
    const quint64 sum = checksum(bytes.constData(), bytes.size());
    out << sum;
    out.writeRawData(EndMark.constData(), int(EndMark.size()));
    return bytes;
}

bool parseJournal(const QByteArray& bytes, FolderJournal* journal)
{
    const qsizetype tail = EndMark.size() + qsizetype(sizeof(quint64));
    if (bytes.size() < Magic.size() + tail || !bytes.startsWith(Magic) || !bytes.endsWith(EndMark)) {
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
            in >> recno;
            QByteArray image(recordLength, '\0');
            if (in.readRawData(image.data(), recordLength) != recordLength) {
                return false;
            }
            table.images.emplace_back(recno, image);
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
    return fileName.startsWith(QLatin1String("zavok-"), Qt::CaseInsensitive) &&
           fileName.endsWith(QLatin1String(".journal"), Qt::CaseInsensitive);
}

bool recoverFolder(const QString& folder, QStringList* notes, QString* error)
{
    const QStringList entries =
        QDir(folder).entryList({QStringLiteral("zavok-*.journal")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        const QString path = QDir(folder).filePath(entry);
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite)) {
            continue;
        }
        // The writer holds this lock for the life of its journal.
        if (!platform::lockRange(file.handle(), 0, 1, platform::LockKind::Exclusive, 0)) {
            continue;
        }
        FolderJournal journal;
        const bool whole = parseJournal(file.readAll(), &journal);
        bool rollBack = whole;
        if (whole && !journal.primaryPath.isEmpty()) {
            // The primary is removed at the commit point: without it, the
            // transaction committed and this journal is only left over.
            rollBack = QFileInfo::exists(journal.primaryPath);
        }
        if (rollBack) {
            if (!rollBackJournal(path, journal, notes, error)) {
                return false;
            }
            for (const QString& secondary : journal.secondaryPaths) {
                FolderJournal other;
                QFile otherFile(secondary);
                if (otherFile.open(QIODevice::ReadWrite) &&
                    platform::lockRange(otherFile.handle(), 0, 1, platform::LockKind::Exclusive, 0) &&
                    parseJournal(otherFile.readAll(), &other)) {
                    if (!rollBackJournal(secondary, other, notes, error)) {
                        return false;
                    }
                    otherFile.remove();
                }
            }
        }
        // Secondaries go after their tables are back, the primary last.
        file.remove();
    }
    return true;
}

} // namespace dbase
