/*
 * Loads PNG files as pixmaps and builds icons from them, adding at most one denser variant when
 * the screen's ratio is above 1.
 */
#include "common/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <cmath>

namespace morvane {

QPixmap readPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    // A file that cannot be read gives a null pixmap, not an error.
    return QPixmap::fromImage(reader.read());
}

QIcon pictureIcon(const QString& path)
{
    QIcon icon;
    icon.addPixmap(readPicture(path));
    // As QIcon looks for a denser drawing: NAME@Nx.png for N from the screen's ratio down to 2.
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio > 1.0) {
        const QFileInfo file(path);
        const QString stem = path.left(path.size() - file.suffix().size() - 1);
        // A ratio of 2.5 tries @3x, then @2x, and the first file found ends the search.
        for (int n = int(std::ceil(ratio)); n > 1; --n) {
            const QString dense = QStringLiteral("%1@%2x.%3").arg(stem).arg(n).arg(file.suffix());
            if (QFileInfo::exists(dense)) {
                icon.addPixmap(readPicture(dense));
                break;
            }
        }
    }
    return icon;
}

} // namespace morvane
