// The skin editor's program entry: the five windows and the message loop.
#include "EditorEntry.h"

#include "About.h"
#include "LayoutStacking.h"
#include "Main.h"
#include "Save.h"
#include "Test.h"
#include "View.h"
#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramIcons.h"
#include "platform/text/LocalText.h"

namespace zelbar::drapel {

namespace {

// Runs one step and shows a ClassLibError or std::exception as an error message instead of letting
// it leave; any other exception still passes. ClassLibError is caught first so its own message is
// shown.
template <typename Step> void guarded(Step step)
{
    try {
        step();
    } catch (const ClassLibError &e) {
        ZelbarApplication::showError(e.message());
    } catch (const std::exception &e) {
        ZelbarApplication::showError(QString::fromUtf8(e.what()));
    }
}

} // namespace

// The arguments are joined with blanks, so a path split at its spaces is whole again. It counts as
// a mask only if it ends in "MSK" in any letter case: "my skin.msk" stays as it is, while
// "song.mp3" gives an empty string.
QString CommandLineMask(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return QString();
    const QString text = arguments.join(QLatin1Char(' '));
    return text.right(3).toUpper() == QLatin1String("MSK") ? text : QString();
}

// All five windows exist before any FormCreate runs, so each can reach the others through the
// globals. A FormCreate that throws is reported, and the following ones still run.
void CreateEditorWindows()
{
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form5 = new TForm5;
    new LayoutStacking(Form2, Form1);
    guarded([] { Form1->FormCreate(); });
    guarded([] { Form4->FormCreate(); });
    guarded([] { Form5->FormCreate(); });
}

void DestroyEditorWindows()
{
    // Deleted in the reverse order of their creation.
    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
}

int RunEditor(int argc, char **argv)
{
    ignoreFileSizeLimitSignal();
    resolveProgramHome();
    preferX11Platform();
    ZelbarApplication app(argc, argv);
    installWindowsFonts();
    QApplication::setApplicationName(QStringLiteral("Zelbar Drapel"));
    QApplication::setWindowIcon(programWindowIcon(QStringLiteral("zelbardrapel")));
    // Closing the last window does not end the message loop; only an explicit quit ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    CreateEditorWindows();
    Form1->show();
    // The mask is loaded after the main window shows; a failed load is reported and the editor
    // keeps running.
    const QString mask = CommandLineMask(fromLocalArguments(argc, argv));
    if (!mask.isEmpty())
        guarded([&] { LoadMaskForEdit(Form2, mask); });
    const int code = app.exec();
    // The windows are deleted after the loop returns and before the application object goes.
    DestroyEditorWindows();
    return code;
}

} // namespace zelbar::drapel
