#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace sheets {

// One relationship of a package part (a "_rels/*.rels" entry).
struct Relationship
{
    QString id;
    QString type;   // the full type URI
    QString target; // package path without a leading "/", resolved against the source part
    bool external = false;

    // Whether the type ends with "/" + kind ("worksheet", "styles"), so that
    // transitional and strict files read alike.
    bool is(const char* kind) const;
};

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml"; "_rels/.rels" for "".
QString relationshipsPath(const QString& part);
// A target relative to the folder of `part`, or from the package root when
// it starts with "/"; "." and ".." resolved.
QString resolveTarget(const QString& part, const QString& target);

bool parseRelationships(const QByteArray& xml, const QString& part, std::vector<Relationship>* out,
                        QString* error);

} // namespace sheets
