// Module start and stop: reading and releasing the stroke template table.

#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "platform/ModulePath.h"
#include "vorlane/vorlane.h"

extern "C" VORLANE_API int TSS_InitVorlane() {
  // The data folder sits beside the host's executable, not beside this
  // library. Without a readable path the table stays as it was.
  LoadTemplatesBeside(platform::ExecutablePath(), ModuleKeyPointMap());
  return 0;
}

extern "C" VORLANE_API int TSS_FreeVorlane() {
  CurveTool::FreeStrokeKeyPoints(ModuleKeyPointMap());
  return 0;
}
