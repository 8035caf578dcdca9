#include "StageData.h"

std::optional<std::string> StageData::forceNextDirectory;
