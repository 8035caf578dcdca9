// The play state's script dispatch, rating, chart events and note clearing,
// with recording script hosts.
#include <gtest/gtest.h>

#include "Conductor.h"
#include "NoteSkinFixture.h"
#include "Note.h"
#include "PlayState.h"
#include "PlayStateHosts.h"
#include "StrumNote.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"

namespace {

// Runs a bare PlayState that is never created or stepped: the tests fill its public lists and
// fields by hand, call one method and read the log that the hosts share. The play state and
// conductor keep static data, such as the song position and the rating table, so they are reset on
// both sides of each test.
class PlayStateDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        PlayState::resetForTests();
        Conductor::resetForTests();
        state = makeRef<PlayState>();
    }
    void TearDown() override {
        PlayState::resetForTests();
        Conductor::resetForTests();
    }

    // The order of host() calls is the dispatch order, since each new host goes to the end of
    // luaArray. Hosts write into one shared log, which is what lets a test compare the order
    // across hosts.
    Ref<RecordingHost> host(const std::string& name, RecordingHost::Answer answer = nullptr) {
        auto h = makeRef<RecordingHost>(name, log);
        h->answer = std::move(answer);
        state->luaArray.push_back(h);
        return h;
    }

    static RecordRef eventRecord(double time, const std::string& name, Value v1 = "", Value v2 = "") {
        return ValueRecord::make({{"strumTime", time}, {"event", name}, {"value1", v1}, {"value2", v2}});
    }

    Ref<PlayState> state;
    std::vector<std::string> log;
};

// The answer 0 means continue. For {1, 0, 2} the later 2 replaces the 1, while {1, 0} alone would
// keep 1. Null is not 0, so {0, 0, null} gives null, and a float 0.0 counts as continue, so {"x",
// 0.0} stays "x".
TEST_F(PlayStateDispatchTest, TheLastResultThatIsNotContinueWins) {
    struct Case {
        std::vector<Value> answers;
        Value expected;
    };
    const std::vector<Case> cases = {
        {{0, 1, 0}, 1}, {{1, 0, 2}, 2}, {{0, 0, Value()}, Value()}, {{0, 0, 0}, 0}, {{}, 0}, {{"x", 0.0}, "x"},
    };
    for (const Case& c : cases) {
        state->luaArray.clear();
        log.clear();
        for (std::size_t i = 0; i < c.answers.size(); ++i) host(std::to_string(i), answering(c.answers[i]));
        Value result = state->callOnLuas("onPause", {});
        EXPECT_TRUE(result == c.expected) << result.toString();
        // Null is compared separately, so a null answer that turned into some other value on the
        // way back cannot pass.
        EXPECT_EQ(result.isNull(), c.expected.isNull());
        // No early exit: every host heard the event.
        EXPECT_EQ(log.size(), c.answers.size());
    }
}

TEST_F(PlayStateDispatchTest, EventsAndGlobalsReachEveryHostInListOrder) {
    auto a = host("a");
    auto b = host("b");
    state->callOnLuas("onBeatHit", {3, "x"});
    state->setOnLuas("curBeat", 3);
    // An entry with a colon is an event and one with an equals sign is a global. The second event
    // would show up in the middle if hosts were served one after another instead of call by call.
    EXPECT_EQ(log, (std::vector<std::string>{"a:onBeatHit", "b:onBeatHit", "a=curBeat", "b=curBeat"}));
    ASSERT_EQ(b->calls.size(), 1u);
    EXPECT_EQ(b->calls[0].second.size(), 2u);
    EXPECT_EQ(b->calls[0].second[1].asString(), "x");
    EXPECT_EQ(a->globals[0].second.asInt(), 3);
}

