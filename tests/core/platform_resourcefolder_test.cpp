#include "platform/system/FileSystem.h"
#include "platform/system/ResourceFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

const QString kInstalled = QStringLiteral("../share/quorrelin");

enum class Found { Beside, Installed };

struct LookupCase {
    const char* name;
    QStringList besideProgram; // resources put beside the program file (relative to bin/)
    QStringList underShare;    // resources put into share/quorrelin/
    Found found;
};
void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

// Names ending in "/" become empty folders, the others small files.
void put(const TempFolder& prefix, const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        if (name.endsWith(u'/'))
            prefix.makeFolder(folder + name);
        else
            prefix.write(folder + name, "x");
    }
}

class ResourceFolderLookup : public ::testing::TestWithParam<LookupCase> {};

// A prefix as an install makes it: prefix/bin holds the program, prefix/share/quorrelin its files.
TEST_P(ResourceFolderLookup, TriesBesideTheProgramThenTheSharedFolder) {
    const LookupCase& c = GetParam();
    TempFolder prefix;
    const QString bin = prefix.makeFolder(QStringLiteral("bin"));
    prefix.write(QStringLiteral("bin/quorrelin"), "program");
    const QString share = prefix.makeFolder(QStringLiteral("share/quorrelin"));
    put(prefix, QStringLiteral("bin/"), c.besideProgram);
    put(prefix, QStringLiteral("share/quorrelin/"), c.underShare);

    const QString folder = findResourceFolder(FileSystem(), bin, kInstalled);
    EXPECT_EQ(folder, c.found == Found::Beside ? bin : share);
}

const QStringList kAll{QStringLiteral("x/o.cjs"), QStringLiteral("HAND-M.CUR"), QStringLiteral("drag.ico"),
                       QStringLiteral("Samples/Poem.txt")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceFolderLookup,
    ::testing::Values(LookupCase{"BuildTreeBesideTheProgram", kAll, {}, Found::Beside},
                      LookupCase{"InstalledUnderShare", {}, kAll, Found::Installed},
                      LookupCase{"BesideWinsOverShare", kAll, kAll, Found::Beside},
                      LookupCase{"NeitherFallsBackBesideTheProgram", {}, {}, Found::Beside},
                      // One resource left is enough: a user may have deleted the others.
                      LookupCase{"OnlyAnEmptySampleFolderBeside", {QStringLiteral("Samples/")}, kAll, Found::Beside},
                      LookupCase{"OnlyTheSkinUnderShare", {}, {QStringLiteral("x/o.cjs")}, Found::Installed},
                      LookupCase{"OnlyTheDragPointerUnderShare", {}, {QStringLiteral("drag.ico")}, Found::Installed},
                      // A folder "x" without the skin in it marks nothing.
                      LookupCase{"UnrelatedFilesBesideAreNoResources",
                                 {QStringLiteral("x/"), QStringLiteral("README"), QStringLiteral("samples.txt")},
                                 kAll,
                                 Found::Installed}),
    [](const ::testing::TestParamInfo<LookupCase>& tested) { return std::string(tested.param.name); });

// Sample paths made from the folder are stored, so it must read as a plain path: no "..".
TEST(ResourceFolderPath, IsCleanAndHasNoTrailingSeparator) {
    TempFolder prefix;
    prefix.write(QStringLiteral("share/quorrelin/HAND-M.CUR"), "x");
    const QString bin = prefix.makeFolder(QStringLiteral("bin"));
    EXPECT_EQ(findResourceFolder(FileSystem(), bin + QStringLiteral("/"), kInstalled),
              prefix.path() + QStringLiteral("/share/quorrelin"));
    EXPECT_EQ(findResourceFolder(FileSystem(), bin + QStringLiteral("/./"), QStringLiteral("../share/quorrelin/")),
              prefix.path() + QStringLiteral("/share/quorrelin"));
}

} // namespace
