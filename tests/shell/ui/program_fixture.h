#pragma once

#include "common/ui/feedback.h"
#include "platform/clock.h"
#include "shell/ui/application.h"
#include "shell/ui/main_window.h"
#include "store/settings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

namespace fixture {

// A home, a machine folder and a temporary folder of their own for every
// test, the user's home, the desktop's data folder and the document opener
// included.
struct Machine
{
    QTemporaryDir dir;

    Machine()
    {
        QVERIFY(dir.isValid());
        for (const char* name :
             {"ZAVOK_HOME", "ZAVOK_MACHINE_DIR", "ZAVOK_TEMP", "XDG_DATA_HOME", "ZAVOK_OPEN_LOG", "HOME"}) {
            m_saved.append({name, qgetenv(name)});
        }
        // The default backup folder is made in the user's home: never the
        // real one.
        QDir().mkpath(dir.filePath("user"));
        qputenv("HOME", dir.filePath("user").toUtf8());
        qputenv("ZAVOK_HOME", home().toUtf8());
        qputenv("ZAVOK_MACHINE_DIR", machineDir().toUtf8());
        qputenv("ZAVOK_TEMP", temp().toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toUtf8());
        qputenv("ZAVOK_OPEN_LOG", dir.filePath("opened.log").toUtf8());
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 12), QTime(10, 30)));
    }

    ~Machine()
    {
        platform::setNowForTesting({});
        for (const auto& [name, value] : m_saved) {
            qputenv(name, value);
        }
    }

    QString home() const { return dir.filePath("home"); }
    QString machineDir() const { return dir.filePath("machine"); }
    QString temp() const { return dir.filePath("temp"); }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    store::SettingsLocation machineSettings() const { return {home() + "/Data", machineDir()}; }

    QStringList trace(const QString& programDir = {}) const
    {
        QFile file((programDir.isEmpty() ? home() : programDir) + "/Log.txt");
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

private:
    QList<std::pair<const char*, QByteArray>> m_saved;
};

// The program, started up to its main window, with scripted messages.
struct Program
{
    std::unique_ptr<shell::ui::ZavokApplication> app;
    bool finished = false;

    explicit Program(const QStringList& arguments = {}, const QList<int>& answers = {})
    {
        app =
            std::make_unique<shell::ui::ZavokApplication>(arguments, QStringLiteral("/opt/zavok/zavok2010"));
        QObject::connect(app.get(), &shell::ui::ZavokApplication::finished, [this] { finished = true; });
        feedback().setScripted(true);
        feedback().queueAnswers(answers);
        // The administration dialog is modal; these tests look at the main
        // window alone, with a council that has its name.
        main().setCouncilNameCheck([] { return true; });
        app->Timer1Timer();
    }

    common::ui::Feedback& feedback() { return *app->windows().feedback; }
    shell::ui::TForm3& main() { return *app->windows().form3; }
    store::ProcessState& state() { return app->state(); }

    QToolButton* button(const QString& name) { return main().findChild<QToolButton*>(name); }

    QAction* item(const QString& text)
    {
        for (QMenu* menu : main().findChildren<QMenu*>()) {
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    return action;
                }
            }
        }
        return nullptr;
    }

    QStringList titles() const
    {
        QStringList out;
        for (const common::ui::ShownMessage& m : app->windows().feedback->shown()) {
            out << m.title;
        }
        return out;
    }

    // Logs in with no password set: full access.
    void logIn()
    {
        button("MButAdm")->click();
        feedback().clearShown();
    }
};

} // namespace fixture
