/*
 * Builds, in the constructor, a temporary folder with a new database, a machine folder 'm' inside
 * it, the council settings, one volume and one register position, whose id is kept in idid. The
 * helpers write to that position and to the year in year unless told otherwise. fill uses them to
 * put data in each chapter. The tests in this document call fill after construction and close db
 * before they start another process on the folder.
 */
#pragma once

// A data folder with the register's tables, the council's identity and one
// household with members, land, parcels, animals and buildings in 2011, for
// the certificate and printout tests.

#include "dbase/database.h"
#include "register/positions.h"
#include "store/schema_setup.h"
#include "store/settings.h"

#include <QTemporaryDir>
#include <QTest>

namespace fixture {

struct DocumentFolder
{
    QTemporaryDir dir;
    dbase::Database db;
    store::SettingsLocation where;
    // Id of the position made by the constructor, and the default household for every helper.
    qint64 idid = 0;
    int year = 2011;

    DocumentFolder()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(db.open(dir.path()), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        // The machine folder sits inside the data folder, so both are removed with the temporary
        // directory.
        QDir().mkpath(dir.filePath(QStringLiteral("m")));
        where = {dir.path(), dir.filePath(QStringLiteral("m"))};
        store::WriteSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA"),
                            QStringLiteral("VALEA MARE"));
        store::WriteSetting(where, QStringLiteral("CONST"), QStringLiteral("PRIMAR"),
                            QStringLiteral("ION VOICU"));
        store::WriteSetting(where, QStringLiteral("CONST"), QStringLiteral("SECRETAR"),
                            QStringLiteral("ANA RUS"));
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
             "VALUES (1, 'Valea Mare', 1, '', 3, 100, 1)");
        idid = reg::CreatePosition(db, where, 1, 7, QStringLiteral("NU"), QStringLiteral("R12"), 0, &error);
        QVERIFY2(idid > 0, qPrintable(error));
        exec("DELETE FROM CAP1 WHERE IDID = ?", {idid}); // the blank head row of a new position
        exec("UPDATE IDENTIFICARE SET NUME1 = 'POPESCU ION', STRADA1 = 'Morii', NR1 = '12' WHERE IDID = ?",
             {idid});
    }

    void exec(const char* sql, const QVariantList& params = {})
    {
        // A failed statement fails the test and reports the database error followed by the SQL
        // text.
        QVERIFY2(db.exec(QString::fromUtf8(sql), params), qPrintable(db.lastError() + " in " + sql));
    }

    void addMember(int rand, const QString& nume, const QString& init, const QString& prenume,
                   const QString& cnp, const QString& denum, const QString& decedat = QStringLiteral("NU"))
    {
        // Rows are keyed by household, year and the caller's RAND, and DECEDAT defaults to 'NU'.
        exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME, CNP, DENUM, DECEDAT) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {idid, year, rand, nume, init, prenume, cnp, denum, decedat});
    }

    void addParcel(int rand, const QString& tarla, qint64 supin, qint64 supex, int categ,
                   const QString& blocf, qint64 owner = 0, qint64 leasedTo = 0)
    {
        // An owner of 0 files the parcel under this household. NRPARC is built from the row
        // number, so row 1 becomes '1/1'. leasedTo goes into IDCINEL, and the deed fields are
        // fixed.
        exec("INSERT INTO CAP2B (IDID, ANUL, RAND, TARLA, NRTARLA, NRPARC, CATEG, BLOCF, SUPIN, SUPEX, ACT, "
             "NRACT, "
             "DATAELIB, NRCAD, IDCINEL) VALUES (?, ?, ?, ?, '12', ?, ?, ?, ?, ?, 'Titlu', '55', "
             "'2005-03-04', '', ?)",
             {owner ? owner : idid, year, rand, tarla, QString(QString::number(rand) + "/1"), categ, blocf,
              supin, supex, leasedTo});
    }

    // Sets fields of the household's chapter record of the year.
    void set(const QString& table, const QString& assignments, qint64 household = 0)
    {
        // The table and the assignments are spliced into the SQL text, while the household and
        // year are bound. The statement only updates, so the chapter row for the year must already
        // exist.
        QVERIFY2(
            db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE IDID = ? AND ANUL = ?").arg(table, assignments),
                    {household ? household : idid, year}),
            qPrintable(db.lastError()));
    }

    // A household with something in every chapter a certificate names.
    void fill()
    {
        // The certificate prints this row as 'POPESCU I. ION CNP 1800101123456'.
        addMember(1, "POPESCU", "I", "ION", "1800101123456", "cap de gospodarie");
        addMember(2, "POPESCU", "", "MARIA", "", "sotie");
        set("CAP2A",
            "LOC1 = 12345, INTRA1 = 2345, EXTRA1 = 10000, LOC10 = 12345, TOT1 = 12345, INTRA18 = 2345, "
            "INTRA14 = 500, EXTRA18 = 10000");
        // Its 2345 inside and 10000 outside match INTRA1 and EXTRA1 above, which add up to LOC1 =
        // 12345.
        addParcel(1, "La Pod", 2345, 10000, 1, "1234");
        // a new position has its twenty forest rows already
        exec("UPDATE CAP2C SET PROPRIET = 'POPESCU', UP = 'UP1', TOTAL = 30000, S2 = 5000 WHERE IDID = ? AND "
             "RAND = 1",
             {idid});
        set("CAP3", "S1 = 12345");
        set("CAP4A", "S2 = 5000");
        set("CAP4B", "S1 = 12550");
        set("CAP5A", "R1 = 3, T1 = 2");
        set("CAP5B", "S1 = 2500, N1 = 40");
        set("CAP7", "SEMI1 = 2, SEMI72 = 1");
        set("CAP8", "SEMI1 = 1");
        set("CAP9", "N1 = 1");
        set("CAP10A", "S1 = 50, C1 = 1500");
        set("CAP10B", "TS1 = 20, TC1 = 3000, AZS1 = 10, AZC1 = 1000");
        set("CAP11", "S1 = 8550, S2 = 2, S3 = 1975, S13 = 2000, DET13 = 'lemn'");
        // Unlike the chapters filled through set, this row is inserted with no year.
        exec("INSERT INTO CAP12 (IDID, RAND, OBS) VALUES (?, 1, 'vanzare~parcela')", {idid});
    }
};

} // namespace fixture
