#pragma once

// The clerk's hands on a dialog: keys go where the keyboard sends them (an
// open drop-down list takes them before its field), "&Memoreaza" is pressed
// with the mouse or with its Alt key, and a refusal's balloon is read as
// the clerk sees it.

#include "common/ui/balloon.h"
#include "common/ui/feedback.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace fixture {

// The field with the focus: in the modal dialog on top, else in the
// active window.
inline QWidget* focusNow()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal->focusWidget();
    }
    return QApplication::focusWidget();
}

// Where a key pressed now goes.
inline QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    return focusNow();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = keyTarget();
    QVERIFY2(target, "no widget takes the keys");
    QTest::keyClick(target, key, modifiers);
}

// Types text and Enter ("\n") key by key, as the clerk does.
inline void typeKeys(const QString& keys)
{
    for (const QChar c : keys) {
        QWidget* target = keyTarget();
        QVERIFY2(target, "no widget takes the keys");
        if (c == u'\n') {
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            QTest::keyClicks(target, QString(c));
        }
    }
}

// The object name of the field with the focus (a composite field by its own
// name, not its editor's).
inline QString focusedField()
{
    QWidget* focus = focusNow();
    if (!focus) {
        return QString();
    }
    if (QWidget* parent = focus->parentWidget(); parent && parent->focusProxy() == focus) {
        return parent->objectName();
    }
    return focus->objectName();
}

enum class Press
{
    Mouse,
    Keyboard
};

// Presses "&Memoreaza" of `dialog` as the clerk does: a click, the mouse then
// moving on; or Alt+M, which presses the button a moment later.
inline void pressMemoreaza(QWidget* dialog, Press how, const common::ui::Feedback& feedback)
{
    QAbstractButton* save = nullptr;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        if (b->text() == QLatin1String("&Memoreaza")) {
            save = b;
        }
    }
    QVERIFY2(save, "no &Memoreaza");
    // The keyboard is in the dialog.
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    const qsizetype before = feedback.shown().size();
    if (how == Press::Mouse) {
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseMove(dialog, QPoint(5, 5));
    } else {
        QTest::keyClick(keyTarget(), Qt::Key_M, Qt::AltModifier);
        QTRY_VERIFY(feedback.shown().size() > before || !dialog->isVisible());
    }
}

// The balloon shows `text` at `control` and is still up a while after.
inline void checkBalloon(const common::ui::Feedback& feedback, QWidget* control, const QString& text)
{
    const common::ui::Balloon& balloon = feedback.balloon();
    QVERIFY2(balloon.isVisible(), qPrintable(text));
    QCOMPARE(balloon.text(), QString(text).replace(u'\r', u'\n'));
    QCOMPARE(balloon.control(), control);
    QTest::qWait(100);
    QVERIFY(balloon.isVisible());
    QVERIFY(balloon.remainingTime() > 0);
}

// A whole CNP is in sight in its box: with the caret after the last digit,
// no digit has scrolled out at the front.
inline void checkWholeCnpShows(QLineEdit* box)
{
    QVERIFY(box && box->isVisible());
    const QString code = QStringLiteral("1800101221144");
    box->setText(code);
    box->end(false);
    box->repaint();
    const QRect end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    box->home(false);
    box->repaint();
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    QVERIFY2(end.center().x() - start == box->fontMetrics().horizontalAdvance(code),
             qPrintable(box->objectName() + QStringLiteral(" is %1 wide").arg(box->width())));
    QVERIFY(box->rect().contains(end));
}

} // namespace fixture
