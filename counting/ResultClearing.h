#pragma once

struct WindowParts;

// The results list's "Clear List": every row goes, columns and sorted mode stay.
class ResultClearing {
public:
    explicit ResultClearing(WindowParts& parts) : parts_(parts) {}
    void PushButton5_Click();

private:
    WindowParts& parts_;
};
