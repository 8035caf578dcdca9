// A song's notes form one chain through prevNote; letting go of it must not
// recurse once per note.
#include <gtest/gtest.h>

#include "ClientPrefs.h"
#include "Note.h"
#include "core/Trace.h"

TEST(NoteChain, ALongChainIsFreedWithoutRecursion) {
    Log::setEcho(false);
    ClientPrefs::resetToDefaults();
    // Event markers (lane -1) load no skin, so the chain is cheap to build.
    Ref<Note> last;
    for (int i = 0; i < 60000; ++i) last = makeRef<Note>(i, -1, last);
    WeakRef<Note> first;
    {
        Ref<Note> walk = last;
        while (walk->prevNote) walk = walk->prevNote;
        first = walk;
    }
    last.reset();
    EXPECT_TRUE(first.expired());

    // A note still held elsewhere keeps itself and everything before it.
    Ref<Note> head = makeRef<Note>(0, -1);
    Ref<Note> middle = makeRef<Note>(1, -1, head);
    Ref<Note> tail = makeRef<Note>(2, -1, middle);
    WeakRef<Note> headSeen = head;
    head.reset();
    tail.reset();
    ASSERT_FALSE(headSeen.expired());
    EXPECT_EQ(middle->prevNote, headSeen.lock());
}
