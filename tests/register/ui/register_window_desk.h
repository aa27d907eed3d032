#pragma once

// The register window over a council's data folder, with helpers to build
// volumes and positions and to act in the modal dialogs it opens.

#include "register/positions.h"
#include "register/ui/register_window.h"
#include "register/ui/register_windows.h"
#include "register/volumes.h"
#include "register_ui_fixture.h"
#include "store/folders.h"
#include "store/schema.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <memory>

namespace fixture {

struct RegisterWindowDesk : RegisterDesk
{
    reg::ui::RegisterWindows windows{db, feedback, state, [this] { return year; }};
    reg::ui::TEvidente& window = windows.evidente();

    ~RegisterWindowDesk() { window.hide(); }

    // A volume with its positions numbered as given; returns its IDVOL.
    qint64 volume(const QString& locality, int type, qint64 number, const QList<qint64>& positions,
                  qint64 size = 10, qint64 first = 1)
    {
        const reg::CommandContext ctx = services.commandContext();
        dbase::Transaction once(db);
        reg::CreatedVolume created;
        QString error;
        if (!reg::CreateVolume(ctx, size, first, number, QStringLiteral("1234"), type, locality, &created,
                               &error)) {
            qWarning("%s", qPrintable(error));
            return 0;
        }
        db.exec("UPDATE IDENTIFICARE SET POZ = ? WHERE IDID = ?", {positions.value(0, first), created.idid});
        for (qsizetype i = 1; i < positions.size(); ++i) {
            if (reg::CreatePosition(db, ctx.where, created.idvol, positions.at(i), "NU", "0", 0, &error) ==
                0) {
                qWarning("%s", qPrintable(error));
                return 0;
            }
        }
        return once.commit() ? created.idvol : 0;
    }

    void name(qint64 idvol, qint64 position, const QString& name1)
    {
        QVERIFY(db.exec("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDVOL = ? AND POZ = ?",
                        {name1, idvol, position}));
    }

    // Opens the window as the main window does, without waiting for it.
    void open()
    {
        QVERIFY(window.prepare());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // The list as shown: "POZ|name" per row.
    QStringList listed() const
    {
        QStringList out;
        const QAbstractItemModel* model = window.grid()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            out << model->index(row, 0).data().toString() + "|" + model->index(row, 1).data().toString();
        }
        return out;
    }

    QString currentName() const
    {
        const reg::ui::PositionRecord* record = window.currentPosition();
        return record ? record->text("NUMEAF") : QString();
    }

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

    QStringList history() { return rows(db, "SELECT ACTIUNE FROM LOG ORDER BY IDLOG"); }

    void click(const QString& button)
    {
        QPushButton* b = window.commandButton(button);
        QVERIFY2(b, qPrintable(button));
        b->click();
    }
};

// Runs `act` on the modal dialog the next action opens, once it shows (the
// window may let events through before it opens the dialog); the dialog is
// then closed if `act` left it open, so a test never hangs on it.
template <typename Dialog> void onModal(std::function<void(Dialog*)> act)
{
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*waited > 1000) {
                qWarning("no modal dialog of the expected kind");
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    poll->start();
}

// The push button of a window with that caption.
inline QPushButton* buttonCaptioned(QWidget* window, const QString& caption)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            return button;
        }
    }
    qWarning("no button %s", qPrintable(caption));
    return nullptr;
}

template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) {
        qWarning("no control %s", name);
    }
    return found;
}

} // namespace fixture
