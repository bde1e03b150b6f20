#pragma once

#include <QString>
#include <exception>

// A failure in the platform's own style: a classic error number and its one-line description.
// Thrown by the platform layer and by commands; caught only by traps and probing routines.
class Failure : public std::exception {
public:
    enum Number {
        Overflow = 6,
        OutOfMemory = 7,
        TypeMismatch = 13,
        FileNotFound = 53,
        DeviceError = 57,
        DiskFull = 61,
        PermissionDenied = 70,
        PathFileAccessError = 75,
        PathNotFound = 76,
        InvalidPicture = 481,
        BufferTooSmall = 20476,
    };

    // A failure with the classic description of its number.
    explicit Failure(int number);
    Failure(int number, QString description);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    static QString describe(int number);

private:
    int number_;
    QString description_;
    QByteArray utf8_;
};
