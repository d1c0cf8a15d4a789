#include "CueLookup.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// In the current folder a file of the name may be a dangling link or a folder instead.
enum Place { Current = 1, Installed = 2, Beside = 4, DanglingLink = 8, Folder = 16 };

struct Lookup {
    const char* name;
    const char* fileName;
    // Where a file of that name lies: the current folder, the installed chimes folder, the
    // program's own folder; and the paths expected to be tried, in turn (0: the name as given).
    int placedIn;
    std::vector<int> expected;
};

void PrintTo(const Lookup& lookup, std::ostream* out)
{
    *out << '"' << lookup.fileName << '"';
}

const Lookup lookups[] = {
    { "CurrentFolderOnly", "pinpon.wav", Current, { 0 } },
    { "CurrentFolderWinsOverInstalled", "pinpon.wav", Current | Installed | Beside,
        { 0, Installed, Beside } },
    { "InstalledWhenCurrentFolderHasNone", "pinpon.wav", Installed | Beside,
        { Installed, Beside } },
    { "BesideTheProgramLast", "endpinpon.wav", Beside, { Beside } },
    { "NowhereKeepsTheName", "pinpon.wav", 0, { 0 } },
    { "NameWithFolderIsNotLookedUp", "sub/pinpon.wav", Installed | Beside, { 0 } },
    { "ParentFolderIsNotLookedUp", "../pinpon.wav", Installed, { 0 } },
    // A link to nothing is no cue: the installed chime sounds in its place.
    { "DanglingLinkInTheCurrentFolderIsPassedOver", "pinpon.wav", DanglingLink | Installed,
        { Installed } },
    // A folder is there, so it is tried first and, not playing, gives way.
    { "FolderInTheCurrentFolderComesFirst", "pinpon.wav", Folder | Installed, { 0, Installed } },
};

class CueLookupTest : public testing::TestWithParam<Lookup> {
protected:
    void SetUp() override
    {
        root_ = morvane::test::makeScratchFolder(std::string("morvane-lookup-") + GetParam().name);
        for (const fs::path& folder : { current(), installed(), beside() })
            fs::create_directories(folder);
        previous_ = fs::current_path();
        fs::current_path(current());
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    fs::path folder(int place) const
    {
        return place == Current ? current() : place == Installed ? installed() : beside();
    }
    fs::path current() const { return root_ / "work"; }
    fs::path installed() const { return root_ / "share" / "morvane"; }
    fs::path beside() const { return root_ / "bin"; }

    // The named file, and for a name that leaves its folder the file it would reach there.
    void place(int where, const std::string& fileName) const
    {
        const fs::path file = (folder(where) / fileName).lexically_normal();
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "RIFF";
    }

private:
    fs::path root_;
    fs::path previous_;
};

// The current folder must keep winning, so that wave files a teacher puts there are the ones
// heard, and a name with a folder part must never reach into the program's own folders.
TEST_P(CueLookupTest, TriesEachFolderThatHoldsABareNameInTurn)
{
    const Lookup& lookup = GetParam();
    for (int where : { Current, Installed, Beside }) {
        if ((lookup.placedIn & where) != 0)
            place(where, lookup.fileName);
    }
    if ((lookup.placedIn & DanglingLink) != 0)
        fs::create_symlink("nowhere.wav", lookup.fileName);
    if ((lookup.placedIn & Folder) != 0)
        fs::create_directory(lookup.fileName);
    const CueLookup cues({ installed(), beside() });
    std::vector<std::string> expected;
    for (int where : lookup.expected)
        expected.push_back(
            where == 0 ? std::string(lookup.fileName) : (folder(where) / lookup.fileName).string());
    EXPECT_EQ(cues.find(lookup.fileName), expected);
}

INSTANTIATE_TEST_SUITE_P(CueFiles, CueLookupTest, testing::ValuesIn(lookups),
    [](const testing::TestParamInfo<Lookup>& info) { return info.param.name; });

} // namespace
} // namespace morvane
