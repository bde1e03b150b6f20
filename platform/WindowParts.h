#pragma once

#include <QString>

struct Platform;
class ListView;
class Pointer;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// The surface of the main window that the commands work on: the two lists, the filter controls,
// the window's pointer and the application title, plus the platform services.
struct WindowParts {
    Platform& platform;
    QWidget* window = nullptr;
    Pointer* windowPointer = nullptr;
    ListView* fileList = nullptr; // ListView1
    ListView* results = nullptr;  // ListView2
    QRadioButton* option1 = nullptr;
    QRadioButton* option2 = nullptr;
    QRadioButton* option3 = nullptr;
    QLineEdit* text1 = nullptr;
    QLineEdit* text2 = nullptr;
    QCheckBox* check6 = nullptr;
    QString applicationTitle; // set at start-up, the caption of plain messages
};
