/*
 * Starts the desktop program. It creates the Qt application, names it and sets tool tips to black
 * text on white, then passes RunProgram the arguments after the program name, the executable path
 * and the single-instance key; RunProgram's result becomes the exit code.
 */
#include "platform/single_instance.h"
#include "shell/ui/application.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavok2010"));
    // Hints stay up five seconds on white.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, Qt::white);
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);
    return shell::ui::RunProgram(app.arguments().mid(1), QApplication::applicationFilePath(),
                                 platform::SingleInstance::programKey());
}
