// Title screen, main menu, story menu, song list, credits, options and booklet.
#include <algorithm>
#include <cmath>

#include "Atlas.h"
#include "Catalogue.h"
#include "Content.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Tempo stored in the title screen's data file. It is a double, but being whole it is written
// there as 102 without a fraction.
constexpr double kMenuBpm = 102;


// The game logo, drawn once and scaled per frame for the beat bump.
Canvas logoImage() {
    Canvas logo(1000, 620);
    logo.ellipse(500, 320, 470, 250, rgb(0x2A1B4F), 10, rgb(0x0C0818));
    logo.ellipse(500, 320, 420, 205, rgb(0x43307A));
    // Twelve beads at steps of 0.5236 radians, about 30 degrees, close the full turn. Their
    // ellipse of 440 x 230 runs between the inner disc (420 x 205) and the outer one (470 x 250),
    // so they sit on the rim; bead 3, for example, lands at about (500, 550).
    for (int i = 0; i < 12; ++i) {
        float a = i * 0.5236f;
        logo.circle(500 + std::cos(a) * 440, 320 + std::sin(a) * 230, 14, rgb(0xFFD34E), 4, rgb(0x3A2600));
    }
    Canvas first = boldText().render("ASHENMOOR", outlinedStyle(120, rgb(0xFF5FA2), rgb(0x1A0D2E), 10));
    Canvas second = boldText().render("LULLCREST", outlinedStyle(120, rgb(0x5FD8FF), rgb(0x1A0D2E), 10));
    // Each word is centred on x = 500 by its own rendered width, so the two lines stay aligned
    // even if the words or the font change.
    logo.blit(first, 500 - first.width() / 2, 140);
    logo.blit(second, 500 - second.width() / 2, 300);
    return logo;
}

