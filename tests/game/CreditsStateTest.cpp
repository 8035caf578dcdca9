// The credits: the credits-file reader and the colour rule, the order in
// which mods' credits come (fixture mod trees in a copy of the pack), the
// layout, the selection that skips titles and gaps, the description box,
// ACCEPT opening a link, BACK; and the booklet viewer's pages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Alphabet.h"
#include "AttachedSprite.h"
#include "CreditsState.h"
#include "FuckYouDreeLmao.h"
#include "MainMenuState.h"
#include "SongListFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using Rows = std::vector<CreditsState::Row>;

// The expected rows show the rules: the text is split at line breaks, each line at "::", and one
// {""} row is added after the last line as the file's gap. Empty text therefore gives two gaps,
// one for its single empty line and one added. The second argument, "M", goes on the end of rows
// with five or six cells, while rows of one, two or four cells stay as they are.
TEST(CreditsRules, ReadsTheRowsOfACreditsFile) {
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    };
    // BackslashN holds a backslash and the letter n in the text itself, as a person would type it
    // into a credits file, and the reader turns the pair into a real line break. It happens inside
    // a cell, so it does not start a new row.
    const Case cases[] = {
        {"Empty", "", {{""}, {""}}},
        {"EmptyLineIsAGap", "Title\n\nName::key", {{"Title"}, {""}, {"Name", "key"}, {""}}},
        {"FiveCellsGetTheFolder", "Ann::ann::Makes things::a.example/ann::FF0000",
         {{"Ann", "ann", "Makes things", "a.example/ann", "FF0000", "M"}, {""}}},
        {"SixCellsGetItToo", "A::b::c::d::e::f", {{"A", "b", "c", "d", "e", "f", "M"}, {""}}},
        {"BackslashN", "A::b::one\\ntwo::d", {{"A", "b", "one\ntwo", "d"}, {""}}},
        {"CarriageReturns", "A::b::c::link::FF0000\r\nTitle\r\n",
         {{"A", "b", "c", "link", "FF0000", "M"}, {"Title"}, {""}, {""}}},
        {"OnlyOneCarriageReturnGoes", "Title\r\r", {{"Title\r"}, {""}}},
        // A trailing line break leaves an empty last line: a gap, then the file's gap.
        {"TrailingLineBreak", "Title\n", {{"Title"}, {""}, {""}}},
    };
    // All cases share one test, so the case name goes into the message to tell which text failed.
    // EXPECT lets the remaining cases run after a failure.
    for (const Case& c : cases) EXPECT_EQ(CreditsState::readCreditsFile(c.text, "M"), c.rows) << c.name;
}

// The colour is the fifth cell, and a row without a usable one comes out as opaque white instead
// of failing.
TEST(CreditsRules, ColourCell) {
    struct Case {
        CreditsState::Row row;
        std::uint32_t colour;
    };
    // Six digits get full opacity, so "FF0000" becomes 0xFFFF0000, while "0x80FF0000" brings its
    // own alpha of 0x80. A sixth cell, the mod folder, does not disturb the colour. The whole cell
    // must be a number that fits: a trailing space, a bare "0x" and ten digits all fall back to
    // 0xFFFFFFFF.
    const Case cases[] = {
        {{"A", "b", "c", "d", "FF0000"}, 0xFFFF0000},
        {{"A", "b", "c", "d", "0x80FF0000"}, 0x80FF0000},
        {{"A", "b", "c", "d", "389A58", "M"}, 0xFF389A58},
        {{"A", "b", "c", "d"}, 0xFFFFFFFF},
        {{"A", "b"}, 0xFFFFFFFF},
        {{"A", "b", "c", "d", "red"}, 0xFFFFFFFF},
        {{"A", "b", "c", "d", "0x"}, 0xFFFFFFFF},
        {{"A", "b", "c", "d", "FF0000 "}, 0xFFFFFFFF},
        {{"A", "b", "c", "d", "FFFFFFFFFF"}, 0xFFFFFFFF},
    };
    // The modulo keeps the message inside short rows: five or six cells print cell 4, the colour,
    // while a row of four or two cells prints cell 0, the name. It needs at least one cell in
    // every case.
    for (const Case& c : cases) EXPECT_EQ(CreditsState::rowColor(c.row).value, c.colour) << c.row[4 % c.row.size()];
}

