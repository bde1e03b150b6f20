#pragma once

#include <QPushButton>

// A push button that reports every pointer movement over it, pressed or not.
class MouseTrackingButton : public QPushButton {
    Q_OBJECT
public:
    explicit MouseTrackingButton(const QString& caption, QWidget* parent = nullptr);

signals:
    void mouseMove(int button, int shift, int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
