#pragma once
// Blend modes by the names scripts use (the modes are the renderer's own).
#include <string>

#include "render/BlendMode.h"

namespace BlendModes {
// "add", "multiply"... (case-insensitive); unknown names give NORMAL.
BlendMode fromName(const std::string& name);
std::string name(BlendMode mode);
// Out-of-range codes give NORMAL.
BlendMode fromCode(int code);
}  // namespace BlendModes
