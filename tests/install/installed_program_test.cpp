#include "app/SampleFiles.h"
#include "app/TextScrambler.h"
#include "platform/system/SettingsStore.h"
#include "support/TempFolder.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kPrefix = QStringLiteral(QUORRELIN_INSTALLED_PREFIX);
const QString kId = QStringLiteral(QUORRELIN_APP_ID);
const QString kResources = kPrefix + QStringLiteral("/share/quorrelin");
const QStringList kSamples{QStringLiteral("Notes (Windows).txt"), QStringLiteral("Poem.txt"),
                           QStringLiteral("server-log.txt"), QStringLiteral("Shopping list.txt")};
const QList<int> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

TEST(InstalledTree, HoldsTheProgramItsResourcesAndItsDesktopFilesOnly) {
    QStringList expected{QStringLiteral("bin/quorrelin"),
                         QStringLiteral("share/applications/") + kId + QStringLiteral(".desktop"),
                         QStringLiteral("share/metainfo/") + kId + QStringLiteral(".metainfo.xml"),
                         QStringLiteral("share/icons/hicolor/scalable/apps/") + kId + QStringLiteral(".svg"),
                         QStringLiteral("share/quorrelin/x/o.cjs"),
                         QStringLiteral("share/quorrelin/HAND-M.CUR"),
                         QStringLiteral("share/quorrelin/drag.ico"),
                         QStringLiteral("share/man/man1/quorrelin.1"),
                         QStringLiteral("share/bash-completion/completions/quorrelin")};
    for (int size : kIconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kId + QStringLiteral(".png");
    for (const QString& sample : kSamples)
        expected << QStringLiteral("share/quorrelin/Samples/") + sample;
    expected.sort();

    QStringList installed;
    QDirIterator files(kPrefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        installed << files.next().mid(kPrefix.size() + 1);
    installed.sort();
    EXPECT_EQ(installed.join(u'\n').toStdString(), expected.join(u'\n').toStdString());

    EXPECT_TRUE(QFileInfo(kPrefix + QStringLiteral("/bin/quorrelin")).isExecutable());
}

// The output of a shell command line, run by bash; empty when it fails.
QByteArray bashOutput(const QString& command) {
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) return {};
    return bash.readAllStandardOutput();
}

TEST(InstalledTree, TheManualPageAndTheCompletionWork) {
    // man renders the installed page without a warning, the exit status among its sections.
    const QString page = kPrefix + QStringLiteral("/share/man/man1/quorrelin.1");
    const QByteArray shown = bashOutput(QStringLiteral("MANWIDTH=80 man --warnings -l '%1' 2>&1 | col -b").arg(page));
    EXPECT_TRUE(shown.contains("EXIT STATUS")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("--longer-than")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("warning")) << shown.toStdString();
    // The completion offers the options and the values of one.
    const QString completion = kPrefix + QStringLiteral("/share/bash-completion/completions/quorrelin");
    const auto complete = [&](const QString& words) {
        return bashOutput(QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                         "_quorrelin 2>/dev/null; echo \"${COMPREPLY[*]}\"")
                              .arg(completion, words));
    };
    EXPECT_EQ(complete(QStringLiteral("quorrelin --count --lon")), QByteArray("--longer-than\n"));
    EXPECT_EQ(complete(QStringLiteral("quorrelin --measure c")), QByteArray("characters columns\n"));
    EXPECT_EQ(complete(QStringLiteral("quorrelin --format l")), QByteArray("locations\n"));
}

TEST(InstalledTree, EachThemeIconHasTheSizeOfItsFolder) {
    for (int size : kIconSizes) {
        const QImage icon(kPrefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/").arg(size) + kId +
                          QStringLiteral(".png"));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
}

// The background the skin gives the main window, as the installed skin file declares it.
QColor skinnedWindowColour() {
    QFile skin(kResources + QStringLiteral("/x/o.cjs"));
    if (!skin.open(QIODevice::ReadOnly)) return {};
    const QRegularExpression rule(QStringLiteral(R"(QWidget#Form1\s*\{[^}]*background-color:\s*(#[0-9A-Fa-f]{6}))"));
    const QRegularExpressionMatch match = rule.match(QString::fromUtf8(skin.readAll()));
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

// The picture in a PNG file once it has been written to its end: the program may still be at it.
QImage wholePicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.endsWith(QByteArray::fromHex("0000000049454e44ae426082"))) return {}; // the closing IEND chunk
    return QImage::fromData(bytes, "PNG");
}

// The installed program started as a user would, with no settings yet. Qt's "minimal" platform
// needs no display and, asked to, saves each picture of a window it draws as outputNNNN.png in the
// working folder; that is how the window's colours are seen from outside.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        environment.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(kPrefix + QStringLiteral("/bin/quorrelin"), {});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

        // Start-up records the samples after the skin and the pointer; a failure report before
        // that would wait for an answer and never get here.
        SettingsStore settings(home.file(QStringLiteral("Vendrake/Vendrake.ini")));
        const QString absent = QStringLiteral("<absent>");
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && program.state() == QProcess::Running) {
            if (snapshot.isNull()) {
                const QString stored = settings.read(SampleFiles::kSnapshotSetting, absent);
                if (stored != absent) snapshot = stored;
            }
            if (window.isNull()) window = wholePicture(home.file(QStringLiteral("output0000.png")));
            if (!snapshot.isNull() && !window.isNull()) break;
            QThread::msleep(50);
        }
        running = program.state() == QProcess::Running;
    }

    void TearDown() override {
        program.kill();
        program.waitForFinished(10000);
    }

    TempFolder home;
    QProcess program;
    bool running = false;
    QString snapshot;
    QImage window;
};

TEST_F(InstalledProgram, RecordsTheSamplesOfItsSharedFolder) {
    EXPECT_TRUE(running) << "the program ended at start-up";
    ASSERT_FALSE(snapshot.isNull()) << "no sample list stored";
    QStringList paths;
    for (const QString& sample : kSamples)
        paths << kResources + QStringLiteral("/Samples/") + sample;
    EXPECT_EQ(UnscrambleText(snapshot, SampleFiles::kSnapshotKey).toStdString(), paths.join(u'|').toStdString());
}

TEST_F(InstalledProgram, ShowsItsWindowInTheSkinsColours) {
    const QColor skinned = skinnedWindowColour();
    ASSERT_TRUE(skinned.isValid()) << "the installed skin gives the window no background";
    ASSERT_FALSE(window.isNull()) << "no picture of the window was drawn";
    // The bare window left of and above the file list; without the skin it is white.
    EXPECT_EQ(window.pixelColor(3, 3).name().toStdString(), skinned.name().toStdString());
}

} // namespace
