#pragma once
// The Yes/No question that erases a stored score: a song's score and
// accuracy at one difficulty (song mode, with the song's icon), or a week's
// score (week mode). Both answers close it; "No" is highlighted at first.
#include <string>
#include <vector>

#include "MusicBeatSubstate.h"

class Alphabet;
class FlxSprite;
class HealthIcon;

class ResetScoreSubState : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    Ref<FlxSprite> bg;
    std::vector<Ref<Alphabet>> alphabetArray;
    Ref<HealthIcon> icon;
    bool onYes = false;
    Ref<Alphabet> yesText;
    Ref<Alphabet> noText;
    std::string song;
    int difficulty = 0;
    int week = -1;

    // week -1: song mode for song at that difficulty with character's icon;
    // otherwise the week at that position of WeekData::weeksList.
    ResetScoreSubState(std::string song, int difficulty, const std::string& character, int week = -1);

    void update(double elapsed) override;
    void updateOptions();

    // The question's second line: the song or week name and the difficulty
    // ("Tutorial (Hard)?"); empty brackets for an index outside the list.
    static std::string nameLine(const std::string& name, int difficulty);

private:
    bool songMode() const { return week == -1; }
    void resetChosen();
};
