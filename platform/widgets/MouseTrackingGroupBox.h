#pragma once

#include <QGroupBox>

// A captioned group box that reports pointer movements over its own area. Inside its border it shows
// its own background colour, with no tint of the style's.
class MouseTrackingGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit MouseTrackingGroupBox(const QString& caption, QWidget* parent = nullptr);

signals:
    void mouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
