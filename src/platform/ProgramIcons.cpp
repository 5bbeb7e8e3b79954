// ProgramIcons: the pictures of the programs' icons among the built-in resources.
#include "ProgramIcons.h"

#include <QDir>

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

} // namespace

QList<int> programIconSizes(const QString &name)
{
    QList<int> sizes;
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return sizes;
    const QStringList files = QDir(iconFolder(name)).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString &file : files) {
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

QIcon programIcon(const QString &name)
{
    QIcon icon;
    for (int size : programIconSizes(name))
        icon.addFile(programIconFile(name, size), QSize(size, size));
    return icon;
}

} // namespace zelbar
