#pragma once
// TForm2: the editor's layout window. A borderless, always-on-top window that shows
// the mask's back bitmap cut to its outline, with one movable placeholder for each of
// the player's 20 layout objects and two for the volume and balance controls. The
// user drags the placeholders to the places the player's skinned window shall use;
// the main window sets their sizes, glyphs and fonts and reads their bounds when it
// saves. In pick mode the back picture is where colours are picked from.
//
// LoadMaskForEdit reads a mask file into the main window, this window and the Save
// Skin dialog, for further editing.
#include <QLabel>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace zelbar {
class TFormShaper;
class TTransparentButton;
}

namespace zelbar::drapel {

// The back picture: a label that reports clicks and every move of the pointer over
// it, pressed or not.
class TPictureLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPictureLabel(QWidget *parent = nullptr);

    std::function<void()> OnClick;
    std::function<void(Qt::KeyboardModifiers shift, int x, int y)> OnMouseMove;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
    QPoint m_pressAt;
};

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    TPictureLabel *BackImage;
    TFormShaper *FormShaper1;

    TTransparentButton *PlayList, *Configration, *Information, *Minimize, *OnTop, *ExitBtn,
        *About, *SongTitle, *Slider, *PlayTime, *OpenBtn, *PrevBtn, *NextBtn, *Volume, *Balance,
        *VU_R, *VU_L, *PlayBtn, *PauseBtn, *StopBtn, *LoopBtn, *RandBtn;

    // The placeholder of layout object i, in the objects' fixed order.
    TTransparentButton *Placeholder(int object) const;

    void BackImageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void BackImageClick();

    // The back picture as a bitmap, as the shaper takes it.
    QImage BackBitmap() const;

    // Brings the placeholders that still stand where the editor put them into a back
    // picture of this size. For a picture smaller than the default places, places and
    // sizes shrink in proportion, each axis on its own, so that every placeholder lies
    // inside the picture and none of them covers another: each can be reached with the
    // mouse. A picture that holds the default places gives them back. A placeholder
    // the user moved (dragged or typed) keeps its place and size; one whose size was
    // typed or follows its glyph keeps that size.
    void FitPlaceholders(QSize picture);
    // From now on every placeholder stands where a mask put it, and keeps its place.
    void ForgetDefaultPlaces();

private:
    std::array<TTransparentButton *, 20> m_objects{};
    // Every placeholder in creation order, and the place the editor last gave it;
    // empty once the placeholder is the mask's or the user's.
    std::array<TTransparentButton *, 22> m_placeholders{};
    std::array<std::optional<QRect>, 22> m_editorPlaces{};
};

inline TForm2 *Form2 = nullptr;

// Gives a control the bounds a mask names. A damaged mask may name any 32-bit number;
// the values are kept within the widest place a window can give a control, so that
// no right or bottom edge overflows.
void PlaceControl(QWidget *control, int left, int top, int width, int height);
void MoveControl(QWidget *control, int left, int top);

// Places the layout window beside the main window (LayoutPlace.h), moving the main
// window along the screen where that makes room for both.
void PlaceBesideMain(TForm2 *window);

// Reads the mask at `path` into the editor's windows and shows the layout window;
// does nothing when no file is there. A picture that is no bitmap stops the load
// with the picture error, the layout window hidden.
void LoadMaskForEdit(TForm2 *window, const QString &path);

} // namespace zelbar::drapel
