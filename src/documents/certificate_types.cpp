/*
 * Keeps the catalogue of chapter boxes and creates and deletes certificate types, each being a row
 * of ADEVERINTE plus its own RTF model ModAdev<id>.rtf. CreateCertificateType checks name, purpose
 * and boxes, makes sure the master exists, takes a new id, builds the model from the master with
 * addModelKeys filling the council and tax keys, and only then inserts the row. If a step fails
 * after the model was written, the model file is removed. DeleteCertificateType asks for
 * confirmation through Answers first, then removes the model file and the row.
 */
#include "documents/certificate_types.h"

#include "common/rtf_replace.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/certificate_keys.h"
#include "documents/certificate_master.h"
#include "store/identifiers.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace documents {

namespace {

// Name and purpose are cut to 50 characters after cleaning.
constexpr int kNameWidth = 50;
// Half a leu: a smaller tax is no tax.
constexpr qint64 kLeastTax = 5000;

// The key is derived from the table name: "CAP2A" becomes "cap2a", then "Cap2a", then "[Cap2a]".
// The label is the table's title, or empty when store::findTable does not know the table.
ChapterBox box(const char* caption, const char* table)
{
    const store::TableDef* def = store::findTable(QLatin1String(table));
    QString key = QLatin1String(table).toString().toLower();
    key[0] = key[0].toUpper();
    return {QString::fromUtf8(caption), u'[' + key + u']', def ? def->title : QString()};
}

// Taxes are kept in ten-thousandths of a leu: 5000 gives "0.50" and 12345 gives "1.23".
QString taxText(qint64 tax)
{
    return QString::number(double(tax) / 10000.0, 'f', 2);
}

// The council, the tax lines and one paragraph per chosen chapter; the other
// keys of the master pass into the model for the issue.
void addModelKeys(common::TRTFReplace& rtf, const store::SettingsLocation& where,
                  const NewCertificateType& type)
{
    const CouncilIdentity council = ReadCouncilIdentity(where);
    static const QStringList kinds{QStringLiteral("COMUNA"), QStringLiteral("ORASUL"),
                                   QStringLiteral("MUNICIPIUL")};
    // A tax of 4999 or less leaves both tax keys as a single space.
    const bool taxed = type.tax >= kLeastTax;
    rtf.AddKey(QStringLiteral("[JUDET]"), council.county);
    // An out-of-range localityKind falls back to "COMUNA" through the default of value().
    rtf.AddKey(QStringLiteral("[TIPLOC]"), kinds.value(council.localityKind, kinds.first()));
    rtf.AddKey(QStringLiteral("[LOCALITATEA]"), council.locality);
    // With a tax of 5000 the text reads "Incasat taxa de timbru 0.50 lei". The receipt line keeps
    // [CHITNR] and [CHITDATA] as keys for the issue to fill.
    rtf.AddKey(QStringLiteral("[TAXAT]"),
               taxed ? QStringLiteral("Incasat taxa de timbru ") + taxText(type.tax) + QStringLiteral(" lei")
                     : QStringLiteral(" "));
    rtf.AddKey(QStringLiteral("[CHITANTA]"),
               taxed ? QStringLiteral("cu chitanta nr. [CHITNR] / [CHITDATA]") : QStringLiteral(" "));
    // Boxes are sorted and deduplicated, so {3, 1, 3} becomes {1, 3} and chapters appear in
    // catalogue order once each. The range 1..22 was already checked by CreateCertificateType, so
    // at(b - 1) stays in bounds.
    QList<int> boxes = type.boxes;
    std::sort(boxes.begin(), boxes.end());
    boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
    for (int b : std::as_const(boxes)) {
        const ChapterBox& chosen = ChapterBoxes().at(b - 1);
        rtf.AddKey(QStringLiteral("[CONTINUT]"), chosen.label + QStringLiteral(": ") + chosen.key);
    }
}

} // namespace

