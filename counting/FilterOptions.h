#pragma once

class CountingWindow;
struct Platform;

// The three filter options remember the chosen filter: a click on any of them stores all three.
class FilterOptions {
public:
    FilterOptions(Platform& platform, CountingWindow& window) : platform_(platform), window_(window) {}

    void Option1_Click() { storeAll(); }
    void Option2_Click() { storeAll(); }
    void Option3_Click() { storeAll(); }

private:
    void storeAll();

    Platform& platform_;
    CountingWindow& window_;
};
