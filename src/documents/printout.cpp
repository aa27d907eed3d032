/*
 * Prints one register position. FindPosition turns locality, type, volume and position into the
 * household's IDID. Inside one read snapshot, PrintoutKeys gathers every key and the parcels past
 * the sheet. FillRegisterModel substitutes the keys into the RTF model, with RtfText escaping each
 * value, and PrintPosition saves the result. When parcels are left over, writeContinuation fills a
 * copy of Alonja.xlsx with them as a second file. The continuation row setting is stored scaled by
 * 10000.
 */
#include "documents/printout.h"

#include "common/export_xls_model.h"
#include "common/files.h"
#include "common/rtf_value.h"
#include "common/template_file.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"
#include "documents/printout_model.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace documents {

namespace {

const QString kVar = QStringLiteral("VAR");
const QString kAlonja = QStringLiteral("ALONJA1");
// The row used when the setting is missing or out of range.
constexpr int kDefaultRow = 15;
// The template row of the continuation sheet.
constexpr int kTemplateRow = 4;

// ASCII letters and digits only, so a key ends at the first other byte, such as a space, '#', '.'
// or a non-ASCII byte.
bool isKeyChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A refusal with status Failed, carrying a message with a single OK button.
common::CommandResult notice(const char* title, const QString& text)
{
    return common::refuse(
        common::CommandStatus::Failed,
        common::Notice::message(QLatin1String(title), text, common::ButtonOK, common::KindEroare));
}

bool writeContinuation(const PrintoutPlaces& places, const QList<ContinuedParcel>& parcels, QString* path,
                       QString* error)
{
    // Alonja.xlsx is looked for through the three folders of `places`. An empty path returns false
    // with `error` as TemplateFile set it.
    common::TemplateFile file({places.programDir, places.dataDir, places.tempFolder},
                              QStringLiteral("Alonja.xlsx"));
    const QString templatePath = file.path(error);
    if (templatePath.isEmpty()) {
        return false;
    }
    common::TExportXLSModel book(places.programDir);
    if (!book.OpenTemplate(templatePath, error)) {
        return false;
    }
    // Each parcel takes a copy of the template row, the last one first.
    for (qsizetype i = parcels.size() - 1; i >= 0; --i) {
        const ContinuedParcel& p = parcels.at(i);
        // Each insert puts a copy at row 4 and pushes the rows below it down. Writing the last
        // parcel first therefore leaves the first parcel at the top.
        if (!book.InsertRowCopy(kTemplateRow, error)) {
            return false;
        }
        // A zero area is written as an empty cell rather than 0.
        auto number = [](double v) { return v == 0 ? QVariant() : QVariant(v); };
        // Twelve cells go to columns 1 to 12; the last one is left empty and the mentions are
        // trimmed.
        const QVariantList cells{p.tarla,
                                 p.row,
                                 number(double(p.inHectares)),
                                 number(p.inAri),
                                 number(double(p.outHectares)),
                                 number(p.outAri),
                                 p.numbers,
                                 p.cadastral,
                                 p.category,
                                 p.block,
                                 p.mentions.trimmed(),
                                 QVariant()};
        for (int c = 0; c < cells.size(); ++c) {
            if (!book.WriteCell(kTemplateRow, c + 1, cells.at(c), error)) {
                return false;
            }
        }
    }
    // Removes the original template row, which now sits below the n filled rows: row 7 for 3
    // parcels.
    if (!book.DeleteRows(kTemplateRow + int(parcels.size()), 1, error) || !book.FinishReport(false, error)) {
        return false;
    }
    *path = book.lastReportPath();
    return true;
}

} // namespace

int ContinuationRow(const store::SettingsLocation& where)
{
    // The setting holds the row times 10000, so 150000 reads as 15. A stored value under 10000, or
    // a result of 1000000 or more, gives 15.
    const qint64 row = store::ReadSettingNumber(where, kVar, kAlonja) / 10000;
    return row > 0 && row < 1000000 ? int(row) : kDefaultRow;
}

bool StoreContinuationRow(const store::SettingsLocation& where, int row, QString* error)
{
    // Stored as the row times 10000, e.g. 20 as 200000. A row of 0 or less is stored as 1, which
    // ContinuationRow reads back as 1.
    return store::WriteSettingNumber(where, kVar, kAlonja, qint64(row <= 0 ? 1 : row) * 10000, error);
}

common::CommandResult FindPosition(dbase::Database& db, const PrintoutRequest& request, qint64* idid)
{
    // Checked before any query, so a position of 0 or less never reaches the database.
    if (request.position <= 0) {
        return common::refuse(common::Notice::balloon(QStringLiteral("Pozitia0"),
                                                      QStringLiteral("Pozitia aleasa este aiurea!")));
    }
    dbase::Query q =
        db.query(QStringLiteral("SELECT I.IDID FROM IDENTIFICARE I, VOLUME V WHERE I.POZ = ? AND "
                                "I.IDVOL = V.IDVOL AND V.LOCALIT = ? AND V.TIPRA = ? AND V.VOLUM = ?"));
    // Bound in the order of the four placeholders: position, locality, type, volume.
    q.bindAll({request.position, request.locality, request.type, request.volume});
    if (!q.exec()) {
        return common::failure(QStringLiteral("Listare pozitie"), q.lastError());
    }
    // Only the first match is used when several rows share the same four values.
    if (!q.next()) {
        return common::refuse(
            common::Notice::balloon(QStringLiteral("Pozitia0"), QStringLiteral("Nu exista Pozitia aleasa!")));
    }
    *idid = q.value(0).toLongLong();
    return {};
}

