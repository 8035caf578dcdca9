// What a hit or a missed note does on a running song, one table of the note
// types and flags that change it (Hurt Note, Hey!, "-alt", girlfriend notes,
// no animation, the beat zoom of "tutorial", splashes off, miss presses), and
// every lane singing its own direction.
#include <gtest/gtest.h>

#include <functional>

#include "Boyfriend.h"
#include "Character.h"
#include "Note.h"
#include "NoteSplash.h"
#include "RunningSongFixture.h"
#include "StrumNote.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"

namespace {

// Null slots and ended splashes count as nothing, so two counts taken around an act differ by the
// splashes that act added, even while splashes of earlier cases are still playing.
int livingSplashes(const PlayState& state) {
    int living = 0;
    for (const auto& splash : state.grpNoteSplashes->members)
        if (splash && splash->exists && splash->alive) ++living;
    return living;
}

// Three of these pass a new note straight to the state's hit or miss method and MissPress calls
// noteMissPress on lane 0, all without running a frame. BotPlayPass is the exception: it lets
// whole frames run and waits for the state to deal with the note itself.
enum class Act { PlayerHit, PlayerMiss, OpponentHit, MissPress, BotPlayPass };

// One hit or miss and what it leaves behind. An empty animation means the
// character kept the pose it stood in.
struct Case {
    // Names the failing case in the test output through SCOPED_TRACE, since all cases share the
    // same expectations.
    const char* what;
    Act act;
    // When empty, set_noteType is not called at all and the note stays plain.
    std::string noteType = "";
    bool sustain = false;
    // The combo set before the act. The expected combo below is the value afterwards, not a
    // change: a miss that starts at 3 and leaves .combo out expects a reset to 0.
    int comboBefore = 0;
    // Runs once the common reset is done and just before the act, so it can override any of the
    // reset values. Null keeps them as they are.
    std::function<void(PlayState&)> arrange = nullptr;

