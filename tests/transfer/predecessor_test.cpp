#include "dbase/database.h"
#include "dbase/query.h"
#include "old_register_fixture.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

// The import of the register of the program used before: its tables as that
// program left them, and what the register makes of them.
class PredecessorTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    int m_folders = 0;

    QString folder(const QString& name)
    {
        return m_root.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_folders));
    }

private Q_SLOTS:
    // The old tables read back as written: Windows-1250 text, numbers with
    // decimals, dates and the memo of the remarks.
    void oldTablesAreReadable()
    {
        oldfix::OldRegister old;
        old.position(7, QStringLiteral("BRĂDET"), 1, 3, 12, QStringLiteral("12345"), QStringLiteral("ŞCOLII"),
                     QStringLiteral("4"), QStringLiteral("77"));
        old.member(7, 1, QStringLiteral("POPESCU I. ştefan"), QStringLiteral("1800101221144"),
                   QStringLiteral("1"), QDate(1980, 1, 1));
        old.count(QStringLiteral("Cap7.dbf"), 7, 14.1, 3);
        old.remarks(7, QStringLiteral("prima linie\r\na doua linie"));
        const QString dir = folder(QStringLiteral("old"));
        QVERIFY(old.write(dir));

        dbase::Database db;
        QVERIFY2(db.open(dir), qPrintable(db.lastError()));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LOCALIT FROM IDENTIFICARE WHERE CODID = 7")).toString(),
                 QStringLiteral("BRĂDET"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT NUMEP FROM CAP1")).toString(),
                 QStringLiteral("POPESCU I. ştefan"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DATAN FROM CAP1")).toDate(), QDate(1980, 1, 1));
        QCOMPARE(db.scalar(QStringLiteral("SELECT RAND FROM CAP7")).toDouble(), 14.1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MENTIUNI FROM CAP11")).toString(),
                 QStringLiteral("prima linie\r\na doua linie"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(ANUL) FROM IDENTIFICARE")).toInt(), 2009);
    }
};

ZAVOK_TEST(PredecessorTest)
#include "predecessor_test.moc"
