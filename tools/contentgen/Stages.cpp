// Stage files and the default stage's scenery.
#include <cmath>

#include "Atlas.h"
#include "Content.h"
#include "Json.h"
#include "Pack.h"

namespace contentgen {

namespace {

// The defaults describe an ordinary stage, so a spec sets just the fields in which it differs.
struct StageSpec {
    std::string id;
    double zoom = 0.9;
    bool pixel = false;
    Json boyfriend = Json::pair(770, 100);
    Json girlfriend = Json::pair(400, 130);
    Json opponent = Json::pair(100, 100);
    bool hideGirlfriend = false;
    Json cameraOpponent = Json::pair(0, 0);
};

// Lists twelve stages with default values, adjusts some of them by index, then appends three built
// by hand. The order of the result is also the order of the written stage list.
std::vector<StageSpec> stageSpecs() {
    std::vector<StageSpec> specs;
    for (const char* id : {"stage", "spooky", "philly", "mall", "mallEvil", "dancingguy", "jumperr", "ashenmoor",
                           "heartbass", "copyright", "inferno", "victim"}) {
        StageSpec spec;
        spec.id = id;
        specs.push_back(spec);
    }
    // These indices follow the name list above: 0 is stage, 1 spooky, 2 philly, 3 mall, 4
    // mallEvil. A name inserted among the first five would move these settings to the wrong stage;
    // new ones belong after them.
    specs[0].zoom = 0.9;
    specs[1].zoom = 1.05;
    specs[2].zoom = 1.05;
    // Following the opponent, the camera keeps clear of the platform's left end.
    specs[2].cameraOpponent = Json::pair(60, 0);
    specs[3].zoom = 0.8;
    specs[3].boyfriend = Json::pair(970, 100);
    specs[4].boyfriend = Json::pair(1090, 100);
    StageSpec limo;
    limo.id = "limo";
    limo.boyfriend = Json::pair(1030, -120);
    specs.push_back(limo);
    StageSpec school;
    school.id = "school";
    school.zoom = 1.05;
    school.pixel = true;
    school.boyfriend = Json::pair(970, 320);
    school.girlfriend = Json::pair(580, 430);
    specs.push_back(school);
    // Copied once school is fully set up, so it takes over the zoom, pixel flag and positions;
    // only the id changes.
    StageSpec evil = school;
    evil.id = "schoolEvil";
    specs.push_back(evil);
    return specs;
}

void writeStageFiles(Pack& pack) {
    std::string list;
    // The JSON file name and the list entry both come from spec.id, which keeps the two in step.
    // Every entry ends in a newline, the last one too.
    for (const auto& spec : stageSpecs()) {
        Json file = Json::object()
                        .set("directory", "")
                        .set("defaultZoom", spec.zoom)
                        .set("isPixelStage", spec.pixel)
                        .set("boyfriend", spec.boyfriend)
                        .set("girlfriend", spec.girlfriend)
                        .set("opponent", spec.opponent)
                        .set("hide_girlfriend", spec.hideGirlfriend)
                        .set("camera_boyfriend", Json::pair(0, 0))
                        .set("camera_opponent", spec.cameraOpponent)
                        .set("camera_girlfriend", Json::pair(0, 0))
                        .set("camera_speed", 1);
        pack.writeJson("assets/stages/" + spec.id + ".json", file);
        list += spec.id + "\n";
    }
    pack.writeText("assets/data/stageList.txt", list);
}

// The default stage: a back wall, a floor, lights and curtains.
void writeDefaultStage(Pack& pack) {
    // Wide and tall enough to fill the song camera's view wherever it turns.
    Canvas back(2600, 1300);
    back.gradient(0, 0, 2600, 1300, rgb(0x23183A), rgb(0x3E2A5E));
    for (int x = 0; x < 2600; x += 120) back.fillRect(x, 0, 6, 1300, rgba(0x000000, 50));
    // Ten panels 240 apart from x = 140; the last spans 2300 to 2450, inside the 2600 wide wall.
    for (int i = 0; i < 10; ++i)
        back.roundRect(140 + i * 240.f, 160, 150, 300, 20, rgba(0x6A4A9A, 120), 6, rgba(0x140C24, 160));
    back.grain(7, 6);
    pack.writePng("assets/shared/images/stageback.png", back);

    Canvas front(2300, 420);
    front.gradient(0, 0, 2300, 420, rgb(0x6A4A32), rgb(0x3A2414));
    for (int y = 30; y < 420; y += 50) front.fillRect(0, y, 2300, 3, rgba(0x1A0E06, 120));
    front.fillRect(0, 0, 2300, 12, rgb(0x8A6A4A));
    front.grain(8, 8);
    pack.writePng("assets/shared/images/stagefront.png", front);

    Canvas light(320, 560);
    light.polygon({{120, 90}, {200, 90}, {320, 560}, {0, 560}}, rgba(0xFFF2C0, 60));
    // Drawn after the beam, so the housing, which reaches down to y = 100, covers the beam's top
    // edge at y = 90.
    light.roundRect(100, 10, 120, 90, 24, rgb(0x3A3A48), 6, rgb(0x101018));
    light.ellipse(160, 96, 52, 14, rgb(0xFFF2C0));
    pack.writePng("assets/shared/images/stage_light.png", light);

    Canvas curtains(2250, 1300);
    for (int side = 0; side < 2; ++side) {
        for (int fold = 0; fold < 6; ++fold) {
            // Six folds 60 apart and 80 wide take 5 * 60 + 80 = 380 pixels. Starting the right
            // side at 2250 - 380 makes its last fold end exactly at the canvas edge.
            float x = side == 0 ? fold * 60.f : 2250 - 380 + fold * 60.f;
            // Each fold starts 40 above the canvas and ends 40 below it, so its rounded ends fall
            // outside the picture and the sides look straight.
            curtains.roundRect(x, -40, 80, 1380, 40, fold % 2 ? rgb(0x8A1020) : rgb(0xB0182C));
        }
    }
    // The valance comes after the folds to cover their tops. The ellipses centred on its lower
    // edge share its end colour and overlap by 7 pixels (120 wide, 113 apart), which gives an
    // unbroken scalloped hem.
    curtains.gradient(0, 0, 2250, 150, rgb(0x9A1424), rgb(0x6A0A18));
    for (int i = 0; i < 20; ++i) curtains.ellipse(56 + i * 113.f, 150, 60, 30, rgb(0x6A0A18));
    pack.writePng("assets/shared/images/stagecurtains.png", curtains);
}

}  // namespace

void addStageJobs(std::vector<Job>& jobs) {
    jobs.push_back({"stage files", writeStageFiles});
    jobs.push_back({"default stage", writeDefaultStage});
    // The scenery jobs are appended after the two above.
    addStageSceneryJobs(jobs);
}

}  // namespace contentgen
