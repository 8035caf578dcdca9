// By-name access through the class registry on a small sample hierarchy.
#include <gtest/gtest.h>

#include "TraceCapture.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/math/FlxPoint.h"
#include "test/TestDriver.h"

namespace {

// Checks by-name access to C++ objects: Reflect reads, writes and calls members from their string
// names, while Type and Std answer questions about classes. The REFLECT_CLASS blocks tie each name
// to a member and choose whether it is a plain field, a read-only one or a property with its own
// setter. Most tests write through a Value and then compare with the C++ object it refers to. The
// last ones work on FlxG's global state, including how resetState rebuilds a state from its
// registered class.
enum class Mood { Calm, Angry };

// Holds one member for each kind of slot: plain values, an enum, live sub-objects, an object
// reference, a list, a property with a setter and statics.
class Sample : public FlxBasic {
public:
    REFLECTED_CLASS()

    bool flag = true;
    int count = 0;
    double speed = 1;
    std::string label = "x";
    Mood mood = Mood::Calm;
    int fixed = 5;
    Ref<FlxPoint> scale = makeRef<FlxPoint>(1, 1);
    Ref<FlxPoint> offset = makeRef<FlxPoint>();
    // Null at first, which the tests of paths through a missing object rely on.
    Ref<Sample> child;
    ArrayRef notes = ValueArray::make({1, 2});
    double songSpeed = 1;
    // Counts setter calls, so a test can tell a write through the setter from one straight into
    // the field.
    int setterRuns = 0;

    void setSongSpeed(double value) {
        songSpeed = value;
        ++setterRuns;
    }
    double doubled() const { return speed * 2; }
    int add(int a, int b) const { return a + b; }
    std::string shout(const std::string& text) const { return text + "!"; }

    // Statics outlive a single test, so a test that sets instance must clear it again.
    static int created;
    static Ref<Sample> instance;
};
int Sample::created = 0;
Ref<Sample> Sample::instance;

// Adds a single field of its own. The fixture uses this class, so nearly every name in the tests
// is found through the base class.
class SampleEditor : public Sample {
public:
    REFLECTED_CLASS()
    double zoom = 1;
};

// A state with no newInstance of its own: resetState uses its class factory.
class FactoryState : public FlxState {
public:
    REFLECTED_CLASS()
};

// Unregistered: it reports its base's class, whose factory would build the
// wrong class, so resetState refuses it.
class UnregisteredState : public FactoryState {};

// Registered without a factory and without newInstance: cannot be rebuilt.
class FixedState : public FlxState {
public:
    REFLECTED_CLASS()
};

}  // namespace

REFLECT_CLASS(FactoryState, "test.FactoryState", FlxState) {}
REFLECT_CLASS(FixedState, "test.FixedState", FlxState) { c.noFactory(); }

// Names go by position: index 0 is CALM and 1 is ANGRY. Their order must match the enum.
DECLARE_REFLECTED_ENUM(Mood)
DEFINE_REFLECTED_ENUM(Mood, "test.Mood", {"CALM", "ANGRY"})

REFLECT_CLASS(Sample, "test.Sample", FlxBasic) {
    c.field("flag", &Sample::flag);
    c.field("count", &Sample::count);
    c.field("speed", &Sample::speed);
    c.field("label", &Sample::label);
    c.field("mood", &Sample::mood);
    c.readOnly("fixed", &Sample::fixed);
    c.field("scale", &Sample::scale);
    // The getter hands out the live point, while the setter copies coordinates into it, so code
    // holding the old reference keeps seeing changes. A value that is not a point arrives as an
    // empty p and changes nothing.
    c.property("offset", &Sample::offset, [](Sample& s, const Ref<FlxPoint>& p) {
        if (p) s.offset->copyFrom(*p);
    });
    c.field("child", &Sample::child);
    c.field("notes", &Sample::notes);
    c.property("songSpeed", &Sample::songSpeed, &Sample::setSongSpeed);
    c.readOnly("setterRuns", &Sample::setterRuns);
    // Computed from speed on each read, with no setter.
    c.property("doubled", &Sample::doubled);
    // The default fills the last parameter: add(2) runs as 2 + 10.
    c.method("add", &Sample::add, {10});
    c.method("shout", &Sample::shout);
    c.staticField("created", &Sample::created);
    c.staticField("instance", &Sample::instance);
}

