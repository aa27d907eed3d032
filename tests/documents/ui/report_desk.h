#pragma once

// The program as the report windows see it, for their tests: the run's
// folders in a temporary home, a new register in its Data folder, the
// message service answering by script, and the workbooks handed over to be
// opened.

#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "register/positions.h"
#include "store/process_state.h"
#include "store/schema_setup.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

struct ReportDesk
{
    QTemporaryDir home;
    dbase::Database db;
    store::ProcessState state;
    common::ui::Feedback feedback;
    QStringList opened;

    ReportDesk()
    {
        state.folders.programDir = home.path();
        state.folders.dataDir = QDir(home.path()).filePath("Data");
        state.folders.machineTemp = home.path();
        QVERIFY(QDir().mkpath(state.folders.dataDir));
        QVERIFY(db.open(state.folders.dataDir));
        QStringList damaged;
        QString error;
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));
        feedback.setScripted(true);
    }

    // A household at `position` of the volume; its IDID.
    qint64 household(qint64 idvol, qint64 position)
    {
        QString error;
        const qint64 id = reg::CreatePosition(db, state.settings(), idvol, position, "NU", "0", 0, &error);
        if (id == 0) {
            qWarning("household not created: %s", qPrintable(error));
        }
        return id;
    }

    // What the windows call to open a written workbook.
    std::function<void(const QString&)> opener()
    {
        return [this](const QString& path) { opened << path; };
    }

    // The first workbook a report writes.
    QString firstReport() const { return QDir(home.path()).filePath("Rap0.xlsx"); }
};

// Whether the progress window showed while the event loop ran, from now on.
class ProgressWatch
{
public:
    explicit ProgressWatch(const common::ui::Feedback& feedback)
    {
        QObject::connect(&m_probe, &QTimer::timeout,
                         [this, &feedback] { m_seen |= feedback.contorVisible(); });
        m_probe.start(0);
    }
    bool seen() const { return m_seen; }

private:
    QTimer m_probe;
    bool m_seen = false;
};

// The push button of `window` with this caption.
inline QPushButton* buttonWith(QWidget* window, const QString& caption)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == caption) {
            return b;
        }
    }
    qWarning("no button %s", qPrintable(caption));
    return nullptr;
}

} // namespace
