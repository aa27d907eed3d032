#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace chapters {

// zavok2010-cli parcel FOLDER IDID YEAR [ACTION ARG ...]
//
// The commands of the parcel page on the household IDID in YEAR, with the
// same checks and writes as the page:
//   (none) or list                 the list, one parcel a line, tab-separated
//   add FIELD=VALUE ...            a new parcel (RAND proposed unless given)
//   modify RAND FIELD=VALUE ...    the parcel RAND, the fields given changed
//   delete RAND                    the parcel and its titulars
//   move RAND TARGET               to the household TARGET, under its next RAND
//   photo RAND [PATH]              the photo chosen, or removed without PATH
//   relink OLD NEW                 every photo of folder OLD now in folder NEW
//   print OUTDIR                   the list into RapC2b.xlsx, saved in OUTDIR
// Fields: rand act nract date(dd.mm.yyyy) titular(repeated) mentiuni tarla
// incadrare(INTRAVILAN|EXTRAVILAN) nrtarla nrparc nrcad blocf categ(1-11)
// ha ari mp vecn vece vecs vecv tenant(IDID, -1 none).
// Returns 0 when done, 1 when a check refused or the folder failed (the
// message on stderr, nothing written), 2 for a wrong argument.
int ParcelCommand(const QStringList& args, const QString& userTag, QTextStream& out, QTextStream& err);

} // namespace chapters
