#pragma once
// TGProgress: a progress bar drawn as a row of blocks, 8 pixels wide with 2-pixel gaps,
// inside a frame of two colours (FrameColor1 left and top, FrameColor2 right and
// bottom). Blocks 0 to K are drawn, K = ((Position - Min) x Width - 4) div (Max - Min)
// div 10; none while Position equals Min. With GradientBar the colour of block I is
// Color (system colours resolved) plus I x a step that depends on Color, added to the
// whole colour value so that it carries from red into green and blue.
//
// The bar draws incrementally: a write of Position that does not go back draws only
// the blocks over what is already there, and until the next full paint every repaint
// a writer asks for draws only the blocks. A Position that goes back, and the wrap of
// StepIt past Max, repaint the whole bar so that stale blocks vanish. What the bar
// has drawn is kept in an image of its own, so a transparent bar (its inside left to
// the parent) keeps its frame and blocks between paints too.
//
// Negative values for Min, Max or Step show the error box "Value must be between 0 and
// 2147483647" and keep the old value; the writer then goes on with the range as it is.
#include "platform/WinColor.h"
#include "components/MouseControl.h"
#include "widgets/ControlEvents.h"

#include <QImage>
#include <QWidget>

namespace zelbar {

// The colour step of a gradient bar for a block colour (taken exactly as set: system
// colours have no row of their own): the step from block to block, and the factor it
// is multiplied by on a bar at most 250 pixels wide.
struct TGradientStep {
    int step;
    int colorFactor;
};
TGradientStep GradientStep(TColor color);

// The index of the last block of a bar, negative when there is none (also when Max
// equals Min, a range that has no blocks).
int ProgressBlocks(int position, int min, int max, int width);

class TGProgress : public TMouseControl {
    Q_OBJECT
public:
    explicit TGProgress(QWidget *parent = nullptr);

    // Leaves the inside unpainted; every write repaints the whole bar.
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    // The writers below repaint at once (Repaint).
    bool GradientBar() const { return m_gradientBar; }
    void SetGradientBar(bool value);
    TColor FrameColor1() const { return m_frameColor1; }
    void SetFrameColor1(TColor value);
    TColor FrameColor2() const { return m_frameColor2; }
    void SetFrameColor2(TColor value);
    TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor value);
    // The block colour; a change repaints the whole bar.
    TColor Color() const { return m_color; }
    void SetColor(TColor value);

    // The amount StepIt adds; a negative value is refused and nothing is repainted.
    int Step() const { return m_step; }
    void SetStep(int value);
    // A negative value is refused; Position is then kept within the range and the bar
    // repainted at once. Min above Max is accepted: Position then equals Min.
    int Min() const { return m_min; }
    void SetMin(int value);
    int Max() const { return m_max; }
    void SetMax(int value);
    // Kept within Min and Max (lowered to Max first, then raised to Min).
    int Position() const { return m_position; }
    void SetPosition(int value);

    // Adds Step to Position; past Max the bar starts again at Min + Step.
    void StepIt();
    // The immediate repaint the writers use: nothing while the bar is hidden; only the
    // blocks while BlocksOnly is set; else the whole bar.
    void Repaint();

    // Set by each write of Position that does not go back, cleared by a full paint.
    bool BlocksOnly() const { return m_blocksOnly; }
    // The factor of the colour step that the last drawn block used.
    int ColorFactor() const { return m_colorFactor; }
    // Position after the previous write of Position.
    int LastPosition() const { return m_lastPosition; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool surfaceFits() const;
    void paintAll();
    void drawBlocks(QPainter &painter);
    void drawBlock(QPainter &painter, int index);
    void invalidate();
    static void RangeError();

    int m_step = 10;
    int m_max = 100;
    int m_min = 0;
    int m_position = 0;
    TColor m_backgroundColor = cl::BtnFace;
    TColor m_frameColor1 = cl::GrayText;
    TColor m_frameColor2 = cl::BtnHighlight;
    bool m_blocksOnly = false;
    bool m_gradientBar = false;
    bool m_transparent = false;
    int m_colorFactor = 0;
    int m_lastPosition = 0;
    TColor m_color = cl::Maroon;

    // What the bar has drawn (transparent where nothing was), shown by every paint
    // event; rebuilt in full when it was invalidated, shown or resized.
    QImage m_surface;
    bool m_fullPaintPending = true;
};

} // namespace zelbar
