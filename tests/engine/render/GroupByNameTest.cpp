// Groups as scripts reach them (the live member list, length, the group
// calls), camera lists that groups hand to their members at any time, and
// the member index that keeps add and remove linear.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/text/FlxText.h"

namespace {

// Calls methods by name through reflection and compares the outcome with the typed group
// underneath. The first tests cover the shared member list and the group calls, with holes left by
// removals and entries written by scripts behind the group's back. Another replays such edits on a
// typed group to check the positions it reports. The camera tests then build nested groups and
// check which camera a member draws in and is hit through, with the nearest camera list winning.
Value call(const Value& target, std::string_view name, std::initializer_list<Value> args) {
    std::vector<Value> list(args);
    return Reflect::callMethod(target, name, list);
}

TEST(GroupsByName, MembersIsTheGroupsOwnLiveList) {
    auto group = makeRef<FlxTypedGroup<FlxObject>>();
    auto a = group->add(makeRef<FlxObject>()), b = group->add(makeRef<FlxObject>());
    Value g = group;
    ArrayRef members = Reflect::getProperty(g, "members").asArray();
    ASSERT_TRUE(members);
    // Compares the array's identity, not its contents; a copy per read would lose a script's later
    // writes.
    EXPECT_EQ(Reflect::getProperty(g, "members").asArray(), members) << "no new array per read";

    // A script's writes through the list are what the group walks next.
    auto c = makeRef<FlxObject>();
    members->push(c);
    // Writing null empties the slot without moving the others, which leaves a hole, b and c.
    members->set(0, Value());
    EXPECT_EQ(group->members.snapshot(), (std::vector<Ref<FlxObject>>{nullptr, b, c}));
    EXPECT_EQ(group->indexOf(c), 2);
    // The pushed entry never went through add, yet the group must find it at index 2 and hand it
    // back unchanged.
    EXPECT_EQ(group->add(c), c);
    EXPECT_EQ(group->size(), 3) << "an entry the script pushed is not added twice";
    // Length counts living slots, here 2, while size also counts the hole and gives 3.
    EXPECT_EQ(Reflect::getProperty(g, "length").asInt(), 2);
    EXPECT_EQ(Reflect::getProperty(g, "length").asInt(), group->length());
    EXPECT_TRUE(Reflect::elementAt(g, 2) == Value(c));
    (void)a;
}

TEST(GroupsByName, GroupCallsOfAGroupKnownOnlyByName) {
    auto group = makeRef<FlxTypedGroup<FlxObject>>();
    Value g = group;
    auto a = makeRef<FlxObject>(), b = makeRef<FlxObject>(), c = makeRef<FlxObject>();
    for (auto& m : {a, b, c}) EXPECT_TRUE(call(g, "add", {m}) == Value(m));
    // FlxBasic is the base of the member type, not the member type itself, so the call answers
    // null and the size stays 3.
    EXPECT_TRUE(call(g, "add", {makeRef<FlxBasic>()}).isNull()) << "not of the member type: refused";
    EXPECT_EQ(group->size(), 3);

    struct Case {
        const char* what;
        Ref<FlxObject> removed;
        bool splice;
        bool wasMember;
        std::vector<Ref<FlxObject>> after;
    };
    // The cases run in order on one group, each starting from the list the one before left behind.
    // The hole made first is therefore still there when null is passed, and null must not match
    // it.
    const Case cases[] = {
        {"without splice: a hole", b, false, true, {a, nullptr, c}},
        {"a non-member: nothing", makeRef<FlxObject>(), true, false, {a, nullptr, c}},
        {"with splice: the rest move down", a, true, true, {nullptr, c}},
        {"null: the hole stays", nullptr, true, false, {nullptr, c}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Value result = call(g, "remove", {k.removed, k.splice});
        // A removal answers with the member it took out, or null when there was nothing to take.
        EXPECT_TRUE(result == (k.wasMember ? Value(k.removed) : Value()));
        EXPECT_EQ(group->members.snapshot(), k.after);
    }
    // An insert at a hole fills it instead of pushing the rest along, so the list keeps its two
    // slots.
    EXPECT_TRUE(call(g, "insert", {0, b}) == Value(b));  // into the hole at 0
    EXPECT_EQ(group->members.snapshot(), (std::vector<Ref<FlxObject>>{b, c}));
    call(g, "remove", {c});  // splice defaults to false
    EXPECT_EQ(group->members.snapshot(), (std::vector<Ref<FlxObject>>{b, nullptr}));
    call(g, "clear", {});
    EXPECT_EQ(group->size(), 0);
}

// A sprite group is seen as a sprite by reflection, not as an engine group; the group inside it is
// the engine group. Its members, length and calls still answer by name, and they work on that
// inner group's own array.
TEST(GroupsByName, SpriteGroupsAnswerByName) {
    auto group = makeRef<FlxSpriteGroup>(10, 0);
    Value g = group;
    ASSERT_NE(Type::getClass(g), nullptr);
    EXPECT_EQ(Type::getClassName(Type::getClass(g)), EngineClass::SpriteGroup);
    EXPECT_TRUE(Reflect::isSprite(g));
    EXPECT_FALSE(Reflect::isEngineGroup(g));

    auto a = makeRef<FlxSprite>(0, 0), b = makeRef<FlxSprite>(5, 0);
    EXPECT_TRUE(call(g, "add", {a}) == Value(a));
    EXPECT_EQ(a->x, 10) << "added by name like in C++: placed relative to the group";
    call(g, "insert", {0, b});
    // A plain FlxObject is no sprite, so it is refused and the count below stays at 2.
    EXPECT_TRUE(call(g, "add", {makeRef<FlxObject>()}).isNull());
    ArrayRef members = Reflect::getProperty(g, "members").asArray();
    ASSERT_TRUE(members);
    EXPECT_EQ(members, group->group->members.array());
    EXPECT_EQ(members->size(), 2u);
    EXPECT_EQ(Reflect::getProperty(g, "length").asInt(), 2);
    call(g, "remove", {b});
    EXPECT_EQ(Reflect::getProperty(g, "length").asInt(), 1) << "a hole is not counted";
    EXPECT_EQ(members->size(), 2u);
    // With splice the slot goes too: the list was the hole left by b and then a, and only the hole
    // remains.
    call(g, "remove", {a, true});
    EXPECT_EQ(members->size(), 1u);
    Reflect::setProperty(g, "maxSize", 3);
    EXPECT_EQ(group->maxSize(), 3);
    EXPECT_TRUE(Reflect::elementAt(g, 0).isNull()) << "sprite groups have no element access";
    EXPECT_TRUE(Reflect::isEngineGroup(Reflect::getProperty(g, "group")));
}

// After the edits the slots are hole, 2, 1, 4, hole, 6, 7 (numbers of items). The three additions
// at the end must then land in slot 0, slot 4 and the new slot 7, after which no hole is left and
// length equals size.
TEST(GroupIndex, AddAndRemoveFollowTheOrderAndHoleRules) {
    // The member index must give the same answers as a scan, whatever
    // splices, inserts and script edits did before.
    FlxTypedGroup<FlxBasic> group;
    std::vector<Ref<FlxBasic>> items;
    for (int i = 0; i < 8; ++i) items.push_back(group.add(makeRef<FlxBasic>()));
    group.remove(items[2], true);   // later members move down
    group.insert(1, items[2]);      // and up again
    group.remove(items[5]);          // a hole at 5
    group.remove(items[0]);          // a hole at 0
    // Erases straight from the storage, bypassing remove, so positions remembered from before are
    // now one too high for everything behind slot 3.
    group.members.values().erase(group.members.values().begin() + 3);  // a script's splice (items[3])
    for (std::size_t i = 0; i < group.members.size(); ++i) {
        Ref<FlxBasic> m = group.members[i];
        if (m) EXPECT_EQ(group.indexOf(m), static_cast<int>(i));
    }
    // One was erased from the storage and the other replaced by a hole; neither may still be
    // reported at an old position.
    EXPECT_EQ(group.indexOf(items[3]), -1);
    EXPECT_EQ(group.indexOf(items[0]), -1);
    auto fresh = makeRef<FlxBasic>();
    group.add(fresh);
    EXPECT_EQ(group.members[0], fresh) << "the first hole is filled first";
    auto next = makeRef<FlxBasic>();
    group.add(next);
    EXPECT_EQ(group.indexOf(next), 4) << "then the next hole";
    auto last = makeRef<FlxBasic>();
    group.add(last);
    EXPECT_EQ(group.indexOf(last), group.size() - 1) << "then the end";
    EXPECT_EQ(group.length(), group.size());
}

class GroupCameras : public RenderScene {
protected:
    void SetUp() override { start(false); }
};

// The note sits in notes, notes in layer and layer in the state. A list set on any of the three
// must reach the note through the chain, without adding the note again.
TEST_F(GroupCameras, AGroupsCamerasApplyToItsMembersAtAnyTime) {
    auto hud = makeRef<FlxCamera>(0, 0, 64, 48);
    hud->scroll->set(0, 0);
    auto notes = makeRef<FlxTypedGroup<FlxSprite>>();
    auto note = notes->add(makeRef<FlxSprite>(5, 5));
    auto layer = makeRef<FlxGroup>();
    layer->add(notes);
    state->add(layer);
    EXPECT_EQ(note->getCamera(), FlxG::camera) << "no list anywhere: the default cameras";

    struct Case {
        const char* where;
        Ref<FlxBasic> holder;
    };
    for (const Case& k : {Case{"the note's group", notes}, Case{"a group above it", layer}, Case{"the state", state}}) {
        SCOPED_TRACE(k.where);
        k.holder->setCameras({hud});
        EXPECT_EQ(note->getCamera(), hud);
        EXPECT_EQ(note->getCameras(), (std::vector<Ref<FlxCamera>>{hud}));
        EXPECT_TRUE(Reflect::getProperty(Value(note), "camera") == Value(hud));
        // Cleared after each case, so the next holder is the one source of the HUD camera.
        k.holder->clearCameras();
    }
    layer->setCameras({hud});
    note->setCameras({FlxG::camera});
    EXPECT_EQ(note->getCamera(), FlxG::camera) << "a member's own list wins";
    // With its own list gone the note would follow layer again, whose list is still set. Removing
    // it from notes has to cut that link and bring back the default camera.
    note->clearCameras();
    notes->remove(note);
    EXPECT_EQ(note->getCamera(), FlxG::camera) << "a removed member no longer follows the group";
}

// The state's list has to pass through the sprite group to a piece inside it, although neither has
// a list of its own.
TEST_F(GroupCameras, SpriteGroupMembersFollowTheStatesCameras) {
    auto hud = makeRef<FlxCamera>(0, 0, 64, 48);
    auto bar = makeRef<FlxSpriteGroup>();
    auto piece = makeRef<FlxSprite>();
    bar->add(piece);
    state->add(bar);
    state->setCameras({hud});
    EXPECT_EQ(bar->getCamera(), hud);
    EXPECT_EQ(piece->getCamera(), hud);
}

// The scroll of 100 separates the cameras: in the main one the note at x = 10 would appear at −90,
// far from the mouse, while in the HUD it covers 10 to 18 and is hit at 12.
TEST_F(GroupCameras, MouseHitsUseTheMembersCameraAndTheGroupsSize) {
    auto hud = makeRef<FlxCamera>(0, 0, 64, 48);
    FlxG::camera->scroll->set(100, 0);  // the main camera looks elsewhere
    auto notes = makeRef<FlxTypedGroup<FlxSprite>>();
    auto note = makeRef<FlxSprite>(10, 10);
    note->makeGraphic(8, 8);
    notes->add(note);
    state->add(notes);
    notes->setCameras({hud});
    driver->mouseMove(12, 12);
    driver->step();
    EXPECT_TRUE(FlxG::mouse->overlaps(note)) << "tested against the HUD camera it draws in";
    EXPECT_TRUE(FlxG::mouse->overlaps(notes));
    auto screen = note->getScreenPosition(note->getCamera());
    EXPECT_DOUBLE_EQ(screen->x, 10);

    auto group = makeRef<FlxSpriteGroup>(20, 20);
    auto a = makeRef<FlxSprite>(0, 0), b = makeRef<FlxSprite>(10, 0);
    a->makeGraphic(4, 4);
    b->makeGraphic(4, 4);
    group->add(a);
    group->add(b);
    // Factor 0 on the group and its members cancels the main camera's scroll, so world and screen
    // positions agree in the checks below.
    group->scrollFactor->set(0, 0);
    for (auto& s : {a, b}) s->scrollFactor->set(0, 0);
    driver->mouseMove(32, 21);  // inside the group's box, over b
    driver->step();
    // The members span 20 to 24 and 30 to 34, so the width is 14 including the gap. The mouse at
    // 32 is inside, at 35 it is past the right edge.
    EXPECT_EQ(group->getWidth(), 14);
    EXPECT_TRUE(FlxG::mouse->overlaps(group, FlxG::camera));
    driver->mouseMove(35, 21);  // right of every member
    driver->step();
    EXPECT_FALSE(FlxG::mouse->overlaps(group, FlxG::camera));
}

}  // namespace
