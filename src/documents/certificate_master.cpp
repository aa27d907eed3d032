/*
 * Builds the shipped master certificate as RTF bytes in memory and writes it into the data folder
 * on demand. MasterCertificate lays out an A4 page with a floating shape holding the coat of arms
 * PNG as hex, then the bracketed keys such as [JUDET] and [Nr] in tables and paragraphs. The fixed
 * Romanian texts go through t(), and so through common::rtfValue. EnsureMasterFile writes these
 * bytes only when the path from MasterFile does not exist yet.
 */
#include "documents/certificate_master.h"

#include "common/rtf_value.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace documents {

namespace {

// Twips: A4 is 11906 x 16838, margins of 2 cm left and right.
constexpr int kTextWidth = 11906 - 2 * 1134;

// Converts a UTF-8 literal to QString and hands it to common::rtfValue, so texts with diacritics
// such as "JUDEŢUL" are written the way that helper encodes them.
QByteArray t(const char* text)
{
    return common::rtfValue(QString::fromUtf8(text));
}

// Embeds the PNG as hex text, 128 hex digits (64 bytes) per line; a 1000-byte PNG gives 2000
// digits, so 16 lines with 80 digits on the last. The goal size of 1417 x 1701 twips matches the
// shape's right and bottom edges.
QByteArray picture()
{
    const QByteArray png = CoatOfArmsPng();
    QByteArray out = "{\\pict\\pngblip\\picw150\\pich180\\picwgoal1417\\pichgoal1701\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += hex.mid(i, 128) + '\n';
    }
    return out + "}";
}

} // namespace

QByteArray CoatOfArmsPng()
{
    QFile file(QStringLiteral(":/certificates/stema.png"));
    // Returns an empty array when the resource cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray MasterCertificate()
{
    // kTextWidth is 11906 - 2268 = 9638 twips, so half is 4819: the two signature cells split the
    // text width equally.
    const QByteArray half = QByteArray::number(kTextWidth / 2);
    const QByteArray full = QByteArray::number(kTextWidth);
    QByteArray d;
    d += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1048\n";
    d += "{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\n";
    d += "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt851\\margb851\\widowctrl\n";
    // The coat of arms floats at the top left of the page, in the part of the
    // document written once: its picture is not searched for keys.
    d += "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1417\\shpbottom1701\\shpfhdr0\\shpbxmargin"
         "\\shpbymargin\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn "
         "pib}{\\sv "
         "\n" +
         picture() + "}}}}\n";
    // tax and receipt, small, right
    d += "\\pard\\plain\\qr\\f0\\fs18 [TaxaT]\\line [Chitanta]\\par\n";
    // the head: coat of arms at the left, the issuer beside it
    d += "\\trowd\\trgaph70\\trleft0\\cellx1700\\cellx" + full + "\n";
    // The first head cell, 0 to 1700 twips, is left empty so the issuer text starts beside the
    // floating coat of arms.
    d += "\\pard\\plain\\intbl\\ql\\f0\\fs24 \\cell\n";
    d += "\\pard\\plain\\intbl\\ql\\f0\\fs24\\b " + t("R O M Â N I A") + "\\line " + t("JUDEŢUL") +
         " [JUDET]\\line [TIPLOC] [LOCALITATEA]\\b0\\line Nr. [Nr] din [DataAdev]\\cell\n";
    // The row paragraph closes the head table; the centred title that follows is outside it.
    d += "\\pard\\plain\\intbl\\row\n";
    d += "\\pard\\plain\\qc\\f0\\fs24\\sb240\\sa240\\b\\fs32 " + t("A D E V E R I N Ţ Ă,") +
         "\\b0\\fs24\\par\n";
    d += "\\pard\\plain\\qj\\f0\\fs24\\fi720\\sa60\\sl276\\slmult1 " + t("Primăria") +
         " [LocArt] [Localitatea], " + t("judeţul") + " [Judet], " + t("adevereşte prin prezenta că") +
         " [Titular][Titular2], " + t("cu domiciliul în") + " [Adresa], " +
         t("figurează în evidenţa noastră, respectiv în Registru agricol, în") + " volumul [Vol], " +
         t("poziţia") + " [Poz], tip [Tip], " + t("având:") + "\n";
    d += "\\par [Continut]\n";
    d += "\\par [AlteMentiuni]\\par\n";
    d += "\\pard\\plain\\qj\\f0\\fs24\\fi720\\sb240 " + t("Eliberăm prezenta pentru a-i servi la") +
         " [Serveste].\\par\n";
    // signatures, without borders
    d += "\\trowd\\trgaph70\\trleft0\\trpaddt480\\trpaddft3\\cellx" + half + "\\cellx" + full + "\n";
    d += "\\pard\\plain\\intbl\\qc\\f0\\fs24\\b PRIMAR,\\b0\\line [PRIMAR]\\cell\n";
    d += "\\pard\\plain\\intbl\\qc\\f0\\fs24\\b SECRETAR,\\b0\\line [Secretar]\\cell\n";
    d += "\\pard\\plain\\intbl\\row\n";
    d += "\\pard\\plain\\ql\\f0\\fs20\\sb480 " + t("Întocmit") + "\\line [Intocmit]\\par\n";
    d += "}\n";
    return d;
}

QString MasterFile(const QString& dataDir)
{
    return QDir(dataDir).filePath(QString::fromLatin1(kMasterFileName));
}

bool EnsureMasterFile(const QString& dataDir, QString* error)
{
    const QString path = MasterFile(dataDir);
    // An existing master, edited or not, is never overwritten.
    if (QFile::exists(path)) {
        return true;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and only commit() replaces the target, so a failed
    // write leaves no partial master behind.
    if (!file.open(QIODevice::WriteOnly) || file.write(MasterCertificate()) < 0 || !file.commit()) {
        if (error) {
            *error = QStringLiteral("Nu pot scrie fisierul %1!").arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    return true;
}

} // namespace documents
