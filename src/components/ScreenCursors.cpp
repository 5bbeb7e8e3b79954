// ScreenCursors: looking up, installing and drawing the application's cursors by number.
#include "components/ScreenCursors.h"

#include <QBitmap>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace zelbar {

namespace {

QHash<TCursor, QCursor> &installed()
{
    static QHash<TCursor, QCursor> table;
    return table;
}

Qt::CursorShape builtInShape(TCursor index)
{
    switch (index) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: case crSQLWait: return Qt::WaitCursor;
    case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// The outline of the hand: the raised index finger, three folded fingers, the palm
// and the thumb, in the cursor's 32 x 32 grid.
QPainterPath handOutline()
{
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill); // overlapping parts make one shape
    hand.addRoundedRect(QRectF(9, 4, 5, 15), 2.5, 2.5);   // index finger, tip at (11, 5)
    hand.addRoundedRect(QRectF(13, 11, 5, 9), 2.5, 2.5);  // middle finger, folded
    hand.addRoundedRect(QRectF(17, 12, 5, 8), 2.5, 2.5);  // ring finger
    hand.addRoundedRect(QRectF(21, 13, 5, 8), 2.5, 2.5);  // little finger
    hand.addRoundedRect(QRectF(9, 16, 17, 11), 3, 3);     // palm
    QPainterPath thumb;
    thumb.moveTo(11, 21);
    thumb.lineTo(6, 16);
    thumb.lineTo(3, 18);
    thumb.lineTo(10, 26);
    thumb.closeSubpath();
    hand.addPath(thumb);
    return hand.simplified();
}

} // namespace

QCursor ScreenCursor(TCursor index)
{
    const auto found = installed().constFind(index);
    if (found != installed().constEnd())
        return *found;
    return QCursor(builtInShape(index));
}

void SetScreenCursor(TCursor index, const QCursor &cursor)
{
    installed().insert(index, cursor);
}

bool HasOwnScreenCursor(TCursor index)
{
    return installed().contains(index);
}

QCursor HandPressCursor()
{
    // The cursor is made once: every link label asks for it when it is made, and
    // outlining the hand, and turning the picture into a cursor's bitmap and mask,
    // cost more than all the rest of making a label.
    static const QCursor cursor = [] {
        // Two colours: a white hand with a black outline; everything else transparent.
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::transparent);
        {
            QPainter p(&hand);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPath(handOutline());
            // The creases between the folded fingers.
            p.drawLine(13, 16, 13, 19);
            p.drawLine(17, 16, 17, 19);
            p.drawLine(21, 16, 21, 19);
        }
        return QCursor(QPixmap::fromImage(hand), 11, 5);
    }();
    return cursor;
}

} // namespace zelbar
