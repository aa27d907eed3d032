/*
 * Keeps each window's geometry in the machine settings under "FEREASTRA_" plus its object name.
 * KeepGeometry attaches a GeometryKeeper that filters the window's events. On Show it parses the
 * saved text, picks a screen and sets a geometry fitted by FitToScreen; on Hide it writes
 * GeometryText of the window's normal geometry. GeometryText and ParseGeometry are inverses:
 * "10,20,800,600,M" reads back as that rectangle, maximized.
 */
#include "store/ui/window_geometry.h"

#include "store/process_state.h"
#include "store/settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace store::ui {

namespace {

QString settingKey(const QWidget* window)
{
    // Windows sharing an object name share one saved place.
    return QStringLiteral("FEREASTRA_") + window->objectName();
}

// Restores on show, keeps on hide.
class GeometryKeeper : public QObject
{
public:
    GeometryKeeper(QWidget* window, const ProcessState& state, const QSize& preferred)
        : QObject(window), m_window(window), m_state(state), m_preferred(preferred)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window) {
            // m_placing is true only inside place, so a Show that arrives while place sets the
            // geometry does not start a second placement.
            if (event->type() == QEvent::Show && !m_placing) {
                place();
            } else if (event->type() == QEvent::Hide) {
                keep();
            }
        }
        // The filter never consumes an event; the window still receives its Show and Hide.
        return QObject::eventFilter(watched, event);
    }

private:
    // The screen's room for the window's inside, its frame set aside.
    QRect room(const QScreen* screen) const
    {
        // Until the window has a frame, the frame and inner geometry are equal, so only a title
        // bar of the style's height is set aside above the inside.
        QMargins frame(0, m_window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
        if (m_window->frameGeometry() != m_window->geometry()) {
            const QRect outer = m_window->frameGeometry();
            const QRect inner = m_window->geometry();
            frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        }
        // The available geometry already leaves out taskbars and docks.
        return screen->availableGeometry().marginsRemoved(frame);
    }

    void place()
    {
        QRect saved;
        bool maximized = false;
        const bool known = ParseGeometry(store::ReadMachineSetting(m_state.settings(), settingKey(m_window)),
                                         &saved, &maximized);
        // The screen it was left on, when that screen is still there.
        const QScreen* screen = known ? QGuiApplication::screenAt(saved.center()) : nullptr;
        if (!screen) {
            screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        }
        if (!screen) {
            return;
        }
        const QRect space = room(screen);
        m_placing = true;
        if (known) {
            m_window->setGeometry(FitToScreen(saved, space));
            if (maximized) {
                m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
            }
        } else if (!m_sized) {
            const QRect centred(QPoint(), m_preferred);
            m_window->setGeometry(FitToScreen(centred.translated(space.center() - centred.center()), space));
        } else {
            // Later shows keep the window's current place and only refit it to the screen.
            m_window->setGeometry(FitToScreen(m_window->geometry(), space));
        }
        m_sized = true;
        m_placing = false;
    }

    void keep()
    {
        const bool maximized = m_window->isMaximized();
        // A maximized window saves the size it returns to, and ",M" records the state.
        const QRect geometry = maximized ? m_window->normalGeometry() : m_window->geometry();
        // A zero-sized geometry is not written, and ParseGeometry would reject it anyway.
        if (geometry.isValid()) {
            store::WriteMachineSetting(m_state.settings(), settingKey(m_window),
                                       GeometryText(geometry, maximized));
        }
    }

    QWidget* m_window;
    const ProcessState& m_state;
    QSize m_preferred;
    bool m_sized = false;
    bool m_placing = false;
};

} // namespace

QRect FitToScreen(const QRect& wanted, const QRect& room)
{
    // The size is bounded first, so each clamp's upper end never falls below its lower end. Wanted
    // (1200,100,400,900) in room (0,0,1366,728) becomes 400x728; x clamps to 966 and y to 0.
    const QSize size = wanted.size().boundedTo(room.size());
    const int x = std::clamp(wanted.x(), room.left(), room.left() + room.width() - size.width());
    const int y = std::clamp(wanted.y(), room.top(), room.top() + room.height() - size.height());
    return {QPoint(x, y), size};
}

QString GeometryText(const QRect& geometry, bool maximized)
{
    QString text = QStringLiteral("%1,%2,%3,%4")
                       .arg(geometry.x())
                       .arg(geometry.y())
                       .arg(geometry.width())
                       .arg(geometry.height());
    return maximized ? text + QStringLiteral(",M") : text;
}

bool ParseGeometry(const QString& text, QRect* geometry, bool* maximized)
{
    const QStringList parts = text.trimmed().split(u',');
    // Either four parts, or five with exactly "M" as the fifth; "1,2,3,4,m" is rejected.
    if (parts.size() != 4 && !(parts.size() == 5 && parts.at(4) == QLatin1String("M"))) {
        return false;
    }
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    // Width and height must be positive; x and y may be negative, as on screens left of or above
    // the primary one.
    if (numbers[2] <= 0 || numbers[3] <= 0) {
        return false;
    }
    *geometry = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    *maximized = parts.size() == 5;
    return true;
}

void KeepGeometry(QWidget* window, const ProcessState& state, const QSize& preferred)
{
    // The keeper is owned by the window, so the caller keeps nothing.
    new GeometryKeeper(window, state, preferred);
}

} // namespace store::ui