QByteArray RtfText(const QString& text)
{
    QByteArray out;
    // One byte per character is the least the output needs; escapes and non-ASCII characters make
    // it longer.
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Backslash and braces are RTF control characters, so they are escaped to keep the value
        // as text: a{b} becomes a\{b\}.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else if (u < 0x20) {
            out += ' ';
        } else {
            out += common::rtfValue(QString(ch));
        }
    }
    return out;
}

QByteArray FillRegisterModel(const QByteArray& model, const DocumentKeys& keys)
{
    QHash<QByteArray, QByteArray> values;
    values.reserve(keys.size());
    // Keys are matched in capitals. When two keys differ only in case, or one repeats, the first
    // in keys.list() wins.
    for (const DocumentKey& k : keys.list()) {
        const QByteArray key = k.key.toUpper().toLatin1();
        if (!values.contains(key)) {
            values.insert(key, RtfText(k.value));
        }
    }
    QByteArray out;
    out.reserve(model.size() + model.size() / 4);
    const qsizetype size = model.size();
    qsizetype i = 0;
    while (i < size) {
        const char c = model.at(i);
        // Only '#' and '.' can start a key; every other byte is copied as it is.
        if (c != '#' && c != '.') {
            out += c;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // The key runs over all the letters and digits, so "#NUME1" is never read as "#NUME"
        // followed by 1.
        while (end < size && isKeyChar(model.at(end))) {
            ++end;
        }
        const QByteArray word = model.mid(i, end - i).toUpper();
        const char next = end < size ? model.at(end) : '\0';
        const QByteArray* value = nullptr;
        QByteArray token;
        // Three forms are tried on the whole run. First "#NAME#" when a value exists with the
        // closing '#'; otherwise "#NAME", and any closing '#' is then copied as text. Last
        // ".NAME." or ".NAME]", where the closing byte is part of the key. A lone '#' or '.'
        // matches nothing.
        if (end > i + 1) {
            if (c == '#' && next == '#' && values.contains(word + '#')) {
                token = word + '#';
            } else if (c == '#' && values.contains(word)) {
                token = word;
            } else if (c == '.' && (next == '.' || next == ']') && values.contains(word + next)) {
                token = word + next;
            }
        }
        if (!token.isEmpty()) {
            value = &values[token];
            out += *value;
            i += token.size();
        } else {
            // When nothing matches, only the start byte is copied; the letters after it are then
            // copied byte by byte.
            out += c;
            ++i;
        }
    }
    return out;
}

PrintoutResult PrintPosition(dbase::Database& db, const PrintoutPlaces& places,
                             const PrintoutRequest& request, const QString& outFile,
                             const std::function<void(const QString&)>& progress)
{
    PrintoutResult result;
    // Assigns only the CommandResult base, so a document or workbook set earlier survives a later
    // failure.
    auto setResult = [&](const common::CommandResult& r) { static_cast<common::CommandResult&>(result) = r; };
    // Without a callback the progress messages are dropped.
    const std::function<void(const QString&)> say = progress ? progress : [](const QString&) {};
    say(QStringLiteral("Pregatesc datele..."));
    DocumentKeys keys;
    QList<ContinuedParcel> continued;
    QString error;
    {
        // The position and every chapter of its sheet as one state.
        const dbase::ReadSnapshot snapshot(db);
        if (!snapshot.isHeld()) {
            setResult(common::failure(QStringLiteral("Listare pozitie"), snapshot.error()));
            return result;
        }
        qint64 idid = 0;
        setResult(FindPosition(db, request, &idid));
        // A refused or failed lookup is returned just as FindPosition set it.
        if (!result.done()) {
            return result;
        }
        if (!PrintoutKeys(db, idid, request, &keys, &continued, &error, say)) {
            setResult(common::failure(QStringLiteral("Listare pozitie"), error));
            return result;
        }
    }
    // The snapshot ends with the block above, so the files are written after the database reads
    // are released.
    const QString document =
        outFile.isEmpty()
            ? common::NewTempFileName(places.tempFolder, QStringLiteral("POZ"), QStringLiteral(".rtf"))
            : outFile;
    // An empty name from NewTempFileName is refused before any write.
    if (document.isEmpty()) {
        setResult(notice("Listare Pozitie", QStringLiteral("Nu pot scrie pe harddisk!")));
        return result;
    }
    say(QStringLiteral("Completez documentul..."));
    // QSaveFile replaces `document` only on commit, so a failed or short write leaves no partial
    // document.
    QSaveFile file(document);
    const QByteArray filled = FillRegisterModel(RegisterModel(request.twoPages), keys);
    if (!file.open(QIODevice::WriteOnly) || file.write(filled) != filled.size() || !file.commit()) {
        setResult(notice("Listare Pozitie", QStringLiteral("Nu pot scrie fisierul ") +
                                                QDir::toNativeSeparators(document) + u'!'));
        return result;
    }
    result.document = document;
    // The document stays in the result even when the continuation sheet fails. The workbook path
    // then stays empty, because writeContinuation sets it only on success.
    if (!continued.isEmpty() && !writeContinuation(places, continued, &result.workbook, &error)) {
        setResult(notice("Listare Pozitie", QStringLiteral("Alonja nu a putut fi scrisa: ") + error));
        result.document = document;
    }
    return result;
}

} // namespace documents
