#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct zip;
struct zip_source;

namespace sheets {

// The zip container of an .xlsx file: entries read on demand with bounds on
// their size, replaced or added in memory, and written out as a new file in
// which every entry nobody changed keeps its content byte for byte.
class ZipPackage
{
public:
    // Far beyond any register workbook; they keep a forged size field or a
    // zip bomb from taking the machine's memory.
    struct Limits
    {
        qint64 fileBytes = 256LL << 20;
        qint64 entryBytes = 200LL << 20;
        qint64 totalBytes = 1LL << 30; // all entries read from one package
        int entries = 10000;
    };

    ZipPackage() = default;
    explicit ZipPackage(const Limits& limits) : m_limits(limits) {}
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool open(const QString& path, QString* error);
    void close();

    // Entry names in the order of the file; part names compare without
    // regard to case and without a leading "/".
    QStringList entryNames() const;
    bool contains(const QString& name) const;
    bool read(const QString& name, QByteArray* data, QString* error) const;
    void write(const QString& name, const QByteArray& data);
    void remove(const QString& name);

    // Writes through a temporary file renamed at the end, so a failed save
    // leaves no half file behind.
    bool save(const QString& path, QString* error) const;

private:
    struct Entry
    {
        QString name;
        qint64 index = -1; // in the opened archive; -1 when added
        bool changed = false;
        bool directory = false;
        QByteArray data; // when changed
        qint64 mtime = 0;
    };

    const Entry* find(const QString& name) const;
    Entry* find(const QString& name);
    bool readOriginal(const Entry& entry, QByteArray* data, QString* error) const;

    Limits m_limits;
    QByteArray m_file;
    zip* m_zip = nullptr;
    std::vector<Entry> m_entries;
    mutable qint64 m_bytesRead = 0;
};

} // namespace sheets
