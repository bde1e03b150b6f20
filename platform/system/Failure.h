#pragma once

#include <QString>
#include <exception>
#include <new>
#include <utility>

// A failure in the platform's own style: a classic error number and its one-line description.
// Thrown by the platform layer and by commands; caught only by traps and probing routines.
class Failure : public std::exception {
public:
    enum Number {
        InvalidProcedureCall = 5,
        Overflow = 6,
        OutOfMemory = 7,
        TypeMismatch = 13,
        BadFileName = 52,
        FileNotFound = 53,
        DeviceError = 57,
        DiskFull = 61,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        InvalidPicture = 481,
        BufferTooSmall = 20476,
        IndexOutOfBounds = 35600,
    };

    // A failure with the classic description of its number.
    explicit Failure(int number);
    Failure(int number, QString description);

    // The same failure told about one file or folder: its description names the path, as in
    // "File not found: /home/user/notes.txt", with the bytes of the name that are not UTF-8 written
    // as \xHH (see NativeText). A failure that names a path already keeps it, so the innermost
    // caller that knew the path wins.
    Failure about(const QString& path) const;

    int number() const { return number_; }
    const QString& description() const { return description_; }
    // The file or folder the failure is about; empty when it names none.
    const QString& path() const { return path_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    static QString describe(int number);

private:
    int number_;
    QString description_;
    QString path_;
    QByteArray utf8_;
};

// Runs `work` for one file or folder; a failure in it, running out of memory included, comes out
// naming that path. Applied where a command knows which path a step is about.
template <typename Work> decltype(auto) aboutPath(const QString& path, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const Failure& failure) {
        throw failure.about(path);
    } catch (const std::bad_alloc&) {
        throw Failure(Failure::OutOfMemory).about(path);
    }
}
