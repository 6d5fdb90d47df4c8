// The stroke template file, read as TSS_InitVorlane reads it. Each line
// replaces its class's list, so loading the same file twice must give the
// same table.

#include <map>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "kernel/CurveTool.h"

VORLANE_FUZZ_TARGET("template-file") {
  const std::string path = WriteScratchFile("strokeKeyPt_73.txt", data, size);
  StrokeKeyPointMap table;
  CurveTool::LoadStrokeKeyPoints(path, &table);
  StrokeKeyPointMap again = table;
  CurveTool::LoadStrokeKeyPoints(path, &again);
  FUZZ_CHECK(again == table, "a second load of the same file changed the table");
  for (const auto& entry : table) {
    std::map<int, int> counts;
    CurveTool::PartCountsFromKeyPoints(&entry.second, &counts);
    for (const auto& count : counts) FUZZ_CHECK(count.second >= 0, "negative part count");
  }
  CurveTool::FreeStrokeKeyPoints(&table);
  FUZZ_CHECK(table.empty(), "freed table not empty");
  return 0;
}