TEST_F(PlayStateDispatchTest, AHostThatClosesDuringAnEventHearsNoLaterEvent) {
    auto a = host("a");
    Ref<RecordingHost> b = host("b");
    // The host asks to be closed from inside its own callback. The list must not shrink under the
    // running pass, so b is marked and only taken out once c has been served.
    b->answer = [&](RecordingHost& self, const std::string& event, const std::vector<Value>&) {
        if (event == "onStepHit") self.close(*state, b);
        return Value(0);
    };
    auto c = host("c");
    state->callOnLuas("onStepHit", {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:onStepHit", "b:onStepHit", "c:onStepHit"}));
    EXPECT_EQ(state->luaArray, (ScriptHostList{a, c}));
    EXPECT_TRUE(b->gonnaClose);
    // One stop after the pass, and still one after the next event: the pending list was emptied,
    // so the host is not stopped a second time.
    EXPECT_EQ(b->stops, 1);
    EXPECT_TRUE(state->closeLuas.empty());

    log.clear();
    state->callOnLuas("onBeatHit", {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:onBeatHit", "c:onBeatHit"}));
    EXPECT_EQ(b->stops, 1);
}

TEST_F(PlayStateDispatchTest, AHostThatClosedOutsideADispatchHearsTheNextEventThenLeaves) {
    auto a = host("a");
    // With no pass running, nothing sweeps the closed host out at once. It stays listed until the
    // next callOnLuas, is still called in it and is removed at its end.
    a->close(*state, a);  // as from "onCreate", which its host sends directly
    state->callOnLuas("onCreatePost", {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:onCreatePost"}));
    EXPECT_TRUE(state->luaArray.empty());
    EXPECT_EQ(a->stops, 1);
    state->callOnLuas("onUpdate", {0.016});
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PlayStateDispatchTest, HostsRemovedOrAddedDuringAPassAreNotCalledInIt) {
    Ref<RecordingHost> late;
    Ref<RecordingHost> c;
    // Captures c and late by reference because both get their value later. The check on late
    // matters in the second event: without it every pass would append another host.
    auto a = host("a", [&](RecordingHost&, const std::string&, const std::vector<Value>&) {
        state->removeLua(c);
        if (!late) late = host("late");
        return Value(0);
    });
    auto b = host("b");
    c = host("c");
    state->callOnLuas("onUpdate", {});
    // c was unlisted before its turn came, so it is skipped. The new host is already in the list
    // but was not there when the pass began, so it waits for the next event.
    EXPECT_EQ(log, (std::vector<std::string>{"a:onUpdate", "b:onUpdate"}));
    EXPECT_EQ(state->luaArray, (ScriptHostList{a, b, late}));
    log.clear();
    // Here a's callback removes c again although it is no longer listed, which must do nothing.
    state->callOnLuas("onUpdatePost", {});
    EXPECT_EQ(log, (std::vector<std::string>{"a:onUpdatePost", "b:onUpdatePost", "late:onUpdatePost"}));
}

TEST_F(PlayStateDispatchTest, RemoveLuaHonoursPreventLuaRemoveAndIgnoresUnlistedHosts) {
    auto a = host("a");
    // This host is never put in luaArray, so removing it must leave the list at one entry.
    auto stranger = makeRef<RecordingHost>("stranger", log);
    state->removeLua(stranger);
    EXPECT_EQ(state->luaArray.size(), 1u);
    state->preventLuaRemove = true;
    state->removeLua(a);
    EXPECT_EQ(state->luaArray.size(), 1u);
    state->preventLuaRemove = false;
    state->removeLua(a);
    EXPECT_TRUE(state->luaArray.empty());
}

// The name comes from totalNotesHit / totalPlayed, held at 1 at most: 8 / 7 gives 1. A name
// applies while the accuracy is below its threshold, so 0.689 is still "Meh" and 0.69 is already
// "Nice". With nothing played the name is "?" and the accuracy 0. The label is worked out
// separately from the counts: 1 to 9 misses give "SDCB", 10 or more "Clear", and without misses
// the worst judgement decides between "SFC", "GFC" and "FC".
TEST_F(PlayStateDispatchTest, RatingNamesAndFullComboLabels) {
    struct Case {
        int played;
        double credit;
        int sicks, goods, bads, shits, misses;
        std::string name;
        double percent;
        std::string label;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0, 0, "?", 0, ""},
        {7, 7, 7, 0, 0, 0, 0, "Perfect!!", 1, "SFC"},
        {7, 6.65, 5, 2, 0, 0, 0, "Sick!", 0.95, "GFC"},
        {100, 69, 1, 1, 1, 0, 0, "Nice", 0.69, "FC"},
        {1000, 689, 0, 0, 0, 1, 0, "Meh", 0.689, "FC"},
        {10, 0, 0, 0, 0, 0, 9, "You Suck!", 0, "SDCB"},
        {10, 2, 0, 0, 0, 0, 0, "Shit", 0.2, ""},
        {10, 4.5, 1, 1, 1, 1, 1, "Bad", 0.45, "SDCB"},
        {10, 5, 0, 0, 0, 0, 0, "Bruh", 0.5, ""},
        {10, 7.5, 0, 0, 0, 0, 0, "Good", 0.75, ""},
        {10, 8.5, 0, 0, 0, 0, 0, "Great", 0.85, ""},
        {10, 9.99, 0, 0, 0, 0, 0, "Sick!", 0.999, ""},
        {7, 8, 0, 0, 0, 0, 0, "Perfect!!", 1, ""},
        {0, 0, 0, 0, 0, 0, 10, "?", 0, "Clear"},
        {20, 10, 3, 2, 1, 0, 25, "Bruh", 0.5, "Clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.played) + " " + std::to_string(c.credit));
        // A new state for each row, because a recalculation that sets no name or label would
        // otherwise show the one from the row before. It has no hosts, so no script can stop the
        // calculation.
        auto s = makeRef<PlayState>();
        s->totalPlayed = c.played;
        s->totalNotesHit = c.credit;
        s->sicks = c.sicks;
        s->goods = c.goods;
        s->bads = c.bads;
        s->shits = c.shits;
        s->songMisses = c.misses;
        s->RecalculateRating();
        EXPECT_EQ(s->ratingName, c.name);
        EXPECT_NEAR(s->ratingPercent, c.percent, 1e-12);
        // The label is optional: a finished calculation sets it even when it is empty text, while
        // one stopped by a script leaves it unset.
        ASSERT_TRUE(s->ratingFC.has_value());
        EXPECT_EQ(*s->ratingFC, c.label);
    }
}

TEST_F(PlayStateDispatchTest, RatingReadsWhateverTheTableHoldsAndSurvivesBrokenRows) {
    state->totalPlayed = 10;
    state->ratingName = "before";
    // Thresholds that never exceed the accuracy keep the name.
    PlayState::ratingStuff = ValueArray::make({ValueArray::make({"Low", 0.1}), ValueArray::make({"Top", 1})});
    // 5 / 10 = 0.5 is not below the 0.1 of "Low". "Top" is the last row, which the walk does not
    // compare but keeps for an accuracy of 1, so its threshold of 1 does not match here.
    state->totalNotesHit = 5;
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "before");
    // Broken rows never match; the first sound one does.
    PlayState::ratingStuff = ValueArray::make({Value(3), ValueArray::make({"Short"}),
                                               ValueArray::make({"NoThreshold", Value()}), Value(),
                                               ValueArray::make({"Fine", 0.9}), ValueArray::make({"Last", 1})});
    // Still 0.5: the number, the row without a threshold, the null threshold and the null row are
    // passed over, then 0.5 < 0.9 picks "Fine".
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "Fine");
    // An accuracy of 1 takes the last row, whatever its threshold; an appended row becomes it.
    state->totalNotesHit = 10;
    // The row is pushed onto the table in place, so scripts that change the shared array change
    // the rating too. Its threshold of 0 would never match in the walk; it wins by being last.
    PlayState::ratingStuff->push(ValueArray::make({"Appended", 0}));
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "Appended");
    // Now the last entry is no row at all. The accuracy is still 1, so there is no name to take
    // and the old one stays.
    PlayState::ratingStuff->push(Value("not a row"));
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "Appended");
    PlayState::ratingStuff = nullptr;
    EXPECT_NO_THROW(state->RecalculateRating());
    EXPECT_EQ(state->ratingName, "Appended");
}

TEST_F(PlayStateDispatchTest, AStoppedRatingKeepsItsFieldsAndStillPublishesAllSixGlobals) {
    // Answers every event with the stop value, which keeps RecalculateRating from touching the
    // rating fields.
    auto stopper = host("stopper", answering(TambleLua::Function_Stop));
    state->songScore = 350;
    state->songMisses = 2;
    state->songHits = 5;
    state->totalPlayed = 7;
    state->totalNotesHit = 7;
    state->sicks = 5;
    // The counts would give accuracy 1 and "Perfect!!", so these two odd values show whether the
    // calculation ran in spite of the stop.
    state->ratingName = "custom";
    state->ratingPercent = 0.25;
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "custom");
    EXPECT_EQ(state->ratingPercent, 0.25);
    EXPECT_FALSE(state->ratingFC.has_value());
    // Score, misses and hits go out before the event, so a script that handles it can already read
    // them. The three rating globals follow after it, even when it was stopped.
    EXPECT_EQ(log, (std::vector<std::string>{"stopper=score", "stopper=misses", "stopper=hits",
                                             "stopper:onRecalculateRating", "stopper=rating", "stopper=ratingName",
                                             "stopper=ratingFC"}));
    const auto& g = stopper->globals;
    ASSERT_EQ(g.size(), 6u);
    EXPECT_TRUE(g[0].second.isInt() && g[0].second.asInt() == 350);
    EXPECT_TRUE(g[1].second.isInt() && g[1].second.asInt() == 2);
    EXPECT_TRUE(g[2].second.isInt() && g[2].second.asInt() == 5);
    EXPECT_EQ(g[3].second.asFloat(), 0.25);
    EXPECT_EQ(g[4].second.asString(), "custom");
    // The label was never set on this state, and an unset label is published as null and not as
    // empty text.
    EXPECT_TRUE(g[5].second.isNull());

    // Without the stop the fields change and the label is published as text.
    stopper->answer = nullptr;
    stopper->globals.clear();
    state->RecalculateRating();
    EXPECT_EQ(state->ratingName, "Perfect!!");
    // Without the stop 7 / 7 gives accuracy 1, but the two misses still turn the five sicks into
    // "SDCB".
    EXPECT_EQ(stopper->globals[5].second.asString(), "SDCB");
}

// An event is due once its time is at or before the song position: at 100 both events timed 100
// fire, and the one at 101 waits until the position is exactly 101.
TEST_F(PlayStateDispatchTest, DueEventsFireInListOrderAndLaterOnesWait) {
    auto h = host("h");
    state->eventNotes.push_back(eventRecord(100, "First", "1", Value()));
    state->eventNotes.push_back(eventRecord(100, "Second", 2.5));
    state->eventNotes.push_back(eventRecord(101, "Later"));
    Conductor::songPosition = 100;
    state->checkEventNote();
    ASSERT_EQ(h->calls.size(), 2u);
    EXPECT_EQ(h->calls[0].first, "onEvent");
    EXPECT_EQ(Value(ValueArray::make(h->calls[0].second)).toString(), "[First,1,]");
    // The record held null as its second value. Scripts must receive empty text in its place,
    // which the printed form alone would not prove.
    EXPECT_TRUE(h->calls[0].second[2].isString());
    EXPECT_EQ(Value(ValueArray::make(h->calls[1].second)).toString(), "[Second,2.5,]");
    ASSERT_EQ(state->eventNotes.size(), 1u);
    EXPECT_EQ(state->eventNotes.at(0)->get("event").asString(), "Later");
    Conductor::songPosition = 101;
    state->checkEventNote();
    EXPECT_EQ(h->calls.size(), 3u);
    EXPECT_TRUE(state->eventNotes.empty());
    EXPECT_NO_THROW(state->checkEventNote());
}

TEST_F(PlayStateDispatchTest, AnEventThatEmptiesTheListEndsTheWalk) {
    // The callback empties eventNotes while checkEventNote is in the middle of it. Both events are
    // due at 0, so a walk that trusted its earlier length would go on to an entry that is gone.
    host("killer", [&](RecordingHost&, const std::string&, const std::vector<Value>&) {
        state->KillNotes();
        return Value(0);
    });
    state->eventNotes.push_back(eventRecord(0, "a"));
    state->eventNotes.push_back(eventRecord(0, "b"));
    state->checkEventNote();
    EXPECT_EQ(log, (std::vector<std::string>{"killer:onEvent"}));
    EXPECT_TRUE(state->eventNotes.empty());
}

// The half-millisecond gaps matter: a comparison that cut the difference to an integer would call
// 1000 and 1000.5 equal.
TEST_F(PlayStateDispatchTest, SortOrdersOfNotesAndEvents) {
    auto early = makeRef<Note>(1000, -1);
    auto late = makeRef<Note>(1000.5, -1);
    EXPECT_EQ(PlayState::sortByShit(early, late), -1);
    EXPECT_EQ(PlayState::sortByShit(late, early), 1);
    EXPECT_EQ(PlayState::sortByShit(early, early), 0);
    EXPECT_EQ(PlayState::sortByTime(Value(eventRecord(5, "a")), Value(eventRecord(5.5, "b"))), -1);
    EXPECT_EQ(PlayState::sortByTime(Value(eventRecord(6, "a")), Value(eventRecord(5.5, "b"))), 1);
    EXPECT_EQ(PlayState::sortByTime(Value(eventRecord(5, "a")), Value(eventRecord(5, "b"))), 0);
}

// A note goes when its time minus 500 is below the given position. 10400 - 500 = 9900 is below
// 10000 and is dropped; 10500 - 500 = 10000 is not, so that note stays. The rule is the same for
// waiting and spawned notes.
TEST_F(PlayStateDispatchTest, ClearingBeforeAPositionDropsNotesStartingUpTo500MsAfterIt) {
    state->notes = makeRef<FlxTypedGroup<Note>>();
    auto waitingGone = makeRef<Note>(10400, -1), waitingKept = makeRef<Note>(10500, -1);
    auto spawnedGone = makeRef<Note>(9000, -1), spawnedKept = makeRef<Note>(12000, -1);
    state->unspawnNotes = {waitingGone, waitingKept};
    state->notes->add(spawnedGone);
    state->notes->add(spawnedKept);
    state->clearNotesBefore(10000);
    EXPECT_EQ(state->unspawnNotes.snapshot(), std::vector<Ref<Note>>{waitingKept});
    ASSERT_EQ(state->notes->members.size(), 1u);
    EXPECT_EQ(state->notes->members[0], spawnedKept);
    // Dropped notes are switched off as well as destroyed, so code that still holds a reference
    // sees an inactive, hidden note that is to be ignored.
    for (const auto& gone : {waitingGone, spawnedGone}) {
        EXPECT_FALSE(gone->active);
        EXPECT_FALSE(gone->visible);
        EXPECT_TRUE(gone->ignoreNote);
        EXPECT_TRUE(gone->destroyed());
    }
    EXPECT_FALSE(waitingKept->destroyed());
    state->unspawnNotes.clear();
    state->notes = nullptr;
    EXPECT_NO_THROW(state->clearNotesBefore(0));
}

TEST_F(PlayStateDispatchTest, KillNotesClearsSpawnedNotesAndEmptiesBothLists) {
    // array() hands out the list's backing array, so the push below goes straight into the state's
    // events.
    ArrayRef oldEvents = state->eventNotes.array();
    oldEvents->push(Value(eventRecord(0, "a")));
    state->unspawnNotes.push_back(makeRef<Note>(0, -1));
    state->KillNotes();  // no notes group yet
    EXPECT_TRUE(state->unspawnNotes.empty());
    EXPECT_TRUE(state->eventNotes.empty());
    // Emptying swaps in a new array instead of clearing the old one, so whoever kept the old
    // reference no longer shares the state's list.
    EXPECT_NE(state->eventNotes.array(), oldEvents);

    state->notes = makeRef<FlxTypedGroup<Note>>();
    auto a = makeRef<Note>(0, -1), b = makeRef<Note>(5, -1);
    state->notes->add(a);
    // A null hole between two notes: the walk has to step over it and still reach b.
    state->notes->members.push_back(nullptr);
    state->notes->add(b);
    state->KillNotes();
    EXPECT_TRUE(state->notes->members.empty());
    EXPECT_TRUE(a->destroyed() && b->destroyed());
    EXPECT_FALSE(a->alive);
    state->KillNotes();  // an empty group still empties the lists
    EXPECT_TRUE(state->unspawnNotes.empty());
}

TEST_F(PlayStateDispatchTest, DestroyStopsEveryHostAndLetsGoOfTheInstance) {
    auto a = host("a");
    auto b = host("b");
    PlayState::instance = state;
    state->destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"a:onDestroy", "b:onDestroy"}));
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(b->stops, 1);
    EXPECT_TRUE(state->luaArray.empty());
    // The instance is a weak reference. Destroying the state clears it even though this test still
    // holds the state itself.
    EXPECT_EQ(PlayState::instance.lock(), nullptr);

    // Another state's destruction leaves the running one's instance alone.
    auto running = makeRef<PlayState>();
    PlayState::instance = running;
    // A throwaway state that is not the instance. Its destroy must compare before clearing, or it
    // would cut off the running state.
    makeRef<PlayState>()->destroy();
    EXPECT_EQ(PlayState::instance.lock(), running);
}

