#pragma once

// Builders of the catalogue's tables, shared by the files that hold them.

#include "chapters/catalogue.h"

namespace chapters::data {

Row row(int code, const QString& label, int indent = 0, const QString& formula = {});

Column labelColumn(const QString& title);
Column codeColumn();
// The two cells of an area pair: whole hectares, then ari.
Column hectares(const QString& title, const QString& prefix);
Column ari(const QString& title, const QString& prefix);
Column count(const QString& title, const QString& prefix, bool separator = false);

QList<Chapter> landChapters();
QList<Chapter> herdChapters();

} // namespace chapters::data