// The list is built once on first use, as a function-local static. It holds 21 chapter tables plus
// the income box, 22 in all.
const QList<ChapterBox>& ChapterBoxes()
{
    static const QList<ChapterBox> boxes = [] {
        QList<ChapterBox> b{
            box("Cap.1 - Compnenta gospodariei", "CAP1"),
            box("Cap.2a) - Terenuri in proprietate", "CAP2A"),
            box("Cap.2b) - Identificarea pe parcele", "CAP2B"),
            box("Cap.2c) - Identificarea padurilor", "CAP2C"),
            box("Cap.3 - Modul de utilizare a supraf.", "CAP3"),
            box("Cap.4a) - Suprafata arabila", "CAP4A"),
            box("Cap.4b) - Suprafata cultivata in sere", "CAP4B"),
            box("Cap.4c) - Supraf.cu legume in gradini familiale", "CAP4C"),
            box("Cap.5a) - Numarul pomilor razleti din localitate", "CAP5A"),
            box("Cap.5b) - Suprafata plantatiilor pomicole", "CAP5B"),
            box("Cap.5c) - Alte plantatii pomicole", "CAP5C"),
            box("Cap.5d) - Vii, pepiniere viticole si hameisti", "CAP5D"),
            box("Cap.6 - Suprafete irigate in camp", "CAP6"),
            box("Cap.7 - Animale domestice la inceputul sem.", "CAP7"),
            box("Cap.8 - Evolutia ef.de animale la incep.sem.", "CAP8"),
            box("Cap.9 - Utilaje, instalatii pentru agricultura", "CAP9"),
            box("Cap.10a) - Aplicarea ingrasamintelor", "CAP10A"),
            box("Cap.10b) - Utilizarea ingrasamintelor chimice", "CAP10B"),
            box("Cap.11 - Constructii existente la inceput de an", "CAP11"),
            box("Cap.12 - Modificari situatie juridica teren", "CAP12"),
            box("Cap.13 - Mentiuni speciale", "CAP13"),
        };
        // The income box has no table of its own, so its key and label are fixed.
        b.append({QStringLiteral("Alte venituri anuale"), QStringLiteral("[Venit]"),
                  QStringLiteral("Venit anual")});
        return b;
    }();
    return boxes;
}

// The caller's list is cleared only after the query succeeds; on failure it keeps its old
// contents. Names and purposes come back trimmed.
bool LoadCertificateTypes(dbase::Database& db, QList<CertificateType>* types, QString* error)
{
    dbase::Query q =
        db.query(QStringLiteral("SELECT IDADEV, TIPADEV, SERVESTE FROM ADEVERINTE ORDER BY TIPADEV"));
    if (!q.exec()) {
        if (error) {
            *error = q.lastError();
        }
        return false;
    }
    types->clear();
    while (q.next()) {
        types->append(
            {q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }
    return true;
}

QString TypeModelFile(const QString& dataDir, qint64 id)
{
    return QDir(dataDir).filePath(QStringLiteral("ModAdev%1.rtf").arg(id));
}

TypeResult CreateCertificateType(dbase::Database& db, const store::SettingsLocation& where,
                                 const NewCertificateType& type)
{
    TypeResult result;
    // The name is cleaned, upper-cased and cut before any check, so the duplicate test compares
    // the form that would be stored.
    const QString name = common::CleanText(type.name).toUpper().left(kNameWidth);
    const QString purpose = common::CleanText(type.purpose).left(kNameWidth);
    if (name.isEmpty()) {
        static_cast<common::CommandResult&>(result) = common::refuse(common::Notice::balloon(
            QStringLiteral("Denumire"), QStringLiteral("Nu ati scris Denumirea Adeverintei!")));
        return result;
    }
    QList<CertificateType> types;
    QString error;
    if (!LoadCertificateTypes(db, &types, &error)) {
        static_cast<common::CommandResult&>(result) = common::failure(QStringLiteral("Adeverinte"), error);
        return result;
    }
    // Names are compared case-insensitively against every stored type.
    for (const CertificateType& t : std::as_const(types)) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) {
            static_cast<common::CommandResult&>(result) = common::refuse(common::Notice::balloon(
                QStringLiteral("Denumire"), QStringLiteral("Acesta Denumire exista deja!")));
            return result;
        }
    }
    if (purpose.isEmpty()) {
        static_cast<common::CommandResult&>(result) = common::refuse(common::Notice::balloon(
            QStringLiteral("Serveste"), QStringLiteral("Adeverinta asta nu serveste la nimic!")));
        return result;
    }
    // A box such as 0 or 23 is refused with its number.
    for (int b : type.boxes) {
        if (b < 1 || b > ChapterBoxes().size()) {
            static_cast<common::CommandResult&>(result) = common::refuse(common::Notice::balloon(
                QStringLiteral("Capitole"), QStringLiteral("Nu exista capitolul %1!").arg(b)));
            return result;
        }
    }
    // The master must exist before the model is built from it.
    if (!EnsureMasterFile(where.dataDir, &error)) {
        static_cast<common::CommandResult&>(result) = common::failure(QStringLiteral("Adeverinte"), error);
        return result;
    }

    const qint64 id = store::NextId(where, QStringLiteral("IDADEV"), &error);
    // An id of 0 is how NextId reports failure.
    if (id == 0) {
        static_cast<common::CommandResult&>(result) = common::failure(QStringLiteral("Adeverinte"), error);
        return result;
    }
    // The model first: a type is never listed without its model.
    common::TRTFReplace rtf;
    rtf.setRTFSursa(MasterFile(where.dataDir));
    rtf.setRTFDest(TypeModelFile(where.dataDir, id));
    // The model is produced in a fixed order: BeginDoc, the keys, AppendBody, then EndDoc.
    if (!rtf.BeginDoc(&error)) {
        static_cast<common::CommandResult&>(result) = common::failure(QStringLiteral("Adeverinte"), error);
        return result;
    }
    addModelKeys(rtf, where, type);
    if (!rtf.AppendBody(1, &error) || !rtf.EndDoc(&error)) {
        // A half-written model is deleted so no model file exists without a row.
        QFile::remove(rtf.RTFDest());
        static_cast<common::CommandResult&>(result) = common::failure(QStringLiteral("Adeverinte"), error);
        return result;
    }
    if (!db.exec(QStringLiteral("INSERT INTO ADEVERINTE (IDADEV, TIPADEV, SERVESTE) VALUES (?, ?, ?)"),
                 {id, name, purpose})) {
        // The row insert failed, so the finished model is deleted too.
        QFile::remove(rtf.RTFDest());
        static_cast<common::CommandResult&>(result) =
            common::failure(QStringLiteral("Adeverinte"), db.lastError());
        return result;
    }
    // id stays 0 on every failing path and is set only here.
    result.id = id;
    return result;
}

