// Groups: holes, insert rules, walks that change the group, sprite groups.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RenderFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/util/FlxSort.h"

namespace {

using Basic = Ref<FlxBasic>;

// A limit of 3 counts slots in use. The list goes from a, b to hole, b, then c, b, and with the
// out-of-range insert to c, b, a. Every refused or repeated call must leave that order alone.
TEST(Groups, AddInsertRemoveKeepHolesAndLimits) {
    FlxGroup group(3);
    Basic a = makeRef<FlxBasic>(), b = makeRef<FlxBasic>(), c = makeRef<FlxBasic>(), d = makeRef<FlxBasic>();
    EXPECT_EQ(group.add(nullptr), nullptr);
    group.add(a);
    group.add(b);
    EXPECT_EQ(group.add(a), a);  // already a member
    EXPECT_EQ(group.size(), 2);
    group.remove(a);  // leaves a hole
    EXPECT_EQ(group.members[0], nullptr);
    EXPECT_EQ(group.length(), 1);
    group.add(c);  // fills the hole
    EXPECT_EQ(group.members[0], c);
    group.insert(99, a);  // past the end: appended
    EXPECT_EQ(group.members[2], a);
    // All three slots are taken and none is a hole, so add and insert both answer null.
    EXPECT_EQ(group.add(d), nullptr);  // full
    EXPECT_EQ(group.insert(0, d), nullptr);
    group.insert(0, b);  // a member stays where it is
    EXPECT_EQ(group.members[1], b);
    group.remove(c, true);
    EXPECT_EQ(group.members[0], b);
    // After c is spliced out there is room again. The negative position is taken as the front,
    // giving d, b, a.
    group.insert(-5, d);
    EXPECT_EQ(group.members[0], d);
    EXPECT_EQ(group.indexOf(a), 2);
    EXPECT_EQ(group.indexOf(c), -1);
}

// The walk goes by position. Removing the item at 1 moves items 2 and 3 down to 1 and 2, and the
// walk continues at 2, so item 2 is passed over once but stays a member.
TEST(Groups, SpliceDuringAWalkSkipsTheNextMemberButNeverCrashes) {
    FlxGroup group;
    std::vector<Basic> items;
    for (int i = 0; i < 4; ++i) items.push_back(group.add(makeRef<FlxBasic>()));
    std::vector<FlxBasic*> seen;
    group.forEachAlive([&](const Basic& m) {
        seen.push_back(m.get());
        if (m == items[1]) group.remove(m, true);
    });
    EXPECT_EQ(seen, (std::vector<FlxBasic*>{items[0].get(), items[1].get(), items[3].get()}));
    EXPECT_EQ(group.size(), 3);
}

// Recycling hands back a dead member before it builds a new one. The factory runs in the last call
// because the first sprite has been revived by then.
TEST(Groups, RecycleRevivesTheFirstDeadOrMakesOne) {
    FlxTypedGroup<FlxSprite> group;
    auto first = group.recycle();
    ASSERT_TRUE(first);
    first->kill();
    EXPECT_EQ(group.recycle(), first);
    EXPECT_TRUE(first->exists);
    auto second = group.recycle([] { return makeRef<FlxSprite>(5, 5); });
    EXPECT_NE(second, first);
    EXPECT_EQ(second->x, 5);
    EXPECT_EQ(group.countDead(), 0);
}

// The list starts as hole, a (5), b (1), c (5). Equal keys keep their order, so a stays before c,
// and the comparison must not be given the null.
TEST(Groups, SortIsStableWithHolesLast) {
    FlxTypedGroup<FlxObject> group;
    auto a = group.add(makeRef<FlxObject>(0, 5));
    auto b = group.add(makeRef<FlxObject>(0, 1));
    auto c = group.add(makeRef<FlxObject>(0, 5));
    group.members.insert(0, nullptr);
    group.sort(FlxSort::byY<FlxObject>, FlxSort::ASCENDING);
    EXPECT_EQ(group.members.snapshot(), (std::vector<Ref<FlxObject>>{b, a, c, nullptr}));
}

// A window of 40 objects slides over a ring of 120: frame k brings in entry 40 + k and drops entry
// k, so the size stays at 40 between frames.
TEST(Groups, MembersComingAndGoingEveryFrameReuseTheIndex) {
    // A song's notes: the newest goes in front, the oldest leaves, and the
    // group is sorted now and then. Once warm, none of it allocates, and
    // every member is still found where it is.
    FlxTypedGroup<FlxObject> group;
    std::vector<Ref<FlxObject>> stream;
    for (int i = 0; i < 120; ++i) stream.push_back(makeRef<FlxObject>(0, (i * 37) % 101));
    for (int i = 0; i < 40; ++i) group.add(stream[i]);
    auto frames = [&](int from, int count) {
        for (int k = from; k < from + count; ++k) {
            group.insert(0, stream[(40 + k) % stream.size()]);
            group.remove(stream[k % stream.size()], true);
            if (k % 4 == 0) group.sort(FlxSort::byY<FlxObject>, FlxSort::ASCENDING);
        }
    };
    // The warm-up of 200 frames goes round the whole ring once, letting the storage reach its full
    // size before the counter is read.
    frames(0, 200);
    const std::uint64_t before = AllocationCounter::thisThread();
    frames(200, 200);
    EXPECT_EQ(AllocationCounter::thisThread() - before, 0u);
    ASSERT_EQ(group.size(), 40);
    for (int i = 0; i < group.size(); ++i) EXPECT_EQ(group.indexOf(group.members[i]), i);
    // The last 40 objects dropped have not come round again, so finding one would mean a stale
    // entry in the index.
    for (int k = 360; k < 400; ++k) EXPECT_EQ(group.indexOf(stream[k % stream.size()]), -1);
}

class SpriteGroups : public RenderScene {
protected:
    void SetUp() override { start(false); }
    Ref<FlxSprite> box(double x, double y, int w = 10) {
        auto s = makeRef<FlxSprite>(x, y);
        s->makeGraphic(w, 10);
        return s;
    }
};

// Positions are given relative to the group: the boxes cover 100 to 110 and 130 to 150, hence the
// width of 50. The move to 110 carries b from 130 to 140, where it remains once it is removed and
// the group goes to 0.
TEST_F(SpriteGroups, MembersSitRelativeAndFollowTheGroup) {
    auto group = makeRef<FlxSpriteGroup>(100, 50);
    auto a = box(0, 0), b = box(30, 5, 20);
    group->add(a);
    group->add(b);
    EXPECT_EQ(a->x, 100);
    EXPECT_EQ(b->y, 55);
    EXPECT_EQ(group->getWidth(), 50);  // 100..150
    group->setX(110);
    EXPECT_EQ(a->x, 110);
    group->y += 10;  // a plain write reaches members at the next update
    group->update(0);
    EXPECT_EQ(b->y, 65);
    group->remove(b);
    group->setX(0);
    EXPECT_EQ(b->x, 140);  // removed members stay put
    EXPECT_EQ(a->x, 0);
}

// Scaling members by new alpha over old has no answer when the old one is 0, and they would stay
// invisible. The steps must end at exactly 1, not at a product such as 0.25 × 0.5.
TEST_F(SpriteGroups, AlphaFromZeroToOneShowsMembersAtOne) {
    auto group = makeRef<FlxSpriteGroup>();
    group->setAlpha(0);
    auto a = box(0, 0);
    group->add(a);
    EXPECT_EQ(a->alpha(), 0);
    for (double t : {0.25, 0.5, 1.0}) group->setAlpha(t);
    EXPECT_EQ(a->alpha(), 1);
    state->add(group);
    driver->step();
    ASSERT_EQ(FlxG::camera->drawList().size(), 1u);
    EXPECT_EQ(FlxG::camera->drawList()[0].alpha, 1);
}

// One step lasts 1/60 s, so a speed of 60 moves the group by 1. The member goes from 5 to 6,
// carried along once and not moved a second time.
TEST_F(SpriteGroups, VelocityMovesTheGroupAndItsMembers) {
    auto group = makeRef<FlxSpriteGroup>();
    auto a = box(5, 0);
    group->add(a);
    group->velocity->set(60, 0);
    state->add(group);
    driver->step(1);
    EXPECT_NEAR(group->x, 1, 1e-9);
    EXPECT_NEAR(a->x, 6, 1e-9);
}

}  // namespace
