/*
 * Exercises SettingsStore against a real INI file in a temporary folder: the default for an absent
 * key, replacement on rewrite, writes that a second store on the same file reads back, round trips
 * of awkward characters, a write that fails, and where the default file lives.
 */
#include "platform/Failure.h"
#include "platform/SettingsStore.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(SettingsStore, AbsentKeysGiveTheDefaultAndWritesReplace) {
    TempFolder folder;
    SettingsStore store(folder.file(QStringLiteral("Vendrake/Vendrake.ini")));
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("txt")), QStringLiteral("txt"));
    EXPECT_EQ(store.read(QStringLiteral("LastFolder"), QString()), QString());
    store.write(QStringLiteral("Extension"), QStringLiteral(" TXT "));
    store.write(QStringLiteral("Extension"), QStringLiteral("log"));
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("txt")), QStringLiteral("log"));
    // An empty value is stored rather than removing the key, so reading it gives the empty string
    // and not the default "x".
    store.write(QStringLiteral("LastFolder"), QString());
    EXPECT_EQ(store.read(QStringLiteral("LastFolder"), QStringLiteral("x")), QString());
}

TEST(SettingsStore, WritesReachTheDiskAtOnceUnderTheSection) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    SettingsStore(file).write(QStringLiteral("Option2"), QStringLiteral("True"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray content = ini.readAll();
    // The bytes on disk are read directly, not through a store, and are printed when an
    // expectation fails.
    EXPECT_TRUE(content.contains("Quorrelin")) << content.constData();
    EXPECT_TRUE(content.contains("Option2=True")) << content.constData();
    // A second store on the same file (another copy of the program) sees the write.
    EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Option2"), QStringLiteral("0")), QStringLiteral("True"));
}

TEST(SettingsStore, EveryCharacterFromOneTo255AndOfTheCodePageRoundTrips) {
    TempFolder folder;
    const QString file = folder.file(QStringLiteral("Vendrake/Vendrake.ini"));
    QString all;
    // Every code unit from 1 to 255 (NUL left out), then some characters above 0xFF and the INI
    // separators, quotes and backslash, which must all come back unchanged.
    for (char16_t c = 1; c <= 0xFF; ++c)
        all += QChar(c);
    all += QStringLiteral(u"\u20AC\u0160\u0152\u017D\u0178\u2122 ;#=[]\\\"'");
    SettingsStore(file).write(QStringLiteral("Snapshot"), all);
    EXPECT_EQ(SettingsStore(file).read(QStringLiteral("Snapshot"), QString()), all);
}

TEST(SettingsStore, AStoreThatCannotBeWrittenFails) {
    TempFolder folder;
    folder.makeFolder(QStringLiteral("Vendrake/Vendrake.ini")); // a folder where the file should be
    // Writing over a folder cannot succeed, and the store must report it by throwing Failure
    // rather than dropping the value.
    SettingsStore store(folder.file(QStringLiteral("Vendrake/Vendrake.ini")));
    EXPECT_THROW(store.write(QStringLiteral("Extension"), QStringLiteral("txt")), Failure);
}

TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
    // The variable is saved and restored so later tests see the environment as before; a null
    // saved value means it was unset, which differs from set to empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/some-config");
    EXPECT_EQ(SettingsStore::defaultFile(), QStringLiteral("/tmp/some-config/Vendrake/Vendrake.ini"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
