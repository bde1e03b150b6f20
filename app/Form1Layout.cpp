// The controls of the main window: kinds, captions, places (given in twips, 15 to a pixel),
// fonts, tab order and tooltips.
#include "app/Form1.h"

#include "platform/widgets/ListTableView.h"
#include "platform/widgets/MouseTrackingButton.h"
#include "platform/widgets/MouseTrackingGroupBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace {

// Converts twips to pixels at 15 to a pixel, rounded to the nearest: 8040 gives 536 and 405 gives
// 27.
int px(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

// All four values are twips, and the position is relative to the parent widget.
void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(px(left), px(top), px(width), px(height));
}

// Sizes are in points and may be fractional, as with the buttons' 11.25.
QFont arialBold(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

// autoFillBackground makes the widget paint its Window colour, white here, instead of showing its
// parent through.
void paintWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

// The object name is the control's event name: pushButtonMouseMove builds handler names from it.
template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Controls without a mouse-move handler of their own leave the window's pointer alone: their
// moves must not travel on to the frame or window handlers.
void keepMovesToItself(QWidget* widget) {
    widget->setAttribute(Qt::WA_NoMousePropagation);
}

} // namespace

void Form1::buildControls() {
    setObjectName(QStringLiteral("Form1"));
    // No maximise hint is given, and the size is fixed below, so the window cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // 536 by 676 pixels.
    setFixedSize(px(8040), px(10140));
    setFont(arialBold(9));
    paintWhite(this);
    // Tracking sends moves made with no button pressed to mouseMoveEvent, which passes them on as
    // Form_MouseMove.
    setMouseTracking(true);

    ListView1 = named(new ListTableView(this), "ListView1");
    place(ListView1, 120, 120, 7800, 1815);
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. "
                                         "Move | line to right and out of window to reveal full names."));
    // Each list shows one of the window's row models: the files here, the results in ListView2.
    ListView1->setRows(&fileRows_);

    const QFont buttonFont = arialBold(11.25);
    // Every button is 405 twips (27 pixels) high and uses the larger bold font; only its position
    // and width vary.
    auto button = [&](const char* name, const char* caption, int left, int top, int width) {
        auto* pushButton = named(new MouseTrackingButton(QString::fromLatin1(caption), this), name);
        place(pushButton, left, top, width, 405);
        pushButton->setFont(buttonFont);
        return pushButton;
    };
    PushButton1 = button("PushButton1", "Add Text File(s)", 120, 2025, 3840);
    PushButton3 = button("PushButton3", "Add All Text File(s) In Folder", 4080, 2025, 3840);
    PushButton8 = button("PushButton8", "Clear List", 120, 2520, 3840);
    PushButton9 = button("PushButton9", "Load Sample/Example Files", 4080, 2520, 3840);

    Frame1 = named(new MouseTrackingGroupBox(QStringLiteral("Options"), this), "Frame1");
    place(Frame1, 120, 2970, 7800, 2295);
    auto option = [&](const char* name, const char* caption, int top, int width) {
        // Parented to Frame1, so their places count from the frame's corner, not the window's.
        auto* radio = named(new QRadioButton(QString::fromLatin1(caption), Frame1), name);
        place(radio, 240, top, width, 255);
        // Joining options_ makes the three options exclusive once setExclusive is called below.
        options_.addButton(radio);
        return radio;
    };
    Option3 = option("Option3", "Do not filter (get count for all lines)", 300, 5535);
    Option1 = option("Option1", "Filter - Only look at lines containing this..", 650, 5535);
    Text1 = named(new QLineEdit(Frame1), "Text1");
    place(Text1, 480, 950, 6810, 345);
    Option2 = option("Option2", "Filter - Only look at lines not containing this..", 1440, 6030);
    Text2 = named(new QLineEdit(Frame1), "Text2");
    place(Text2, 480, 1740, 6810, 345);
    options_.setExclusive(true);
    // Option3, no filter, is checked before the start-up runs.
    Option3->setChecked(true);

    Frame2 = named(new MouseTrackingGroupBox(QStringLiteral("Case Options"), this), "Frame2");
    place(Frame2, 120, 5355, 7800, 700);
    Check6 = named(new QCheckBox(QStringLiteral("Match case"), Frame2), "Check6");
    place(Check6, 240, 300, 1455, 255);

    PushButton2 = button("PushButton2", "Start Counting", 120, 6190, 7800);
    ListView2 = named(new ListTableView(this), "ListView2");
    place(ListView2, 120, 6700, 7800, 1815);
    ListView2->setToolTip(QStringLiteral("Move | line to right and out of window to reveal full names."));
    ListView2->setRows(&resultRows_);
    PushButton6 = button("PushButton6", "Sort Results From Highest To Lowest", 120, 8610, 7800);
    PushButton7 = button("PushButton7", "Sort Results From Lowest To Higest", 120, 9120, 7800);
    PushButton4 = button("PushButton4", "Save Results As New Text File", 120, 9630, 3840);
    PushButton5 = button("PushButton5", "Clear List", 4080, 9630, 3840);

    // These are painted white so they match the window's own white background.
    for (QWidget* white :
         {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Option1),
          static_cast<QWidget*>(Option2), static_cast<QWidget*>(Option3), static_cast<QWidget*>(Check6)})
        paintWhite(white);
    // Only these six, which have no mouse-move handler, keep their moves; the buttons, frames and
    // lists have handlers of their own.
    for (QWidget* quiet :
         {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Option3),
          static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Check6)})
        keepMovesToItself(quiet);

    // Tab order as the window has always had it (frames take no focus).
    const QList<QWidget*> tabOrder = {ListView1,   PushButton1, PushButton3, PushButton2, Option1,     Text1,
                                      Option2,     Text2,       ListView2,   PushButton4, PushButton5, PushButton6,
                                      PushButton7, Check6,      Option3,     PushButton8, PushButton9};
    // Each widget is chained to the next, so seventeen widgets make sixteen setTabOrder calls.
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
}
