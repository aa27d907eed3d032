/*
 * Builds the program icon from the PNG images of ProgramIconImages, skipping any image that fails
 * to load, so the icon can come out empty.
 */
#include "shell/ui/program_icon.h"

#include "shell/resources.h"

#include <QPixmap>

namespace shell::ui {

QIcon ProgramIcon()
{
    QIcon icon;
    const QMap<int, QByteArray> images = ProgramIconImages();
    for (auto it = images.begin(); it != images.end(); ++it) {
        QPixmap pixmap;
        if (pixmap.loadFromData(it.value(), "PNG")) {
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

} // namespace shell::ui
