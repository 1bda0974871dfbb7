/*
 * Answers each path from a macro that the build defines.
 */
#include "Tests/Support/Test_Paths.h"

const char* Test_SourceDir() { return VANDRELS_SOURCE_DIR; }
const char* Test_BinaryDir() { return VANDRELS_BINARY_DIR; }
const char* Test_Executable() { return VANDRELS_EXE; }
