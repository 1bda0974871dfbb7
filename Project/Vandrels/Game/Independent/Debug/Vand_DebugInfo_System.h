#pragma once
// The debug-information overlay's front: a level starts, updates, draws and ends it. The overlay's
// pages come later; until then there is nothing to show.
class Vand_DebugInfo_System
{
public:
	static void Initialise() {}
	static void Shutdown() {}
	static void Update() {}
	static void Render() {}
};
