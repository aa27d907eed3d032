#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dbase {

// Read access to the memo file of a table: dBase III and dBase IV .dbt, and
// FoxPro .fpt. Memos are only read: they come with foreign tables, never
// with the register's own. Every read stays inside the file: a memo that
// would run past its end is reported, never cut short or read as empty.
class MemoFile
{
public:
    enum class Kind
    {
        DBase3,
        DBase4,
        FoxPro
    };

    // Finds the memo file beside the table (same stem, .dbt or .fpt, any case).
    static QString locate(const QString& tablePath, quint8 tableVersion);

    // Opens the memo file of the table. When it is missing, cannot be read or
    // has no whole header, the problem is kept and every later read of a
    // memo fails with it.
    bool open(const QString& tablePath, quint8 tableVersion, QString* error);
    QString problem() const { return m_problem; }

    // The bytes of the memo starting at the given block (none for block 0).
    // False, with what is wrong, when the memo does not lie whole in the file.
    bool read(quint32 block, QByteArray* out, QString* error) const;

private:
    bool fail(const QString& what, QString* error) const;
    bool readAt(qint64 offset, qint64 length, QByteArray* out, QString* error) const;
    // dBase III memos run to an end mark (0x1A).
    bool readToEndMark(qint64 start, quint32 block, QByteArray* out, QString* error) const;

    mutable QFile m_file;
    QString m_name;
    QString m_problem;
    Kind m_kind = Kind::DBase3;
    quint32 m_blockSize = 512;
    qint64 m_size = 0;
    // No end mark lies between this offset and the end of the file: found
    // once, so a file without end marks is not scanned again for every row.
    mutable qint64 m_noEndMarkFrom = -1;
};

} // namespace dbase