void writeTitle(Pack& pack) {
    pack.writeJson("assets/images/gfDanceTitle.json", Json::object()
                                                          .set("titlex", -150)
                                                          .set("titley", -100)
                                                          .set("startx", 100)
                                                          .set("starty", 576)
                                                          .set("gfx", 512)
                                                          .set("gfy", 40)
                                                          .set("backgroundSprite", "")
                                                          .set("bpm", kMenuBpm));

    Canvas logo = logoImage();
    Atlas logoAtlas;
    // Scale of the logo in each frame. It starts at full size, drops quickly and then settles at
    // 0.9; the last two entries are equal, so the bump comes to rest before the sequence ends.
    const float bump[8] = {1.0f, 0.96f, 0.93f, 0.915f, 0.91f, 0.905f, 0.9f, 0.9f};
    for (int i = 0; i < 8; ++i) {
        // Sizes are cut down to whole pixels: at 0.96 the height 620 gives 595.2, so 595, and the
        // frame is placed (620 - 595) / 2 = 12 rows down.
        int w = static_cast<int>(logo.width() * bump[i]), h = static_cast<int>(logo.height() * bump[i]);
        // The frame keeps the logo's full size while the picture in it shrinks. That makes the
        // logo pulse about its centre instead of towards the top left corner.
        Canvas frame(logo.width(), logo.height());
        frame.blit(logo.scaledSmooth(w, h), (logo.width() - w) / 2, (logo.height() - h) / 2);
        logoAtlas.add(sequenceName("logo bumpin", i), frame);
    }
    logoAtlas.writeSparrow(pack, "assets/images/logoBumpin");

    // The title dancer: a small swaying figure (31 frames).
    Atlas dancer(true);
    for (int i = 0; i < 31; ++i) {
        Canvas frame(300, 400);
        // Dividing by 30 over 31 frames makes the last frame repeat the first, with a sway of
        // about 0 at both ends. In between the figure swings up to 20 pixels to each side.
        float sway = std::sin(i / 30.f * 6.2832f) * 20;
        // The body follows half of the sway and the head all of it, so the figure appears to bend
        // from the hips. The parts are painted from back to front: body, head, then the hair over
        // the top of the head.
        frame.ellipse(150 + sway * 0.5f, 300, 80, 90, rgb(0xD8334A), 5, rgb(0x2A0A12));
        frame.circle(150 + sway, 150, 60, rgb(0xFFD9B8), 5, rgb(0x2A0A12));
        frame.ellipse(150 + sway, 110, 70, 40, rgb(0x7A1F2B));
        dancer.add(sequenceName("gfDance", i), frame);
    }
    dancer.writeSparrow(pack, "assets/images/gfDanceTitle");

    // The waiting prompt and the pressed prompt go into one sheet as two sequences of two frames.
    // All four frames measure 1100 x 110 with the text centred at the same spot, so switching
    // between them changes words and colour but not the position.
    Atlas enter;
    for (int i = 0; i < 2; ++i) {
        Canvas frame(1100, 110);
        Color fill = i == 0 ? rgb(0x5FD8FF) : rgb(0x9FE8FF);
        boldText().drawCentred(frame, 550, 8, "PRESS ENTER TO BEGIN", outlinedStyle(64, fill, rgb(0x0A1630), 6));
        enter.add(sequenceName("Press Enter to Begin", i), frame);
    }
    for (int i = 0; i < 2; ++i) {
        Canvas frame(1100, 110);
        Color fill = i == 0 ? rgb(0xFFFFFF) : rgb(0x5FD8FF);
        boldText().drawCentred(frame, 550, 8, "ENTER PRESSED", outlinedStyle(64, fill, rgb(0x0A1630), 6));
        enter.add(sequenceName("ENTER PRESSED", i), frame);
    }
    enter.writeSparrow(pack, "assets/images/titleEnter");

    Canvas studio(700, 400);
    // Two triangles share the base line y = 300: a dark outlined one and a smaller, lighter one
    // inside it. The name is drawn from that line downwards.
    studio.polygon({{350, 30}, {560, 300}, {140, 300}}, rgb(0x58606E), 8, rgb(0x1B1E24));
    studio.polygon({{350, 110}, {470, 300}, {230, 300}}, rgb(0x9AA3B3));
    boldText().drawCentred(studio, 350, 300, "RIDGECAST", outlinedStyle(64, rgb(0xFFFFFF), rgb(0x1B1E24), 5));
    pack.writePng("assets/images/ridgecast_logo.png", studio);

    // Each line holds two phrases joined by a double hyphen and ends with a newline; new lines
    // should keep that shape.
    pack.writeText("assets/data/introText.txt",
                   "shoutouts to--the night shift\n"
                   "four arrows--one heartbeat\n"
                   "left down up right--repeat until dawn\n"
                   "the moor is quiet--until the bass drops\n"
                   "made from scratch--every pixel of it\n"
                   "keep the beat--keep the lights on\n"
                   "sing it back--if you can\n"
                   "lullabies--but louder\n");
}

// A menu background: a gradient with soft diagonal stripes.
Canvas menuBackground(Color top, Color bottom, Color stripe, uint32_t seed) {
    Canvas image(1286, 730);
    image.gradient(0, 0, image.width(), image.height(), top, bottom);
    // The stripe pattern depends on x + y alone, so the bands run from lower left to upper right.
    // Sums 0 to 39 are tinted, 40 to 79 are left alone, and so on. The blend strength of 0.18 lets
    // the gradient show through.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (((x + y) / 40) % 2 == 0) image.blend(x, y, stripe, 0.18f);
    Random random(seed);
    // Forty dots in a lighter shade of the top colour. At alpha 60 they are faint, and where they
    // overlap they build up. Centres may fall close to an edge, so some dots are cut off by the
    // image border.
    for (int i = 0; i < 40; ++i) {
        image.circle(static_cast<float>(random.range(0, image.width())), static_cast<float>(random.range(0, image.height())),
                     static_cast<float>(random.range(6, 30)), withAlpha(lighter(top, 0.5f), 60));
    }
    return image;
}

