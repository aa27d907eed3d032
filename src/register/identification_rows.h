#pragma once

#include "register/identification.h"

namespace reg::detail {

// Shared by both identification dialogs.

// The head's row of Cap1 for the year into `person`; false without error
// when the household has no row that year.
bool LoadRowOne(dbase::Database& db, qint64 idid, int year, RowOnePerson* person, QString* error);
// The identification row takes `sets` ("COLUMN = ?" each, with `values`)
// and the head's row of Cap1 for the year takes the person, both or
// neither; without a row that year only the identification row changes.
bool SaveIdentification(dbase::Database& db, qint64 idid, int year, const QStringList& sets,
                        QVariantList values, const RowOnePerson& person, QString* error);
// Surname and initial in capitals, given names capitalised word by word.
void CleanPerson(RowOnePerson* person);
// A CNP or a fiscal code (CUI/CIF).
bool IsCnpOrFiscalCode(const QString& code);
// The identification row's text columns, by name: one query for any block.
bool LoadIdentificationTexts(dbase::Database& db, qint64 idid, const QStringList& columns,
                             QHash<QString, QString>* values, QString* error);

} // namespace reg::detail
