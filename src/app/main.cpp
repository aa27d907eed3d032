#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zavok 2010"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zavok 2010"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
