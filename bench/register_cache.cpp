#include "register_cache.h"

#include "engine_writer.h"
#include "sqlite_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

bool copyFolder(const QString& from, const QString& to, QString* error)
{
    if (!QDir().mkpath(to)) {
        *error = u"cannot create "_s + to;
        return false;
    }
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(name), QDir(to).filePath(name))) {
            *error = u"cannot copy "_s + source.filePath(name);
            return false;
        }
    }
    return true;
}

} // namespace

RegisterCache::RegisterCache(const QString& base, const GeneratorOptions& options)
    : m_root(QDir(base).filePath(
          u"%1h-s%2-g%3"_s.arg(options.households).arg(options.seed).arg(RegisterGenerator::Version)))
{
}

QString RegisterCache::folder() const
{
    return QDir(m_root).filePath(u"register"_s);
}

QString RegisterCache::anchorFile() const
{
    return QDir(m_root).filePath(u"anchor.sqlite"_s);
}

QString RegisterCache::markerFile() const
{
    return QDir(m_root).filePath(u"complete.ini"_s);
}

QString RegisterCache::workRoot() const
{
    return QDir(m_root).filePath(u"run"_s);
}

bool RegisterCache::load(RegisterInfo* info) const
{
    if (!QFile::exists(markerFile())) {
        return false;
    }
    const QSettings marker(markerFile(), QSettings::IniFormat);
    info->rows = marker.value(u"rows"_s).toLongLong();
    info->generated = false;
    return info->rows > 0;
}

bool RegisterCache::build(RegisterGenerator& generator, RegisterInfo* info, QString* error)
{
    // The marker goes last, so an interrupted run leaves no usable register.
    if (QDir(m_root).exists() && !QDir(m_root).removeRecursively()) {
        *error = u"cannot clear "_s + m_root;
        return false;
    }
    QDir().mkpath(m_root);

    QElapsedTimer timer;
    timer.start();
    EngineWriter ours;
    SqliteWriter anchor;
    if (!ours.create(folder())) {
        *error = ours.lastError();
        return false;
    }
    if (!anchor.create(anchorFile())) {
        *error = anchor.lastError();
        return false;
    }
    if (!generator.generate({&ours, &anchor}, error)) {
        return false;
    }
    ours.finish();
    anchor.finish();

    info->rows = generator.rowCount();
    info->generated = true;
    info->seconds = double(timer.nsecsElapsed()) / 1e9;
    info->oursSeconds = double(ours.elapsed()) / 1e9;
    info->anchorSeconds = double(anchor.elapsed()) / 1e9;

    QSettings marker(markerFile(), QSettings::IniFormat);
    marker.setValue(u"rows"_s, info->rows);
    marker.setValue(u"seconds"_s, info->seconds);
    marker.sync();
    return marker.status() == QSettings::NoError;
}

bool RegisterCache::makeWorkCopy(QString* folder, QString* anchorFile, QString* error) const
{
    removeWorkCopy();
    *folder = QDir(workRoot()).filePath(u"register"_s);
    *anchorFile = QDir(workRoot()).filePath(u"anchor.sqlite"_s);
    if (!copyFolder(this->folder(), *folder, error)) {
        return false;
    }
    if (!QFile::copy(this->anchorFile(), *anchorFile)) {
        *error = u"cannot copy "_s + this->anchorFile();
        return false;
    }
    return true;
}

void RegisterCache::removeWorkCopy() const
{
    QDir(workRoot()).removeRecursively();
}

qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        total += file.size();
    }
    return total;
}

} // namespace bench