REFLECT_CLASS(SampleEditor, "editors.SampleEditor", Sample) { c.field("zoom", &SampleEditor::zoom); }

namespace {

// Registered by hand with a base it does not derive from: the base's fields
// must not be applied to it.
class Stranger : public FlxBasic {
public:
    static const ClassInfo* staticClassInfo() {
        // Built on first use and kept for the whole run, so later calls return the same class
        // info.
        static const ClassInfo* info =
            ClassBuilder<Stranger>::build("test.Stranger", Sample::staticClassInfo(), [](ClassBuilder<Stranger>&) {});
        return info;
    }
    // Makes the object report this hand-made entry, which is how the lookups reach the false base.
    const ClassInfo* classInfo() const override { return staticClassInfo(); }
    double padding[8] = {};
};

}  // namespace

namespace {

// One write and the value the same path must give afterwards.
struct WriteCase {
    const char* path;
    Value written;
    Value expected;  // read back through the same path
};

class ReflectTest : public ::testing::Test {
protected:
    Ref<SampleEditor> root = makeRef<SampleEditor>();
    // Refers to the same object as root. It must be declared after root, because members are
    // initialised in declaration order.
    Value target = root;
};

TEST_F(ReflectTest, WritesConvertToTheFieldType) {
    // Rows run in order on one object, and some depend on the one before: index 7 reads back as
    // CALM because the previous row stored it. Numbers are cut, not rounded (12.7 to 12), and text
    // gives its leading number ("42px" to 42). Null becomes the type's zero or empty value. A
    // value of the wrong type leaves null in a reference field, so notes loses its list.
    const WriteCase cases[] = {
        {"count", 12.7, 12},
        {"count", "42px", 42},
        {"count", true, 1},
        {"count", Value(), 0},
        {"flag", Value(), false},
        {"flag", 2, true},
        {"flag", "yes", false},
        {"speed", "1.5", 1.5},
        {"label", 12.5, "12.5"},
        {"label", Value(), ""},
        {"mood", "ANGRY", "ANGRY"},
        {"mood", 0, "CALM"},
        {"mood", 7, "CALM"},           // no such index: write ignored
        {"child", makeRef<FlxPoint>(), Value()},  // wrong class
        {"notes", "not a list", Value()},
        {"fixed", 99, 5},              // read-only: write ignored
        {"scale.x", 2, 2.0},           // live sub-object
        {"zoom", 3, 3.0},            // own field of the subclass
        {"ID", 7, 7},                  // base-class field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Reflect::setPath(target, c.path, c.written);
        Value read = Reflect::getPath(target, c.path);
        // An enum reads back as an enum value, so its name is taken to compare with the plain text
        // in the table.
        if (read.isEnum()) read = Value(std::string(read.asEnum().name()));
        EXPECT_TRUE(read == c.expected) << Std::string(read);
        // Compares the type as well, so scale.x has to come back as the float 2.0 and not as the
        // integer 2 that was written.
        EXPECT_EQ(read.kind(), c.expected.kind());
    }
    EXPECT_EQ(root->scale->x, 2);
    EXPECT_EQ(root->ID, 7);
}

TEST_F(ReflectTest, SetterRunsByNameButNotOnPlainWrites) {
    Reflect::setProperty(target, "songSpeed", 2.5);
    EXPECT_EQ(root->setterRuns, 1);
    EXPECT_EQ(root->songSpeed, 2.5);
    // setField stores directly: the value changes to 3 but the counter stays at 1. setProperty is
    // the call that runs the setter.
    Reflect::setField(target, "songSpeed", 3);
    EXPECT_EQ(root->setterRuns, 1);
    EXPECT_EQ(root->songSpeed, 3);
    EXPECT_EQ(Reflect::getField(target, "songSpeed").asFloat(), 3);
    // speed is still 1, so doubled gives 2.
    EXPECT_EQ(Reflect::getProperty(target, "doubled").asFloat(), 2);
}

TEST_F(ReflectTest, AssigningAWholePointCopiesIntoTheLivePoint) {
    // Keeps the original point, to prove that the assignment changes its coordinates and does not
    // replace the object.
    Ref<FlxPoint> own = root->offset;
    Reflect::setProperty(target, "offset", makeRef<FlxPoint>(4, 5));
    EXPECT_EQ(root->offset, own);
    EXPECT_EQ(own->x, 4);
    EXPECT_EQ(own->y, 5);
    Reflect::setProperty(target, "offset", 3);  // not a point: ignored
    EXPECT_EQ(root->offset, own);
}

TEST_F(ReflectTest, UndeclaredNames) {
    EXPECT_TRUE(Reflect::getProperty(target, "nope").isNull());
    // Reading an unknown name gives null, but writing one throws. A try block is used so that the
    // message can be checked too.
    try {
        Reflect::setProperty(target, "nope", 1);
        FAIL() << "expected a script error";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "Invalid field:nope");
    }
    // A record has no fixed set of names, so the same write simply adds a field.
    RecordRef song = ValueRecord::make({{"bpm", 100}});
    Reflect::setPath(song, "nope", 1);
    EXPECT_EQ(song->get("nope").asInt(), 1);
    EXPECT_EQ(Reflect::getPath(song, "bpm").asInt(), 100);
}

