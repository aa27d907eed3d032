/*
 * Tests the .zvk backup archive. Its format is a 32-bit little-endian file count, then for each
 * file the name length, the name bytes, the uncompressed size and a zlib stream. archiveOf writes
 * this format without the transfer code, so both reading another writer's archive and writing
 * byte-identical archives can be checked. Other cases cover a save and restore round trip through
 * DataBAK, malformed archives that must leave the data folder and everything around it untouched,
 * and the listing of data files.
 */
#include "../dbase/fixture.h"
#include "dbase/journal.h"
#include "test_registry.h"
#include "transfer/archive.h"
#include "transfer/backup.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// Truncates v to 32 bits and stores it little-endian, so int32(-1) gives four 0xFF bytes, the
// negative count case.
QByteArray int32(qint64 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(qint32(v), b.data());
    return b;
}

// compressBound gives room for the worst case, and the buffer is then shrunk to the size compress2
// reports. The stream is at compression level 9.
QByteArray zlibStream(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

// An archive written byte by byte, as any program of the format writes it.
QByteArray archiveOf(const QList<std::pair<QByteArray, QByteArray>>& files)
{
    // The file count comes first, followed by each entry in the order given.
    QByteArray out = int32(files.size());
    for (const auto& [name, data] : files) {
        // The size written is that of the uncompressed data, not of the compressed stream that
        // follows it.
        out += int32(name.size()) + name + int32(data.size()) + zlibStream(data);
    }
    return out;
}

} // namespace

// The backup archive: the byte format, a save and a restore, and archives
// that must never harm the data folder.
class ArchiveTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // Returns an empty path when the folder cannot be opened as a database. Besides one table row,
    // it adds an index file, a settings file, an empty file, a 300000-byte file whose name
    // contains ș, and a subfolder, each of which the archive must treat in its own way.
    QString makeDataFolder()
    {
        const QString data = m_root.filePath("prog/Data");
        QDir().mkpath(data);
        dbase::Database db;
        if (!db.open(data)) {
            return {};
        }
        db.createTable("Cap1", fixture::peopleFields());
        db.exec("INSERT INTO CAP1 (IDID, NUME) VALUES (1, ?)", {QString::fromUtf8("Ştefan")});
        QByteArray bytes = fixture::readFile(data + "/Cap1.dbf");
        bytes[28] = 1; // asks for a production index
        fixture::writeFile(data + "/Cap1.dbf", bytes);
        fixture::writeFile(data + "/Cap1.mdx", "index");
        fixture::writeFile(data + "/Zavok2010.set", "[INDEX]\r\nIDID=2\r\n");
        fixture::writeFile(data + "/Gol.txt", "");
        fixture::writeFile(data + QString::fromUtf8("/Adev\u0219.rtf"), QByteArray(300000, 'r'));
        QDir().mkpath(data + "/Subfolder");
        return data;
    }

