#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The benchmark's input: a deterministic text of about the asked size, with line lengths from 0
// to 300 (most short, mean near 50), CR LF and LF mixed, Windows-1252 accented letters and TABs,
// and the word "text" in assorted letter case in some lines.
struct BenchInput {
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    std::uint64_t rows = 0;         // non-empty lines: the rows of an unfiltered count
    std::uint64_t rowsWithText = 0; // non-empty lines holding "text" in any letter case
    std::uint64_t savedBytes = 0;   // size of the results file of an unfiltered count
};

// Writes the input to `path`; fails with std::runtime_error when it cannot.
BenchInput writeBenchInput(const QString& path, std::uint64_t targetBytes);

// Writes UTF-8 text of about `targetBytes` to `path`: more than half of its lines hold characters
// beyond ASCII (accented Latin, Cyrillic, CJK, a few emoji outside the basic plane), one in a hundred
// an invalid byte (counted as Windows-1252), and some the word "журнал" in assorted letter case
// (`rowsWithText` counts those). The results file an unfiltered count must save goes to
// `expectedPath`, computed from the pieces each line was made of; fails with std::runtime_error
// when it cannot write.
BenchInput writeUtf8BenchInput(const QString& path, const QString& expectedPath, std::uint64_t targetBytes);

// Writes a minified script of `bytes` bytes on one line (no line end at all) to `path`; fails with
// std::runtime_error when it cannot.
void writeOneLineInput(const QString& path, std::uint64_t bytes);
// The lengths of `rows` non-empty lines drawn as the input's are, one in 200,000 of them a line of
// about two million characters: the rows the statistics are measured on.
std::vector<std::uint32_t> benchRowLengths(std::size_t rows);
