// A text dialogue file, read the way the play state reads it (one entry per
// line) and played in the school songs' box line by line: each line split
// into its speaker tag and text, typed, skipped and replaced by the next.
#include "CoolUtil.h"
#include "DialogueBox.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "PlayState.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"
#include "flixel/addons/text/FlxTypeText.h"

FUZZ_TARGET(textdialogue) {
    static const std::filesystem::path folder = FuzzSupport::gameFolder("text-dialogue-fuzz", {"assets"});
    FuzzSupport::Sandbox sandbox;
    if (!FlxG::bitmap) FlxG::initServices();
    FuzzSupport::InGameFolder inFolder(folder, "assets/lines.txt", data, size);
    const Value previousSong = PlayState::SONG;
    PlayState::SONG = Value(ValueRecord::make({{"song", "thorns"}}));
    {
        auto box = makeRef<DialogueBox>(false, CoolUtil::coolTextFile("assets/lines.txt"));
        for (int i = 0; i < 64 && !box->dialogueList.empty(); ++i) {
            box->startDialogue();
            box->swagDialogue->update(1.0 / 60);
            box->swagDialogue->skip();
            box->update(1.0 / 60);
            if (box->dialogueList.size() < 2) break;
            box->dialogueList.erase(0);
        }
        box->destroy();
    }
    PlayState::SONG = previousSong;
}