// The main menu's second layer: translucent diagonal bands down both sides
// over the first layer, with a few soft dots; clear in the middle.
Canvas menuOverlay(Color band, Color edge, uint32_t seed) {
    Canvas image(1286, 730);
    const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
    // The left side is a wide band with a second one, 50 pixels narrower, laid over it. That
    // leaves a 50-pixel strip in the pure band colour along the inner edge. The slant is 180
    // pixels, from 430 at the top to 250 at the bottom.
    image.polygon({{0, 0}, {430, 0}, {250, h}, {0, h}}, withAlpha(band, 170));
    image.polygon({{0, 0}, {380, 0}, {200, h}, {0, h}}, withAlpha(edge, 120));
    // The right side is the left one turned by half a turn about the centre, not mirrored: it is
    // narrow at the top and wide at the bottom. Both inner edges therefore lean the same way and
    // the clear middle is a slanted strip of constant width.
    image.polygon({{w, 0}, {w - 250, 0}, {w - 430, h}, {w, h}}, withAlpha(band, 170));
    image.polygon({{w, 0}, {w - 200, 0}, {w - 380, h}, {w, h}}, withAlpha(edge, 120));
    Random random(seed);
    for (int i = 0; i < 24; ++i) {
        // Even dots go left and odd dots right, twelve to a side, with centres kept within 300
        // pixels of their edge so that the middle stays clear.
        bool left = i % 2 == 0;
        float x = static_cast<float>(left ? random.range(0, 300) : random.range(image.width() - 300, image.width()));
        image.circle(x, static_cast<float>(random.range(0, image.height())), static_cast<float>(random.range(6, 26)),
                     withAlpha(lighter(band, 0.5f), 90));
    }
    return image;
}

void writeBackgrounds(Pack& pack) {
    // Each image passes its own seed, 11 to 16, so that the dots are not laid out alike from one
    // screen to the next. A new background should take a number not yet used here.
    pack.writePng("assets/images/mainmenu/menubgdx.png", menuBackground(rgb(0xFDE871), rgb(0xF5A623), rgb(0xFFFFFF), 11));
    pack.writePng("assets/images/mainmenu/menubgdx2.png", menuOverlay(rgb(0xFD71C9), rgb(0xB5237F), 12));
    // Greyish images the screens tint.
    pack.writePng("assets/images/menuFree.png", menuBackground(rgb(0xE8E8E8), rgb(0xA8A8A8), rgb(0xFFFFFF), 13));
    pack.writePng("assets/images/menuDesat.png", menuBackground(rgb(0xDADADA), rgb(0x8F8F8F), rgb(0xFFFFFF), 14));
    pack.writePng("assets/images/menuOption.png", menuBackground(rgb(0xF0F0F0), rgb(0xB0B0B0), rgb(0xFFFFFF), 15));
    // Takes the same three colours as menubgdx.png and differs from it only in the seed, so a
    // change to the menu's yellow has to be made in both calls.
    pack.writePng("assets/images/menuBG.png", menuBackground(rgb(0xFDE871), rgb(0xF5A623), rgb(0xFFFFFF), 16));
}