TEST_F(ReflectTest, PathsStopAtNull) {
    EXPECT_TRUE(Reflect::getPath(target, "child.child.count").isNull());
    // A write past a null link is dropped without an error. Once child exists, the same kind of
    // path reaches the object.
    EXPECT_NO_THROW(Reflect::setPath(target, "child.child.count", 1));
    root->child = makeRef<Sample>();
    Reflect::setPath(target, "child.count", 4);
    EXPECT_EQ(root->child->count, 4);
    EXPECT_TRUE(Reflect::getPath(target, "child.").isNull());  // empty piece is the empty name
    EXPECT_EQ(Reflect::getPath(target, "notes.length").asInt(), 2);
    EXPECT_TRUE(Reflect::getPath(Value(), "a.b").isNull());
}

TEST_F(ReflectTest, GroupsListsAndElements) {
    auto group = makeRef<FlxState>();
    auto first = makeRef<Sample>();
    group->add(first);
    group->add(makeRef<Sample>());
    group->members.set(1, nullptr);  // a hole
    Value g = group;
    // A state counts as a group, so its members can be read as elements.
    EXPECT_TRUE(Reflect::isEngineGroup(g));
    EXPECT_TRUE(Reflect::isBasic(g));
    EXPECT_FALSE(Reflect::isEngineGroup(target));
    EXPECT_EQ(Reflect::getPath(g, "length").asInt(), 1);  // holes do not count
    EXPECT_TRUE(Reflect::getPath(g, "members.0").isNull());  // a field named "0"
    // elementAt goes by slot and does not skip holes: slot 1 is null here although length is 1. An
    // index outside the list, negative ones included, gives null.
    EXPECT_TRUE(Reflect::elementAt(g, 0) == Value(first));
    EXPECT_TRUE(Reflect::elementAt(g, 1).isNull());
    EXPECT_TRUE(Reflect::elementAt(g, 5).isNull());
    EXPECT_TRUE(Reflect::elementAt(g, -1).isNull());
    EXPECT_TRUE(Reflect::elementAt(target, 0).isNull());  // not a container
    EXPECT_EQ(Reflect::elementAt(Value(root->notes), 1).asInt(), 2);
    EXPECT_TRUE(Reflect::elementAt(Value(root->notes), 2).isNull());

    ArrayRef list = ValueArray::make({first, 3});
    EXPECT_TRUE(Reflect::removeElement(list, first));
    // Elements are matched by identity. A new Sample with the same contents is not found, and
    // false reports that nothing was removed.
    EXPECT_FALSE(Reflect::removeElement(list, makeRef<Sample>()));
    EXPECT_EQ(list->size(), 1u);
}

TEST_F(ReflectTest, MethodsByName) {
    // A method read as a property is a function already bound to this object.
    Value add = Reflect::getProperty(target, "add");
    ASSERT_TRUE(add.isFunction());
    const Value two[] = {2.9};
    EXPECT_EQ(add.call(two).asInt(), 12);  // 2 + default 10
    // "3" becomes 3, and a null argument takes the declared default and not zero: 3 + 10 = 13.
    const Value args[] = {"3", Value()};
    EXPECT_EQ(Reflect::callMethod(target, "add", args).asInt(), 13);
    const Value text[] = {"hey"};
    EXPECT_EQ(Reflect::callMethod(target, "shout", text).asString(), "hey!");
    EXPECT_TRUE(Reflect::callMethod(target, "missing").isNull());
    // The bound function outlives its object's destruction, but calling it then gives null and
    // does not run the method.
    root->destroy();
    EXPECT_TRUE(add.call(two).isNull());
}

