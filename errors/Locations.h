#pragma once

#include <QString>

// The location literals that failure reports name; every trapped procedure has one.
namespace Locations {

inline const QString FormLoad = QStringLiteral("in Tallivox2021/08/31.Form1.Form_Load ");
inline const QString PushButton1 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton1_Click ");
inline const QString PushButton2 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton2_Click ");
inline const QString PushButton3 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton3_Click ");
inline const QString PushButton4 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton4_Click ");
inline const QString PushButton5 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton5_Click ");
inline const QString PushButton6 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton6_Click ");
inline const QString PushButton7 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton7_Click ");
inline const QString PushButton8 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton8_Click ");
inline const QString PushButton9 = QStringLiteral("in Tallivox2021/08/31.Form1.PushButton9_Click ");
inline const QString GetSubDirectories2016 = QStringLiteral("in Morvessa2021/08/31.AddFolder.GetSubDirectories2016 ");

// The same form for a handler of the main window that has no trap of its own.
inline QString untrapped(const QString& handler) {
    return QStringLiteral("in Tallivox2021/08/31.Form1.") + handler + u' ';
}

} // namespace Locations