void writeMainMenu(Pack& pack) {
    const std::pair<const char*, const char*> items[] = {{"menu_story", "STORY MODE"}, {"menu_freeplay", "FREEPLAY"},
                                                         {"menu_booklet", "BOOKLET"},  {"menu_options", "OPTIONS"},
                                                         {"menu_credits", "CREDITS"}};
    for (const auto& [key, label] : items) {
        // The canvas has one size for every entry and the label is centred in it, so the menu
        // items line up whatever the length of their words.
        Canvas image(620, 150);
        boldText().drawCentred(image, 310, 20, label, outlinedStyle(72, rgb(0xFFFFFF), rgb(0x20124A), 8));
        pack.writePng(std::string("assets/images/mainmenu/") + key + ".png", image);
    }
    // A waving hand (12 fps loop).
    Atlas hand;
    for (int i = 0; i < 8; ++i) {
        Canvas frame(260, 300);
        // Dividing by 8 over 8 frames leaves out the pose that would equal frame 0, so the loop
        // has no doubled frame. The angle peaks at 0.35 radians, about 20 degrees, in frame 2 and
        // at the opposite side in frame 6.
        float angle = std::sin(i / 8.f * 6.2832f) * 0.35f;
        Vec2 wrist{130, 260};
        // Turns a point about the wrist by this frame's angle. Only the ends of the fingers and
        // thumb go through it; the palm is drawn unrotated and stands still while they wave.
        auto at = [&](float x, float y) { return rotate({x, y}, wrist, angle); };
        frame.roundRect(95, 160, 70, 120, 24, rgb(0xFFD9B8), 5, rgb(0x3A2418));
        // The four fingers start 25 pixels apart. The tip height 60 + |f - 1.5| * 18 gives 87, 69,
        // 69 and 87, so the middle two are longest, and the sideways shift of -6, -2, 2 and 6
        // spreads them like a fan.
        for (int f = 0; f < 4; ++f) {
            float fx = 92 + f * 25.f;
            frame.capsule(at(fx, 170), at(fx - 6 + f * 4, 60 + std::abs(f - 1.5f) * 18), 12, rgb(0xFFD9B8), 5,
                          rgb(0x3A2418));
        }
        frame.capsule(at(160, 200), at(215, 150), 12, rgb(0xFFD9B8), 5, rgb(0x3A2418));
        hand.add(sequenceName("hand thing", i), frame);
    }
    hand.writeSparrow(pack, "assets/images/mainmenu/hand");
}

void writeStoryMenu(Pack& pack) {
    Atlas ui;
    // Draws the arrow pointing left and flips the finished frame for the right, so both are exact
    // mirror images. A full push scales the triangle to 0.85: its upright edge stays at x = 58 and
    // the tip moves in from x = 10 to about 17. The frame size does not change with the push.
    auto arrow = [](bool right, float push, Color fill) {
        Canvas frame(70, 90);
        float s = 1 - push * 0.15f;
        std::vector<Vec2> points = {{58, 45 - 38 * s}, {58, 45 + 38 * s}, {58 - 48 * s, 45}};
        frame.polygon(points, fill, 5, rgb(0x101010));
        return right ? frame.flippedX() : frame;
    };
    Atlas* sheet = &ui;
    // The lambda is called on the spot to supply the single frame. The shackle is painted before
    // the body, which hides its lower end: it reaches down to y = 64 and the body begins at 42.
    sheet->addSequence("lock", {[] {
                           Canvas frame(80, 100);
                           frame.roundRect(18, 8, 44, 56, 20, {}, 9, rgb(0x9A9A9A));
                           frame.roundRect(8, 42, 64, 52, 8, rgb(0xF2C14E), 5, rgb(0x4A3600));
                           frame.circle(40, 66, 7, rgb(0x4A3600));
                           return frame;
                       }()});
    sheet->addSequence("arrow left", {arrow(false, 0, rgb(0xFFFFFF))});
    // A push starts at its deepest, scale 0.85, and the second frame is already halfway back at
    // 0.925, so the arrow reacts at once and then springs back towards its resting shape.
    sheet->addSequence("arrow push left", {arrow(false, 1, rgb(0xFFFFFF)), arrow(false, 0.5f, rgb(0xFFFFFF))});
    sheet->addSequence("arrow right", {arrow(true, 0, rgb(0xFFFFFF))});
    sheet->addSequence("arrow push right", {arrow(true, 1, rgb(0xFFFFFF)), arrow(true, 0.5f, rgb(0xFFFFFF))});
    ui.writeSparrow(pack, "assets/images/campaign_menu_UI_assets");

    Canvas tracks(300, 60);
    boldText().drawCentred(tracks, 150, 4, "TRACKS", outlinedStyle(44, rgb(0xE55777), rgb(0x2A0A14), 3));
    pack.writePng("assets/images/Menu_Tracks.png", tracks);

    const std::pair<const char*, uint32_t> backgrounds[] = {
        {"stage", 0xF9CF51}, {"halloween", 0x5A3C8C}, {"philly", 0x3D5C9E}, {"limo", 0xE86B9A},
        {"christmas", 0xC9E4F5}, {"school", 0xFFB88C}, {"ashen", 0x9E6B3D}};
    for (const auto& [name, colour] : backgrounds) {
        Canvas image(1280, 386);
        image.gradient(0, 0, 1280, 386, lighter(rgb(colour), 0.25f), darker(rgb(colour), 0.25f));
        // Nine ellipses centred on the bottom edge show only their upper halves, as a row of
        // hills. They stand 150 pixels apart from x = 80 to 1280, with heights repeating 70, 90,
        // 110.
        for (int i = 0; i < 9; ++i)
            image.ellipse(80 + i * 150.f, 386, 110, 70 + (i % 3) * 20.f, darker(rgb(colour), 0.4f));
        pack.writePng(std::string("assets/images/menubackgrounds/menu_") + name + ".png", image);
    }

    const std::pair<const char*, uint32_t> difficulties[] = {
        {"easy", 0x4CFF4C}, {"normal", 0xFFE14C}, {"hard", 0xFF4C6A}, {"expert", 0xB54CFF}};
    for (const auto& [name, colour] : difficulties) {
        std::string label = name;
        std::transform(label.begin(), label.end(), label.begin(), ::toupper);
        Canvas image = boldText().render(label, outlinedStyle(72, rgb(colour), rgb(0x1A1A1A), 6));
        // Only labels wider than 300 are shrunk; shorter ones keep their own width, so these
        // images differ in size. Multiplying before dividing keeps the integer ratio: 400 x 90
        // becomes 300 x 67, whereas 300 / 400 on its own would be 0.
        if (image.width() > 300) image = image.scaledSmooth(300, image.height() * 300 / image.width());
        pack.writePng(std::string("assets/images/menudifficulties/") + name + ".png", image);
    }

    // Titles stay narrow enough that the difficulty arrows beside the
    // centred title (376 pixels apart) fit on the 1280-pixel screen.
    constexpr int titleWidth = 340, titleHeight = 84;
    for (const auto& week : weekCatalogue()) {
        // The displayed title comes from weekName, but the image is saved under the week's file
        // name, so renaming a week on screen does not move its picture.
        std::string label = week.weekName;
        std::transform(label.begin(), label.end(), label.begin(), ::toupper);
        Canvas text = boldText().render(label, outlinedStyle(60, rgb(0xFFFFFF), rgb(0x1A1A2A), 6));
        // Long titles are scaled down in proportion and short ones are never enlarged. A text of
        // 680 x 80 becomes 340 x 40 and then sits 22 rows down in the 84-row canvas, so all titles
        // share one size and one centre line.
        if (text.width() > titleWidth) text = text.scaledSmooth(titleWidth, text.height() * titleWidth / text.width());
        Canvas image(titleWidth, titleHeight);
        image.blit(text, (titleWidth - text.width()) / 2, (titleHeight - text.height()) / 2);
        pack.writePng("assets/images/storymenu/" + week.file + ".png", image);
    }
}

