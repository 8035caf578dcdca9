// The graphics caches of Paths: one object per key, mod copies first, and
// what the two release operations keep.
#include <gtest/gtest.h>

#include <algorithm>

#include "ModTreeFixture.h"
#include "Paths.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/FlxBitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/Assets.h"

namespace {

// Requests assets through Paths and then compares object identity, cache keys and destroyed flags
// to see what was shared, kept or dropped. Three stores matter: the tracked caches of Paths, the
// bitmap cache of the engine, and localTrackedAssets, the record of requests that the clear
// operations consult. ModTreeTest supplies the content tree and the trace. The engine services
// start after it and are reset before it goes, so the two set-ups stay nested.
class PathsCacheTest : public ModTreeTest {
protected:
    void SetUp() override {
        ModTreeTest::SetUp();
        FlxG::initServices();
    }
    void TearDown() override {
        FlxG::resetGlobals();
        ModTreeTest::TearDown();
    }
    // The record is a list, not a set: a cached asset adds its key again on each request. Two
    // calls for one image therefore count as 2, although only one object exists.
    static long requests(const std::string& key) {
        return std::count(Paths::localTrackedAssets.begin(), Paths::localTrackedAssets.end(), key);
    }
};

TEST_F(PathsCacheTest, SameImageTwiceIsOneObject) {
    Ref<FlxGraphic> first = Paths::image("face");
    ASSERT_NE(first, nullptr);
    // Compares references, so a second decode of the same file would fail even with equal pixels.
    EXPECT_EQ(Paths::image("face"), first);
    EXPECT_EQ(first->key, "assets/images/face.png");
    EXPECT_EQ(FlxG::bitmap->get("assets/images/face.png"), first);
    EXPECT_EQ(requests("assets/images/face.png"), 2);
}

TEST_F(PathsCacheTest, ModImageBeatsTheBaseOne) {
    // Fetched before the mod is switched on, because the same name resolves to the mod copy
    // afterwards. The two pictures differ in width, 2 against 3, which shows that the pixels
    // differ and not just the keys.
    Ref<FlxGraphic> base = Paths::image("face");
    Paths::currentModDirectory = "ModA";
    Ref<FlxGraphic> mod = Paths::image("face");
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->key, "mods/ModA/images/face.png");
    EXPECT_EQ(mod->width(), 3);
    EXPECT_EQ(base->width(), 2);
    // Both stay cached under their own keys.
    EXPECT_TRUE(Paths::currentTrackedAssets.has("assets/images/face.png"));
    EXPECT_TRUE(Paths::currentTrackedAssets.has("mods/ModA/images/face.png"));
}

TEST_F(PathsCacheTest, LibraryImagesAreKeyedByTheirId) {
    // A level must be set for the shared library to be searched at all. The resulting key keeps
    // the library prefix, unlike the sound keys further down.
    Paths::setCurrentLevel("week1");
    Ref<FlxGraphic> graphic = Paths::image("stageback");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->key, "shared:assets/shared/images/stageback.png");
    EXPECT_EQ(graphic->width(), 4);
}

TEST_F(PathsCacheTest, MissingImageIsNull) {
    EXPECT_EQ(Paths::image("nowhere"), nullptr);
    EXPECT_EQ(Paths::image("../secret"), nullptr);
    EXPECT_TRUE(trace.contains("oh no its returning null NOOOO"));
    // A failed lookup leaves no entry in the request record, whether the file was absent or the
    // name refused.
    EXPECT_TRUE(Paths::localTrackedAssets.empty());
}

TEST_F(PathsCacheTest, MenuStartKeepsOnlyExcludedGraphics) {
    Ref<FlxGraphic> face = Paths::image("face");
    Ref<FlxGraphic> menu = Paths::image("menuBG");
    Paths::excludeAsset("assets/images/menuBG.png");
    Paths::excludeAsset("assets/images/menuBG.png");
    // Excluding the same key twice stores it once.
    EXPECT_EQ(std::count(Paths::dumpExclusions.begin(), Paths::dumpExclusions.end(), "assets/images/menuBG.png"), 1);
    // A graphic the engine cached on its own is not tracked and goes first.
    FlxG::bitmap->add(makeRef<BitmapData>(2, 2), false, "loose");

    // The first clear removes untracked graphics and empties the request record, but leaves
    // tracked graphics such as face in the cache.
    Paths::clearStoredMemory();
    EXPECT_FALSE(FlxG::bitmap->checkCache("loose"));
    EXPECT_TRUE(Paths::localTrackedAssets.empty());
    EXPECT_TRUE(FlxG::bitmap->checkCache("assets/images/face.png"));

    // Nothing was requested between the two clears, so the record is empty and the exclusion alone
    // saves menuBG.
    Paths::clearUnusedMemory();
    EXPECT_EQ(Paths::currentTrackedAssets.keys(), std::vector<std::string>{"assets/images/menuBG.png"});
    EXPECT_EQ(FlxG::bitmap->keys(), std::vector<std::string>{"assets/images/menuBG.png"});
    // The test still holds a reference, so the flag can be read after the cache has let go of the
    // graphic.
    EXPECT_TRUE(face->destroyed());
    EXPECT_FALSE(menu->destroyed());
    // Asked again, the image is decoded anew.
    Ref<FlxGraphic> again = Paths::image("face");
    // Because face is still held, the new graphic cannot reuse its address and the comparison is
    // reliable.
    EXPECT_NE(again, face);
    EXPECT_FALSE(again->destroyed());
}

