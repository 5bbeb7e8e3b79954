#pragma once
// TForm2: the Preferences window. Its controls hold most of the player's settings
// while it runs (LoadSettings writes them, SaveSettings reads them back), and
// ApplyPreferences turns their state into the other windows' layout and behaviour.
// The window has no frame of the window manager's: its gradient caption is its title
// bar (dragged, it moves the window), with no buttons, and a one-pixel border runs
// round the rest.
#include "platform/WinColor.h"
#include "player/windows/RadioGroup.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zelbar {

class TCoolColorPickBtn;
class TFontDialog;
class TFountainFill;
class THyperLink;
class TShakeBtn;
class TOpenDialog;
class TRxGradientCaption;
class TSpinEdit;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    // The client area (481 x 270) starts below the caption, inside the border.
    static constexpr int ClientLeft = 1;
    static constexpr int ClientTop = 22;

    TRxGradientCaption *RxGradientCaption1;
    QTabWidget *PageControl1;
    TShakeBtn *OkBtn;
    TShakeBtn *CancelBtn;
    // "Interface"
    TFountainFill *FountainFill1; // the preview of the theme colours
    TCoolColorPickBtn *CP1;
    TCoolColorPickBtn *CP2;
    QComboBox *BestColor;
    QLineEdit *ColorName;
    QPushButton *CAddBtn;
    QPushButton *CRemoveBtn;
    THyperLink *HyperLink1;
    // "MP3 Engine"
    TRadioGroup *ChannelsRadioGroup;
    TRadioGroup *Module;
    // "Play List"
    QComboBox *AlignmentBox;
    QPushButton *PlayListFont;
    QCheckBox *DockPlayList;
    // "Zelbar"
    QPushButton *Registre;
    QCheckBox *Multi;
    QCheckBox *AutoPlay;
    QCheckBox *AniTray;
    QCheckBox *RandColor;
    QRadioButton *LeftDock;
    QRadioButton *RightDock;
    // "Timer Shutdown"
    TRadioGroup *ShutDownGroup;
    TSpinEdit *STime;
    TSpinEdit *NSongs;
    // "Masks"
    QLabel *Image1; // the page's picture
    QCheckBox *UseMask;
    // The hint (tool tip) of LoadBtn is the path of the mask in use; empty for none.
    QPushButton *LoadBtn;
    QPushButton *ClearMask;
    THyperLink *HyperLink2;

    TFontDialog *FontDialog1;
    TOpenDialog *OpenDialog1;

    void FormCreate();
    void OkBtnClick();
    void CancelBtnClick();
    void PlayListFontClick();
    void ChannelsRadioGroupClick();
    void ModuleClick();
    void RegistreClick();
    void LoadBtnClick();
    void ClearMaskClick();
    void ApplyPreferences();
    // Paints the theme colours CP1 and CP2 onto the player's windows.
    void ApplyColors();

    // The named colour pairs of "ZBColors.mnu" beside the program.
    static QString BestColorsPath();
    // Fills BestColor with the pairs' names; a missing file leaves it as it is.
    void LoadBestColorNames();
    // Loads pair `index` into CP1 and CP2 and repaints the preview.
    void SelectBestColors(int index);
    void BestColorChange();
    void CAddBtnClick();
    void CRemoveBtnClick();
    // The mouse release of both colour buttons, after their colour dialog.
    void CP1MouseUp();
    // A song is being loaded: with "Random my Best Colors" and more than one pair,
    // a pair picked at random becomes the theme.
    void RandomBestColors();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

inline TForm2 *Form2 = nullptr;

// Paints the theme colours onto the player's faces, the bar and the skinned window,
// as ApplyColors does: the face shows in its colours before the other windows exist.
void ApplyFaceColors(TColor c1, TColor c2);

} // namespace zelbar
