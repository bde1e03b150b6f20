/*
 * Builds the small-files tree: the folder list first, then 10,000 files dealt round its 200
 * folders in turn, each filled from one seeded Lcg, so every run writes the same files with the
 * same bytes. As each file is written, its path goes to scanned, or to skipped for the lock files
 * and dot-files that the scan must pass over.
 */
#include "bench/SmallFilesTree.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <string>

namespace {

constexpr int kTopFolders = 10;
constexpr int kSubFolders = 19; // 10 + 10 * 19 = 200 folders
constexpr int kFiles = 10000;

// A small deterministic generator, so that the tree is the same every run.
class Lcg {
public:
    explicit Lcg(std::uint64_t seed) : state_(seed) {}
    // Steps a 64-bit linear congruential state and takes its high bits, remainder n; n must not be
    // 0.
    std::uint32_t below(std::uint32_t n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((state_ >> 33) % n);
    }

private:
    std::uint64_t state_;
};

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write the small-files tree");
}

// 1 to 10 KB of lines of 0 to 120 characters, each file either CR LF or LF throughout, a few mixed.
std::string content(Lcg& random) {
    static const char* const kWords[] = {"int", "return", "value", "the", "caf\xE9", "#include", "{", "}", "//", "x"};
    // A file is 1024 to 10239 bytes long, and the text stops at the first line end past that size.
    const std::size_t size = 1024 + random.below(9 * 1024);
    const std::uint32_t style = random.below(10); // 0..5 CR LF, 6..8 LF, 9 mixed
    std::string text;
    while (text.size() < size) {
        // One line in eight is empty, and the others are cut to 0 to 120 characters.
        const std::uint32_t length = random.below(8) == 0 ? 0 : random.below(121);
        std::string line;
        while (line.size() < length) {
            if (!line.empty()) line += random.below(6) == 0 ? '\t' : ' ';
            line += kWords[random.below(10)];
        }
        line.resize(length);
        // A style of 3 means all CR LF and 7 means all LF. A style of 9 tosses a coin for each
        // line.
        const bool crlf = style < 6 || (style == 9 && random.below(2) == 0);
        text += line;
        text += crlf ? "\r\n" : "\n";
    }
    return text;
}

} // namespace

SmallFilesTree writeSmallFilesTree(const QString& root) {
    SmallFilesTree tree;
    tree.root = root;
    QStringList folders;
    for (int top = 0; top < kTopFolders; ++top) {
        // The number is padded to two digits, for example "src03" and "mod07".
        const QString parent = root + QStringLiteral("/src%1").arg(top, 2, 10, QChar(u'0'));
        folders << parent;
        for (int sub = 0; sub < kSubFolders; ++sub)
            folders << parent + QStringLiteral("/mod%1").arg(sub, 2, 10, QChar(u'0'));
    }
    // mkpath also makes any missing parents.
    for (const QString& folder : folders)
        if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make the small-files tree");

    Lcg random(16);
    for (int i = 0; i < kFiles; ++i) {
        // Files go round the folders in order: files 0 and 200 land in the first folder, file 1 in
        // the second.
        const QString folder = folders[i % folders.size()];
        // Names such as "file00034.TXT" have capitals whenever i is a multiple of 17.
        const QString name = QStringLiteral("file%1.%2")
                                 .arg(i, 5, 10, QChar(u'0'))
                                 .arg(i % 17 == 0 ? QStringLiteral("TXT") : QStringLiteral("txt"));
        const QString path = folder + u'/' + name;
        writeFile(path, content(random));
        tree.scanned << path;
        // Every fiftieth file has a lock file beside it, a dot-file, and one of another extension.
        if (i % 50 == 0) {
            const QString lock = folder + QStringLiteral("/~") + name;
            const QString hidden = folder + QStringLiteral("/.") + name;
            writeFile(lock, "lock\r\n");
            writeFile(hidden, "hidden\n");
            // The notes files have another extension, so they appear in neither list.
            writeFile(folder + QStringLiteral("/notes%1.md").arg(i), "other\n");
            tree.skipped << lock << hidden;
        }
    }
    return tree;
}