// ---- Receptors and notes with the content pack's sheets ----------------------

TEST_F(NoteSkinTest, StrumPlayAnimLightsOneReceptorOfTheAskedSide) {
    auto state = makeRef<PlayState>();
    state->strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    state->playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
    // The full group holds the opponent's four receptors at 0 to 3 and the player's at 4 to 7,
    // while playerStrums numbers the same player receptors 0 to 3. Index 5 of all is therefore
    // index 1 of the player's.
    for (int player = 0; player < 2; ++player) {
        for (int lane = 0; lane < 4; ++lane) {
            auto strum = makeRef<StrumNote>(42, 50, lane, player);
            state->strumLineNotes->add(strum);
            if (player == 1) state->playerStrums->add(strum);
        }
    }
    // The opponent side with index 5 is member 5 of all receptors: the player's second.
    state->StrumPlayAnim(true, 5, 0.15);
    Ref<StrumNote> lit = state->playerStrums->members[1];
    EXPECT_EQ(lit->animation->name(), "confirm");
    EXPECT_EQ(lit->resetAnim, 0.15);
    state->StrumPlayAnim(false, 3, 0.3);
    EXPECT_EQ(state->playerStrums->members[3]->resetAnim, 0.3);
    // Lane 3 of the player is member 7 of the full group. Member 3 belongs to the opponent and
    // must stay dark.
    EXPECT_NE(state->strumLineNotes->members[3]->animation->name(), "confirm");
    // One below the range, one past the eight receptors and one far out; for the player's group of
    // four, 8 is beyond the end as well.
    for (int outside : {-1, 8, 4000}) {
        EXPECT_NO_THROW(state->StrumPlayAnim(true, outside, 1));
        EXPECT_NO_THROW(state->StrumPlayAnim(false, outside, 1));
    }
    // Neither receptor group exists on this state, so the call has to check for the group before
    // the index.
    auto bare = makeRef<PlayState>();
    EXPECT_NO_THROW(bare->StrumPlayAnim(true, 0, 1));
}

