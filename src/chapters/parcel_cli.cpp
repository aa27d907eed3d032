/*
 * Runs the parcel page's actions from a command line. ParcelCommand checks the household, year,
 * action and argument count before opening the folder, then confirms the household exists and
 * loads its parcels for the year. For add and modify it builds a ParcelInput, overlays the
 * FIELD=VALUE entries and passes the result through CheckParcel before the write; every other
 * action calls its matching command with any question already answered. Argument errors give 2,
 * engine failures and refusals 1, success 0, with messages on err.
 */
#include "chapters/parcel_cli.h"

#include "chapters/catalogue.h"
#include "chapters/chapter_entry.h"
#include "chapters/parcel_commands.h"
#include "chapters/parcel_list.h"
#include "chapters/parcel_photos.h"
#include "dbase/database.h"
#include "dbase/query.h"

#include <QDir>
#include <QTextStream>

namespace chapters {

namespace {

// Exit code 2 marks a bad argument, apart from the 1 of refused checks and engine failures.
int wrongArgument(QTextStream& err, const QString& message)
{
    err << message << "\n";
    return 2;
}

// Notice texts break lines with carriage returns, which become newlines on the terminal.
int refused(QTextStream& err, const common::CommandResult& result)
{
    err << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
    return 1;
}

// Surrounding blanks are allowed; false for anything toLongLong rejects, an empty text included.
bool number(const QString& text, qint64* value)
{
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The dialog's fields as a stored parcel shows them.
ParcelInput inputOf(const Parcel& p)
{
    // Copies every stored field, so a modify starts from the parcel as saved and only the given
    // entries change it.
    ParcelInput in;
    in.rand = QString::number(p.rand);
    in.act = p.act;
    in.actNumber = p.actNumber;
    in.date = p.actDate;
    in.titulars = p.titulars;
    in.mentions = p.mentions;
    in.tarla = p.tarla;
    in.extravilan = p.extravilan();
    in.tarlaNumber = p.tarlaNumber;
    in.parcelNumber = p.parcelNumber;
    in.cadastral = p.cadastral;
    in.block = p.block;
    in.category = p.category;
    // The stored area is split back into ha, ari and m2, so one unit can be replaced without
    // touching the other two.
    const AreaParts parts = SplitArea(p.area());
    in.hectares = double(parts.hectares);
    in.ares = double(parts.ares);
    in.squareMetres = double(parts.squareMetres);
    in.north = p.north;
    in.east = p.east;
    in.south = p.south;
    in.west = p.west;
    in.tenant = p.tenant;
    return in;
}

// FIELD=VALUE entries over `in`; false with a message on a wrong one.
bool applyFields(const QStringList& entries, ParcelInput* in, QString* error)
{
    bool titularsGiven = false;
    for (const QString& entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        // Both -1 (no "=") and 0 (an empty name) are refused.
        if (eq <= 0) {
            *error = QStringLiteral("malformed field \"%1\": FIELD=VALUE expected").arg(entry);
            return false;
        }
        // Names match in lower case, so RAND=5 and rand=5 both work; values keep their case.
        const QString name = entry.left(eq).toLower();
        const QString value = entry.mid(eq + 1);
        bool ok = true;
        if (name == u"rand") {
            in->rand = value;
        } else if (name == u"act") {
            in->act = value;
        } else if (name == u"nract") {
            in->actNumber = value;
        } else if (name == u"date") {
            // An empty value clears the date; anything else must parse as dd.MM.yyyy, such as
            // 05.03.2021.
            in->date = value.isEmpty() ? QDate() : QDate::fromString(value, QStringLiteral("dd.MM.yyyy"));
            ok = value.isEmpty() || in->date.isValid();
        } else if (name == u"titular") {
            // The first titular entry drops the proposed or stored titulars and later ones append,
            // so titular=A titular=B gives exactly A and B.
            if (!titularsGiven) {
                in->titulars.clear();
                titularsGiven = true;
            }
            in->titulars << value;
        } else if (name == u"mentiuni") {
            in->mentions = value;
        } else if (name == u"tarla") {
            in->tarla = value;
        } else if (name == u"incadrare") {
            ok = value == u"INTRAVILAN" || value == u"EXTRAVILAN";
            in->extravilan = value == u"EXTRAVILAN";
        } else if (name == u"nrtarla") {
            in->tarlaNumber = value;
        } else if (name == u"nrparc") {
            in->parcelNumber = value;
        } else if (name == u"nrcad") {
            in->cadastral = value;
        } else if (name == u"blocf") {
            in->block = value;
        } else if (name == u"categ") {
            in->category = value.toInt(&ok);
            ok = ok && in->category >= 1 && in->category <= 11;
        } else if (name == u"ha" || name == u"ari" || name == u"mp") {
            // One branch serves all three area units; the conditional on the left of the
            // assignment picks the field that takes the number.
            const double v = value.toDouble(&ok);
            ok = ok && v >= 0;
            (name == u"ha" ? in->hectares : name == u"ari" ? in->ares : in->squareMetres) = v;
        } else if (name == u"vecn") {
            in->north = value;
        } else if (name == u"vece") {
            in->east = value;
        } else if (name == u"vecs") {
            in->south = value;
        } else if (name == u"vecv") {
            in->west = value;
        } else if (name == u"tenant") {
            qint64 tenant = -1;
            ok = number(value, &tenant);
            // Any negative IDID becomes -1, the no-tenant value.
            in->tenant = tenant < 0 ? -1 : tenant;
        } else {
            *error = QStringLiteral("unknown field %1").arg(name);
            return false;
        }
        if (!ok) {
            *error = QStringLiteral("wrong value of %1: %2").arg(name, value);
            return false;
        }
    }
    return true;
}

bool householdExists(dbase::Database& db, qint64 idid, bool* exists, QString* error)
{
    // A null result marks an engine error; a count of zero means the household is absent.
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDID = ?"), {idid});
    if (n.isNull()) {
        *error = db.lastError();
        return false;
    }
    *exists = n.toLongLong() > 0;
    return true;
}

int printList(dbase::Database& db, qint64 idid, int year, QTextStream& out, QTextStream& err)
{
    // Prints every column of the list query, trimmed and tab-separated, one row a line; the query
    // is bound to the household and the year.
    dbase::Query q = db.query(ParcelListSql());
    q.bindAll({idid, year});
    if (!q.exec()) {
        err << q.lastError() << "\n";
        return 1;
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i) {
            cells << q.value(i).toString().trimmed();
        }
        out << cells.join(u'\t') << "\n";
    }
    return 0;
}

} // namespace

int ParcelCommand(const QStringList& args, const QString& userTag, QTextStream& out, QTextStream& err)
{
    if (args.size() < 3) {
        return wrongArgument(err, QStringLiteral("FOLDER IDID YEAR expected"));
    }
    qint64 idid = 0;
    if (!number(args.at(1), &idid) || idid <= 0) {
        return wrongArgument(err, QStringLiteral("unknown household %1").arg(args.at(1)));
    }
    qint64 yearValue = 0;
    if (!number(args.at(2), &yearValue) || yearValue < FirstYear || yearValue > LastYear) {
        return wrongArgument(
            err, QStringLiteral("year %1 is outside %2-%3").arg(args.at(2)).arg(FirstYear).arg(LastYear));
    }
    const int year = int(yearValue);
    // With only three arguments the action is list; rest holds the action's own arguments.
    const QString action = args.value(3, QStringLiteral("list"));
    const QStringList rest = args.mid(4);
    // The least and most arguments after the action: add takes up to 1000 field entries, modify
    // its RAND plus up to 999.
    static const QHash<QString, std::pair<int, int>> arity{
        {QStringLiteral("list"), {0, 0}},      {QStringLiteral("add"), {0, 1000}},
        {QStringLiteral("modify"), {1, 1000}}, {QStringLiteral("delete"), {1, 1}},
        {QStringLiteral("move"), {2, 2}},      {QStringLiteral("photo"), {1, 2}},
        {QStringLiteral("relink"), {2, 2}},    {QStringLiteral("print"), {1, 1}},
    };
    if (!arity.contains(action)) {
        return wrongArgument(err, QStringLiteral("unknown action %1").arg(action));
    }
    const auto [least, most] = arity.value(action);
    if (rest.size() < least || rest.size() > most) {
        return wrongArgument(err, QStringLiteral("wrong number of arguments for %1").arg(action));
    }
    qint64 rand = 0;
    // These four actions begin with a RAND; relink and print take paths instead.
    if ((action == u"modify" || action == u"delete" || action == u"move" || action == u"photo") &&
        !number(rest.at(0), &rand)) {
        return wrongArgument(err, QStringLiteral("RAND %1 is not a number").arg(rest.at(0)));
    }
    qint64 target = 0;
    if (action == u"move" && !number(rest.at(1), &target)) {
        return wrongArgument(err, QStringLiteral("TARGET %1 is not a household").arg(rest.at(1)));
    }

    // Every argument check comes before the folder is opened, so a wrong argument never reaches
    // the database.
    dbase::Database db;
    if (!db.open(args.at(0))) {
        err << db.lastError() << "\n";
        return 1;
    }
    QString error;
    bool exists = false;
    if (!householdExists(db, idid, &exists, &error)) {
        err << error << "\n";
        return 1;
    }
    if (!exists) {
        return wrongArgument(err, QStringLiteral("unknown household %1").arg(idid));
    }
    const SaveContext context{{args.at(0), {}}, userTag};
    const bool arenda = AutoArenda(context.where);
    QList<Parcel> parcels;
    // Parcels are loaded before any action, so a load failure fails list as well; add uses them
    // for the proposed RAND, and add and modify for the duplicate check.
    if (!LoadParcels(db, idid, year, &parcels, &error)) {
        err << error << "\n";
        return 1;
    }
    if (action == u"list") {
        return printList(db, idid, year, out, err);
    }
    common::CommandResult result;
    if (action == u"add" || action == u"modify") {
        Parcel old;
        ParcelInput in;
        if (action == u"modify") {
            // Modify reads the stored parcel first; a RAND that is not stored fails here with exit
            // 1.
            if (!LoadParcel(db, idid, year, rand, &old, &error)) {
                err << error << "\n";
                return 1;
            }
            in = inputOf(old);
        } else {
            // Add proposes the next RAND and the household's titulars for the year; a rand= or
            // titular= entry overrides them.
            in.rand = QString::number(NextParcelRand(parcels));
            in.titulars = MemberTitulars(db, idid, year);
        }
        // For modify the first argument is the RAND, so only the ones after it are fields.
        if (!applyFields(action == u"modify" ? rest.mid(1) : rest, &in, &error)) {
            return wrongArgument(err, error);
        }
        Parcel p;
        p.idid = idid;
        p.year = year;
        // old is default-constructed for add, so a new parcel takes Parcel's default photo while a
        // modified one keeps its stored photo.
        p.photo = old.photo;
        // On modify the parcel's own RAND is left out of the used list, so keeping it is not a
        // clash; add passes -1.
        result = CheckParcel(in, UsedRands(parcels, action == u"modify" ? rand : -1), &p);
        if (result.done()) {
            result = action == u"add" ? AddParcel(db, context, arenda, p)
                                      : ModifyParcel(db, context, arenda, rand, p);
        }
        if (result.done()) {
            out << "parcel " << p.rand << "\n";
        }
    } else if (action == u"delete") {
        // The delete question is passed as already answered, so the command writes at once.
        result = DeleteParcel(db, context, arenda, idid, year, rand, {ParcelQuestion::DeleteParcel});
    } else if (action == u"move") {
        qint64 moved = 0;
        result = MoveParcel(db, context, arenda, idid, year, rand, target, &moved);
        if (result.done()) {
            out << "parcel " << moved << "\n";
        }
    } else if (action == u"photo") {
        // With a PATH the photo is set; without one it is removed, its question answered in
        // advance as for delete.
        result = rest.size() == 2
                     ? SetParcelPhoto(db, context, idid, year, rand, rest.at(1))
                     : RemoveParcelPhoto(db, context, idid, year, rand, {ParcelQuestion::RemovePhoto});
    } else if (action == u"relink") {
        qint64 count = 0;
        result = RelinkPhotoFolder(db, context, rest.at(0), rest.at(1), &count);
        if (result.done()) {
            out << "relinked " << count << " photos\n";
        }
    } else if (action == u"print") {
        const QString outDir = rest.at(0);
        // The report places are OUTDIR, the folder and OUTDIR/temp, in that order.
        const common::ReportPlaces places{outDir, args.at(0), QDir(outDir).filePath(QStringLiteral("temp"))};
        QString report;
        result = PrintParcelList(db, places, idid, year, {}, &report);
        if (result.done()) {
            out << report << "\n";
        }
    }
    // Any result that is not done, refused or asking, is printed to err and gives exit 1.
    return result.done() ? 0 : refused(err, result);
}

} // namespace chapters
