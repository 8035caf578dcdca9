// The play state's characters: placement from their files, their scripts,
// preloading for later changes and the health bar's colours.
#include <algorithm>

#include "Boyfriend.h"
#include "Character.h"
#include "Paths.h"
#include "PlayState.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/ui/FlxBar.h"

namespace {

// A character's health-bar colour, opaque; missing components count as 0.
unsigned int healthColour(const Character& character) {
    // Clamping keeps a component within its eight bits, so 300 becomes 255 and cannot spill into
    // its neighbour.
    auto channel = [&](std::size_t i) {
        int v = i < character.healthColorArray.size() ? character.healthColorArray[i] : 0;
        return static_cast<unsigned int>(std::clamp(v, 0, 255));
    };
    // Components 255, 128 and 0 give 0xFFFF8000.
    return 0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2);
}

}  // namespace

// The file's offsets are added to the position the character already has, so calling this twice on
// one character shifts it twice.
void PlayState::startCharacterPos(const Ref<Character>& character, bool gfCheck) {
    if (!character) return;
    if (gfCheck && character->curCharacter.starts_with("gf")) {
        // An opponent that is a girlfriend character takes her place.
        character->setPosition(GF_X, GF_Y);
        character->scrollFactor->set(0.95, 0.95);
        character->danceEveryNumBeats = 2;
    }
    character->x += character->positionArray[0];
    character->y += character->positionArray[1];
}

void PlayState::startCharacterLua(const std::string& name) {
    const std::optional<std::string> path = findNamedScript("characters/" + name + ".lua");
    if (!path) return;
    // One host per script path: a script that already runs is not started again when its character
    // is added later.
    for (const auto& host : luaArray)
        if (host->scriptName == *path) return;
    makeLuaHost(*path);
}

void PlayState::reloadHealthBarColors() {
    if (!healthBar || !dad || !boyfriend) return;
    // The first colour fills the empty side of the bar and the second the filled side, so dad
    // comes before boyfriend.
    healthBar->createFilledBar(healthColour(*dad), healthColour(*boyfriend));
    healthBar->updateBar();
}

// Type 0 adds a player, 1 an opponent and 2 a girlfriend. A name already in its map returns early,
// so no character is built twice. Type 2 also needs gf to exist.
void PlayState::addCharacterToList(const std::string& name, int type) {
    Ref<Character> made;
    switch (type) {
        case 0: {
            if (!boyfriendMap || boyfriendMap->has(name)) return;
            auto player = makeRef<Boyfriend>(0, 0, name);
            boyfriendMap->set(name, player);
            if (boyfriendGroup) boyfriendGroup->add(player);
            startCharacterPos(player);
            made = player;
            break;
        }
        case 1: {
            if (!dadMap || dadMap->has(name)) return;
            made = makeRef<Character>(0, 0, name);
            dadMap->set(name, made);
            if (dadGroup) dadGroup->add(made);
            startCharacterPos(made, true);
            break;
        }
        case 2: {
            if (!gf || !gfMap || gfMap->has(name)) return;
            made = makeRef<Character>(0, 0, name);
            made->scrollFactor->set(0.95, 0.95);
            gfMap->set(name, made);
            if (gfGroup) gfGroup->add(made);
            startCharacterPos(made);
            break;
        }
        default: return;
    }
    // Flixel skips drawing at alpha 0. This tiny value keeps the character drawn, though too faint
    // to see, so its graphic is ready before it is needed.
    made->setAlpha(0.00001);
    // The script follows curCharacter, the name the character holds after loading, not the name
    // asked for.
    startCharacterLua(made->curCharacter);
}