TEST_F(NoteSkinTest, ScrollSpeedChangesRescaleHoldBodiesButNotTails) {
    auto state = makeRef<PlayState>();
    PlayState::instance = state;
    Conductor::changeBPM(100);
    auto head = makeRef<Note>(0, 2);
    head->sustainLength = 450;
    // At 100 BPM a step lasts 60000 / 100 / 4 = 150 ms, so the 450 ms hold covers three steps. The
    // last piece is the tail.
    std::vector<Ref<Note>> pieces = Note::makeHoldChain(head, 0, 150, 1);
    ASSERT_GE(pieces.size(), 3u);
    Ref<Note> tail = pieces.back();
    ASSERT_TRUE(tail->animation->name().ends_with("end"));
    Ref<Note> body = pieces.front();
    double bodyScale = body->scale->y, tailScale = tail->scale->y, headScale = head->scale->y;

    // Before the chart is generated the notes are left alone.
    state->unspawnNotes = {head};
    // All pieces but the tail go into the waiting list and the tail into the spawned group, so the
    // tail is left alone because of what it is, in a list that is otherwise rescaled.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) state->unspawnNotes.push_back(pieces[i]);
    state->notes = makeRef<FlxTypedGroup<Note>>();
    state->notes->add(tail);
    // The speed still becomes 2 here, without rescaling. The next change therefore starts from 2,
    // and 3 / 2 gives the factor 1.5.
    state->set_songSpeed(2);
    EXPECT_EQ(body->scale->y, bodyScale);

    state->generatedMusic = true;
    state->set_songSpeed(3);
    EXPECT_DOUBLE_EQ(body->scale->y, bodyScale * 1.5);
    // The hitbox has to follow the new scale, or the body would be drawn longer than the area it
    // reports.
    EXPECT_DOUBLE_EQ(body->height, std::abs(body->frameHeight * body->scale->y));
    EXPECT_EQ(tail->scale->y, tailScale);
    EXPECT_EQ(head->scale->y, headScale);
    EXPECT_DOUBLE_EQ(state->noteKillOffset, 350.0 / 3);
}

}  // namespace
