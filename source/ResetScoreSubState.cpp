/*
 * Asks whether to reset the score of a song or a week and does so on a confirmed "Yes". The
 * constructor builds all sprites, with the backdrop, question lines and icon invisible, and update
 * fades them in while reading the controls. onYes holds the current choice; updateOptions must
 * follow each change of it, because it alone brings the two answers and the icon in line. Song
 * mode has an icon and resets through the song name, week mode through the week's file name.
 */
#include "ResetScoreSubState.h"

#include <algorithm>

#include "Alphabet.h"
#include "CoolUtil.h"
#include "HealthIcon.h"
#include "Highscore.h"
#include "Paths.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxSoundFrontEnd.h"

REFLECT_CLASS(ResetScoreSubState, "ResetScoreSubState", MusicBeatSubstate) {
    // An instance made without arguments has an empty song and week -1, so no week is looked up.
    c.factory([] { return makeRef<ResetScoreSubState>("", 0, "", -1); });
    c.field("bg", &ResetScoreSubState::bg);
    c.field("icon", &ResetScoreSubState::icon);
    c.field("onYes", &ResetScoreSubState::onYes);
    c.field("yesText", &ResetScoreSubState::yesText);
    c.field("noText", &ResetScoreSubState::noText);
    c.field("song", &ResetScoreSubState::song);
    c.field("difficulty", &ResetScoreSubState::difficulty);
    c.field("week", &ResetScoreSubState::week);
    c.method("updateOptions", &ResetScoreSubState::updateOptions);
}

namespace {

// Longer name lines are drawn smaller.
constexpr std::size_t LONG_LINE = 18;
constexpr double BG_ALPHA = 0.6;

// The week file name at that position of the catalogue; empty outside it.
std::string weekFileAt(int week) {
    // An index outside the list gives an empty name instead of reading past its end.
    if (week < 0 || week >= static_cast<int>(WeekData::weeksList.size())) return "";
    return WeekData::weeksList[static_cast<std::size_t>(week)];
}

}  // namespace

std::string ResetScoreSubState::nameLine(const std::string& name, int difficulty) {
    std::string label;
    // A difficulty outside the list leaves the label empty, so the line reads "Name ()?" instead
    // of failing.
    if (difficulty >= 0 && difficulty < static_cast<int>(CoolUtil::difficulties.size()))
        label = CoolUtil::difficulties[static_cast<std::size_t>(difficulty)];
    return name + " (" + label + ")?";
}

ResetScoreSubState::ResetScoreSubState(std::string songName, int diff, const std::string& character, int weekNum)
    : song(std::move(songName)), difficulty(diff), week(weekNum) {
    std::string name = song;
    if (week >= 0) {
        // A week that is not loaded gets an empty name; the song's name is not used in its place.
        auto found = WeekData::weeksLoaded.find(weekFileAt(week));
        name = found != WeekData::weeksLoaded.end() && found->second ? found->second->weekName : "";
    }
    name = nameLine(name, difficulty);

    bg = makeRef<FlxSprite>(0, 0);
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    bg->setAlpha(0);
    bg->scrollFactor->set(0, 0);
    add(bg);

    // Characters as the line shows them, not bytes.
    const double size = static_cast<std::size_t>(StringTools::length(name)) > LONG_LINE ? 0.8 : 1;
    auto question = makeRef<Alphabet>(0, 180, "Reset the score of", true);
    question->screenCenter(FlxAxes::X);
    alphabetArray.push_back(question);
    question->setAlpha(0);
    add(question);

    auto line = makeRef<Alphabet>(0, question->y + 90, name, true, false, 0.05, size);
    line->screenCenter(FlxAxes::X);
    // Shifts the line right to make room for the icon on its left: 60 pixels, or 48 at size 0.8.
    if (songMode()) line->setX(line->x + 60 * size);
    alphabetArray.push_back(line);
    line->setAlpha(0);
    add(line);

    if (songMode()) {
        icon = makeRef<HealthIcon>(character);
        icon->setGraphicSize(static_cast<int>(icon->width * size));
        // Must come before the placement, which reads the icon's width and needs the scaled one.
        icon->updateHitbox();
        icon->setPosition(line->x - icon->width + 10 * size, line->y - 30);
        icon->setAlpha(0);
        add(icon);
    }

    // The answers are not put in alphabetArray, so they do not fade in; their alpha comes from
    // updateOptions alone.
    yesText = makeRef<Alphabet>(0, line->y + 150, "Yes", true);
    yesText->screenCenter(FlxAxes::X);
    yesText->setX(yesText->x - 200);
    add(yesText);
    noText = makeRef<Alphabet>(0, line->y + 150, "No", true);
    noText->screenCenter(FlxAxes::X);
    noText->setX(noText->x + 200);
    add(noText);

    // Comes last because it needs both answers, and in song mode the icon, to exist.
    updateOptions();
}

void ResetScoreSubState::updateOptions() {
    static constexpr double scales[] = {0.75, 1};
    static constexpr double alphas[] = {0.6, 1.25};
    // k picks the look of "Yes" and 1 - k that of "No": with onYes false, "Yes" gets scale 0.75
    // and alpha 0.6, "No" gets 1 and 1.25. The icon shows frame 1 while "Yes" is chosen.
    const int k = onYes ? 1 : 0;
    yesText->setAlpha(alphas[k]);
    yesText->scale->set(scales[k], scales[k]);
    noText->setAlpha(alphas[1 - k]);
    noText->scale->set(scales[1 - k], scales[1 - k]);
    if (songMode() && icon && icon->animation->curAnim) icon->animation->curAnim->setCurFrame(k);
}

void ResetScoreSubState::resetChosen() {
    if (songMode()) Highscore::resetSong(song, difficulty);
    else Highscore::resetWeek(weekFileAt(week), difficulty);
}

void ResetScoreSubState::update(double elapsed) {
    // Rises by 1.5 a second and stops at 0.6, so the fade takes 0.4 s; the lines below, at 2.5 a
    // second, reach 1 in the same time.
    bg->setAlpha(std::min(bg->alpha() + elapsed * 1.5, BG_ALPHA));
    for (const auto& line : alphabetArray) line->setAlpha(line->alpha() + elapsed * 2.5);
    if (songMode() && icon) icon->setAlpha(icon->alpha() + elapsed * 2.5);

    Ref<Controls> input = controls();
    if (input) {
        // With two answers either direction just flips the choice, and both keys in one frame flip
        // it once.
        if (input->UI_LEFT_P() || input->UI_RIGHT_P()) {
            FlxG::sound->play(Paths::sound("scrollMenu"), 1);
            onYes = !onYes;
            updateOptions();
        }
        // Tested before ACCEPT, so when both arrive in one frame nothing is reset.
        if (input->BACK()) {
            FlxG::sound->play(Paths::sound("cancelMenu"), 1);
            close();
        } else if (input->ACCEPT()) {
            // Accepting "No" closes the overlay just as BACK does.
            if (onYes) resetChosen();
            FlxG::sound->play(Paths::sound("cancelMenu"), 1);
            close();
        }
    }

    MusicBeatSubstate::update(elapsed);
}
