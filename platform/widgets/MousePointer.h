#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <optional>

// Pointer codes of a window or list, as the program's handlers set and test them.
namespace PointerCode {
enum : int { Default = 0, Arrow = 1, Hourglass = 11, Custom = 99 };
}

// The pointer of one widget, kept as its code (readable by tests) and shown as a Qt cursor.
// Custom (99) shows the assigned image, or the arrow while none is assigned.
class MousePointer {
public:
    explicit MousePointer(QWidget* widget) : widget_(widget) {}

    int code() const { return code_; }
    void setCode(int code);

    void setImage(const QCursor& image);
    bool hasImage() const { return image_.has_value(); }
    const std::optional<QCursor>& image() const { return image_; }

private:
    void apply();

    QPointer<QWidget> widget_;
    int code_ = PointerCode::Default;
    std::optional<QCursor> image_;
};
