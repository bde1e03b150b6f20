#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <string_view>

// Text the system hands over as bytes (program arguments, file names, the working folder), held
// as characters without losing a byte. Such bytes are UTF-8 nearly always; a byte that is not part
// of valid UTF-8 (a name from an old archive or another system) is kept as a stand-in, a lone
// surrogate U+DC80 + byte, which no valid UTF-8 decodes to. encode() gives the bytes back, so a
// path with stand-ins still names its own file; shown() is the text a person reads, each such
// byte written as \xHH.
namespace NativeText {

// The bytes as characters, each byte that is not valid UTF-8 as its stand-in.
QString decode(std::string_view bytes);

// The bytes the text was decoded from: UTF-8, each stand-in its own byte again.
QByteArray encode(QStringView text);

// True when the text holds no stand-in: it came from valid UTF-8, and Qt and the desktop can take
// it as it is.
bool isFaithful(QStringView text);

// The text to show: each stand-in as \xHH (capital hex digits), the rest as it is.
QString shown(QStringView text);

// The program's arguments as main() receives them, its own name first, each decoded as above
// (rather than as Qt decodes them, which turns such bytes into U+FFFD and loses them).
QStringList arguments(int argc, const char* const* argv);

// The working folder the program was started in, decoded as above; empty when it is gone.
QString workingFolder();

} // namespace NativeText