void writeCredits(Pack& pack) {
    const auto& keys = creditIconKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        Canvas icon(150, 150);
        // The generator is seeded from the key and not from its position in the list, so adding or
        // reordering credits does not change the colour of the other icons.
        Random random(hashString(keys[i]));
        Color base = rgb(0x000000);
        // Channels are drawn between 60 and 230, which keeps the disc apart from both the nearly
        // black outline and the white initial.
        base.r = static_cast<uint8_t>(random.range(60, 230));
        base.g = static_cast<uint8_t>(random.range(60, 230));
        base.b = static_cast<uint8_t>(random.range(60, 230));
        icon.circle(75, 75, 66, base, 6, rgb(0x101010));
        // The icon shows the first character of the key in upper case, so a key needs at least one
        // character; an empty one would yield a null character here.
        std::string initial(1, static_cast<char>(::toupper(keys[i][0])));
        boldText().drawCentred(icon, 75, 28, initial, outlinedStyle(72, rgb(0xFFFFFF), rgb(0x101010), 5));
        pack.writePng("assets/images/credits/" + keys[i] + ".png", icon);
    }
}

// The booklet: a short manual, one subject a page, drawn with the pack's
// fonts large enough to read at the 0.8 scale the booklet shows a page at
// (the booklet numbers the pages itself, below the page).
struct BookletPage {
    const char* title;
    std::vector<std::string> lines;  // "a|b" is a row of two columns
};

