#pragma once

#include <QIcon>

namespace shell::ui {

// The pictures of the main window's buttons, drawn rather than shipped.
enum class BarPicture
{
    Register,
    Parcels,
    Reports,
    Utilities,
    Locked,
    Unlocked,
    Exit
};

QIcon barIcon(BarPicture picture);

} // namespace shell::ui
