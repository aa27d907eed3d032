#pragma once

// A register data folder for the tests of volumes, positions, renumbering
// and the volume index.

#include "../dbase/fixture.h"
#include "register/command.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "store/schema.h"
#include "store/schema_setup.h"

#include <functional>

Q_DECLARE_METATYPE(reg::CommandStatus)

namespace fixture {

struct Register
{
    QTemporaryDir dir;
    QTemporaryDir machine;
    dbase::Database db;
    reg::CommandContext ctx{db, {}, QStringLiteral("proba")};

    Register()
    {
        QVERIFY(dir.isValid() && machine.isValid());
        QVERIFY2(db.open(dir.path()), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        ctx.where = {dir.path(), machine.path()};
    }

    // A volume with positions numbered as given (the first one created with
    // the volume); returns its IDVOL.
    qint64 volume(const QString& locality, int type, qint64 number, const QList<qint64>& positions,
                  qint64 size = 10, qint64 first = 1)
    {
        dbase::Transaction once(db); // one journal for all the rows
        reg::CreatedVolume created;
        QString error;
        if (!reg::CreateVolume(ctx, size, first, number, QStringLiteral("1234"), type, locality, &created,
                               &error)) {
            qWarning("%s", qPrintable(error));
            return 0;
        }
        const qint64 firstPos = positions.value(0, first);
        db.exec("UPDATE IDENTIFICARE SET POZ = ? WHERE IDID = ?", {firstPos, created.idid});
        for (qsizetype i = 1; i < positions.size(); ++i) {
            if (reg::CreatePosition(db, ctx.where, created.idvol, positions.at(i), "NU", "0", 0, &error) ==
                0) {
                qWarning("%s", qPrintable(error));
                return 0;
            }
        }
        return once.commit() ? created.idvol : 0;
    }

    // The IDID of a position of a volume.
    qint64 idid(qint64 idvol, qint64 position)
    {
        return db.scalar("SELECT IDID FROM IDENTIFICARE WHERE IDVOL = ? AND POZ = ?", {idvol, position})
            .toLongLong();
    }

    // "POZ" of each position of the volume, in order.
    QStringList positions(qint64 idvol)
    {
        return rows(db, "SELECT POZ FROM IDENTIFICARE WHERE IDVOL = ? ORDER BY POZ", {idvol});
    }

    qint64 count(const QString& table, const QString& where = {}, const QVariantList& params = {})
    {
        return db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                        .arg(table, where.isEmpty() ? QString() : QString(" WHERE " + where)),
                    params)
            .toLongLong();
    }

    QStringList logLines() { return rows(db, "SELECT ACTIUNE FROM LOG ORDER BY IDLOG"); }

    // Every row of every table, to tell whether a command changed anything.
    QStringList snapshot()
    {
        QStringList all;
        for (const QString& table : store::tableNames()) {
            QStringList lines = rows(db, "SELECT * FROM " + table);
            lines.sort();
            all << table << lines;
        }
        return all;
    }
};

// Runs a command as the window does: each question is answered with the
// next reply (Da when none is left) and the command called again. The
// questions asked are appended to `asked`.
inline reg::CommandResult answering(const std::function<reg::CommandResult(const reg::Answers&)>& command,
                                    const QList<bool>& replies = {}, QStringList* asked = nullptr)
{
    reg::Answers answers;
    reg::CommandResult result = command(answers);
    for (int i = 0; result.isQuestion() && i < 10; ++i) {
        if (asked) {
            *asked << result.notice.text;
        }
        answers.give(result.question, replies.value(i, true));
        result = command(answers);
    }
    return result;
}

} // namespace fixture
