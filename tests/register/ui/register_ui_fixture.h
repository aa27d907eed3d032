#pragma once

// A council's data folder for the register windows: the tables, a program
// folder, a machine folder, a scripted message service and the services the
// windows take. FakeHost stands in for the register window when a page or
// dialog is tested on its own.

#include "../../dbase/fixture.h"
#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "register/position_list.h"
#include "register/ui/position_record.h"
#include "register/ui/register_host.h"
#include "store/process_state.h"
#include "store/schema_setup.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace fixture {

struct RegisterDesk
{
    QTemporaryDir root;
    dbase::Database db;
    store::ProcessState state;
    common::ui::Feedback feedback;
    int year = 2011;
    reg::ui::RegisterServices services{db, feedback, state, [this] { return year; }};

    RegisterDesk()
    {
        QVERIFY(root.isValid());
        state.folders.programDir = root.filePath("program");
        state.folders.dataDir = root.filePath("program/Data");
        state.folders.localDataDir = state.folders.dataDir;
        state.folders.windowsDir = root.filePath("machine");
        state.folders.machineTemp = root.filePath("temp");
        for (const QString& dir :
             {state.folders.dataDir, state.folders.windowsDir, state.folders.machineTemp}) {
            QVERIFY(QDir().mkpath(dir));
        }
        state.userTag = QStringLiteral("PC1 - grefier");
        state.unlocked = true;
        qputenv("ZAVOK_OPEN_LOG", root.filePath("opened.log").toUtf8());
        QVERIFY2(db.open(state.folders.dataDir), qPrintable(db.lastError()));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        feedback.setScripted(true);
    }

    // The messages shown so far as "title|text", balloons as "balloon|text".
    QStringList shown() const
    {
        QStringList out;
        for (const common::ui::ShownMessage& m : feedback.shown()) {
            out << (m.type == common::ui::ShownMessage::Message ? m.title : QStringLiteral("balloon")) + "|" +
                       m.text;
        }
        return out;
    }

    // Documents the program opened with the desktop's application.
    QStringList opened() const
    {
        QFile file(root.filePath("opened.log"));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// The register window as a page sees it, over a position chosen by IDID.
class FakeHost : public reg::ui::RegisterHost, public reg::Progress
{
public:
    explicit FakeHost(RegisterDesk& desk) : m_desk(desk) {}

    // Reads the position as the positions list shows it.
    void showPosition(qint64 idid);

    reg::ui::RegisterServices& services() override { return m_desk.services; }
    const reg::ui::PositionRecord* currentPosition() const override
    {
        return m_record.isNull() ? nullptr : &m_record;
    }
    void requeryPositions(qint64 idid) override
    {
        ++requeries;
        showPosition(idid);
    }
    void refreshMembersMemo() override { ++memoRefreshes; }
    reg::Progress& progress() override { return *this; }
    void begin(int) override { ++progressRuns; }
    void step() override {}
    void end() override {}

    int requeries = 0;
    int memoRefreshes = 0;
    int progressRuns = 0;

private:
    RegisterDesk& m_desk;
    reg::ui::PositionRecord m_record;
};

inline void FakeHost::showPosition(qint64 idid)
{
    reg::PositionRows rows;
    QString error;
    QVERIFY2(reg::ReadPositionRow(m_desk.db, idid, &rows, &error), qPrintable(error));
    m_record =
        rows.rows.isEmpty()
            ? reg::ui::PositionRecord()
            : reg::ui::PositionRecord(std::make_shared<const QStringList>(rows.columns), rows.rows.first());
}

} // namespace fixture
