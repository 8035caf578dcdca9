// The options save: a slot's text decoded into save values and read by the
// settings store (main slot and controls slot alike), then written back.
#include "ClientPrefs.h"
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "core/Json.h"
#include "core/ValueRecord.h"
#include "flixel/util/SaveCodec.h"
#include "prefs/ClientPrefsHooks.h"

FUZZ_TARGET(optionssave) {
    FuzzSupport::Sandbox sandbox;
    Json::Result parsed = Json::parse(FuzzTargets::text(data, size));
    if (!parsed.ok()) return;
    RecordRef slot = SaveCodec::decode(parsed.value).asRecord();
    if (!slot) return;

    const ClientPrefsHooks previous = ClientPrefs::hooks;
    ClientPrefs::hooks = ClientPrefsHooks{};
    ClientPrefs::hooks.mainSlot = [slot] { return ClientPrefsHooks::Slot{slot, nullptr}; };
    ClientPrefs::hooks.bindSlot = [slot](const std::string&, const std::string&) {
        return ClientPrefsHooks::Slot{slot, nullptr};
    };
    ClientPrefs::resetToDefaults();
    ClientPrefs::loadPrefs();
    ClientPrefs::saveSettings();
    ClientPrefs::loadPrefs();
    ClientPrefs::hooks = previous;
    ClientPrefs::resetToDefaults();
}
