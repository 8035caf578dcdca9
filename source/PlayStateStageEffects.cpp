// The effects of the built-in stages that move on their own: the limo
// stage's henchmen kill.
#include "Achievements.h"
#include "BGSprite.h"
#include "ClientPrefs.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"

void PlayState::killHenchmen() {
    if (ClientPrefs::lowQuality || !ClientPrefs::violence || curStage != "limo") return;
    // A kill while the pole is still on its way is ignored and not counted.
    if (limoKillingState >= 1) return;
    if (limoMetalPole) {
        limoMetalPole->x = -400;
        limoMetalPole->visible = true;
    }
    if (limoLight) limoLight->visible = true;
    if (limoCorpse) limoCorpse->visible = false;
    if (limoCorpseTwo) limoCorpseTwo->visible = false;
    limoKillingState = 1;

    ++Achievements::henchmenDeath;
    if (Ref<FlxSave> save = FlxG::save; save && save->isBound() && save->data) {
        save->data->set("henchmenDeath", Achievements::henchmenDeath);
        save->flush();
    }
}

void PlayState::resetLimoKill() {
    if (curStage != "limo") return;
    for (const Ref<BGSprite>& piece : {limoMetalPole, limoLight, limoCorpse, limoCorpseTwo}) {
        if (!piece) continue;
        piece->x = -500;
        piece->visible = false;
    }
}
