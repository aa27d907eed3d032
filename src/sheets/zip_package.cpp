/*
 * Keeps a whole .xlsx in memory and opens it with libzip from that buffer, then builds a table of
 * entries, each with its index in the opened archive, its time and, once written, its new bytes.
 * read serves changed entries from memory and inflates the rest through readOriginal, which checks
 * sizes against the limits and adds what it returns to one running total shared by every read of
 * the package, saves included. save reads each unchanged entry again and builds a fresh archive
 * from the table, so the archive must stay open until then; close and open drop the archive, the
 * buffer and any pending change.
 */
#include "sheets/zip_package.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace sheets {

namespace {

QString normalName(const QString& name)
{
    return name.startsWith(u'/') ? name.mid(1) : name;
}

bool setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

} // namespace

ZipPackage::~ZipPackage()
{
    close();
}

void ZipPackage::close()
{
    if (m_zip) {
        // zip_discard frees the read-only archive without writing anything; it must come before
        // m_file is cleared, because the archive's source reads straight from that buffer.
        zip_discard(m_zip);
        m_zip = nullptr;
    }
    m_file.clear();
    m_entries.clear();
    m_bytesRead = 0;
}

bool ZipPackage::open(const QString& path, QString* error)
{
    close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return setError(error, QStringLiteral("Nu pot citi fisierul %1: %2").arg(path, file.errorString()));
    }
    // Checked before readAll, so an oversized file is never loaded.
    if (file.size() > m_limits.fileBytes) {
        return setError(error,
                        QStringLiteral("Fisierul %1 este prea mare pentru un registru de calcul").arg(path));
    }
    m_file = file.readAll();
    if (m_file.isEmpty()) {
        return setError(error, QStringLiteral("Fisierul %1 este gol").arg(path));
    }
    if (m_file.startsWith("\xD0\xCF\x11\xE0")) {
        m_file.clear();
        // Office keeps a password-protected .xlsx inside an OLE2 container too.
        return setError(error,
                        QStringLiteral("Fisierul %1 este criptat sau in formatul Excel 97-2003").arg(path));
    }
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source =
        zip_source_buffer_create(m_file.constData(), zip_uint64_t(m_file.size()), 0, &zerror);
    if (source) {
        // ZIP_CHECKCONS asks libzip for extra consistency checks; when opening fails the source
        // still belongs to the caller and is freed here.
        m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
        if (!m_zip) {
            zip_source_free(source);
        }
    }
    if (!m_zip) {
        const QString why = QString::fromUtf8(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        m_file.clear();
        return setError(error,
                        QStringLiteral("Fisierul %1 nu este un registru .xlsx valid (%2)").arg(path, why));
    }
    zip_error_fini(&zerror);

    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0 || count > m_limits.entries) {
        close();
        return setError(error, QStringLiteral("Fisierul %1 are prea multe parti").arg(path));
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !st.name) {
            close();
            return setError(error, QStringLiteral("Fisierul %1 este deteriorat").arg(path));
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            close();
            return setError(error, QStringLiteral("Fisierul %1 este criptat").arg(path));
        }
        Entry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.index = i;
        entry.directory = entry.name.endsWith(u'/');
        entry.mtime = (st.valid & ZIP_STAT_MTIME) ? qint64(st.mtime) : 0;
        // Names compare without case, so "xl/Workbook.xml" beside "xl/workbook.xml" is refused;
        // find could never reach the second.
        if (find(entry.name)) {
            close();
            return setError(error, QStringLiteral("Fisierul %1 are parti cu acelasi nume").arg(path));
        }
        m_entries.push_back(std::move(entry));
    }
    return true;
}

QStringList ZipPackage::entryNames() const
{
    QStringList names;
    for (const Entry& e : m_entries) {
        names << e.name;
    }
    return names;
}

const ZipPackage::Entry* ZipPackage::find(const QString& name) const
{
    // Only the wanted name loses a leading "/": "/xl/workbook.xml" finds "xl/workbook.xml".
    const QString wanted = normalName(name);
    for (const Entry& e : m_entries) {
        if (e.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return &e;
        }
    }
    return nullptr;
}

ZipPackage::Entry* ZipPackage::find(const QString& name)
{
    return const_cast<Entry*>(std::as_const(*this).find(name));
}

bool ZipPackage::contains(const QString& name) const
{
    return find(name) != nullptr;
}

bool ZipPackage::read(const QString& name, QByteArray* data, QString* error) const
{
    const Entry* entry = find(name);
    if (!entry) {
        return setError(error, QStringLiteral("Lipseste partea %1").arg(name));
    }
    // Changed entries come from memory and never count toward the read total.
    if (entry->changed) {
        *data = entry->data;
        return true;
    }
    return readOriginal(*entry, data, error);
}

