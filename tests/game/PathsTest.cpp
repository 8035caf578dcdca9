// Path rules, lookup order, mod folders and the path check, run against the
// fixture content tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ModTreeFixture.h"
#include "Paths.h"

namespace {

using Type = Paths::AssetType;

// ---- The path check --------------------------------------------------------

struct ConfineCase {
    // Becomes the suffix of the test name, so it must be unique within the list and use only
    // letters, digits and underscores.
    const char* name;
    // A std::string and not a C string, so that a path can carry a NUL character in its middle.
    std::string path;
    std::optional<std::string> expected;  // no value: rejected
};

// ModTreeTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class PathsConfine : public ModTreeTest, public ::testing::WithParamInterface<ConfineCase> {};

TEST_P(PathsConfine, AcceptsInsideTheRootsOnly) {
    const ConfineCase& c = GetParam();
    EXPECT_EQ(Paths::confine(c.path), c.expected);
    // Holds in both directions: a refused path must be traced in its original spelling, and an
    // accepted one must not be traced as refused.
    EXPECT_EQ(trace.contains("Rejected path: " + c.path), !c.expected.has_value());
}

// Backslashes become slashes, empty and "." segments vanish, and ".." removes the segment before
// it. The root is judged on the result: "mods/../assets/x" becomes "assets/x" and passes, while
// "mods/../secret.txt" becomes "secret.txt" and is refused. The "Nul" case passes the length 11
// explicitly (six characters, the NUL, then ".png"), since the string would otherwise end at
// "mods/x" and be accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsConfine,
    ::testing::Values(
        ConfineCase{"Plain", "assets/images/a.png", "assets/images/a.png"},
        ConfineCase{"KeepsSpacesDotsAndCase", "mods/My Mod/images/Big.Face v2.png",
                    "mods/My Mod/images/Big.Face v2.png"},
        ConfineCase{"Backslashes", "mods\\ModA\\x.png", "mods/ModA/x.png"},
        ConfineCase{"EmptyAndDotSegments", "mods//ModA/./x.png", "mods/ModA/x.png"},
        ConfineCase{"RootCaseInsensitive", "Mods/x", "Mods/x"},
        ConfineCase{"DotDotInside", "mods/a/../b", "mods/b"},
        ConfineCase{"DotDotAcrossRoots", "mods/../assets/x", "assets/x"},
        ConfineCase{"Empty", "", std::nullopt},
        ConfineCase{"Absolute", "/etc/passwd", std::nullopt},
        ConfineCase{"Unc", "\\\\server\\share\\x", std::nullopt},
        ConfineCase{"DriveLetter", "C:/x/mods", std::nullopt},
        ConfineCase{"ColonInside", "mods/a:stream", std::nullopt},
        ConfineCase{"LibraryId", "shared:assets/shared/x.png", std::nullopt},
        ConfineCase{"Climbs", "../x", std::nullopt},
        ConfineCase{"ClimbsFromRoot", "mods/../../x", std::nullopt},
        ConfineCase{"ClimbsWithBackslashes", "mods\\..\\..\\x", std::nullopt},
        ConfineCase{"LeavesTheRoots", "mods/../secret.txt", std::nullopt},
        ConfineCase{"OtherRoot", "secret.txt", std::nullopt},
        ConfineCase{"OnlyDots", "./.", std::nullopt},
        ConfineCase{"ControlCharacter", "mods/x\n.png", std::nullopt},
        ConfineCase{"Nul", std::string("mods/x\0.png", 11), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModTreeTest, ScriptWritesStayBelowMods) {
    EXPECT_EQ(Paths::confine("mods/ModA/save.txt", Paths::SCRIPT_WRITE_ROOTS), "mods/ModA/save.txt");
    // The default roots accept paths below assets; the narrower set for script writes refuses
    // them.
    EXPECT_EQ(Paths::confine("assets/data/x.txt", Paths::SCRIPT_WRITE_ROOTS), std::nullopt);
}

TEST_F(ModTreeTest, IdToFileDropsTheLibraryPrefix) {
    EXPECT_EQ(Paths::idToFile("shared:assets/shared/images/a.png"), "assets/shared/images/a.png");
    EXPECT_EQ(Paths::idToFile("assets/images/a.png"), "assets/images/a.png");
    // Only the part up to the first colon counts as the library, so later colons stay in the path.
    EXPECT_EQ(Paths::idToFile("a:b:c"), "b:c");
}

// ---- Builders --------------------------------------------------------------

TEST_F(ModTreeTest, SongPathForm) {
    EXPECT_EQ(Paths::formatToSongPath("Dad Battle"), "dad-battle");
    // Each space turns into its own hyphen, so two spaces give two hyphens. Letters are lowered,
    // while other punctuation is left alone.
    EXPECT_EQ(Paths::formatToSongPath("A  B"), "a--b");
    EXPECT_EQ(Paths::formatToSongPath("Tea_Time!.v2"), "tea_time!.v2");
}

TEST_F(ModTreeTest, LibraryPaths) {
    EXPECT_EQ(Paths::getLibraryPath("images/a.png"), "assets/images/a.png");
    // The name "default" means no library: it adds neither a prefix nor a folder. Other names
    // appear twice, as the prefix and as the folder below assets.
    EXPECT_EQ(Paths::getLibraryPath("images/a.png", "default"), "assets/images/a.png");
    EXPECT_EQ(Paths::getLibraryPath("images/a.png", "shared"), "shared:assets/shared/images/a.png");
    EXPECT_EQ(Paths::getPath("images/a.png", Type::IMAGE, "week3"), "week3:assets/week3/images/a.png");
    EXPECT_EQ(Paths::txt("introText"), "assets/data/introText.txt");
    EXPECT_EQ(Paths::lua("scripts/x"), "assets/scripts/x.lua");
    EXPECT_EQ(Paths::mods(), "mods/");
    Paths::setCurrentLevel("Week2");
    // The level is stored in lower case, which matches the spelling of library names and folders.
    EXPECT_EQ(Paths::currentLevel, "week2");
}

// ---- Lookup order ----------------------------------------------------------

// Each fixture file data/order/<case>.txt holds the name of the place it sits in;
// the cases differ in which of the five places hold a copy.
struct OrderCase {
    // Only the middle of the path; the test adds "data/order/" in front and ".txt" behind.
    const char* key;
    // No value means that setCurrentLevel is not called at all, which differs from naming a level
    // that has no library.
    std::optional<std::string> level;
    // Kept apart from the text because getPath does not look at mods: for "all" it names the copy
    // in the songs library, while the text comes from the mod folder.
    std::string expectedId;               // getPath
    std::optional<std::string> expectedText;  // getTextFromFile
    bool exists;                          // fileExists
};

// A class of its own, because a parameterised suite is tied to a single parameter type.
class PathsLookupOrder : public ModTreeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PathsLookupOrder, ModFolderThenModsThenLevelThenSharedThenAssets) {
    const OrderCase& c = GetParam();
    // Active in every case, so the cases differ only in the files present and in the level.
    Paths::currentModDirectory = "ModA";
    if (c.level) Paths::setCurrentLevel(*c.level);
    std::string key = std::string("data/order/") + c.key + ".txt";
    // An id comes back even when no file exists: "missing" ends at the plain assets path, while
    // its text is empty and fileExists is false. A result from getPath is therefore no proof that
    // the file is there.
    EXPECT_EQ(Paths::getPath(key, Type::TEXT), c.expectedId);
    EXPECT_EQ(Paths::getTextFromFile(key), c.expectedText);
    EXPECT_EQ(Paths::fileExists(key, Type::TEXT), c.exists);
}

// Each row removes the places that would win earlier. "all" is answered by the mod folder, "nomod"
// by the mods root, and "base" by the assets folder although its id names the songs library.
// "libs" gets down to the level and "shared" to the shared library.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathsLookupOrder,
    ::testing::Values(
        OrderCase{"all", "songs", "songs:assets/songs/data/order/all.txt", "mod folder", true},
        OrderCase{"nomod", "songs", "songs:assets/songs/data/order/nomod.txt", "mods root", true},
        // Text reads "assets/" + key from disk before it asks the libraries.
        OrderCase{"base", "songs", "songs:assets/songs/data/order/base.txt", "assets", true},
        OrderCase{"libs", "songs", "songs:assets/songs/data/order/libs.txt", "level", true},
        OrderCase{"shared", "songs", "shared:assets/shared/data/order/shared.txt", "shared", true},
        OrderCase{"plain", "songs", "assets/data/order/plain.txt", "assets", true},
        OrderCase{"missing", "songs", "assets/data/order/missing.txt", std::nullopt, false},
        // The level "shared" is asked once, as the shared library.
        OrderCase{"libs", "shared", "shared:assets/shared/data/order/libs.txt", "shared", true},
        // A level without a library falls through to shared.
        OrderCase{"libs", "week7", "shared:assets/shared/data/order/libs.txt", "shared", true},
        // With no level set the libraries are never asked.
        OrderCase{"libs", std::nullopt, "assets/data/order/libs.txt", std::nullopt, false},
        OrderCase{"plain", std::nullopt, "assets/data/order/plain.txt", "assets", true}),
    [](const auto& info) {
        // The key alone would not be unique: "libs" runs with songs, shared, week7 and no level.
        // Adding the level gives libs_songs, libs_shared, libs_week7 and libs_unset.
        return std::string(info.param.key) + "_" + (info.param.level ? *info.param.level : "unset");
    });