TEST_F(PathsCacheTest, GameplayOrderKeepsWhatItsCreationRequested) {
    Paths::image("face");
    Paths::clearStoredMemory();
    // The request falls between the two clears and so enters the fresh record; that keeps menuBG
    // without any exclusion. The face image was requested before the record was emptied and is
    // dropped.
    Ref<FlxGraphic> used = Paths::image("menuBG");
    Paths::clearUnusedMemory();
    EXPECT_EQ(Paths::currentTrackedAssets.keys(), std::vector<std::string>{"assets/images/menuBG.png"});
    EXPECT_FALSE(used->destroyed());
}

TEST_F(PathsCacheTest, AtlasesCutTheirImage) {
    Ref<FlxAtlasFrames> sparrow = Paths::getSparrowAtlas("atlas");
    ASSERT_NE(sparrow, nullptr);
    EXPECT_EQ(sparrow->numFrames(), 2);
    // The frames refer to the cached graphic itself, not to a separate decode of the sheet.
    EXPECT_EQ(sparrow->parent, Paths::image("atlas"));

    Paths::currentModDirectory = "ModA";
    Ref<FlxAtlasFrames> packer = Paths::getPackerAtlas("packed");
    ASSERT_NE(packer, nullptr);
    EXPECT_EQ(packer->numFrames(), 2);
    EXPECT_EQ(packer->parent->key, "mods/ModA/images/packed.png");

    EXPECT_EQ(Paths::getSparrowAtlas("nowhere"), nullptr);
    // An image alone is not enough: "atlas" has one, yet the packer lookup gives null.
    EXPECT_EQ(Paths::getPackerAtlas("atlas"), nullptr);
}

TEST_F(PathsCacheTest, AtlasesAreParsedOncePerStayOfTheirImage) {
    Ref<FlxAtlasFrames> first = Paths::getSparrowAtlas("atlas");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Paths::getSparrowAtlas("atlas"), first);
    EXPECT_EQ(requests("assets/images/atlas.png"), 2) << "a cached atlas still records its image's request";

    // The mod folder's own sheets come and go with it.
    EXPECT_EQ(Paths::getPackerAtlas("packed"), nullptr);
    // The same name has just returned null. That miss must not be remembered, or the sheet would
    // stay hidden once its mod becomes active.
    Paths::currentModDirectory = "ModA";
    Ref<FlxAtlasFrames> modPacked = Paths::getPackerAtlas("packed");
    ASSERT_NE(modPacked, nullptr);
    EXPECT_EQ(modPacked->parent->key, "mods/ModA/images/packed.png");
    EXPECT_EQ(Paths::getPackerAtlas("packed"), modPacked);
    Paths::currentModDirectory = "";
    // The parsed mod sheet may not answer for the base game after the mod is switched off, even
    // though it was cached a moment ago.
    EXPECT_EQ(Paths::getPackerAtlas("packed"), nullptr);

    // Starting a new request record drops every parsed atlas.
    first = Paths::getSparrowAtlas("atlas");
    Paths::clearStoredMemory();
    EXPECT_TRUE(Paths::currentTrackedAtlases.empty());
    // Parsing runs again and gives a new frames object, while the parent is the graphic that
    // survived the first clear.
    Ref<FlxAtlasFrames> reloaded = Paths::getSparrowAtlas("atlas");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(reloaded->parent, first->parent) << "the image itself stays tracked";

    // Dropping the image drops the atlas cut from it.
    Paths::localTrackedAssets.clear();
    // Reloading the atlas recorded its image, which would have kept it here. With the record
    // emptied by hand, the image counts as unused and takes its atlas along.
    Paths::clearUnusedMemory();
    EXPECT_TRUE(Paths::currentTrackedAtlases.empty());
    EXPECT_TRUE(reloaded->parent->destroyed());
    Ref<FlxAtlasFrames> fresh = Paths::getSparrowAtlas("atlas");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->parent, reloaded->parent);
    EXPECT_FALSE(fresh->parent->destroyed());
}

