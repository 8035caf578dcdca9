// A mod's credits file: split into rows the way the credits screen reads it,
// each row's colour cell read too.
#include "CreditsState.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"

FUZZ_TARGET(credits) {
    FuzzSupport::Sandbox sandbox;
    for (const CreditsState::Row& row : CreditsState::readCreditsFile(FuzzTargets::text(data, size), "fuzz"))
        (void)CreditsState::rowColor(row);
}
