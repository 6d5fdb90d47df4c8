#pragma once
// The library's one piece of module-wide state: the stroke template table.
// Empty when the library loads, filled by TSS_InitVorlane, emptied by
// TSS_FreeVorlane. Read and written without a lock: the host calls the
// library from one thread at a time.

#include <string>

#include "kernel/StrokeKeyPointMap.h"

StrokeKeyPointMap* ModuleKeyPointMap();

// The template file beside a host executable at exePath:
// <folder>/vorlane/strokeKeyPt_73.txt; empty when exePath has no folder.
std::string TemplateFilePath(const std::string& exePath);

// Merges the template file beside exePath into the table; without a folder
// in exePath, or without the file, the table stays as it was.
void LoadTemplatesBeside(const std::string& exePath, StrokeKeyPointMap* table);