// ---- Sounds ----------------------------------------------------------------

TEST_F(PathsCacheTest, SoundsAreDecodedOnce) {
    Ref<Sound> first = Paths::sound("scrollMenu");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->empty());
    EXPECT_EQ(Paths::sound("scrollMenu"), first);
    EXPECT_EQ(requests("assets/sounds/scrollMenu.ogg"), 2);
    // The range from 2 to 2 leaves one possible pick, so the random choice becomes predictable and
    // its key can be checked.
    Ref<Sound> picked = Paths::soundRandom("missnote", 2, 2);
    EXPECT_EQ(picked, Paths::currentTrackedSounds.get("assets/sounds/missnote2.ogg"));
    EXPECT_FALSE(picked->empty());
}

TEST_F(PathsCacheTest, MissingSoundIsSilentAndCached) {
    Ref<Sound> missing = Paths::sound("nowhere");
    // Unlike a missing image, a missing sound gives an empty object instead of null. It is cached
    // under the path that was tried, so the next request returns the same one.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(Paths::sound("nowhere"), missing);
    EXPECT_TRUE(Paths::currentTrackedSounds.has("assets/sounds/nowhere.ogg"));
    // A refused name is silent too.
    Ref<Sound> refused = Paths::sound("../../../secret");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->empty());
}

TEST_F(PathsCacheTest, BaseSoundsAreReadFromTheFileBehindTheId) {
    Paths::setCurrentLevel("week1");
    Ref<Sound> confirm = Paths::sound("confirmMenu");
    EXPECT_FALSE(confirm->empty());
    // Sounds are keyed by the file path with the library prefix removed.
    EXPECT_EQ(Paths::currentTrackedSounds.get("assets/shared/sounds/confirmMenu.ogg"), confirm);
    Ref<Sound> inst = Paths::inst("Tutorial");
    EXPECT_FALSE(inst->empty());
    // The song name is put into its path form first, so "Tutorial" is found under "tutorial".
    EXPECT_EQ(Paths::currentTrackedSounds.get("assets/songs/tutorial/Inst.ogg"), inst);
    EXPECT_TRUE(Paths::voices("Tutorial")->empty());
}

TEST_F(PathsCacheTest, ExcludedMenuMusicSurvivesBothClears) {
    Ref<Sound> menuMusic = Paths::music("freakyMenu");
    Paths::currentModDirectory = "ModA";
    Ref<Sound> modMusic = Paths::music("freakyMenu");
    EXPECT_NE(modMusic, menuMusic);
    Paths::sound("scrollMenu");

    // Requested since the previous clear: everything stays once.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    // The three are the base music, the mod music and scrollMenu. One pair of clears spares them,
    // whereas it drops an image that is not excluded: sounds are judged by the requests made
    // before the pair.
    EXPECT_EQ(Paths::currentTrackedSounds.size(), 3u);

    // Not requested again: only the excluded base music stays; the mod copy
    // has its mod path as key and goes like any other sound.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    EXPECT_EQ(Paths::currentTrackedSounds.keys(), std::vector<std::string>{"assets/music/freakyMenu.ogg"});
    // The dropped mod copy is decoded anew; the kept base music is the same object.
    EXPECT_NE(Paths::music("freakyMenu"), modMusic);
    // With ModA still active the name would resolve to the mod copy, so the mod is switched off
    // before asking for the base music.
    Paths::currentModDirectory.clear();
    EXPECT_EQ(Paths::music("freakyMenu"), menuMusic);
}

TEST_F(PathsCacheTest, ClearStoredMemoryDropsSongTracksFromTheAssetCache) {
    // Loads straight through Assets, bypassing the tracking in Paths, so only the asset cache is
    // under test.
    Assets::getSound("songs:assets/songs/tutorial/Inst.ogg");
    Assets::getSound("assets/sounds/scrollMenu.ogg");
    Paths::clearStoredMemory();
    EXPECT_FALSE(Assets::cache.hasSound("songs:assets/songs/tutorial/Inst.ogg"));
    EXPECT_TRUE(Assets::cache.hasSound("assets/sounds/scrollMenu.ogg"));
    // The asset cache is static, so the remaining sound would otherwise be carried into later
    // tests of the same process.
    Assets::cache.clear();
}

}  // namespace
