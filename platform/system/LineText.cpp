#include "platform/system/LineText.h"

#include "platform/system/CodePage.h"
#include "platform/system/Utf8Units.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A fallback code page other than the built-in one. A single-byte page is read through a table of
// its 256 characters; a multi-byte one through iconv, a line at a time.
// A character of the basic plane in UTF-8: one to three bytes.
struct Utf8Character {
    char bytes[3];
    std::uint8_t size;
};
using Utf8Table = std::array<Utf8Character, 256>;

// Each byte's character in UTF-8.
Utf8Table utf8Of(const std::array<char16_t, 256>& characters) {
    Utf8Table utf8{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char16_t c = characters[byte];
        const auto bits = [&](int shift, int lead) { return static_cast<char>(lead | (c >> shift & 0x3F)); };
        utf8[byte] = c < 0x80    ? Utf8Character{{static_cast<char>(c)}, 1}
                     : c < 0x800 ? Utf8Character{{bits(6, 0xC0), bits(0, 0x80)}, 2}
                                 : Utf8Character{{bits(12, 0xE0), bits(6, 0x80), bits(0, 0x80)}, 3};
    }
    return utf8;
}

Utf8Table builtInUtf8() {
    std::array<char16_t, 256> characters{};
    for (std::size_t byte = 0; byte < 256; ++byte)
        characters[byte] = CodePage::toUnicode(static_cast<std::uint8_t>(byte));
    return utf8Of(characters);
}

struct Fallback {
    QString name = QStringLiteral("WINDOWS-1252");
    bool builtIn = true;
    bool singleByte = true;
    std::array<char16_t, 256> table{};
    Utf8Table utf8 = builtInUtf8(); // of a single-byte page
    iconv_t decoder = reinterpret_cast<iconv_t>(-1);
    iconv_t encoder = reinterpret_cast<iconv_t>(-1);
    std::mutex lock; // an iconv descriptor keeps state between calls
};

Fallback& fallback() {
    static Fallback current;
    return current;
}

bool isUnset(iconv_t descriptor) {
    return descriptor == reinterpret_cast<iconv_t>(-1);
}

// The bytes in UTF-16 through `decoder`; a byte the code page does not know stands for the
// character the built-in page gives it, so that every byte still counts.
std::u16string convert(iconv_t decoder, std::string_view bytes) {
    std::u16string text(bytes.size() * 2 + 4, u'\0');
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    auto* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    auto* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = text.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            const std::size_t used = text.size() * sizeof(char16_t) - outLeft;
            text.resize(text.size() * 2);
            out = reinterpret_cast<char*>(text.data()) + used;
            outLeft = text.size() * sizeof(char16_t) - used;
            continue;
        }
        // EILSEQ or a sequence cut short at the end (EINVAL): one byte as the built-in page has it.
        if (outLeft < sizeof(char16_t)) {
            const std::size_t used = text.size() * sizeof(char16_t) - outLeft;
            text.resize(text.size() * 2);
            out = reinterpret_cast<char*>(text.data()) + used;
            outLeft = text.size() * sizeof(char16_t) - used;
        }
        const char16_t ch = CodePage::toUnicode(static_cast<std::uint8_t>(*in));
        std::memcpy(out, &ch, sizeof ch);
        out += sizeof ch;
        outLeft -= sizeof ch;
        ++in;
        --inLeft;
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    }
    text.resize(text.size() - outLeft / sizeof(char16_t));
    return text;
}

constexpr std::size_t kNotUtf8 = Utf8Units::kNotUtf8;

std::size_t utf16Units(std::string_view bytes) {
    return Utf8Units::of(bytes);
}