TEST_F(ReflectTest, DestroyedObjectsKeepAnsweringByName) {
    root->child = makeRef<Sample>();
    root->child->count = 3;
    root->child->label = "kept";
    // The reference still keeps the object in memory, so after destroy its fields can be read and
    // written by name. Only exists has turned false.
    root->child->destroy();
    Value child = Reflect::getPath(target, "child");
    EXPECT_TRUE(child.isObject());
    EXPECT_EQ(Reflect::getPath(target, "child.count").asInt(), 3);
    EXPECT_EQ(Reflect::getPath(target, "child.label").asString(), "kept");
    EXPECT_FALSE(Reflect::getPath(target, "child.exists").asBool());
    EXPECT_EQ(Reflect::getPath(target, "child.scale.x").asFloat(), 1);
    Reflect::setPath(target, "child.count", 9);  // writes are stored
    EXPECT_EQ(root->child->count, 9);
    const Value args[] = {1, 2};
    EXPECT_TRUE(Reflect::callMethod(child, "add", args).isNull());  // calls do nothing
    EXPECT_TRUE(Reflect::hasField(child, "count"));
    EXPECT_EQ(Type::getClass(child), Type::resolveClass("test.Sample"));
}

TEST_F(ReflectTest, AWrongRegisteredBaseIsAnErrorNotACast) {
    // Must exist before the first access, so that it records the message checked below.
    TraceCapture trace;
    auto stranger = makeRef<Stranger>();
    Value v = stranger;
    // The registry finds "count" in the named base, but Stranger has no such member in its layout.
    // The object's real type has to be checked before the field is applied; without that, the read
    // would land in unrelated memory.
    EXPECT_TRUE(Reflect::getProperty(v, "count").isNull());
    // Writing an unknown name throws, but this name is declared, so the write is reported in the
    // trace and dropped.
    EXPECT_NO_THROW(Reflect::setProperty(v, "count", 4));
    const Value args[] = {1, 2};
    EXPECT_TRUE(Reflect::callMethod(v, "add", args).isNull());
    EXPECT_TRUE(Reflect::getProperty(v, "doubled").isNull());
    EXPECT_TRUE(trace.contains("does not derive from"));
    EXPECT_EQ(Reflect::getProperty(v, "ID").asInt(), -1) << "fields of a real base still answer";
}

