/*
 * Reads the relationship lists of an OPC package such as .xlsx and turns their targets into
 * package paths. relationshipsPath names the .rels part belonging to a part, parseRelationships
 * reads its entries, and resolveTarget resolves each internal target against the part's folder.
 */
#include "sheets/package_parts.h"

#include "sheets/xml_part.h"

#include <QStringList>

namespace sheets {

bool Relationship::is(const char* kind) const
{
    // The slash makes the last segment match exactly: "worksheet" matches ".../worksheet", but
    // "sheet" does not.
    return type.endsWith(u'/' + QString::fromLatin1(kind));
}

QString relationshipsPath(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : part.left(slash + 1);
    const QString name = slash < 0 ? part : part.mid(slash + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root gives
    // "_rels/name.rels".
    return folder + QStringLiteral("_rels/") + name + QStringLiteral(".rels");
}

QString resolveTarget(const QString& part, const QString& target)
{
    QString path;
    // A leading slash means the target is taken from the package root.
    if (target.startsWith(u'/')) {
        path = target.mid(1);
    } else {
        const qsizetype slash = part.lastIndexOf(u'/');
        path = (slash < 0 ? QString() : part.left(slash + 1)) + target;
    }
    QStringList parts;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts)) {
        // ".." above the root is dropped, so "../../a.xml" from "xl/workbook.xml" resolves to
        // "a.xml". The result never starts with a slash.
        if (piece == QLatin1String("..")) {
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
        } else if (piece != QLatin1String(".")) {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

bool parseRelationships(const QByteArray& text, const QString& part, std::vector<Relationship>* out,
                        QString* error)
{
    out->clear();
    pugi::xml_document doc;
    if (!xml::parse(text, &doc, error)) {
        return false;
    }
    for (pugi::xml_node r = xml::child(doc.document_element(), "Relationship"); r;
         r = xml::nextSibling(r, "Relationship")) {
        Relationship rel;
        rel.id = QString::fromUtf8(r.attribute("Id").value());
        rel.type = QString::fromUtf8(r.attribute("Type").value());
        rel.external = QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External");
        const QString target = QString::fromUtf8(r.attribute("Target").value());
        // External targets are kept as written; only internal ones are resolved to package paths.
        rel.target = rel.external ? target : resolveTarget(part, target);
        out->push_back(rel);
    }
    return true;
}

} // namespace sheets
