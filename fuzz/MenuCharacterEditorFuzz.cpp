// A menu-character file chosen in the menu character editor: checked for its
// required keys, read through the accessors the preview and the fields use,
// moved by the offset keys, given a save name from a typed image field (the
// input's first line), then written back.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "MenuCharacter.h"
#include "core/Json.h"
#include "editors/EditorFileDialog.h"
#include "editors/MenuCharacterEditorState.h"

FUZZ_TARGET(menucharactereditor) {
    FuzzSupport::Sandbox sandbox;
    const std::string_view input = FuzzTargets::text(data, size);
    const std::size_t cut = input.find('\n');
    const std::string typed(input.substr(0, cut == std::string_view::npos ? 0 : cut));
    const std::string_view json = cut == std::string_view::npos ? input : input.substr(cut + 1);
    (void)MenuCharacterEditorState::suggestedFileName(typed);
    Value file = Json::parseOrNull(json, "menucharactereditor");
    if (!EditorFileDialog::hasRequiredKeys(file, MenuCharacterEditorState::requiredKeys())) return;

    (void)MenuCharacter::readFlipX(file);
    (void)MenuCharacter::readScale(file);
    (void)MenuCharacterEditorState::offsetText(file);
    const int steps[] = {1, 10, -1, -10};
    for (int i = 0; i < 8; ++i) MenuCharacterEditorState::movePosition(file, static_cast<std::size_t>(i % 2), steps[i % 4]);
    (void)MenuCharacterEditorState::offsetText(file);
    (void)Json::stringify(file, "\t");
}