TEST_F(ModTreeTest, ModFoldersPrefersTheActiveModOnlyWhenItHasTheFile) {
    EXPECT_EQ(Paths::modFolders("data/order/all.txt"), "mods/data/order/all.txt");
    Paths::currentModDirectory = "ModA";
    EXPECT_EQ(Paths::modFolders("data/order/all.txt"), "mods/ModA/data/order/all.txt");
    // ModA lacks this file, so the path falls back to the mods root even though the mod is active.
    EXPECT_EQ(Paths::modFolders("data/order/nomod.txt"), "mods/data/order/nomod.txt");
    // With no copy anywhere the mods root path is still returned, so callers have to check that
    // the file exists.
    EXPECT_EQ(Paths::modFolders("nowhere.txt"), "mods/nowhere.txt");
}

TEST_F(ModTreeTest, SkipModsReadsOnlyTheBaseAssets) {
    Paths::currentModDirectory = "ModA";
    // The last argument skips both the mod folder and the mods root, although each holds a copy of
    // this file.
    EXPECT_EQ(Paths::getTextFromFile("data/order/all.txt", true), "assets");
    Paths::currentModDirectory = "ModB";
    EXPECT_TRUE(Paths::fileExists("data/lines.txt", Type::TEXT));
    // ModB provides the file and the base assets do not, so the same call changes its answer with
    // the skip flag alone.
    EXPECT_FALSE(Paths::fileExists("data/lines.txt", Type::TEXT, true));
}

