#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dbase {

// Read access to the memo file of a table: dBase III and dBase IV .dbt, and
// FoxPro .fpt. Memos are only read: they come with foreign tables, never
// with the register's own.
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

    bool open(const QString& path, quint8 tableVersion, QString* error);
    // The bytes of the memo starting at the given block; empty when the
    // block lies outside the file or holds nothing.
    QByteArray read(quint32 block) const;

private:
    mutable QFile m_file;
    Kind m_kind = Kind::DBase3;
    quint32 m_blockSize = 512;
    qint64 m_size = 0;
};

} // namespace dbase
