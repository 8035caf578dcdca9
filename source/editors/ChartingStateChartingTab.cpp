// The Charting tab: the editor's own preferences (waveform, vortex, warnings,
// mutes, hit sounds, metronome, auto-scrolling) and the two volumes. Seven of
// the boxes are remembered in the save slot; a box writes its key into the
// slot's data only, and the slot's next flush (the autosave, the settings
// save) takes it to disk.
#include <cmath>

#include "editors/ChartingState.h"
#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

namespace {

constexpr double kCaptionAbove = 15;

// A stored preference: only a Bool true counts as ticked.
bool storedPreference(const char* key) {
    return FlxG::save && FlxG::save->data && FlxG::save->data->get(key).asBool();
}

void storePreference(const char* key, bool checked) {
    if (FlxG::save && FlxG::save->data) FlxG::save->data->set(key, checked);
}

// A missing key is stored as false (not flushed); the box shows what is stored.
void tickFromSave(FlxUICheckBox& box, const char* key) {
    if (FlxG::save && FlxG::save->data && !FlxG::save->data->has(key)) storePreference(key, false);
    box.setChecked(storedPreference(key));
}

Ref<FlxUICheckBox> checkBox(double x, double y, const std::string& label, double labelWidth,
                            std::function<void()> onChange) {
    return makeRef<FlxUICheckBox>(x, y, "", "", label, labelWidth, std::vector<Value>{}, std::move(onChange));
}

Ref<FlxText> captionAbove(const FlxUINumericStepper& stepper, const std::string& text) {
    return makeRef<FlxText>(stepper.x, stepper.y - kCaptionAbove, 0, text);
}

}  // namespace

void ChartingState::addChartingUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Charting";

    // Each box's handler runs after the box has toggled; handlers reach the
    // boxes through the fields (a box holding itself would never go away).
    waveformEnabled = checkBox(10, 90, "Visible Waveform", 100, [this] {
        storePreference("chart_waveform", ticked(waveformEnabled));
        updateWaveform();
    });
    tickFromSave(*waveformEnabled, "chart_waveform");

    waveformUseInstrumental = checkBox(waveformEnabled->x + 120, waveformEnabled->y, "Waveform for Instrumental", 100,
                                       [this] { updateWaveform(); });

    check_mute_inst = checkBox(10, 310, "Mute Instrumental (in editor)", 100, [this] {
        // Unmuting gives full volume back, whatever the volume stepper shows.
        if (Ref<FlxSound> song = music()) song->setVolume(ticked(check_mute_inst) ? 0 : 1);
    });

    check_vortex = checkBox(10, 160, "Vortex Editor (BETA)", 100, [this] {
        storePreference("chart_vortex", ticked(check_vortex));
        vortex = storedPreference("chart_vortex");
        reloadGridLayer();
    });
    tickFromSave(*check_vortex, "chart_vortex");

    check_warnings = checkBox(10, 120, "Ignore Progress Warnings", 100, [this] {
        storePreference("ignoreWarnings", ticked(check_warnings));
        ignoreWarnings = storedPreference("ignoreWarnings");
    });
    tickFromSave(*check_warnings, "ignoreWarnings");

    // The voices' mute box is held by the page alone.
    auto muteVocals = makeRef<FlxUICheckBox>(check_mute_inst->x + 120, check_mute_inst->y, "", "",
                                             "Mute Vocals (in editor)", 100);
    muteVocals->callback = [this, box = WeakRef<FlxUICheckBox>(muteVocals)] {
        Ref<FlxUICheckBox> self = box.lock();
        if (vocals && self) vocals->setVolume(self->checked() ? 0 : 1);
    };

    playSoundBf = checkBox(check_mute_inst->x, muteVocals->y + 30, "Play Sound (Boyfriend notes)", 100,
                           [this] { storePreference("chart_playSoundBf", ticked(playSoundBf)); });
    tickFromSave(*playSoundBf, "chart_playSoundBf");

    playSoundDad = checkBox(check_mute_inst->x + 120, playSoundBf->y, "Play Sound (Opponent notes)", 100,
                            [this] { storePreference("chart_playSoundDad", ticked(playSoundDad)); });
    tickFromSave(*playSoundDad, "chart_playSoundDad");

    metronome = checkBox(10, 15, "Metronome Enabled", 100,
                         [this] { storePreference("chart_metronome", ticked(metronome)); });
    tickFromSave(*metronome, "chart_metronome");

    // Without a tempo in the chart the stepper keeps the widget's own start.
    const Value& bpm = _song.get("bpm");
    const double metronomeBpm = bpm.isNumber() && std::isfinite(bpm.asFloat()) ? bpm.asFloat() : 0;
    metronomeStepper = makeRef<FlxUINumericStepper>(15, 55, 5, metronomeBpm, 1, 1500, 1);
    metronomeOffsetStepper =
        makeRef<FlxUINumericStepper>(metronomeStepper->x + 100, metronomeStepper->y, 25, 0, 0, 1000, 1);
    blockPressWhileTypingOnStepper.push_back(metronomeStepper);
    blockPressWhileTypingOnStepper.push_back(metronomeOffsetStepper);

    disableAutoScrolling = checkBox(metronome->x + 120, metronome->y, "Disable Autoscroll (Not Recommended)", 120,
                                    [this] { storePreference("chart_noAutoScroll", ticked(disableAutoScrolling)); });
    tickFromSave(*disableAutoScrolling, "chart_noAutoScroll");

    instVolume = makeRef<FlxUINumericStepper>(metronomeStepper->x, 270, 0.1, 1, 0, 1, 1);
    if (Ref<FlxSound> song = music()) instVolume->setValue(song->volume());
    instVolume->name = "inst_volume";
    blockPressWhileTypingOnStepper.push_back(instVolume);
    voicesVolume = makeRef<FlxUINumericStepper>(instVolume->x + 100, instVolume->y, 0.1, 1, 0, 1, 1);
    if (vocals) voicesVolume->setValue(vocals->volume());
    voicesVolume->name = "voices_volume";
    blockPressWhileTypingOnStepper.push_back(voicesVolume);

    page->add(captionAbove(*metronomeStepper, "BPM:"));
    page->add(captionAbove(*metronomeOffsetStepper, "Offset (ms):"));
    page->add(captionAbove(*instVolume, "Inst Volume"));
    page->add(captionAbove(*voicesVolume, "Voices Volume"));
    for (const Ref<FlxSprite>& widget : std::vector<Ref<FlxSprite>>{
             metronome, disableAutoScrolling, metronomeStepper, metronomeOffsetStepper, waveformEnabled,
             waveformUseInstrumental, instVolume, voicesVolume, check_mute_inst, muteVocals, check_vortex,
             check_warnings, playSoundBf, playSoundDad})
        page->add(widget);
    UI_box->addGroup(page);
}