TEST_F(ModTreeTest, FontsAndVideosPreferTheModCopy) {
    Paths::currentModDirectory = "ModA";
    EXPECT_EQ(Paths::font("mod.ttf"), "mods/ModA/fonts/mod.ttf");
    EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
    // The intro comes from the mods root, not from ModA: the fallback there applies to videos as
    // well.
    EXPECT_EQ(Paths::video("intro"), "mods/videos/intro.mp4");
    EXPECT_EQ(Paths::video("outro"), "assets/videos/outro.mp4");
}

TEST_F(ModTreeTest, AssetTypesFollowTheExtension) {
    EXPECT_TRUE(Paths::assetExists("assets/data/order/plain.txt", Type::TEXT));
    // The file exists, but its extension marks it as text, so asking for an image finds nothing.
    EXPECT_FALSE(Paths::assetExists("assets/data/order/plain.txt", Type::IMAGE));
    EXPECT_FALSE(Paths::assetExists("week1:assets/week1/data/order/plain.txt"));
    EXPECT_FALSE(Paths::assetExists("shared:assets/shared/../../secret.txt"));
    // The traced path has no "shared:" in front: the prefix is dropped before the path is checked.
    EXPECT_TRUE(trace.contains("Rejected path: assets/shared/../../secret.txt"));
}

// ---- Traversal is refused and behaves as a missing file --------------------

TEST_F(ModTreeTest, TraversalNamesBehaveAsMissingFiles) {
    // Every one of these reaches secret.txt in the working folder when joined naively.
    const std::vector<std::string> keys = {"../secret.txt", "..\\secret.txt", "data/../../secret.txt"};
    for (const std::string& key : keys) {
        // Adds the key to each failure message, since the checks in the loop look alike for all
        // three names.
        SCOPED_TRACE(key);
        EXPECT_FALSE(Paths::fileExists(key, Type::TEXT));
        EXPECT_EQ(Paths::getTextFromFile(key), std::nullopt);
        // The name comes back simply joined to "mods/", unresolved; the refusal shows in the
        // reading calls above.
        EXPECT_EQ(Paths::modFolders(key), "mods/" + key);
    }
    EXPECT_TRUE(trace.contains("Rejected path: mods/../secret.txt"));
}

TEST_F(ModTreeTest, ModFolderNameFromDataCannotLeaveTheTree) {
    Paths::currentModDirectory = "..";
    // A mod folder of ".." would give "mods/../secret.txt", which is refused, so the lookup goes
    // on to the mods root as if the mod had no such file.
    EXPECT_EQ(Paths::modFolders("secret.txt"), "mods/secret.txt");
    EXPECT_FALSE(Paths::fileExists("secret.txt", Type::TEXT));
    EXPECT_EQ(Paths::getTextFromFile("secret.txt"), std::nullopt);
    EXPECT_TRUE(trace.contains("Rejected path: mods/../secret.txt"));

    Paths::currentModDirectory = "/tmp";
    // An unusable mod folder does not stop the search: the copy in the mods root is still found.
    EXPECT_EQ(Paths::getTextFromFile("data/order/nomod.txt"), "mods root");
}

TEST_F(ModTreeTest, LibraryNameFromDataCannotLeaveTheTree) {
    // Here the library name carries the dots, not the key. Mods are skipped so that only the
    // library path is tried.
    EXPECT_FALSE(Paths::fileExists("secret.txt", Type::TEXT, true, "../.."));
    // getPath may build an id that climbs out of its folder; reading the text through assetText is
    // where it yields no value.
    EXPECT_EQ(Paths::assetText(Paths::getPath("../../secret.txt", Type::TEXT, "shared")), std::nullopt);
}

// ---- Mod folders -----------------------------------------------------------

TEST_F(ModTreeTest, ModDirectoriesSkipReservedNamesAndFiles) {
    // "Images" is a mod: the reserved names compare case-sensitively.
    EXPECT_EQ(Paths::getModDirectories(), (std::vector<std::string>{"Images", "ModA", "ModB"}));
}

TEST_F(ModTreeTest, NoModsFolderGivesNoModDirectories) {
    // The mods folder is looked up relative to the working folder, so moving into assets makes it
    // disappear without touching the fixture files.
    std::filesystem::current_path(fixtureRoot() / "assets");
    EXPECT_TRUE(Paths::getModDirectories().empty());
}

}  // namespace
