// Opening documents and starting programs.
#include "TestSupport.h"
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Builds the one application object on first call and keeps it for the rest of the run. The
// platform variable is set before construction because the application picks its platform then,
// and a value already set is left alone.
QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_Shell_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *instance;
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot, by the name "open", for each URL of a scheme routed here;
    // it only records the URL.
    void open(const QUrl &url) { urls.append(url); }
};

TEST(Shell, DocumentsAndLinksOpenAsTheirUrls)
{
    app();
    UrlCatcher catcher;
    // Routes file, http and mailto URLs to the catcher, so nothing is really opened and the test
    // sees the exact URL handed over.
    for (const char *scheme : {"file", "http", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    const QString cwd = QDir::currentPath();
    struct Case {
        QString target;
        QUrl expected;
    };
    // A blank and a "#" in a path must stay part of a local file URL rather than start a fragment.
    // A relative name such as "Hints.txt" is expected as the current folder plus "/Hints.txt".
    // Links that have a scheme pass through unchanged.
    const Case cases[] = {
        {QStringLiteral("/music/a b#1.mp3"), QUrl::fromLocalFile(QStringLiteral("/music/a b#1.mp3"))},
        {QStringLiteral("Hints.txt"), QUrl::fromLocalFile(cwd + QStringLiteral("/Hints.txt"))},
        {QStringLiteral("http://example.com/zelbar?x=1"), QUrl(QStringLiteral("http://example.com/zelbar?x=1"))},
        {QStringLiteral("mailto:someone@example.com"), QUrl(QStringLiteral("mailto:someone@example.com"))},
    };
    for (const Case &c : cases) {
        catcher.urls.clear();
        EXPECT_TRUE(zelbar::shell::openDocument(c.target));
        // ASSERT stops here unless exactly one URL arrived, so the index below stays in range.
        ASSERT_EQ(catcher.urls.size(), 1) << c.target.toStdString();
        EXPECT_EQ(catcher.urls[0], c.expected) << catcher.urls[0].toString().toStdString();
    }
    // An empty target opens nothing and reports false.
    EXPECT_FALSE(zelbar::shell::openDocument(QString()));
    // The handlers are unset so they do not outlive the catcher.
    for (const char *scheme : {"file", "http", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(Shell, ProgramsGetTheirArgumentsAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    // Read by a shell, this name would run a second command and expand a variable.
    const QString name = QStringLiteral("a b; touch pwned $HOME 'q'");
    // touch gets the whole name as one argument and runs in the temporary folder.
    EXPECT_TRUE(zelbar::shell::startProgram(QStringLiteral("touch"), {name}, dir.path()));
    // Polls for up to 10 seconds, because the file appears only once touch has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QDir(dir.path()).filePath(name)); }, 10000));
    // There is no separate "pwned" file, so the text after ";" never ran as a command.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("pwned"))));
    // A program that does not exist reports false, and so does an empty program name.
    EXPECT_FALSE(zelbar::shell::startProgram(dir.path() + QStringLiteral("/no-such-program")));
    EXPECT_FALSE(zelbar::shell::startProgram(QString()));
}

} // namespace

#include "Shell_test.moc"
