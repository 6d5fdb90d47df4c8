#pragma once
// The module's template table is one for the whole process: a test that
// installs templates of its own puts back what was there when it ends.

#include <gtest/gtest.h>

#include "BundledGlyphs.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"

class ModuleTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = *ModuleKeyPointMap(); }
  void TearDown() override { *ModuleKeyPointMap() = saved_; }
  // The bundled template file, read as the module reads it.
  static void InstallBundledTemplates() {
    ModuleKeyPointMap()->clear();
    CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), ModuleKeyPointMap());
  }

 private:
  StrokeKeyPointMap saved_;
};

template <typename Param>
class ModuleTemplatesParamTest : public ModuleTemplatesTest, public ::testing::WithParamInterface<Param> {};