// Pins the built-in table row by row. Its 20 rows are 4 titles, 3 gaps and 13 people, so adding or
// moving a row means changing the index lists and the people's lists together.
TEST(CreditsRules, BuiltInTable) {
    const Rows& rows = CreditsState::builtInRows();
    ASSERT_EQ(rows.size(), 20u);
    // Row numbers in the table. A number in neither list is taken to be a person.
    const std::vector<std::size_t> titles{0, 5, 8, 15}, gaps{4, 7, 14};
    const std::vector<std::string> keys{"brindle", "cobbet", "dunmore", "elwick",    "fennick", "gorsley", "harrow",
                                        "ivel",    "jessop", "kettering", "lorn", "mossel",  "norrow"};
    const std::vector<std::string> colours{"444444", "C30085", "279ADC", "389A58", "AA32FE", "FF9300", "FFEAA6",
                                           "FFFFFF", "4D5DBD", "F73838", "FFBB1B", "53E52C", "6475F3"};
    // Index into keys and colours. It moves on only at person rows, so both lists must stay in
    // table order: row 6 comes after three people, a gap and a title, and is checked against entry
    // 3, "elwick".
    std::size_t person = 0;
    int lineBreaks = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::find(titles.begin(), titles.end(), i) != titles.end()) {
            // An ASSERT, because the next line reads the row's first cell.
            ASSERT_EQ(rows[i].size(), 1u) << i;
            EXPECT_FALSE(rows[i][0].empty()) << i;
        } else if (std::find(gaps.begin(), gaps.end(), i) != gaps.end()) {
            EXPECT_EQ(rows[i], CreditsState::Row{""}) << i;
        } else {
            // Five cells and no more: built-in people carry no mod folder, unlike the rows the
            // reader makes from a mod's file. The size has to hold before cells 1 to 4 are read.
            ASSERT_EQ(rows[i].size(), 5u) << i;
            EXPECT_EQ(rows[i][1], keys[person]) << i;
            EXPECT_EQ(rows[i][4], colours[person]) << i;
            // rfind with position 0 looks only at the start of the string, so this tests for a
            // prefix.
            EXPECT_EQ(rows[i][3].rfind("https://ashenmoor-lullcrest.example/", 0), 0u) << i;
            lineBreaks += static_cast<int>(std::count(rows[i][2].begin(), rows[i][2].end(), '\n'));
            ++person;
        }
    }
    EXPECT_EQ(person, 13u);
    EXPECT_EQ(lineBreaks, 1);
}