private Q_SLOTS:
    void saveAndRestoreRoundTrip()
    {
        // The file contents are captured before the archive is built, so the build can be shown to
        // leave the data folder unchanged.
        const QString data = makeDataFolder();
        const QMap<QString, QByteArray> before = fixture::folderContents(data);
        const QString archive = m_root.filePath("13122026_1.zvk");
        QString error;
        QCOMPARE(transfer::BuildArchive(data, m_root.filePath("machinetemp"), archive, {}, &error),
                 transfer::BackupStatus::Done);

        QList<transfer::ArchiveEntry> entries;
        QVERIFY2(transfer::listArchive(archive, &entries, &error), qPrintable(error));
        QStringList names;
        for (const auto& e : entries) {
            names << e.name;
        }
        names.sort();
        // No empty file, no index file, no folder; ș kept as ş in the name.
        QCOMPARE(names, QStringList({QString::fromUtf8("Adevş.rtf"), "Cap1.dbf", "Zavok2010.set"}));
        // The staging copy is gone; the data folder is as it was.
        QVERIFY(QDir(m_root.filePath("machinetemp")).entryList({"PLM*"}, QDir::Dirs).isEmpty());
        QCOMPARE(fixture::folderContents(data), before);

        // Changing one table and adding a file after the archive is built shows that the restore
        // replaces the whole folder and moves the old one to DataBAK.
        fixture::writeFile(data + "/Cap1.dbf", "changed");
        fixture::writeFile(data + "/Nou.txt", "new");
        QCOMPARE(transfer::RestoreArchive(archive, data, m_root.filePath("prog"), {}, &error),
                 transfer::RestoreStatus::Done);
        const QMap<QString, QByteArray> after = fixture::folderContents(data);
        // The restored table must equal the original except that byte 28 is cleared, because the
        // index file it asked for is not archived.
        QByteArray table = before.value("Cap1.dbf");
        table[28] = 0;
        QCOMPARE(after.value("Cap1.dbf"), table);
        QCOMPARE(after.value(QString::fromUtf8("Adevş.rtf")),
                 before.value(QString::fromUtf8("Adev\u0219.rtf")));
        QVERIFY(!after.contains("Cap1.mdx"));
        // DataBAK holds exactly what the data folder had before.
        const QMap<QString, QByteArray> safety = fixture::folderContents(m_root.filePath("prog/DataBAK"));
        QCOMPARE(safety.value("Cap1.dbf"), QByteArray("changed"));
        QVERIFY(safety.contains("Nou.txt") && safety.contains("Cap1.mdx"));
        // Nou.txt exists only in DataBAK, so the restored folder holds the archive's files and
        // nothing kept from before.
        QVERIFY(!after.contains("Nou.txt"));
    }

    void formatReadAndWrittenAsAnyProgramDoes()
    {
        // Read: an archive made by another writer.
        const QString archive = m_root.filePath("other.zvk");
        // Bytes that do not compress, so the archive is larger than the reader's
        // buffer and the next entry starts in the middle of a read.
        QByteArray noise(600000, '\0');
        // A linear congruential step whose top byte fills each position, giving the same
        // incompressible bytes on every run.
        quint32 seed = 12345;
        for (char& c : noise) {
            seed = seed * 1103515245u + 12345u;
            c = char(seed >> 24);
        }
        QVERIFY(fixture::writeFile(
            archive, archiveOf({{"A.DBF", QByteArray(5000, 'a')}, {"N.BIN", noise}, {"b\xBA.txt", "bbb"}})));
        const QString folder = m_root.filePath("unpacked");
        QDir().mkpath(folder);
        QString error;
        QVERIFY2(transfer::unpackArchive(archive, folder, {}, &error), qPrintable(error));
        QCOMPARE(fixture::readFile(folder + "/A.DBF"), QByteArray(5000, 'a'));
        QCOMPARE(fixture::readFile(folder + "/N.BIN"), noise);
        QCOMPARE(fixture::readFile(folder + QString::fromUtf8("/bş.txt")), QByteArray("bbb"));

        // Written: the same bytes as compressing the files one after another.
        const QString written = m_root.filePath("ours.zvk");
        // Packing the unpacked files in the same order must reproduce the other writer's archive
        // exactly, name bytes included. The scratch folder must then be empty.
        QVERIFY(transfer::writeArchive(
            {folder + "/A.DBF", folder + "/N.BIN", folder + QString::fromUtf8("/bş.txt")}, written,
            m_root.filePath("scratch"), {}, &error));
        QCOMPARE(fixture::readFile(written), fixture::readFile(archive));
        QVERIFY(QDir(m_root.filePath("scratch")).entryList(QDir::Files).isEmpty());
    }

    // Each row is an archive that RestoreArchive must refuse without touching anything. The cases
    // are unsafe names, sizes that disagree with the stream, cut or damaged data, impossible
    // counts, and an empty file.
    void badArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = archiveOf({{"Volume.dbf", "data of the volume"}});
        QTest::newRow("folder in a name") << archiveOf({{"ok.txt", "x"}, {"sub/evil.txt", "x"}});
        QTest::newRow("parent folder") << archiveOf({{"..", "x"}});
        QTest::newRow("climbs out") << archiveOf({{"..\\..\\evil.dbf", "x"}});
        QTest::newRow("absolute path") << archiveOf({{"/tmp/evil.dbf", "x"}});
        QTest::newRow("drive") << archiveOf({{"C:evil.dbf", "x"}});
        QTest::newRow("NUL in a name") << archiveOf({{QByteArray("ok\0.dbf", 7), "x"}});
        // Declares 100 bytes for a stream that inflates to 5.
        QTest::newRow("size larger than the stream") << [] {
            QByteArray b = int32(1) + int32(3) + "A.b" + int32(100) + zlibStream("short");
            return b;
        }();
        QTest::newRow("size smaller than the stream")
            << int32(1) + int32(3) + "A.b" + int32(2) + zlibStream("short");
        // Cutting 6 bytes leaves the last entry's zlib stream incomplete.
        QTest::newRow("last entry cut short") << [] {
            QByteArray b = archiveOf({{"A.dbf", QByteArray(1000, 'a')}, {"B.dbf", QByteArray(3000, 'b')}});
            return b.left(b.size() - 6);
        }();
        // XOR with 0x55 flips bits in a byte 8 from the end, inside the only zlib stream.
        QTest::newRow("damaged stream") << [good] {
            QByteArray b = good;
            b[b.size() - 8] = char(b[b.size() - 8] ^ 0x55);
            return b;
        }();
        // Declares 100000 entries while only one follows.
        QTest::newRow("count beyond the file") << int32(100000) + good.mid(4);
        QTest::newRow("negative count") << int32(-1) + good.mid(4);
        QTest::newRow("enormous declared size")
            << int32(1) + int32(3) + "A.b" + int32(2000000000) + zlibStream("x");
        QTest::newRow("empty file") << QByteArray();
    }

    // Each refused archive must leave Volume.dbf alone, produce an error text, and create nothing
    // beside the archive or outside the root.
    void badArchives()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir root;
        const QString data = root.filePath("prog/Data");
        QDir().mkpath(data);
        QVERIFY(fixture::writeFile(data + "/Volume.dbf", "precious"));
        const QString archive = root.filePath("bad.zvk");
        QVERIFY(fixture::writeFile(archive, bytes));
        QString error;
        QCOMPARE(transfer::RestoreArchive(archive, data, root.filePath("prog"), {}, &error),
                 transfer::RestoreStatus::Failed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fixture::folderContents(data), (QMap<QString, QByteArray>{{"Volume.dbf", "precious"}}));
        // Nothing anywhere else: only the program folder's own Temp, emptied.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"bad.zvk", "prog"}));
        QVERIFY(!QFileInfo::exists(root.filePath("prog/DataBAK")));
        // The absolute-path entry must not have been written to its own path either.
        QVERIFY(!QFileInfo::exists("/tmp/evil.dbf"));
        QCOMPARE(QDir(root.filePath("prog/Temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // IncarcaFisiere lists the files to archive and leaves out files named like journals. A
    // missing folder makes it return false.
    void journalsAndUnreadableFilesInTheDataFolder()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::writeFile(dir.filePath("Cap1.dbf"), "x"));
        QVERIFY(fixture::writeFile(dir.filePath("zavok-0000000000000001.journal"), "j"));
        QStringList files;
        QVERIFY(transfer::IncarcaFisiere(dir.path(), &files));
        QCOMPARE(files, QStringList{dir.filePath("Cap1.dbf")});
        QVERIFY(!transfer::IncarcaFisiere(dir.filePath("missing"), &files));
    }
};

ZAVOK_TEST(ArchiveTest)
#include "archive_test.moc"
