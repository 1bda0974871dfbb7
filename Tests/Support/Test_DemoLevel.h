#pragma once
// The demo disc's level as the build makes it, for the in-process runs over the real level start.
class Test_Disc;

// Copies the built disc's level (Envs/Demo.wii) and every picture under its graphics folder onto the
// test's disc, and makes that level the settings' level.
void Test_UseDemoLevel(const Test_Disc& rxDisc);