// Shared helpers for tests that open the credits screen. Mod files have to be written before
// openCredits, since the tests expect their rows to be there as soon as the screen is open.
class Credits : public SongListFixture {
public:
    Ref<CreditsState> openCredits() { return openScreen<CreditsState>(); }
    // A mod folder whose credits file starts with a title naming it.
    void modCredits(const std::string& folder, const std::string& person = "") {
        // An empty folder name stands for the mods folder itself, which can hold a credits file of
        // its own beside those of the single mods.
        const std::string file = folder.empty() ? "mods/data/credits.txt" : "mods/" + folder + "/data/credits.txt";
        // No line break is written at the end, so the reader adds just one gap after the last row.
        // The person argument may hold several rows separated by line breaks.
        writeTreeFile(file, "Credits of " + (folder.empty() ? std::string("mods") : folder) +
                                (person.empty() ? "" : "\n" + person));
    }
    // Titles and gaps both have a single cell, and only the empty text tells a gap apart. People
    // have more cells and are left out, so the result is the order of the sections on the screen.
    static std::vector<std::string> titles(const CreditsState& credits) {
        std::vector<std::string> names;
        for (const auto& row : credits.creditsStuff)
            if (row.size() == 1 && !row[0].empty()) names.push_back(row[0]);
        return names;
    }
    // The path is resolved against the current folder. A file that cannot be opened gives an empty
    // string, not an error.
    static std::string packFile(const std::string& relative) {
        std::ifstream in(relative, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

struct OrderCase {
    const char* name;
    // An empty optional and an empty string are different cases here: NoList and EmptyList.
    std::optional<std::string> modsList;
    std::vector<std::string> titles;  // mod titles in order, before the built-in ones
};

class CreditsOrder : public Credits, public ::testing::WithParamInterface<OrderCase> {};

// Each case writes the same four credits files and changes only modsList.txt, so a difference in
// the titles comes from the list alone. The built-in sections are expected last whatever the list
// says.
TEST_P(CreditsOrder, ModCreditsInModListThenFolderOrder) {
    const OrderCase& c = GetParam();
    for (const char* folder : {"ModA", "ModB", "ModC"}) modCredits(folder);
    modCredits("");
    writeTreeFile("modsList.txt", c.modsList);
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    std::vector<std::string> expected = c.titles;
    for (const char* title : {"Vexel Engine Team", "Former Engine Members", "Engine Contributors",
                              "Prellow Night Tamble' Crew"})
        expected.push_back(title);
    EXPECT_EQ(titles(*credits), expected);
}

// With "ModC|1\nModB|0", ModC comes first from the list, ModB is dropped, ModA follows because the
// folder listing finds it, and the mods folder's own file closes the mod part. In ThreeLines the
// entry "ModC" has no "|1" and is left out just like a disabled mod. The case names become test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lists, CreditsOrder,
    ::testing::Values(
        OrderCase{"NoList", std::nullopt, {"Credits of ModA", "Credits of ModB", "Credits of ModC", "Credits of mods"}},
        OrderCase{"EmptyList", "", {"Credits of ModA", "Credits of ModB", "Credits of ModC", "Credits of mods"}},
        // A list of one line changes nothing, not even for a disabled mod.
        OrderCase{"OneLine", "ModC|0", {"Credits of ModA", "Credits of ModB", "Credits of ModC", "Credits of mods"}},
        // Enabled mods first in list order, found again by the listing only once; a "0" mod never.
        OrderCase{"TwoLines", "ModC|1\nModB|0", {"Credits of ModC", "Credits of ModA", "Credits of mods"}},
        OrderCase{"ThreeLines", "ModB|1\nModA|1\nModC", {"Credits of ModB", "Credits of ModA", "Credits of mods"}}),
    [](const auto& info) { return info.param.name; });

// The rows are 0 the mod's title, 1 Ann, 2 Bo, 3 the gap, 4 the first built-in title and 5
// Brindle. The steps below depend on these positions.
TEST_F(Credits, ModPersonRowsLayoutAndSelection) {
    modCredits("ModA", "Ann::ann::Makes the\\ncharts::a.example/ann::FF0000\nBo::bo::Three cells only");
    // Any decodable picture will do, so an icon of the pack is reused. The test puts ann.png only
    // below ModA, which makes a loaded icon a sign that the lookup went through the row's folder
    // cell.
    writeTreeFile("mods/ModA/images/credits/ann.png", packFile("assets/images/credits/brindle.png"));
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    // The first person of the first mod file is selected, its colour tinting the background.
    EXPECT_EQ(credits->curSelected, 1);
    EXPECT_EQ(credits->creditsStuff[1],
              (CreditsState::Row{"Ann", "ann", "Makes the\ncharts", "a.example/ann", "FF0000", "ModA"}));
    // The mask drops the alpha byte, leaving only the red, green and blue of Ann's FF0000.
    EXPECT_EQ(credits->bg->color() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(credits->descText->text(), "Makes the\ncharts");
    EXPECT_EQ(credits->descText->lineCount(), 2);
    // The icon was looked up in the row's mod folder.
    ASSERT_FALSE(credits->iconArray.empty());
    EXPECT_TRUE(credits->iconArray[0]->graphic);
    EXPECT_EQ(credits->iconArray[0]->sprTracker, std::static_pointer_cast<FlxSprite>(credits->grpOptions->members[1]));
    // The icon lookup needs ModA as the current mod for a moment. It must be empty again
    // afterwards, or later lookups would search ModA's files first.
    EXPECT_EQ(Paths::currentModDirectory, "");

    // Rows: titles bold and centred, people plain, 70 left of the centre.
    const auto& title = credits->grpOptions->members[0];
    EXPECT_TRUE(title->isBold);
    EXPECT_DOUBLE_EQ(title->x, (1280 - title->getWidth()) / 2);
    EXPECT_DOUBLE_EQ(title->yAdd, -70);
    const auto& ann = credits->grpOptions->members[1];
    EXPECT_FALSE(ann->isBold);
    EXPECT_DOUBLE_EQ(ann->alpha(), 1);
    // Bo is not selected, so the row is dimmed to 0.6 while Ann's stands at full opacity.
    EXPECT_DOUBLE_EQ(credits->grpOptions->members[2]->alpha(), 0.6);

    // The description slides 75 down in 0.25 s into place, the box framing it.
    seconds(0.5);
    // Half a second is twice the length of the slide, so the text is at rest with its lower edge
    // 60 above the bottom of the 720 high screen.
    EXPECT_NEAR(credits->descText->y, 720 - credits->descText->height - 60, 1e-6);
    // The cast cuts off the fraction: a text 300.7 wide gives a box of 320. The box starts 10 left
    // of the text and is 20 wider, which leaves about 10 on both sides. Vertically it starts 10
    // above and is 25 taller, so about 15 remain below.
    EXPECT_DOUBLE_EQ(credits->descBox->width, static_cast<int>(credits->descText->width + 20));
    EXPECT_DOUBLE_EQ(credits->descBox->height, static_cast<int>(credits->descText->height + 25));
    EXPECT_DOUBLE_EQ(credits->descBox->x, credits->descText->x - 10);
    EXPECT_DOUBLE_EQ(credits->descBox->y, credits->descText->y - 10);
    EXPECT_DOUBLE_EQ(credits->descBox->alpha(), 0.6);
    // Kept to compare with Brindle's box further down, which must be lower, showing that the box
    // is sized again for each new description.
    const double twoLines = credits->descBox->height;

    // DOWN: the three-cell row (white, no link), then past the gap and title to the built-in people.
    tap(FlxKey::DOWN);
    EXPECT_EQ(credits->curSelected, 2);
    // Bo has three cells, so there is no colour cell and the white fallback applies.
    EXPECT_EQ(credits->intendedColor.value, 0xFFFFFFFFu);
    tap(FlxKey::ENTER);
    // The link would be the fourth cell. ACCEPT on a row without one must do nothing, neither open
    // an empty address nor read past the row's end.
    EXPECT_TRUE(driver->platform().openedURLs().empty());
    tap(FlxKey::DOWN);
    EXPECT_EQ(credits->creditsStuff[credits->curSelected][0], "Brindle");
    seconds(0.5);
    EXPECT_LT(credits->descBox->height, twoLines);
    // UP from the first person wraps to the built-in table's last person.
    credits->curSelected = 1;
    // Going up from row 1 meets the title in row 0, which cannot be selected, so the search wraps
    // round to the last row. The built-in table ends with a person and no gap, hence the selection
    // lands on the very last index.
    tap(FlxKey::UP);
    EXPECT_EQ(credits->creditsStuff[credits->curSelected][0], "Norrow");
    EXPECT_EQ(credits->curSelected, static_cast<int>(credits->creditsStuff.size()) - 1);
}

// openedURLs collects everything opened since the start, so the expected list grows along with the
// test. ENTER and SPACE both count as ACCEPT and each opens the link once.
TEST_F(Credits, AcceptOpensTheLinkOncePerPressAndBackSwitchesOnce) {
    modCredits("ModA", "Ann::ann::Desc::a.example/ann::FF0000");
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    tap(FlxKey::ENTER);
    tap(FlxKey::SPACE);
    std::vector<std::string> expected{"http://a.example/ann", "http://a.example/ann"};
    EXPECT_EQ(driver->platform().openedURLs(), expected);
    // A built-in row's link already has its scheme.
    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    expected.push_back("https://ashenmoor-lullcrest.example/people/brindle");
    EXPECT_EQ(driver->platform().openedURLs(), expected);

    tap(FlxKey::ESCAPE);
    // From here on the screen is leaving. The second ESCAPE, DOWN and ENTER must have no effect,
    // which the single cancelMenu sound and the unchanged list of links confirm.
    EXPECT_TRUE(credits->quitting);
    tap(FlxKey::ESCAPE);
    tap(FlxKey::DOWN);
    tap(FlxKey::ENTER);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    EXPECT_EQ(driver->platform().openedURLs(), expected);
    // The switch is not immediate, so the test steps on until the main menu is the current state
    // and fails if that takes more than the given limit.
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

// Row 0 is a title, so the selection starts at row 1, whose colour 444444 also tints the
// background.
TEST_F(Credits, WithoutModsTheFirstBuiltInPersonIsSelected) {
    auto credits = openCredits();
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->creditsStuff.size(), 20u);
    EXPECT_EQ(credits->curSelected, 1);
    EXPECT_EQ(credits->bg->color() & 0xFFFFFF, 0x444444u);
    // Only people get an icon: 20 rows less 4 titles and 3 gaps leave 13. An index into iconArray
    // is therefore not a row number.
    EXPECT_EQ(credits->iconArray.size(), 13u);
    for (const auto& icon : credits->iconArray) EXPECT_TRUE(icon->graphic);
    // Held DOWN: one step on the press, then every tenth after half a second.
    driver->keyDown(FlxKey::DOWN);
    // Long enough for the press and one repeat: the selection goes from row 1 to row 2 and then to
    // row 3, Dunmore.
    step(31);
    driver->keyUp(FlxKey::DOWN);
    EXPECT_EQ(credits->creditsStuff[credits->curSelected][0], "Dunmore");
    // The selected person row eases to 70 left of the centre, the others to 200 − 40 × |targetY|.
    seconds(2);
    const auto& row = credits->grpOptions->members[credits->curSelected];
    EXPECT_NEAR(row->x, (1280 - row->getWidth()) / 2 - 70, 1e-3);
    // The row just above the selected one has a distance of 1, so it rests at 200 − 40 × 1 = 160.
    EXPECT_NEAR(credits->grpOptions->members[credits->curSelected - 1]->x, 160, 1e-3);
    EXPECT_DOUBLE_EQ(row->forceX, row->x);
}

// ---- Booklet ----------------------------------------------------------------

using Booklet = SongListFixture;

// curImage counts from 0 while the counter and the picture names count from 1, so index 16 is
// "17/17" and Page17.
TEST_F(Booklet, PagesTurnWithinOneToSeventeen) {
    auto booklet = openScreen<FuckYouDreeLmao>();
    ASSERT_TRUE(booklet);
    EXPECT_EQ(booklet->number->text(), "1/17");
    EXPECT_EQ(booklet->number->size(), 32);
    EXPECT_EQ(booklet->number->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_DOUBLE_EQ(booklet->number->borderSize(), 3);
    EXPECT_EQ(booklet->sprGallery->graphic, Paths::image("manual-fuckyoudree/Page1"));
    EXPECT_DOUBLE_EQ(booklet->sprGallery->scale->x, 0.8);
    EXPECT_DOUBLE_EQ(booklet->sprGallery->x, (1280 - booklet->sprGallery->width) / 2);
    // The page is drawn over the counter.
    EXPECT_EQ(booklet->members.back(), std::static_pointer_cast<FlxBasic>(booklet->sprGallery));

    tap(FlxKey::LEFT);
    EXPECT_EQ(booklet->curImage, 0);
    EXPECT_EQ(booklet->number->text(), "1/17");
    // The scroll sound plays even though LEFT on the first page changes nothing.
    EXPECT_EQ(playsOf("scrollMenu").size(), 1u);
    // Sixteen presses lead from page 1 to page 17. The next RIGHT must stay there and not wrap
    // round to the first page.
    for (int i = 0; i < 16; ++i) tap(FlxKey::RIGHT);
    EXPECT_EQ(booklet->number->text(), "17/17");
    EXPECT_EQ(booklet->sprGallery->graphic, Paths::image("manual-fuckyoudree/Page17"));
    tap(FlxKey::RIGHT);
    EXPECT_EQ(booklet->curImage, 16);
    EXPECT_EQ(booklet->number->text(), "17/17");
    // A jump far beyond the range must also end on the first page. The value is large but still
    // fits an int when added to 16.
    booklet->changeImage(-1000000000);
    EXPECT_EQ(booklet->curImage, 0);
    // The arguments are the value, the lower bound and the upper bound, and both bounds are
    // allowed results.
    EXPECT_EQ(FuckYouDreeLmao::clamp(5, 0, 3), 3);
    EXPECT_EQ(FuckYouDreeLmao::clamp(-2, 0, 3), 0);

    tap(FlxKey::ESCAPE);
    EXPECT_EQ(playsOf("cancelMenu").size(), 1u);
    ASSERT_TRUE(stepUntil([this] { return current<MainMenuState>() != nullptr; }, 90));
}

}  // namespace