    double health = 0;  // change
    // Misses and score start at 0 in each case, so their totals are also what the act added.
    int combo = 0, misses = 0, score = 0;
    std::vector<std::string> events = {};  // the note events the scripts heard, in order
    std::string bf = "", gf = "", dad = "";
    // Splashes added by the act, not the number on screen.
    int splashes = 0;
    bool zooms = false;  // the beat zoom is on afterwards
    // Frames ran (beats made everyone dance, older splashes ended): the
    // poses and splashes are not compared.
    bool framesRan = false;
};

class PlayStateHitRulesTest : public RunningSongFixture {
protected:
    // Builds the note and puts it in the state's live group. The returned reference keeps the note
    // readable after the state has removed it, which the bot play case relies on when it asks
    // destroyed().
    Ref<Note> note(double time, int lane, bool mustPress, const std::string& type, bool sustain = false) {
        auto n = makeRef<Note>(time, lane, nullptr, sustain);
        n->mustPress = mustPress;  // before the type: a Hurt Note is ignored by its own side
        if (!type.empty()) n->set_noteType(type);
        state->notes->add(n);
        return n;
    }
    // The note events the scripts heard since the log was cleared.
    std::vector<std::string> noteEvents() const {
        std::vector<std::string> out;
        // The colon and the end of the line pin the whole name: an event that merely begins with
        // "noteMiss" does not match. A line can match one name at most, so the result keeps the
        // order of the log.
        for (const auto& line : log)
            for (const char* event : {"goodNoteHit", "noteMiss", "opponentNoteHit"})
                if (line.ends_with(std::string(":") + event)) out.push_back(event);
        return out;
    }
    // Everyone back in a pose no hit or miss plays ("scared", where the
    // character has it; else the pose it stands in).
    void standStill() {
        // A braced list in a range-for needs one element type, hence the explicit conversion of
        // the boyfriend to a Character reference.
        for (const Ref<Character>& c : {Ref<Character>(state->boyfriend), state->gf, state->dad}) {
            // A hey or hurt pose from the case before sets these. Cleared here, they can only be
            // set again by the act under test, which the checks at the end of the loop depend on.
            c->specialAnim = false;
            c->heyTimer = 0;
            c->playAnim("scared", true);
        }
    }
};

// All cases share one started scene, so the loop first puts back everything an earlier case may
// have changed, then records poses and splashes, acts, and compares. A new case that touches other
// state must have that state reset in the loop too.
TEST_F(PlayStateHitRulesTest, HitAndMissTable) {
    start();
    state->startTimer->cancel();  // no countdown tick makes anyone dance
    runAt(5000);
    // The player has no "-alt" poses of its own in the pack: give it one, so
    // that whether the suffix is asked for shows.
    state->boyfriend->animation->addByPrefix("singLEFT-alt", "BF NOTE LEFT", 24, false);
    const auto noSplashes = [](PlayState&) { ClientPrefs::noteSplashes = false; };
    // The flag goes on section 0 while the reset leaves the song at step 100, so the step has to
    // move back to 0 for the flagged section to be the current one.
    const auto altSection = [](PlayState& s) {
        PlayState::SONG.get("notes").at(0).asRecord()->set("altAnim", true);
        s.curStep = 0;
    };
    const auto tutorial = [](PlayState&) { PlayState::SONG.asRecord()->set("song", "Tutorial"); };
    const auto noGhostTapping = [](PlayState&) { ClientPrefs::ghostTapping = false; };
    // The two factors are captured by value because the returned function runs long after this
    // call has ended. With gains(2, 1) a hold piece worth 0.023 gives 0.046; with gains(1, 2) a
    // Hurt Note hold piece takes 0.1 * 2 = 0.2.
    const auto gains = [](double gain, double loss) {
        return [gain, loss](PlayState& s) {
            s.healthGain = gain;
            s.healthLoss = loss;
        };
    };

    // Fields left out keep their defaults, meaning no change, no event or the pose kept.
    // Designated initialisers must follow the declaration order of Case. Each note here is in lane
    // 0, which is why the expected sing poses are all LEFT, and the direct hits happen exactly on
    // the note's time, where a scoring head is worth 350.
    const std::vector<Case> cases = {
        {.what = "a head: combo, score, health, sing, splash", .act = Act::PlayerHit, .health = 0.023, .combo = 1,
         .score = 350, .events = {"goodNoteHit"}, .bf = "singLEFT", .splashes = 1},
        {.what = "the combo stays at its cap", .act = Act::PlayerHit, .comboBefore = 9999, .health = 0.023,
         .combo = 9999, .score = 350, .events = {"goodNoteHit"}, .bf = "singLEFT", .splashes = 1},
        {.what = "a hold piece: health times the gain, no combo or score", .act = Act::PlayerHit, .sustain = true,
         .comboBefore = 3, .arrange = gains(2, 1), .health = 2 * 0.023, .combo = 3,
         .events = {"goodNoteHit"}, .bf = "singLEFT"},
        {.what = "a missed hold piece", .act = Act::PlayerMiss, .sustain = true, .comboBefore = 3,
         .health = -0.0475, .misses = 1, .score = -10, .events = {"noteMiss"}, .bf = "singLEFTmiss"},
        {.what = "a missed head, loss 2", .act = Act::PlayerMiss, .arrange = gains(1, 2), .health = -2 * 0.0475,
         .misses = 1, .score = -10, .events = {"noteMiss"}, .bf = "singLEFTmiss"},
        {.what = "Hurt Note hit: a miss, the hurt pose, a splash", .act = Act::PlayerHit, .noteType = "Hurt Note",
         .comboBefore = 4, .health = -0.3, .misses = 1, .score = -10, .events = {"noteMiss"}, .bf = "hurt",
         .splashes = 1},
        {.what = "Hurt Note hold piece: 0.1 times the loss, no splash", .act = Act::PlayerHit,
         .noteType = "Hurt Note", .sustain = true, .arrange = gains(1, 2), .health = -0.2, .misses = 1,
         .score = -10, .events = {"noteMiss"}, .bf = "hurt"},
        {.what = "Hurt Note under bot play: never hit, never missed", .act = Act::BotPlayPass,
         .noteType = "Hurt Note", .framesRan = true},
        {.what = "Hey! by the player: hey and cheer", .act = Act::PlayerHit, .noteType = "Hey!", .health = 0.023,
         .combo = 1, .score = 350, .events = {"goodNoteHit"}, .bf = "hey", .gf = "cheer", .splashes = 1},
        {.what = "Hey! by the opponent: hey instead of singing", .act = Act::OpponentHit, .noteType = "Hey!",
         .events = {"opponentNoteHit"}, .dad = "hey", .zooms = true},
        {.what = "Alt Animation by the player", .act = Act::PlayerHit, .noteType = "Alt Animation", .health = 0.023,
         .combo = 1, .score = 350, .events = {"goodNoteHit"}, .bf = "singLEFT-alt", .splashes = 1},
        {.what = "an alt section leaves the player's pose alone", .act = Act::PlayerHit, .arrange = altSection,
         .health = 0.023, .combo = 1, .score = 350, .events = {"goodNoteHit"}, .bf = "singLEFT", .splashes = 1},
        {.what = "Alt Animation by the opponent", .act = Act::OpponentHit, .noteType = "Alt Animation",
         .events = {"opponentNoteHit"}, .dad = "singLEFT-alt", .zooms = true},
        {.what = "an alt section gives the opponent its -alt", .act = Act::OpponentHit, .arrange = altSection,
         .events = {"opponentNoteHit"}, .dad = "singLEFT-alt", .zooms = true},
        {.what = "a girlfriend note hit: she sings, not the player", .act = Act::PlayerHit, .noteType = "GF Sing",
         .health = 0.023, .combo = 1, .score = 350, .events = {"goodNoteHit"}, .gf = "singLEFT", .splashes = 1},
        {.what = "a girlfriend note missed: she has no miss poses", .act = Act::PlayerMiss, .noteType = "GF Sing",
         .comboBefore = 2, .health = -0.0475, .misses = 1, .score = -10, .events = {"noteMiss"}},
        {.what = "a girlfriend note of the opponent", .act = Act::OpponentHit, .noteType = "GF Sing",
         .events = {"opponentNoteHit"}, .gf = "singLEFT", .zooms = true},
        {.what = "No Animation", .act = Act::PlayerHit, .noteType = "No Animation", .health = 0.023, .combo = 1,
         .score = 350, .events = {"goodNoteHit"}, .splashes = 1},
        {.what = "no beat zoom in tutorial", .act = Act::OpponentHit, .arrange = tutorial,
         .events = {"opponentNoteHit"}, .dad = "singLEFT"},
        {.what = "splashes off", .act = Act::PlayerHit, .arrange = noSplashes, .health = 0.023, .combo = 1,
         .score = 350, .events = {"goodNoteHit"}, .bf = "singLEFT"},
        {.what = "Hurt Note with splashes off", .act = Act::PlayerHit, .noteType = "Hurt Note", .arrange = noSplashes,
         .health = -0.3, .misses = 1, .score = -10, .events = {"noteMiss"}, .bf = "hurt"},
        {.what = "miss press at combo 5: she is not sad", .act = Act::MissPress, .comboBefore = 5,
         .arrange = noGhostTapping, .health = -0.05, .misses = 1, .score = -10, .bf = "singLEFTmiss"},
        {.what = "miss press at combo 6: she is sad", .act = Act::MissPress, .comboBefore = 6,
         .arrange = noGhostTapping, .health = -0.05, .misses = 1, .score = -10, .bf = "singLEFTmiss", .gf = "sad"},
        {.what = "miss press with ghost tapping: only health", .act = Act::MissPress, .comboBefore = 6,
         .health = -0.05, .combo = 6},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the splash and ghost tapping switches of earlier cases.
        ClientPrefs::resetToDefaults();
        // altSection and tutorial write into the song's own record, so a newly built chart is
        // needed to get rid of their changes.
        PlayState::SONG = chart("Fixture Song", "");
        state->cpuControlled = false;
        state->healthGain = state->healthLoss = 1;
        // Starting at 1 leaves room both ways: the largest change in the table is 0.3, and the
        // frame clamp sits at 2.
        state->health = 1;
        state->combo = c.comboBefore;
        state->songMisses = state->songScore = state->totalPlayed = 0;
        // Off beforehand, so finding it on after an opponent's hit shows that this very hit turned
        // it on.
        state->camZooming = false;
        state->curStep = 100;
        standStill();
        // Read back rather than assumed to be "scared", because a character without that pose
        // stays in another one.
        const std::string bfBefore = animOf(*state->boyfriend), gfBefore = animOf(*state->gf),
                          dadBefore = animOf(*state->dad);
        // Must follow the resets above: altSection's step 0, for instance, would otherwise be
        // overwritten with 100.
        if (c.arrange) c.arrange(*state);
        const int splashesBefore = livingSplashes(*state);
        log.clear();
        // Equal to the time of the directly hit notes, so they are hit with no offset. The bot
        // play case leaves the clock elsewhere, so it is set anew each time.
        Conductor::songPosition = 5000;

        switch (c.act) {
            case Act::PlayerHit: state->goodNoteHit(note(5000, 0, true, c.noteType, c.sustain)); break;
            case Act::PlayerMiss: state->noteMiss(note(5000, 0, true, c.noteType, c.sustain)); break;
            case Act::OpponentHit: state->opponentNoteHit(note(5000, 0, false, c.noteType, c.sustain)); break;
            case Act::MissPress: state->noteMissPress(0); break;
            case Act::BotPlayPass: {
                state->cpuControlled = true;
                // The note lies 100 ms ahead, so it comes up to its time and passes it within the
                // loop. Frames run 1/60 s apart until the note is destroyed, or up to 6000 ms,
                // about 60 frames, so a note that is never removed fails the check instead of
                // hanging the test.
                auto passing = note(5100, 0, true, c.noteType);
                for (double at = 5000; !passing->destroyed() && at < 6000; at += 1000.0 / 60) runAt(at);
                EXPECT_TRUE(passing->destroyed()) << "the passed note was not removed";
                EXPECT_FALSE(passing->wasGoodHit);
                break;
            }
        }

        EXPECT_NEAR(state->health - 1, c.health, 1e-9);
        EXPECT_EQ(state->combo, c.combo);
        EXPECT_EQ(state->songMisses, c.misses);
        EXPECT_EQ(state->songScore, c.score);
        EXPECT_EQ(noteEvents(), c.events);
        if (!c.framesRan) {
            // An empty expectation compares with the pose recorded before the act, so a character
            // that moves without being meant to fails the case.
            EXPECT_EQ(animOf(*state->boyfriend), c.bf.empty() ? bfBefore : c.bf);
            EXPECT_EQ(animOf(*state->gf), c.gf.empty() ? gfBefore : c.gf);
            EXPECT_EQ(animOf(*state->dad), c.dad.empty() ? dadBefore : c.dad);
            EXPECT_EQ(livingSplashes(*state) - splashesBefore, c.splashes);
        }
        if (c.act == Act::OpponentHit) EXPECT_EQ(state->camZooming, c.zooms);
        if (c.bf == "hey" || c.bf == "hurt") EXPECT_TRUE(state->boyfriend->specialAnim);
        // No frame has run since the hit, so the timer still holds its full starting value and can
        // be compared exactly.
        if (c.bf == "hey") EXPECT_DOUBLE_EQ(state->boyfriend->heyTimer, 0.6);
        if (c.gf == "cheer") EXPECT_DOUBLE_EQ(state->gf->heyTimer, 0.6);
        if (c.dad == "hey") EXPECT_DOUBLE_EQ(state->dad->heyTimer, 0.6);
        // Missed notes and the like may still be in the group. Left there, they would be handled
        // by the frames of a later bot play case and change its health, misses and events.
        state->notes->clear();
    }
}

// Each lane is hit, then missed, then hit by the opponent, with each pose checked before the next
// call replaces it. No frame runs in between, so receptors lit by earlier lanes are not expected
// to have gone back to static.
TEST_F(PlayStateHitRulesTest, EachLaneSingsItsOwnDirectionAndLightsItsOwnReceptor) {
    start();
    runAt(5000);
    // Indexed by lane; the miss pose is the same name with "miss" added, so lane 2 gives "singUP"
    // and "singUPmiss".
    const char* const directions[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
    for (int lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        state->goodNoteHit(note(5000, lane, true, ""));
        EXPECT_EQ(animOf(*state->boyfriend), directions[lane]);
        EXPECT_EQ(animOf(*state->playerStrums->members[static_cast<std::size_t>(lane)]), "confirm");
        state->noteMiss(note(5000, lane, true, ""));
        EXPECT_EQ(animOf(*state->boyfriend), std::string(directions[lane]) + "miss");
        state->opponentNoteHit(note(5000, lane, false, ""));
        EXPECT_EQ(animOf(*state->dad), directions[lane]);
        EXPECT_EQ(animOf(*state->opponentStrums->members[static_cast<std::size_t>(lane)]), "confirm");
        // Only higher lanes are checked, as the lower ones were lit by earlier rounds: at lane 1
        // these are 2 and 3, at lane 3 none are left. A hit that lit a neighbour to its right
        // would show here.
        for (int other = 0; other < 4; ++other)
            if (other > lane)
                EXPECT_EQ(animOf(*state->playerStrums->members[static_cast<std::size_t>(other)]), "static");
    }
}

}  // namespace
