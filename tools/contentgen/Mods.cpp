// The mod tree of the default run folder: no mod folder and no enabled mod,
// only the shipped note type and custom event that the base songs use.
#include "Content.h"
#include "Pack.h"

namespace contentgen {

namespace {

void writeMods(Pack& pack) {
    // The mod list sits in the working folder; an empty one enables nothing.
    pack.write("modsList.txt", "", AssetType::Text);
    pack.write("mods/modsList.txt", "", AssetType::Text);
    pack.write("mods/custom_notetypes/Poison Note.lua",
               "-- Poison notes: hitting one counts as a miss and costs health; letting it pass is safe.\n"
               "function onCreate()\n"
               "\tfor i = 0, getProperty('unspawnNotes.length') - 1 do\n"
               "\t\tif getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Poison Note' then\n"
               "\t\t\tsetPropertyFromGroup('unspawnNotes', i, 'texture', 'POISONNOTE_assets')\n"
               "\t\t\tsetPropertyFromGroup('unspawnNotes', i, 'hitCausesMiss', true)\n"
               "\t\t\tif getPropertyFromGroup('unspawnNotes', i, 'mustPress') then\n"
               "\t\t\t\tsetPropertyFromGroup('unspawnNotes', i, 'ignoreNote', true)\n"
               "\t\t\tend\n"
               "\t\tend\n"
               "\tend\n"
               "end\n"
               "\n"
               "function noteMiss(id, direction, noteType, isSustainNote)\n"
               "\tif noteType == 'Poison Note' then\n"
               "\t\tsetProperty('health', getProperty('health') - 0.1)\n"
               "\tend\n"
               "end\n",
               AssetType::Text);
    pack.write("mods/custom_events/Flash Camera.txt",
               "Flashes the game camera.\nValue 1: colour as RRGGBB (default FFFFFF).\nValue 2: length in seconds (default 0.5).",
               AssetType::Text);
    pack.write("mods/custom_events/Flash Camera.lua",
               "-- Flashes the game camera in a colour for a while.\n"
               "function onEvent(name, value1, value2)\n"
               "\tif name == 'Flash Camera' then\n"
               "\t\tlocal colour = value1 ~= '' and value1 or 'FFFFFF'\n"
               "\t\tlocal length = tonumber(value2) or 0.5\n"
               "\t\tcameraFlash('game', colour, length, true)\n"
               "\tend\n"
               "end\n",
               AssetType::Text);
}

}  // namespace

void addModJobs(std::vector<Job>& jobs) { jobs.push_back({"mods", writeMods}); }

}  // namespace contentgen
