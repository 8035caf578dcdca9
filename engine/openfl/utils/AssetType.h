#pragma once
// The kinds of asset Assets::exists can ask for (by file extension).
enum class AssetType { NONE, IMAGE, SOUND, MUSIC, TEXT, FONT, BINARY };
