#include "dbase/memo_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace dbase {

namespace {

// No memo of a register is anywhere near this; it bounds what a damaged
// length can make us read.
constexpr qint64 MaxMemoBytes = 16 * 1024 * 1024;

} // namespace

QString MemoFile::locate(const QString& tablePath, quint8 tableVersion)
{
    const QFileInfo info(tablePath);
    const bool fox =
        tableVersion == 0xF5 || tableVersion == 0x30 || tableVersion == 0x31 || tableVersion == 0xFB;
    const QString wanted = info.completeBaseName() + (fox ? QStringLiteral(".fpt") : QStringLiteral(".dbt"));
    const QStringList entries = info.dir().entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            return info.dir().filePath(entry);
        }
    }
    return {};
}

bool MemoFile::open(const QString& path, quint8 tableVersion, QString* error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error =
                QStringLiteral("fisierul memo %1 nu se poate deschide: %2").arg(path, m_file.errorString());
        }
        return false;
    }
    m_size = m_file.size();
    const QByteArray head = m_file.read(512);
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    if (path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive)) {
        m_kind = Kind::FoxPro;
        m_blockSize = head.size() >= 8 ? qFromBigEndian<quint16>(b + 6) : 64;
        if (m_blockSize == 0) {
            m_blockSize = 64;
        }
    } else if (tableVersion == 0x8B || tableVersion == 0x8E || tableVersion == 0xCB) {
        m_kind = Kind::DBase4;
        m_blockSize = head.size() >= 22 ? qFromLittleEndian<quint16>(b + 20) : 512;
        if (m_blockSize == 0) {
            m_blockSize = 512;
        }
    } else {
        m_kind = Kind::DBase3;
        m_blockSize = 512;
    }
    return true;
}

QByteArray MemoFile::read(quint32 block) const
{
    const qint64 start = qint64(block) * m_blockSize;
    if (block == 0 || start >= m_size || !m_file.seek(start)) {
        return {};
    }
    if (m_kind == Kind::FoxPro) {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8) {
            return {};
        }
        const quint32 length = qFromBigEndian<quint32>(head.constData() + 4);
        const qint64 n = std::min<qint64>({qint64(length), m_size - start - 8, MaxMemoBytes});
        return n > 0 ? m_file.read(n) : QByteArray();
    }
    if (m_kind == Kind::DBase4) {
        const QByteArray head = m_file.read(8);
        if (head.size() == 8 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xFF) {
            const quint32 length = qFromLittleEndian<quint32>(head.constData() + 4);
            const qint64 n = std::min<qint64>({qint64(length) - 8, m_size - start - 8, MaxMemoBytes});
            return n > 0 ? m_file.read(n) : QByteArray();
        }
        m_file.seek(start);
    }
    // dBase III: the text runs to the end-of-file marker.
    QByteArray out;
    while (out.size() < MaxMemoBytes) {
        const QByteArray chunk = m_file.read(m_blockSize);
        if (chunk.isEmpty()) {
            break;
        }
        const int end = int(chunk.indexOf(char(0x1A)));
        if (end >= 0) {
            out.append(chunk.left(end));
            break;
        }
        out.append(chunk);
    }
    return out;
}

} // namespace dbase