// The order of this list is the page order, and through it the number in each file name. An empty
// string leaves a blank row. Keys, time windows and option names are plain text here, so a change
// to any of them in the game has to be repeated by hand.
std::vector<BookletPage> bookletPages() {
    return {
        {"Welcome", {"Ashenmoor Lullcrest is a singing duel.", "Arrows rise to the four receptors at the top;",
                     "press the matching key as each one lands.", "", "Sing well and the health bar leans your way.",
                     "Miss too often and the song is lost.", "", "Use LEFT and RIGHT to turn the pages",
                     "and BACK to close the booklet."}},
        {"The Keys", {"Left arrow|A or LEFT", "Down arrow|S or DOWN", "Up arrow|W or UP", "Right arrow|D or RIGHT",
                      "Accept|SPACE or ENTER", "Back|BACKSPACE or ESCAPE", "Pause|ENTER or ESCAPE",
                      "Restart (dies at once)|R", "Volume|0 mute, - down, + up"}},
        {"Hitting Notes", {"Press a lane's key when its arrow covers", "the receptor. Early or late still counts,",
                           "for fewer points.", "", "Long arrows trail a hold: keep the key down",
                           "until the tail has passed.", "", "With Ghost Tapping on, a press with no",
                           "arrow in reach costs nothing."}},
        {"Ratings", {"Every hit is rated by how close it was:", "Sick|the best, within 45 ms", "Good|within 90 ms",
                     "Bad|within 135 ms", "Shit|anything later", "", "The score line shows your score, your",
                     "misses and your accuracy."}},
        {"Health", {"The bar at the bottom belongs to both", "singers. Hits push it to your side,",
                    "misses give it to the opponent.", "", "Empty it and the game is over: press",
                    "ACCEPT to try again or BACK to leave.", "", "Hurt notes take health when you hit them."}},
        {"The Main Menu", {"Story Mode|weeks of songs in order", "Freeplay|any song on its own",
                           "Booklet|this manual", "Options|settings and keys", "Credits|who made the game", "",
                           "Move with UP and DOWN, choose with ACCEPT.", "BACK returns to the title screen."}},
        {"Story Mode", {"A week is a run of songs with its own", "opponent and stage, some with talks",
                        "between the singers.", "", "Pick the week with UP and DOWN and the",
                        "difficulty with LEFT and RIGHT.", "", "Your score is kept for the whole week."}},
        {"Freeplay", {"Every song you have unlocked, one a row.", "LEFT and RIGHT change the difficulty.",
                      "", "SPACE plays a preview of the song.", "R resets the song's best score.",
                      "CONTROL opens the modifiers.", "", "ACCEPT starts the song."}},
        {"Modifiers", {"Scroll Type|multiplied or fixed speed", "Scroll Speed|how fast the arrows come",
                       "Health Gain|health for each hit", "Health Loss|health for each miss",
                       "Instakill on Miss|one miss ends the song", "Practice Mode|you cannot lose",
                       "Botplay|watch the song play itself"}},
        {"Note Colors", {"Options, Note Colors: each arrow's hue,", "saturation and brightness.", "",
                         "Choose an arrow with UP and DOWN and", "a value with LEFT and RIGHT; hold",
                         "the key to change it faster.", "", "RESET puts an arrow back to its colours."}},
        {"Controls", {"Options, Controls: two keys for every", "action, arrows and menus alike.", "",
                      "Choose an action with UP and DOWN and", "a slot with LEFT and RIGHT, press", "ACCEPT, then the new key.",
                      "", "Reset to Default Keys brings back", "the keys of the Keys page."}},
        {"Delay and Combo", {"Options, Adjust Delay and Combo.", "", "Delay moves every note earlier or",
                             "later, for a screen or speaker that", "runs behind the music.", "",
                             "Combo places the rating pictures", "and the combo numbers on the screen."}},
        {"Graphics", {"Low Quality|fewer background pieces", "Anti-Aliasing|smooth or sharp pictures",
                      "Framerate|frames drawn each second", "", "Lower settings help a slow machine",
                      "keep the arrows smooth."}},
        {"Visuals and UI", {"Note Splashes|a burst on a Sick hit", "Hide HUD|hides the score and bars",
                            "Time Bar|time left, elapsed or off", "Flashing Lights|turn off if sensitive",
                            "Camera Zooms|the beat zoom", "Score Text Zoom|the score bumps on a hit",
                            "Health Bar|how see-through it is", "FPS Counter|shows the frame rate"}},
        {"Gameplay", {"Downscroll|arrows fall instead of rise", "Middlescroll|your lanes in the middle",
                      "Ghost Tapping|free presses", "Disable Reset Button|R does nothing",
                      "Hitsound Volume|a tick for each hit", "Rating Offset|shifts the rating windows",
                      "Safe Frames|how long a note can be hit"}},
        {"Mods", {"Mods live in the mods folder beside the", "game. A mod can add songs, weeks,",
                  "characters, stages and scripts.", "", "The file modsList.txt beside the game", "names each mod and whether it is on.", "",
                  "Only play mods you trust."}},
        {"Good Night", {"That is all there is to know.", "", "Keep time, keep your nerve,",
                        "and sing the moor to sleep.", "", "See the credits for the people",
                        "who made this game."}},
    };
}