// The head up to the last character it holds whole.
std::string_view wholeUtf8Characters(std::string_view head) {
    std::size_t end = head.size();
    std::size_t back = 0;
    while (end > 0 && back < 4 && (static_cast<unsigned char>(head[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++back;
    }
    if (end == 0) return head.substr(0, 0);
    const auto lead = static_cast<unsigned char>(head[end - 1]);
    const std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    return need == back ? head : head.substr(0, end - 1);
}

// Valid UTF-8 as it is: Qt's decoder would drop a byte-order mark at the start, which is a
// character of the line here.
QString fromUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        QStringDecoder keeping(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return keeping.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

namespace LineText {

bool isUtf8(std::string_view bytes) {
    return utf16Units(bytes) != kNotUtf8;
}

namespace {

std::uint32_t fallbackLength(std::string_view bytes) {
    const Fallback& page = fallback();
    if (page.singleByte) return static_cast<std::uint32_t>(bytes.size());
    return static_cast<std::uint32_t>(decodeFallback(bytes).size());
}

} // namespace

std::uint32_t length(std::string_view bytes) {
    return length(bytes, 0);
}

std::uint32_t length(std::string_view bytes, std::size_t ascii) {
    const std::string_view rest = bytes.substr(ascii);
    // Where the known ASCII ends UTF-8 has more ASCII, or a lead byte and a continuation byte; a
    // line of another code page mostly has neither (an accented letter before a plain one), and is
    // told in two compares.
    const auto lead = static_cast<unsigned char>(rest.empty() ? 0 : rest[0]);
    if (lead < 0x80 || (lead >= 0xC2 && lead < 0xF5 && rest.size() >= 2 && (rest[1] & 0xC0) == 0x80)) {
        // The known ASCII is a character a byte: only the rest needs the check.
        const std::size_t units = utf16Units(rest);
        if (units != kNotUtf8) return static_cast<std::uint32_t>(ascii + units);
    }
    return fallbackLength(bytes);
}

QString decode(std::string_view bytes) {
    if (isUtf8(bytes)) return fromUtf8(bytes);
    return decodeFallback(bytes);
}

QString decodeCounted(std::string_view bytes, bool sameLength, bool whole) {
    if (sameLength) return decodeFallback(bytes);
    if (fallback().singleByte || whole) {
        // A single-byte page gives every line as many characters as bytes: fewer means UTF-8.
        if (whole) return decode(bytes);
        return fromUtf8(wholeUtf8Characters(bytes));
    }
    const std::string_view head = wholeUtf8Characters(bytes);
    if (isUtf8(head)) return fromUtf8(head);
    return decodeFallback(bytes);
}

QString decodeFallback(std::string_view bytes) {
    Fallback& page = fallback();
    if (page.builtIn) return CodePage::decode(bytes);
    if (page.singleByte) {
        QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (const char byte : bytes)
            *out++ = page.table[static_cast<unsigned char>(byte)];
        return text;
    }
    const std::lock_guard<std::mutex> hold(page.lock);
    const std::u16string text = convert(page.decoder, bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

char* singleByteFallbackToUtf8(std::string_view bytes, char* out) {
    const Utf8Table& utf8 = fallback().utf8;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
#if defined(__SSE2__)
    // Sixteen bytes copied at a time up to the next byte past ASCII, which goes through the table:
    // such a line is mostly ASCII. The room of three bytes a byte takes the whole 16 in any case.
    while (end - at >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const auto highs = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (highs == 0) {
            at += 16;
            out += 16;
            continue;
        }
        const int ascii = __builtin_ctz(highs);
        at += ascii;
        out += ascii;
        const Utf8Character& character = utf8[static_cast<unsigned char>(*at++)];
        std::memcpy(out, character.bytes, 3);
        out += character.size;
    }
#endif
    for (; at < end; ++at) {
        const Utf8Character& character = utf8[static_cast<unsigned char>(*at)];
        std::memcpy(out, character.bytes, 3);
        out += character.size;
    }
    return out;
}

std::optional<QByteArray> encodeFallback(QStringView text) {
    Fallback& page = fallback();
    if (page.builtIn) {
        const QByteArray bytes = CodePage::encode(text);
        // "?" stands for a character the page lacks, unless the text had one there.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (bytes[i] == '?' && text[i] != u'?') return std::nullopt;
        return bytes;
    }
    const std::lock_guard<std::mutex> hold(page.lock);
    iconv(page.encoder, nullptr, nullptr, nullptr, nullptr);
    QByteArray bytes(text.size() * 4 + 16, Qt::Uninitialized);
    auto* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
    std::size_t inLeft = static_cast<std::size_t>(text.size()) * sizeof(QChar);
    char* out = bytes.data();
    std::size_t outLeft = static_cast<std::size_t>(bytes.size());
    if (iconv(page.encoder, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    if (iconv(page.encoder, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    bytes.truncate(bytes.size() - static_cast<qsizetype>(outLeft));
    return bytes;
}

bool setFallback(const QString& name) {
    // Code page names are ASCII; toLatin1 would make any other character "?", a name iconv may take.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.unicode() > 127; }))
        return false;
    const QByteArray code = trimmed.toUpper().toLatin1();
    Fallback& page = fallback();
    if (code == "WINDOWS-1252" || code == "CP1252") {
        page.name = QString::fromLatin1(code);
        page.builtIn = true;
        page.singleByte = true;
        page.utf8 = builtInUtf8();
        return true;
    }
    iconv_t decoder = iconv_open("UTF-16LE", code.constData());
    if (isUnset(decoder)) return false;
    iconv_t encoder = iconv_open(code.constData(), "UTF-16LE");
    if (isUnset(encoder)) {
        iconv_close(decoder);
        return false;
    }
    // Lines are found by their LF bytes and searched for ASCII text by its bytes: the page must
    // keep every ASCII byte as it is.
    const std::string_view plain = "Az09 \t\r\n";
    if (convert(decoder, plain) != u"Az09 \t\r\n") {
        iconv_close(decoder);
        iconv_close(encoder);
        return false;
    }
    std::array<char16_t, 256> table{};
    bool singleByte = true;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        const std::u16string text = convert(decoder, std::string_view(&one, 1));
        if (byte < 0x80 && (text.size() != 1 || text[0] != static_cast<char16_t>(byte))) {
            iconv_close(decoder);
            iconv_close(encoder);
            return false;
        }
        // A lead byte with nothing after it comes back as the built-in page's character; a
        // single-byte page has the same character for it in the middle of a text.
        const char pair[2] = {one, 'A'};
        const std::u16string inText = convert(decoder, std::string_view(pair, 2));
        if (text.size() != 1 || inText.size() != 2 || inText[0] != text[0]) singleByte = false;
        table[static_cast<std::size_t>(byte)] = text.empty() ? u'\0' : text[0];
    }
    const std::lock_guard<std::mutex> hold(page.lock);
    if (!isUnset(page.decoder)) iconv_close(page.decoder);
    if (!isUnset(page.encoder)) iconv_close(page.encoder);
    page.name = QString::fromLatin1(code);
    page.builtIn = false;
    page.singleByte = singleByte;
    page.table = table;
    if (singleByte) page.utf8 = utf8Of(table);
    page.decoder = decoder;
    page.encoder = encoder;
    return true;
}

QString fallbackName() {
    return fallback().name;
}

bool fallbackIsSingleByte() {
    return fallback().singleByte;
}

} // namespace LineText
