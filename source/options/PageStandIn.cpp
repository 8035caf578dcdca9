/*
 * A minimal substate that draws a background and a centred title, then waits for BACK in update().
 */
#include "options/PageStandIn.h"

#include "ClientPrefs.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

REFLECT_CLASS(PageStandIn, "options.PageStandIn", MusicBeatSubstate) {
    c.noFactory();
    c.unlisted();
}

PageStandIn::PageStandIn(std::string label) : label_(std::move(label)) {
    auto background = makeRef<FlxSprite>(0, 0, Paths::image("menuOption"));
    background->setColor(0xFFEA71FD);
    background->screenCenter();
    background->antialiasing = ClientPrefs::globalAntialiasing;
    add(background);
    // The text field is as wide as the screen, so its "center" alignment handles the horizontal
    // placement and only Y needs screenCenter. It is added after the background so that it draws
    // on top.
    auto title = makeRef<FlxText>(0, 0, FlxG::width, label_, 48);
    title->setFormat("VCR OSD Mono", 48, 0xFFFFFFFF, "center");
    title->screenCenter(FlxAxes::Y);
    add(title);
}

void PageStandIn::update(double elapsed) {
    Ref<Controls> input = controls();
    if (input && input->get_BACK()) {
        close();
        FlxG::sound->play(Paths::sound("cancelMenu"));
    }
    MusicBeatSubstate::update(elapsed);
}
