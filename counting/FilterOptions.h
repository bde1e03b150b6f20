#pragma once

struct WindowParts;

// The three filter options remember the chosen filter: a click on any of them stores all three.
class FilterOptions {
public:
    explicit FilterOptions(WindowParts& parts) : parts_(parts) {}

    void Option1_Click() { storeAll(); }
    void Option2_Click() { storeAll(); }
    void Option3_Click() { storeAll(); }

private:
    void storeAll();
    WindowParts& parts_;
};
