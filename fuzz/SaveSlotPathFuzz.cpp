// The save-slot path check of script slots: any folder and name (split at
// the first NUL byte of the input) are refused or give a folder that stays
// below the save storage and a name that is one plain file name.
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "Paths.h"

namespace {

bool holdsAny(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

FUZZ_TARGET(saveslotpath) {
    FuzzSupport::Sandbox sandbox;
    std::string_view input = FuzzTargets::text(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view folder = input.substr(0, split);
    const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    auto slot = Paths::confineSaveSlot(folder, name);
    if (!slot) return;
    // The name: one segment, no separator, drive mark or character a file
    // name cannot hold, never a step up or in place.
    if (slot->name.empty() || slot->name == "." || slot->name == ".." || holdsAny(slot->name, "/\\:<>\"|?*"))
        std::abort();
    // The folder: relative, no drive mark, no step up, no empty segment.
    const std::string& f = slot->folder;
    if (!f.empty() && (f.front() == '/' || f.back() == '/')) std::abort();
    if (holdsAny(f, "\\:<>\"|?*")) std::abort();
    std::size_t start = 0;
    while (!f.empty() && start <= f.size()) {
        std::size_t end = f.find('/', start);
        std::string_view segment = std::string_view(f).substr(start, end == std::string::npos ? end : end - start);
        if (segment.empty() || segment == "." || segment == "..") std::abort();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (char c : f + slot->name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
}
