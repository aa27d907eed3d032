#pragma once

#include "store/settings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace transfer {

// The tables of the old program's Data folder that the import reads; it is
// offered only when every one is there.
QStringList OldTableNames();

// The old Data folder named by this machine's settings (key CALE of section
// "19", the old program's folder, and its subfolder Data); empty when it is
// not named, missing, or lacks a table.
QString InstalledOldDataFolder(const store::SettingsLocation& where);
// The folder given, or its subfolder Data, whichever holds the old tables;
// empty when neither does.
QString OldDataFolderIn(const QString& folder);

// The latest year of the old register (MAX(ANUL) of its Identificare); 0
// with error when the tables cannot be read.
int LatestOldYear(const QString& dataFolder, QString* error = nullptr);

// How the old positions are taken: by their old volume and position, or by
// street and house number (as a number).
enum class OldOrder
{
    ByVolume = 0,
    ByStreet = 1
};

// One row of an old table, by upper-case field name.
using OldRow = QHash<QString, QVariant>;

struct OldPosition
{
    QString codid; // the old key, as text
    QString locality;
    int type = 0;
    QString siruta;
    OldRow row; // the whole Identificare row
};

// Every old row of one year that the import reads, grouped by household
// (CODID) or parcel (CODT), loaded once.
class OldRegister
{
public:
    // Progress of the load: one step per table.
    static constexpr int LoadSteps = 13;

    bool load(const QString& dataFolder, int year, OldOrder order, QString* error,
              const std::function<void(int step)>& progress = {});

    const QList<OldPosition>& positions() const { return m_positions; }
    // The rows of an old table ("CAP1") for a household or parcel key, in the
    // order the conversion takes them (Cap1 by COD, Tarlale by CODT, the
    // others as stored).
    QList<OldRow> rows(const QString& table, const QString& key) const;

private:
    QList<OldPosition> m_positions;
    QHash<QString, QHash<QString, QList<OldRow>>> m_rows;
};

// The text of an old key ("17" for 17 or 17.0), so that keys of any type
// match.
QString OldKey(const QVariant& value);

} // namespace transfer
