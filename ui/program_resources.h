#pragma once

namespace cluewright::ui {

// Registers the program's icons and pictures. They live in the static ui library, so nothing
// would pull them into a program unless they are asked for. Safe to call more than once.
void InitProgramResources();

}  // namespace cluewright::ui
