#include "counting/ResultRowActions.h"
#include "platform/system/EditorLaunch.h"
#include "platform/widgets/ListTableView.h"
#include "support/Form1Fixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QThread>

namespace {

// A folder put first on PATH, holding stand-ins for the editors and for xdg-mime and xdg-open: each
// editor writes its name and arguments, NUL-separated, to a record file and ends, so that the
// command is checked without starting an editor.
class FakeDesktop {
public:
    explicit FakeDesktop(TempFolder& work) : work_(work), oldPath_(qgetenv("PATH")) {
        for (const char* program : {"gedit", "gnome-text-editor", "kate", "kwrite", "mousepad", "code", "sublime_text",
                                    "emacs", "gvim", "xdg-open"})
            recorder(bin() + u'/' + QString::fromLatin1(program));
        work_.write(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\ncat \"" + defaultFile().toUtf8() + "\"\n");
        QFile::setPermissions(bin() + QStringLiteral("/xdg-mime"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", bin().toUtf8() + ':' + oldPath_);
    }
    ~FakeDesktop() { qputenv("PATH", oldPath_); }

    QString bin() const { return work_.file(QStringLiteral("bin")); }
    QString defaultFile() const { return work_.file(QStringLiteral("default-application")); }
    QString record() const { return work_.file(QStringLiteral("record")); }

    // What xdg-mime answers for the default application of text/plain.
    void setDefault(const QByteArray& desktopId) {
        work_.write(QStringLiteral("default-application"), desktopId + '\n');
    }

    // A script at `path` that records how it was started.
    void recorder(const QString& path) const {
        const QByteArray record = this->record().toUtf8();
        work_.write(QDir(work_.path()).relativeFilePath(path),
                    "#!/bin/sh\nfor a in \"${0##*/}\" \"$@\"; do printf '%s\\0' \"$a\"; done > \"" + record +
                        ".part\" && mv \"" + record + ".part\" \"" + record + "\"\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The program's name and its arguments, once a recorder has run (nothing after ten seconds).
    QStringList waitForRecord() const {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(record()) && clock.elapsed() < 10000)
            QThread::msleep(10);
        QFile file(record());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList words;
        for (const QByteArray& word : file.readAll().split('\0'))
            words << QString::fromUtf8(word);
        words.removeLast(); // after the last NUL
        file.close();
        file.remove();
        return words;
    }

private:
    TempFolder& work_;
    QByteArray oldPath_;
};

class OpenInEditor : public Form1Fixture {
protected:
    void SetUp() override {
        // A path no shell would take unquoted.
        file = work.write(QStringLiteral("my files/it's \"odd\" $HOME; ok/notes.txt"), "first\n\nthird line\n");
    }
    // Counts the file and selects the row of its third line.
    void countAndSelect() {
        start();
        form().Option3->setChecked(true);
        form().fileRows().append(file);
        form().PushButton2_Click();
        form().ListView2->select(2);
    }
    QString file;
};

struct KnownEditorCase {
    const char* desktopId;
    QStringList expected; // program, then arguments; %f the path
};

TEST_F(OpenInEditor, TheDesktopsKnownEditorOpensAtTheLine) {
    FakeDesktop desktop(work);
    countAndSelect();
    const KnownEditorCase cases[] = {
        {"org.gnome.gedit.desktop", {"gedit", "+3", "%f"}},
        {"gedit.desktop", {"gedit", "+3", "%f"}},
        {"org.gnome.TextEditor.desktop", {"gnome-text-editor", "+3", "%f"}},
        {"org.kde.kate.desktop", {"kate", "--line", "3", "%f"}},
        {"org.kde.kwrite.desktop", {"kwrite", "--line", "3", "%f"}},
        {"org.xfce.mousepad.desktop", {"mousepad", "--line=3", "%f"}},
        {"code.desktop", {"code", "--goto", "%f:3"}},
        {"sublime_text.desktop", {"sublime_text", "%f:3"}},
        {"emacs.desktop", {"emacs", "+3", "%f"}},
        {"gvim.desktop", {"gvim", "+3", "%f"}},
        // Not an editor whose line argument is known: the default application, at no line.
        {"libreoffice-writer.desktop", {"xdg-open", "%f"}},
        {"", {"xdg-open", "%f"}},
    };
    for (const KnownEditorCase& c : cases) {
        desktop.setDefault(c.desktopId);
        ASSERT_TRUE(form().rowActions().openEditorAction().isEnabled());
        form().rowActions().openEditorAction().trigger();
        QStringList expected = c.expected;
        expected.replaceInStrings(QStringLiteral("%f"), file);
        EXPECT_EQ(desktop.waitForRecord(), expected) << c.desktopId;
    }
    for (const Dialogs::Message& message : dialogs.messages())
        EXPECT_NE(message.title, QStringLiteral("Application Error")) << message.text.toStdString();
}

TEST_F(OpenInEditor, TheSettingsCommandIsSplitIntoWordsAndRunWithoutAShell) {
    FakeDesktop desktop(work);
    const QString editor = work.file(QStringLiteral("tools/my editor's/edit file"));
    work.write(QStringLiteral("tools/my editor's/placeholder"), "");
    desktop.recorder(editor);
    // Quotes group the words with spaces; %f and %l are replaced in each word after the split.
    settings.write(QStringLiteral("EditorCommand"),
                   u'"' + editor + QStringLiteral("\" --goto \"line %l\" %f --at=%f:%l"));
    countAndSelect();
    form().openSelectedInEditor();
    EXPECT_EQ(desktop.waitForRecord(), (QStringList{QStringLiteral("edit file"), QStringLiteral("--goto"),
                                                    QStringLiteral("line 3"), file, "--at=" + file + ":3"}));
}

TEST_F(OpenInEditor, AnEditorThatCannotBeStartedIsReportedByItsCommand) {
    settings.write(QStringLiteral("EditorCommand"), QStringLiteral("/no/such/editor +%l"));
    countAndSelect();
    form().openSelectedInEditor();
    ASSERT_FALSE(dialogs.messages().empty());
    const Dialogs::Message report = dialogs.messages().back();
    EXPECT_EQ(report.title, QStringLiteral("Application Error"));
    EXPECT_TRUE(report.text.contains(QStringLiteral("File not found: /no/such/editor +3")))
        << report.text.toStdString();
}

TEST(EditorCommand, TheReadmeExampleReadsAsOneProgramInAFolderWithSpaces) {
    // The line as the README shows it in the settings file.
    TempFolder folder;
    const QString file = folder.write(QStringLiteral("Vendrake.ini"),
                                      "[Quorrelin%20Software]\n"
                                      "EditorCommand=\"\\\"/opt/My Editor/bin/edit\\\" --line %l %f\"\n");
    const SettingsStore settings(file);
    const auto command = EditorLaunch::fromSetting(settings.read(QStringLiteral("EditorCommand"), QString()),
                                                   QStringLiteral("/home/me/a b.txt"), 12);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, QStringLiteral("/opt/My Editor/bin/edit"));
    EXPECT_EQ(command->arguments,
              (QStringList{QStringLiteral("--line"), QStringLiteral("12"), QStringLiteral("/home/me/a b.txt")}));
}

TEST(EditorCommand, ASettingWithoutWordsLeavesTheChoiceToTheDesktop) {
    EXPECT_FALSE(EditorLaunch::fromSetting(QString(), QStringLiteral("/a"), 1));
    EXPECT_FALSE(EditorLaunch::fromSetting(QStringLiteral("   "), QStringLiteral("/a"), 1));
    // A path holding the placeholders is not replaced again.
    EXPECT_EQ(EditorLaunch::fromSetting(QStringLiteral("ed %f"), QStringLiteral("/x/%l/%f"), 7)->arguments,
              QStringList{QStringLiteral("/x/%l/%f")});
}

} // namespace
