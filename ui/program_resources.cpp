#include "program_resources.h"

#include <QtGlobal>

// The macro must be used outside any namespace.
static void RegisterResources() { Q_INIT_RESOURCE(cluewright); }

namespace cluewright::ui {

void InitProgramResources() { RegisterResources(); }

}  // namespace cluewright::ui