TEST_F(ReflectTest, FieldNamesInDeclarationOrderBaseAfter) {
    std::vector<std::string> names = Reflect::fields(target);
    ASSERT_GE(names.size(), 4u);
    // Names run from the subclass up to the base: zoom belongs to SampleEditor, flag to Sample.
    EXPECT_EQ(names[0], "zoom");
    EXPECT_EQ(names[1], "flag");
    // The base class's names close the list, in their own order.
    std::vector<std::string> base = Type::getInstanceFields(ClassRegistry::find(EngineClass::Basic));
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.front(), "ID");
    // Both lists are compared from their last name backwards, so the base's names must form the
    // exact tail.
    EXPECT_TRUE(std::equal(base.rbegin(), base.rend(), names.rbegin()));
    EXPECT_EQ(Type::getInstanceFields(Type::getClass(target)), names);
    // A record lists names in the order they were added, not sorted.
    EXPECT_EQ(Reflect::fields(ValueRecord::make({{"b", 1}, {"a", 2}})), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ReflectTest, ClassRegistryAndStatics) {
    const ClassInfo* editor = Type::resolveClass("editors.SampleEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Type::getClass(target), editor);
    EXPECT_EQ(Type::getClassName(editor), "editors.SampleEditor");
    // A subclass object counts as its base type, but a plain Sample is not a SampleEditor.
    EXPECT_TRUE(Std::isOfType(target, Type::resolveClass("test.Sample")));
    EXPECT_FALSE(Std::isOfType(Value(makeRef<Sample>()), editor));
    // Classes and enums are looked up separately, so an enum's name finds no class.
    EXPECT_EQ(Type::resolveClass("test.Mood"), nullptr);
    ASSERT_NE(Type::resolveEnum("test.Mood"), nullptr);
    EXPECT_EQ(Type::resolveEnum("test.Mood")->valueNamed("ANGRY").asEnum().index, 1);
    EXPECT_EQ(Type::resolveClass("NoSuchClass"), nullptr);
    EXPECT_EQ(Type::resolveClass("flixel.FlxBasic"), nullptr);  // engine internals are not listed

    const ClassInfo* sample = Type::resolveClass("test.Sample");
    // The path below goes through this static, and a null here would stop it.
    Sample::instance = makeRef<Sample>();
    Reflect::setStatic(sample, "created", "7");
    EXPECT_EQ(Sample::created, 7);
    // A class used as the start of a path leads to its statics, and from there to the members of
    // the object they hold.
    Reflect::setPath(Value(sample), "instance.count", 5);
    EXPECT_EQ(Sample::instance->count, 5);
    EXPECT_EQ(Reflect::getPath(Value(sample), "instance.count").asInt(), 5);
    EXPECT_THROW(Reflect::setStatic(sample, "nope", 1), ScriptError);
    // Releases the object, which the static would otherwise keep alive for later tests.
    Sample::instance = nullptr;

    Value made = Type::createInstance(editor);
    EXPECT_EQ(Type::getClass(made), editor);
}

TEST(FlxGStatics, ReachableByName) {
    // FlxG is shared by the whole process, so the globals are reset before the test, to start from
    // known values, and after it, to leave none of these changes behind.
    FlxG::resetGlobals();
    const ClassInfo* flxg = Type::resolveClass("flixel.FlxG");
    ASSERT_NE(flxg, nullptr);
    Reflect::setStatic(flxg, "updateFramerate", 0);  // below 1: ignored, the rate stays
    EXPECT_EQ(FlxG::updateFramerate(), 60);
    // Converts to int like any other write: 144.9 is cut to 144.
    Reflect::setStatic(flxg, "drawFramerate", 144.9);
    EXPECT_EQ(Reflect::getStatic(flxg, "drawFramerate").asInt(), 144);
    Reflect::setStatic(flxg, "elapsed", 5);  // read-only
    // Still one step at 60 updates per second, so the write of 5 had no effect.
    EXPECT_DOUBLE_EQ(FlxG::elapsed, 1.0 / 60.0);
    Reflect::setStatic(flxg, "width", 640);
    EXPECT_EQ(FlxG::width, 640);
    EXPECT_FALSE(Reflect::getStatic(flxg, "fullscreen").asBool());
    FlxG::resetGlobals();
}

TEST(ResetState, FallsBackToTheClassFactory) {
    TestDriver driver([] { return makeRef<FactoryState>(); });
    driver.step();
    // Holding the old state keeps it alive, so the new one cannot have the same address and the
    // comparison below is meaningful.
    Ref<FlxState> first = FlxG::state;
    ASSERT_TRUE(first);
    FlxG::resetState();
    driver.step();
    ASSERT_NE(FlxG::state, first);
    // typeid compares the exact type, so a state built as a mere base class would fail.
    EXPECT_TRUE(typeid(*FlxG::state) == typeid(FactoryState));

    // Two different obstacles: the first state's reported class is its base's, which would build
    // the wrong type, and the second has no factory at all.
    for (Ref<FlxState> stuck : {Ref<FlxState>(makeRef<UnregisteredState>()), Ref<FlxState>(makeRef<FixedState>())}) {
        // Created anew for each state, so the message found must come from this round.
        TraceCapture trace;
        FlxG::switchState(stuck);
        driver.step();
        ASSERT_EQ(FlxG::state, stuck);
        FlxG::resetState();
        driver.step();
        EXPECT_EQ(FlxG::state, stuck) << "the state stays";
        EXPECT_TRUE(trace.contains("resetState: cannot rebuild the state")) << "a clear error, not a silent refusal";
    }

    std::vector<std::string> stuck = FlxG::statesThatCannotReset();
    // The list names registered classes that cannot be rebuilt. FactoryState is absent because it
    // has a factory, and the engine's own state class is left out too.
    EXPECT_NE(std::find(stuck.begin(), stuck.end(), "test.FixedState"), stuck.end());
    EXPECT_EQ(std::find(stuck.begin(), stuck.end(), "test.FactoryState"), stuck.end());
    EXPECT_EQ(std::find(stuck.begin(), stuck.end(), EngineClass::State), stuck.end());
}

}  // namespace
