// ProgramIcons: the pictures of the programs' icons among the built-in resources.
#include "ProgramIcons.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

// The resources of a static library are made known by name, outside any namespace.
static void initProgramIconResources()
{
    Q_INIT_RESOURCE(ProgramIcons);
}

namespace zelbar {

namespace {

QString iconFolder(const QString &name)
{
    static const bool ready = (initProgramIconResources(), true);
    (void)ready;
    return QStringLiteral(":/icons/") + name;
}

// The pictures decoded so far, by icon name and size. The store is a child of the
// application object, so its pixmaps go before the window system they belong to.
class DecodedPictures : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QHash<int, QPixmap>> pictures;
};

QPixmap decodedPicture(const QString &name, int size)
{
    static QPointer<DecodedPictures> store;
    if (!store) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return QPixmap();
        store = new DecodedPictures(app);
    }
    QHash<int, QPixmap> &sizes = store->pictures[name];
    auto found = sizes.constFind(size);
    if (found != sizes.constEnd())
        return *found;
    // Read as PNG and nothing else: a reader left to find the format itself loads
    // every picture format plugin (and the libraries behind them) to ask each.
    QImageReader reader(programIconFile(name, size), "png");
    reader.setAutoDetectImageFormat(false);
    const QPixmap picture = QPixmap::fromImage(reader.read());
    sizes.insert(size, picture);
    return picture;
}

} // namespace

QList<int> programIconSizes(const QString &name)
{
    QList<int> sizes;
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return sizes;
    // The endings are compared here: a name filter would be made a regular expression,
    // and load the expression library at every start for this listing alone.
    const QStringList files = QDir(iconFolder(name)).entryList(QDir::Files);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".png")))
            continue;
        bool number = false;
        const int size = file.chopped(4).toInt(&number);
        if (number && size > 0)
            sizes.append(size);
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QString programIconFile(const QString &name, int size)
{
    return iconFolder(name) + QStringLiteral("/%1.png").arg(size);
}

QIcon programIcon(const QString &name, const QList<int> &sizes)
{
    QIcon icon;
    for (int size : programIconSizes(name)) {
        if (!sizes.contains(size))
            continue;
        const QPixmap picture = decodedPicture(name, size);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}

QIcon programIcon(const QString &name)
{
    return programIcon(name, programIconSizes(name));
}

QIcon programWindowIcon(const QString &name)
{
    return programIcon(name, WindowIconSizes);
}

QIcon programTrayIcon(const QString &name)
{
    return programIcon(name, TrayIconSizes);
}

} // namespace zelbar