bool ZipPackage::readOriginal(const Entry& entry, QByteArray* data, QString* error) const
{
    data->clear();
    if (entry.directory) {
        return true;
    }
    zip_stat_t st;
    if (!m_zip || zip_stat_index(m_zip, zip_uint64_t(entry.index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
        return setError(error, QStringLiteral("Partea %1 este deteriorata").arg(entry.name));
    }
    // A size beyond INT64_MAX is clamped, so it fails the limit check instead of turning negative.
    const qint64 declared = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(INT64_MAX)));
    // The total is tested as what remains, totalBytes - m_bytesRead, so no sum can overflow. With
    // the default limits, after 900 MiB read a 150 MiB entry is refused: 150 is within 200 but
    // above the 124 left.
    if (declared > m_limits.entryBytes || declared > m_limits.totalBytes - m_bytesRead) {
        return setError(error,
                        QStringLiteral("Partea %1 este prea mare (%2 octeti)").arg(entry.name).arg(declared));
    }
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(entry.index), 0);
    if (!file) {
        return setError(error, QStringLiteral("Partea %1 nu poate fi citita: %2")
                                   .arg(entry.name, QString::fromUtf8(zip_strerror(m_zip))));
    }
    // Inflate in chunks and never past the declared size: a forged size
    // field cannot make us hold more than it says.
    char chunk[65536];
    bool ok = true;
    while (true) {
        // Asking one byte past what remains reveals a stream longer than declared: with declared
        // 100 and 100 bytes held, want is 1, and any byte then returned fails the check below.
        const zip_uint64_t want = zip_uint64_t(std::min<qint64>(sizeof chunk, declared - data->size() + 1));
        const zip_int64_t got = zip_fread(file, chunk, want);
        if (got < 0) {
            ok = setError(error, QStringLiteral("Partea %1 este deteriorata: %2")
                                     .arg(entry.name, QString::fromUtf8(zip_file_strerror(file))));
            break;
        }
        if (got == 0) {
            break;
        }
        if (data->size() + got > declared) {
            ok =
                setError(error, QStringLiteral("Partea %1 are mai multe date decat declara").arg(entry.name));
            break;
        }
        data->append(chunk, qsizetype(got));
    }
    zip_fclose(file);
    // Fewer bytes than declared fail too; every failure leaves data empty.
    if (ok && data->size() != declared) {
        ok = setError(error, QStringLiteral("Partea %1 este trunchiata").arg(entry.name));
    }
    if (!ok) {
        data->clear();
        return false;
    }
    m_bytesRead += data->size();
    return true;
}

void ZipPackage::write(const QString& name, const QByteArray& data)
{
    // A name matching without case replaces that entry's content but keeps its stored spelling,
    // its place in the order and its index.
    if (Entry* entry = find(name)) {
        entry->changed = true;
        entry->data = data;
        return;
    }
    Entry entry;
    entry.name = normalName(name);
    entry.changed = true;
    entry.data = data;
    m_entries.push_back(std::move(entry));
}

void ZipPackage::remove(const QString& name)
{
    const QString wanted = normalName(name);
    // Removes every entry matching without case; an absent name is no error.
    std::erase_if(m_entries,
                  [&](const Entry& e) { return e.name.compare(wanted, Qt::CaseInsensitive) == 0; });
}

bool ZipPackage::save(const QString& path, QString* error) const
{
    // Every buffer must live until zip_close has written it.
    std::vector<QByteArray> contents;
    // contents[i] holds the bytes of m_entries[i]. All originals are read before the output is
    // opened, so a failed read leaves path untouched, and since reads come from m_file, path may
    // be the file that was opened.
    contents.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        QByteArray data;
        if (e.changed) {
            data = e.data;
        } else if (!readOriginal(e, &data, error)) {
            return false;
        }
        contents.push_back(std::move(data));
    }

    int code = 0;
    zip_t* out = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!out) {
        zip_error_t zerror;
        zip_error_init_with_code(&zerror, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&zerror));
        zip_error_fini(&zerror);
        return setError(error, QStringLiteral("Nu pot scrie fisierul %1: %2").arg(path, why));
    }
    // The message is taken before zip_discard frees the output without writing it.
    auto fail = [&](const QString& what) {
        const QString why = QString::fromUtf8(zip_strerror(out));
        zip_discard(out);
        return setError(error, QStringLiteral("Nu pot scrie fisierul %1: %2 (%3)").arg(path, what, why));
    };
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.directory) {
            index = zip_dir_add(out, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source =
                zip_source_buffer(out, contents[i].constData(), zip_uint64_t(contents[i].size()), 0);
            if (!source) {
                return fail(e.name);
            }
            index = zip_file_add(out, name.constData(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                // The source passes to the archive only when zip_file_add succeeds, so a failed
                // add frees it.
                zip_source_free(source);
            } else {
                zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
            }
        }
        if (index < 0) {
            return fail(e.name);
        }
        // Unchanged entries keep their original time; others get whatever libzip sets.
        if (!e.changed && e.mtime > 0) {
            zip_file_set_mtime(out, zip_uint64_t(index), time_t(e.mtime), 0);
        }
    }
    // zip_close performs the actual compression and writing of every entry.
    if (zip_close(out) != 0) {
        return fail(QFileInfo(path).fileName());
    }
    return true;
}

} // namespace sheets
