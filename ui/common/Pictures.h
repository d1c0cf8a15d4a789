#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace morvane {

// One of the program's own PNG pictures, read with Qt's PNG reader alone. Asked to find the
// format itself, Qt would load and try every image plugin installed (gif, ico, jpeg, svg and
// their libraries) before it settles on PNG, at every start. A picture named NAME@2x.png gets a
// device pixel ratio of 2, as Qt gives it.
QPixmap readPicture(const QString& path);

// What QIcon(path) makes of one of those pictures, the denser drawing included on a dense
// screen, without the plugins.
QIcon pictureIcon(const QString& path);

} // namespace morvane
