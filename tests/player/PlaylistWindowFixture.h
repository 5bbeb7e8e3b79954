#pragma once
// The player's eleven windows, made once per test program as the player makes them,
// in a fresh program folder, with the engine writing to a WAV file, the trash in a
// folder of the test and every dialog answered through the dialog hook.
#include "PlayerWindows.h"
#include "components/FountainFill.h"
#include "platform/DialogHook.h"
#include "platform/DialogPlacement.h"
#include "player/formats/PlaylistFiles.h"
#include "widgets/ExplorerButton.h"
#include "widgets/FnpListBox.h"
#include "widgets/TransparentButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QList>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace plwintest {

struct Player {
    QTemporaryDir home;
    QApplication *app = nullptr;

    Player()
    {
        playertest::usePlayerFolders(home.filePath(QStringLiteral("program")),
                                     home.filePath(QStringLiteral("out.wav")));
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        QDir().mkpath(home.filePath(QStringLiteral("program")));
        QDir().mkpath(home.filePath(QStringLiteral("data")));
        static int argc = 1;
        static char name[] = "Zelbar";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        // As the programs' application object does.
        zelbar::placeDialogs();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        playertest::makePlayerWindows();
    }
};

inline Player &player()
{
    static Player *instance = new Player;
    return *instance;
}

// Answers the dialogs of each kind from a queue; a request with nothing queued is
// answered with the dialog's cancel result and counted.
struct Answers {
    QMap<QString, QList<QVariant>> queued;
    QList<zelbar::dialogs::Request> asked;

    void install()
    {
        zelbar::dialogs::setAnswerer([this](const zelbar::dialogs::Request &request)
                                         -> std::optional<QVariant> {
            asked.append(request);
            auto it = queued.find(request.kind);
            if (it == queued.end() || it->isEmpty())
                return request.cancel;
            return it->takeFirst();
        });
    }
    void add(const QString &kind, const QVariant &answer) { queued[kind].append(answer); }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const auto &request : asked)
            n += request.kind == kind;
        return n;
    }
};

// A fixture that puts the windows back to their state at creation before every test.
class PlaylistWindow : public ::testing::Test {
protected:
    zelbar::TForm3 *form = nullptr;
    zelbar::TFnpListBox *list = nullptr;
    Answers answers;
    QTemporaryDir dir;

    void SetUp() override
    {
        player();
        using namespace zelbar;
        form = Form3;
        list = Form3->FnpListBox1;
        answers.install();
        resetPlayerState();
        Form2->AutoPlay->setChecked(false);
        Form2->DockPlayList->setChecked(false);
        Form2->RightDock->setChecked(true);
        Form2->AlignmentBox->setCurrentIndex(2);
        Form2->UseMask->setChecked(false);
        Form1->LED1->setDown(false);
        Form1->LED2->setDown(false);
        Form1->LFileName->setText(QString());
        form->CLEARClick();
        form->NailBtn->setCaption(QStringLiteral(".."));
        form->hide();
        form->resize(350, 369);
        form->move(100, 50);
        form->M->show();
        form->HideTimer->stop();
        Form6->hide();
        Form7->hide();
        Form7->DirectoryListBox1->setDirectory(dir.path());
    }

    void TearDown() override { zelbar::dialogs::setAnswerer({}); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QStringList rows() const { return list->Items(); }

    QStringList locations() const
    {
        QStringList result;
        for (const QString &row : list->Items())
            result << zelbar::RowPath(row);
        return result;
    }

    QList<int> selectedRows() const
    {
        QList<int> result;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i))
                result << i;
        return result;
    }

    void setRows(const QStringList &locationsOrRows)
    {
        QStringList built;
        for (const QString &entry : locationsOrRows)
            built << (entry.contains(QLatin1Char('\t')) ? entry : zelbar::PlaylistRow(entry, entry));
        list->setItems(built);
        form->ShowRowCount();
    }

    void select(std::initializer_list<int> indexes)
    {
        for (int i : indexes)
            list->setSelected(i, true);
    }
};

} // namespace plwintest
