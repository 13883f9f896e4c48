// The real GEDCOM files are kept beside the project, not in it; a test that
// reads them skips, naming the folder, in a clone that has none.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

// Declares `samples`, the folder of real GEDCOM files, or skips the test.
// The argument is the name it declares, so it cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define RW_SAMPLES_OR_SKIP(samples)                     \
  const std::string samples = ::rw::test::SamplesDir(); \
  if (!std::filesystem::is_directory(samples))          \
  GTEST_SKIP() << "no sample GEDCOM files: the folder " << samples << " is missing"
// NOLINTEND(bugprone-macro-parentheses)
