#pragma once

// Parcels for the parcel and recalculation tests, written through the
// commands a clerk uses.

#include "chapter_fixture.h"
#include "chapters/parcel_commands.h"

namespace fixture {

struct ParcelFolder : ChapterFolder
{
    // A parcel of `household` (the fixture's own by default) with its area in
    // one zone, written by AddParcel; its RAND is the next free one.
    qint64 addParcel(qint64 area, bool extravilan = false, int category = 1, qint64 tenant = -1,
                     qint64 household = 0, bool autoArenda = false, const QStringList& titulars = {})
    {
        const qint64 owner = household ? household : idid;
        QList<chapters::Parcel> parcels;
        chapters::LoadParcels(db, owner, year, &parcels);
        chapters::ParcelInput input;
        input.rand = QString::number(chapters::NextParcelRand(parcels));
        input.extravilan = extravilan;
        input.category = category;
        input.squareMetres = double(area);
        input.tenant = tenant;
        input.titulars = titulars;
        chapters::Parcel p;
        p.idid = owner;
        p.year = year;
        const common::CommandResult checked = chapters::CheckParcel(input, chapters::UsedRands(parcels), &p);
        if (!checked.done()) {
            qWarning("parcel refused: %s", qPrintable(checked.notice.text));
            return 0;
        }
        const common::CommandResult added = chapters::AddParcel(db, context, autoArenda, p);
        if (!added.done()) {
            qWarning("parcel not added: %s", qPrintable(added.notice.text));
            return 0;
        }
        return p.rand;
    }

    QStringList parcelRands(qint64 household)
    {
        return rows(QStringLiteral("SELECT RAND FROM CAP2B WHERE IDID = ? AND ANUL = ? ORDER BY RAND"),
                    {household, year});
    }
};

} // namespace fixture