void writeBooklet(Pack& pack) {
    const std::vector<BookletPage> pages = bookletPages();
    const int count = static_cast<int>(pages.size());
    TextStyle heading = outlinedStyle(72, rgb(0x7A2A8A), rgb(0xFFFFFF), 0);
    TextStyle body;
    body.size = 34;
    body.fill = rgb(0x3A2A1A);
    // Copied after the body's size is set, so the left column shares its size of 34 and differs in
    // colour alone.
    TextStyle label = body;
    label.fill = rgb(0x7A2A8A);
    for (int i = 0; i < count; ++i) {
        const BookletPage& page = pages[static_cast<std::size_t>(i)];
        Canvas sheet(1100, 800);
        sheet.roundRect(10, 10, 1080, 780, 30, rgb(0xFFF6E0), 8, rgb(0x3A2A1A));
        boldText().drawCentred(sheet, 550, 40, page.title, heading);
        sheet.fillRect(120, 150, 860, 4, rgb(0xE0C8A0));
        // Rows start at 180 and step by 56. The longest pages have nine lines, the last of them at
        // y = 628; a twelfth would start at 796, below the paper's lower edge at 790.
        int y = 180;
        for (const std::string& line : page.lines) {
            // The first bar splits a row in two: "Up arrow|W or UP" puts "Up arrow" at x = 90 and
            // "W or UP" at x = 500. The left part has 410 pixels before it meets the right one.
            // Any further bar would stay in the right-hand text.
            const auto bar = line.find('|');
            if (bar == std::string::npos) {
                plainText().drawInto(sheet, 90, y, line, body);
            } else {
                plainText().drawInto(sheet, 90, y, line.substr(0, bar), label);
                plainText().drawInto(sheet, 500, y, line.substr(bar + 1), body);
            }
            y += 56;
        }
        // File numbers start at 1 and have no leading zeros, so the current 17 pages become
        // Page1.png to Page17.png. Inserting a page renumbers those after it.
        pack.writePng("assets/images/manual-fuckyoudree/Page" + std::to_string(i + 1) + ".png", sheet);
    }
}

}  // namespace

// The one function here that other files can link to; the writers are private to this one. Each
// job pairs a label with a writer that builds its images from scratch and shares no canvas or
// atlas with the others, so none relies on another having run first.
void addMenuJobs(std::vector<Job>& jobs) {
    jobs.push_back({"title", writeTitle});
    jobs.push_back({"menu backgrounds", writeBackgrounds});
    jobs.push_back({"main menu", writeMainMenu});
    jobs.push_back({"story menu", writeStoryMenu});
    jobs.push_back({"credits icons", writeCredits});
    jobs.push_back({"booklet", writeBooklet});
}

}  // namespace contentgen
