#pragma once

struct WindowParts;
class PointerFeedback;

// Reordering the file list by dragging a row over the others.
class ListDragReorder {
public:
    ListDragReorder(WindowParts& parts, PointerFeedback& feedback) : parts_(parts), feedback_(feedback) {}

    void ListView1_MouseDown(int button, int shift, int x, int y);
    void ListView1_ItemClick(int index);
    void ListView1_MouseMove(int button, int shift, int x, int y);
    void ListView1_MouseUp(int button, int shift, int x, int y);

private:
    WindowParts& parts_;
    PointerFeedback& feedback_;
};
