#pragma once

class MousePointer;

// The main window's pointer as the mouse moves: the default over the lists, frames and bare
// window, the hand over a button; never while the hourglass shows.
class PointerFeedback {
public:
    explicit PointerFeedback(MousePointer& windowPointer) : windowPointer_(windowPointer) {}

    // ListView1_MouseMove (first step), ListView2_MouseMove, Frame1_MouseMove, Frame2_MouseMove,
    // Form_MouseMove.
    void resetPointer();

    // The hover handler of every push button.
    void buttonHover();

private:
    MousePointer& windowPointer_;
};
