#pragma once
// Where the test programs find the source tree (goldens, the README), the build tree (the built demo
// disc, scratch folders) and the game's executable. The paths are compiled into Test_Paths.cpp alone,
// so that no other test source carries a work tree's absolute path on its command line and a shared
// compiler cache serves the same test file in every work tree.
const char* Test_SourceDir();
const char* Test_BinaryDir();
const char* Test_Executable();