// The name is matched exactly, case included, unlike the case-insensitive check in
// CreateCertificateType.
common::CommandResult DeleteCertificateType(dbase::Database& db, const QString& dataDir, const QString& name,
                                            const common::Answers& answers)
{
    QList<CertificateType> types;
    QString error;
    if (!LoadCertificateTypes(db, &types, &error)) {
        return common::failure(QStringLiteral("Stergere Adeverinta"), error);
    }
    // An empty table is refused before looking for the name.
    if (types.isEmpty()) {
        return common::refuse(
            common::Notice::balloon(QStringLiteral("Button2"), QStringLiteral("Nu mai aveti ce sterge!")));
    }
    const CertificateType* found = nullptr;
    for (const CertificateType& t : std::as_const(types)) {
        if (t.name == name) {
            // The pointer targets the local list, which lives until the function returns; if names
            // repeat, the last match wins.
            found = &t;
        }
    }
    if (!found) {
        return common::refuse(common::Notice::balloon(
            QStringLiteral("TipAdev"), QStringLiteral("Alegeti mai intai un Tip de Adeverinta!")));
    }
    // The first call, made without an answer, returns the question; the caller calls again with
    // the answer given.
    if (!answers.given(TypeQuestion::DeleteType)) {
        return common::ask(TypeQuestion::DeleteType, QStringLiteral("Stergere Adeverinta"),
                           QStringLiteral("Doriti sa stergeti adeverinta ") + name + QStringLiteral(" ?"),
                           common::KindConfirmare);
    }
    if (!answers.yes(TypeQuestion::DeleteType)) {
        return common::refuse(common::CommandStatus::Cancelled, {});
    }
    // The result of the remove is ignored, so a model that is already gone does not stop the row
    // from being deleted.
    QFile::remove(TypeModelFile(dataDir, found->id));
    // Deletion is by name, so every row with that TIPADEV goes.
    if (!db.exec(QStringLiteral("DELETE FROM ADEVERINTE WHERE TIPADEV = ?"), {name})) {
        return common::failure(QStringLiteral("Stergere Adeverinta"), db.lastError());
    }
    return {};
}

} // namespace documents
