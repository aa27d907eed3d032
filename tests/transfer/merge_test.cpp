/*
 * Tests merging a save archive into the register kept in the Data folder. PrepareSave checks an
 * archive using a work folder under a given home, and MergeSave then reports questions through
 * Answers until all are given before it changes anything. init and cleanup give each test a fresh
 * temporary home and Data register, and buildCommonCase builds a register and a save that overlap
 * in keys and in one position. The tests cover question order, replacing or keeping common
 * positions, key and counter handling, refusals of bad saves, the upgrade of an older save, an
 * unchanged register after a failure or a killed process, and the command line wrapper.
 */
#include "dbase/connection.h"
#include "merge_fixture.h"
#include "store/folders.h"
#include "test_registry.h"
#include "transfer/merge_cli.h"
#include "transfer/merge_save.h"

#include <QProcess>
#include <QTextStream>
#include <csignal>
#include <optional>

using common::Answers;
using common::CommandStatus;
using transfer::MergeQuestion;

namespace {

// Answers yes to both questions: add the save's positions and replace the common ones.
const Answers kReplace{MergeQuestion::AddPositions, MergeQuestion::ReplaceCommon};

Answers keeping()
{
    // Adds the positions but gives an explicit no to replacing, so the common position keeps the
    // register's data.
    Answers answers{MergeQuestion::AddPositions};
    answers.give(MergeQuestion::ReplaceCommon, false);
    return answers;
}

// Runs in a child process: the merge, killed once the commit has written
// some of the tables.
int killedMerge(const QStringList& args)
{
    // Arguments are the Data folder, the archive and a home folder. Exit code 3 means the archive
    // could not be prepared, which the parent sees as a normal exit rather than a crash.
    fixture::Register data(args.at(0));
    transfer::PreparedSave save;
    if (!transfer::PrepareSave(args.at(1), args.at(2), &save).done()) {
        return 3;
    }
    data.db.connection()->setCommitHook([](dbase::CommitStep step, int index) {
        // SIGKILL cannot be caught, so the process dies mid-commit with no cleanup, once the hook
        // reports index 3 for a written table; every other step is allowed by returning true.
        if (step == dbase::CommitStep::TableWritten && index == 3) {
            std::raise(SIGKILL);
        }
        return true;
    });
    transfer::MergeSave({data.db, data.where, "test"}, save, kReplace);
    return 4; // not reached
}

} // namespace

// Registers the child entry under the name the parent passes after "--child".
ZAVOK_TEST_CHILD(killedMerge, killedMerge)

class MergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new temporary home per test keeps archives, work folders and the Data register of one
        // test away from the next.
        QVERIFY(m_home.emplace().isValid());
        m_data.emplace(path("Data"));
    }
    void cleanup()
    {
        // The register is destroyed before the home directory, because its folder lives inside
        // that home and its database must be closed before the files are removed.
        m_data.reset();
        m_home.reset();
    }

    void questionsComeBeforeAnyChange()
    {
        buildCommonCase();
        const QStringList before = m_data->contents();
        transfer::PreparedSave save = prepare(path("save.zvk"));

        // With no answers at all the first question is asked; 3 counts every position of the save.
        transfer::MergeResult r = merge(save, {});
        QCOMPARE(r.status, CommandStatus::Ask);
        QVERIFY(r.question == common::QuestionId(MergeQuestion::AddPositions));
        QCOMPARE(r.notice.text,
                 "Salvarea indicata contine 3 pozitii.\rDoriti sa le adaugam la cele existente?");

        // Once positions are accepted, the replace question follows, because Sat/1/1 position 2
        // exists on both sides.
        r = merge(save, Answers{MergeQuestion::AddPositions});
        QCOMPARE(r.status, CommandStatus::Ask);
        QVERIFY(r.eitherAnswer);
        QCOMPARE(r.notice.text, "Salvarea indicata contine 1 pozitii care exista deja!\rDoriti sa le "
                                "inlocuim pe cele existente?");

        Answers no;
        no.give(MergeQuestion::AddPositions, false);
        // Refusing to add cancels the merge, and the unchanged contents show that nothing was
        // written while questions were pending.
        QCOMPARE(merge(save, no).status, CommandStatus::Cancelled);
        QCOMPARE(m_data->contents(), before);
    }

    void commonPositionsReplacedOrKept_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QString>("secondCap3");
        QTest::addColumn<int>("replaced");
        // Replacing takes the save's name and Cap.3 value 222 for position 2; keeping leaves the
        // register's name and 111.
        QTest::newRow("replaced") << true << "SALVARE B"
                                  << "222" << 1;
        QTest::newRow("kept") << false << "CURENT B"
                              << "111" << 0;
    }

    void commonPositionsReplacedOrKept()
    {
        QFETCH(bool, replace);
        QFETCH(QString, secondName);
        QFETCH(QString, secondCap3);
        QFETCH(int, replaced);
        buildCommonCase();
        transfer::PreparedSave save = prepare(path("save.zvk"));
        const transfer::MergeResult r = merge(save, replace ? kReplace : keeping());
        QVERIFY2(r.done(), qPrintable(r.notice.text));
        // Of the save's 3 positions, Deal/1/1/1 and Sat/1/1/3 are new either way, so 2 are added;
        // Sat/1/1/2 counts as replaced only with the yes answer.
        QCOMPARE(r.added, 2);
        QCOMPARE(r.replaced, replaced);

        // The volume present on both sides holds the positions of both, once.
        QCOMPARE(m_data->positions(), QStringList({"Deal|1|1|1|SALVARE D", "Sat|1|1|1|CURENT A",
                                                   "Sat|1|1|2|" + secondName, "Sat|1|1|3|SALVARE C"}));
        // Two volumes: the save's Sat/1/1 is matched onto the register's, and only Deal/1/1 is
        // new.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT COUNT(*) FROM VOLUME"), QStringList{"2"});
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT C.S1 FROM CAP3 C JOIN IDENTIFICARE I ON I.IDID = C.IDID "
                                             "WHERE I.POZ = 2 AND C.ANUL = 2011"),
                 QStringList{secondCap3});
        // Every household has its chapter records once per year; none is left behind.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT COUNT(*) FROM CAP3"), QStringList{"20"});
        // CAP3 rows whose IDID has no position would be chapter records left behind by a replaced
        // household.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT COUNT(*) FROM CAP3 WHERE IDID NOT IN "
                                             "(SELECT IDID FROM IDENTIFICARE)"),
                 QStringList{"0"});
        // The parcel leased to another household of the save follows it.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT I.NUME1 FROM CAP2B P JOIN IDENTIFICARE I ON I.IDID = "
                                             "P.IDCINEL WHERE P.NRPARC = 'P1'"),
                 QStringList{"SALVARE D"});
        // The log line counts all 3 positions of the save, the replaced one included.
        QCOMPARE(m_data->history().last(), "Adaugare date din salvare: 3 pozitii.");
    }

    void keysFollowTheRegisterAndTheCounters()
    {
        buildCommonCase();
        // A counter fallen behind the keys does not lead to keys used twice.
        QVERIFY(store::SetNextId(m_data->where, "IDID", 1));
        transfer::PreparedSave save = prepare(path("save.zvk"));
        QVERIFY(merge(save, kReplace).done());

        dbase::Database& db = m_data->db;
        // "4|4" means four positions and four distinct keys: none of the merged positions reused
        // an existing IDID.
        QCOMPARE(fixture::rowsOf(db, "SELECT COUNT(*), COUNT(DISTINCT IDID) FROM IDENTIFICARE"),
                 QStringList{"4|4"});
        const qint64 maxIdid = db.scalar("SELECT MAX(IDID) FROM IDENTIFICARE").toLongLong();
        const qint64 maxIdvol = db.scalar("SELECT MAX(IDVOL) FROM VOLUME").toLongLong();
        // After the merge each counter sits exactly one past the largest key in its table.
        QCOMPARE(store::PeekId(m_data->where, "IDID"), maxIdid + 1);
        QCOMPARE(store::PeekId(m_data->where, "IDVOL"), maxIdvol + 1);
        // The next volume and household added come after every merged key.
        const qint64 idvol = m_data->volume("Vale", 2, 9);
        QCOMPARE(idvol, maxIdvol + 1);
        QCOMPARE(m_data->position(idvol, 1, "NOU"), maxIdid + 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("message");
        QTest::newRow("capital extension")
            << "SAVE.ZVK"
            << "Fisierul %1 nu are extensia .zvk!\rDeci nu este salvare Zavok 2010!";
        QTest::newRow("cut short") << "cut.zvk"
                                   << "Salvarea indicata este defecta!";
        QTest::newRow("missing") << "none.zvk"
                                 << "Salvarea indicata este defecta!";
        QTest::newRow("without a table") << "nocap9.zvk"
                                         << "Lipseste fisierul CAP9.dbf din salvarea indicata!";
    }

    void refusals()
    {
        QFETCH(QString, archive);
        QFETCH(QString, message);
        buildCommonCase();
        QVERIFY(QFile::copy(path("save.zvk"), path("SAVE.ZVK")));
        QByteArray bytes = readAll(path("save.zvk"));
        // The save with its last 20 bytes dropped, which the check must report as damaged.
        QVERIFY(writeAll(path("cut.zvk"), bytes.left(bytes.size() - 20)));
        {
            fixture::Register partial(path("partial"));
            // The database is closed before its CAP9 file is deleted, so the archive is built from
            // a folder that lacks that table.
            partial.db.close();
            QVERIFY(QFile::remove(store::FindTableFile(path("partial"), "CAP9")));
            QString error;
            QCOMPARE(transfer::BuildArchive(path("partial"), path("tmp"), path("nocap9.zvk"), {}, &error),
                     transfer::BackupStatus::Done);
        }
        transfer::PreparedSave save;
        const common::CommandResult r = transfer::PrepareSave(path(archive), path("home"), &save);
        QCOMPARE(r.status, CommandStatus::Refused);
        QCOMPARE(r.notice.title, "Adaugare date din salvare");
        QCOMPARE(r.notice.text, message.contains("%1") ? message.arg(path(archive)) : message);
        // A refused save leaves the PreparedSave invalid as well as returning the refusal.
        QVERIFY(!save.isValid());
        // No work folder is left behind.
        QCOMPARE(QDir(path("home/Temp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    void emptySaveIsRefused()
    {
        {
            fixture::Register empty(path("empty"));
            // A volume with no position still counts as empty: the refusal is about positions, not
            // volume rows.
            empty.volume("Sat", 1, 1);
            empty.saveTo(path("empty.zvk"), path("tmp"));
        }
        const QStringList before = m_data->contents();
        transfer::PreparedSave save = prepare(path("empty.zvk"));
        const transfer::MergeResult r = merge(save, kReplace);
        QCOMPARE(r.status, CommandStatus::Refused);
        QCOMPARE(r.notice.text, "Salvarea indicata este goala!");
        QCOMPARE(m_data->contents(), before);
    }

    void saveWithPositionTwiceIsRefused()
    {
        // Two volumes Deal/1/1 of the save, each with its position 1: merged
        // into one volume they would give one position twice.
        {
            fixture::Register twice(path("twice"));
            // Calling volume twice with the same locality, type and number gives two separate
            // volume rows, each with its own position 1.
            QVERIFY(twice.position(twice.volume("Deal", 1, 1), 1, "PRIMA") != 0);
            QVERIFY(twice.position(twice.volume("Deal", 1, 1), 1, "A DOUA") != 0);
            twice.saveTo(path("twice.zvk"), path("tmp"));
        }
        buildCommonCase();
        const QStringList before = m_data->contents();
        transfer::PreparedSave save = prepare(path("twice.zvk"));
        const transfer::MergeResult r = merge(save, kReplace);
        QCOMPARE(r.status, CommandStatus::Refused);
        QCOMPARE(r.notice.text,
                 "Salvarea indicata contine pozitii dublate, cu aceeasi localitate, tip, volum si "
                 "pozitie!\rLoc. Deal, TIP 1, Volumul 1, Pozitia 1");
        // The refusal comes before any change to the register.
        QCOMPARE(m_data->contents(), before);
    }

    void olderSaveIsUpgradedAside()
    {
        {
            // A save of an earlier version: narrower names, no page column.
            dbase::FieldList identification = store::tableLayout("IDENTIFICARE");
            identification.removeIf([](const dbase::FieldSpec& f) { return f.name == "PAG"; });
            for (dbase::FieldSpec& f : identification) {
                if (f.name == "NUME1") {
                    f.width = 40;
                }
            }
            QVERIFY(QDir().mkpath(path("old")));
            dbase::Database db;
            QVERIFY(db.open(path("old")));
            // Identificare is created with the older layout before CreateDatabase runs on the
            // folder.
            QVERIFY(db.createTable("Identificare", identification));
            QStringList damaged;
            QString error;
            QVERIFY(store::CreateDatabase(db, &damaged, &error));
            QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM) VALUES (5, 'Deal', 1, 4)"));
            QVERIFY(
                db.exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, NUME1) VALUES (9, 5, 1, 'VECHI ION')"));
            QVERIFY(db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) VALUES (9, 2010, 1, 'VECHI')"));
            db.close();
            QCOMPARE(transfer::BuildArchive(path("old"), path("tmp"), path("old.zvk"), {}, &error),
                     transfer::BackupStatus::Done);
        }
        // The register's layout is taken before the merge so it can be compared afterwards.
        const dbase::FieldList layout = m_data->db.fields("IDENTIFICARE");
        transfer::PreparedSave save = prepare(path("old.zvk"));
        const transfer::MergeResult r = merge(save, kReplace);
        QVERIFY2(r.done(), qPrintable(r.notice.text));
        QCOMPARE(m_data->positions(), QStringList{"Deal|1|4|1|VECHI ION"});
        // The page column, missing from the older save, arrives as 0 in the merged row.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT PAG FROM IDENTIFICARE"), QStringList{"0"});
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT NUME FROM CAP1"), QStringList{"VECHI"});
        // The register's own tables were not restructured by the save's upgrade.
        QCOMPARE(m_data->db.fields("IDENTIFICARE"), layout);
    }

    void failureHalfWayLeavesTheRegister()
    {
        buildCommonCase();
        // The save's CAP9, late in the copy, has a column the register does not know.
        {
            fixture::Register saved(path("save"));
            dbase::FieldList cap9 = store::tableLayout("CAP9");
            // An extra numeric column STRAIN in the save's CAP9, so the copy fails on that table
            // after earlier tables have been handled.
            cap9 << dbase::FieldSpec::number("STRAIN", 6);
            QVERIFY2(saved.db.restructureTable("CAP9", cap9), qPrintable(saved.db.lastError()));
            saved.saveTo(path("strange.zvk"), path("tmp"));
        }
        const QStringList before = m_data->contents();
        // Both counters are read before the merge to show that a failed merge does not advance
        // them.
        const qint64 idid = store::PeekId(m_data->where, "IDID");
        const qint64 idvol = store::PeekId(m_data->where, "IDVOL");
        transfer::PreparedSave save = prepare(path("strange.zvk"));
        const transfer::MergeResult r = merge(save, kReplace);
        QCOMPARE(r.status, CommandStatus::Failed);
        QVERIFY2(r.notice.text.contains("CAP9"), qPrintable(r.notice.text));
        QCOMPARE(m_data->contents(), before);
        QCOMPARE(store::PeekId(m_data->where, "IDID"), idid);
        QCOMPARE(store::PeekId(m_data->where, "IDVOL"), idvol);
    }

    void killedMergeLeavesTheRegister()
    {
        buildCommonCase();
        const QStringList before = m_data->contents();
        // The Data database is closed here so the child process can open the folder itself.
        m_data->db.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "killedMerge", path("Data"), path("save.zvk"), path("childhome")});
        // The wait is capped at 60000 ms, 60 seconds.
        QVERIFY(child.waitForFinished(60000));
        // CrashExit shows the process was killed by the signal rather than returning 3 or 4.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The register reopened after the kill must read exactly as before the merge started.
        QVERIFY(m_data->db.open(path("Data")));
        QCOMPARE(m_data->contents(), before);
    }

    void commandLine_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("printed");
        QTest::newRow("keep") << false << "added 2 positions, replaced 0\n";
        QTest::newRow("replace") << true << "added 2 positions, replaced 1\n";
    }

    void commandLine()
    {
        QFETCH(bool, replace);
        QFETCH(QString, printed);
        buildCommonCase();
        // MergeCommand opens the Data folder itself, so the fixture's database is closed first.
        m_data->db.close();
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(
            transfer::MergeCommand(path("Data"), path("save.zvk"), replace, "test", outStream, errStream), 0);
        // QTextStream buffers its writes, so the stream is flushed before the string is compared.
        outStream.flush();
        QCOMPARE(out, printed);
        QCOMPARE(
            transfer::MergeCommand(path("Data"), path("SAVE.ZVK"), replace, "test", outStream, errStream), 1);
        errStream.flush();
        QVERIFY(err.contains("nu are extensia .zvk"));
    }

private:
    QString path(const QString& name) const { return m_home->filePath(name); }

    static QByteArray readAll(const QString& file)
    {
        QFile f(file);
        // An unreadable file gives an empty array rather than an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeAll(const QString& file, const QByteArray& bytes)
    {
        QFile f(file);
        // Success needs both the open and every byte to be written.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // The register: Sat/1/1 with positions 1 and 2. The save, made on
    // another machine with keys of its own: Sat/1/1 positions 2 and 3, Deal/1/1
    // position 1; position 2 on both sides. Cap.3 S1 of 2011 tells the
    // sides apart; a parcel of the save's position 3 is leased to Deal 1.
    void buildCommonCase()
    {
        const qint64 sat = m_data->volume("Sat", 1, 1);
        m_data->position(sat, 1, "CURENT A");
        const qint64 b = m_data->position(sat, 2, "CURENT B");
        // Cap.3 S1 of 2011 is 111 on the register side and 222 on the save side, so the result
        // shows which side's position 2 won.
        QVERIFY(m_data->exec("UPDATE CAP3 SET S1 = 111 WHERE IDID = ? AND ANUL = 2011", {b}));

        fixture::Register saved(path("save"));
        // Its keys (from 1, as the register's) overlap the register's.
        const qint64 deal = saved.volume("Deal", 1, 1);
        const qint64 d = saved.position(deal, 1, "SALVARE D");
        const qint64 savedSat = saved.volume("Sat", 1, 1);
        const qint64 sb = saved.position(savedSat, 2, "SALVARE B");
        const qint64 sc = saved.position(savedSat, 3, "SALVARE C");
        QVERIFY(saved.exec("UPDATE CAP3 SET S1 = 222 WHERE IDID = ? AND ANUL = 2011", {sb}));
        // The save's position C leases parcel P1 to household D through IDCINEL, a key that must
        // follow D when D is renumbered.
        QVERIFY(saved.exec(
            "INSERT INTO CAP2B (IDID, ANUL, RAND, NRPARC, IDCINEL) VALUES (?, 2011, 1, 'P1', ?)", {sc, d}));
        saved.saveTo(path("save.zvk"), path("tmp"));
    }

    transfer::PreparedSave prepare(const QString& archive)
    {
        transfer::PreparedSave save;
        const common::CommandResult r = transfer::PrepareSave(archive, path("home"), &save);
        if (!r.done()) {
            // The possibly invalid save is still returned, so the merge that follows reports the
            // failure and the warning shows why.
            qWarning("prepare: %s", qPrintable(r.notice.text));
        }
        return save;
    }

    transfer::MergeResult merge(const transfer::PreparedSave& save, const Answers& answers)
    {
        return transfer::MergeSave({m_data->db, m_data->where, "test"}, save, answers);
    }

    std::optional<QTemporaryDir> m_home;
    std::optional<fixture::Register> m_data;
};

ZAVOK_TEST(MergeTest)
#include "merge_test.moc"
