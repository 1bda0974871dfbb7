#pragma once
// The debug-information overlay. It comes with its own issue; until then a level starts, updates,
// draws and ends it without anything to show.
class Vand_DebugInfo_System
{
public:
	static void Initialise() {}
	static void Shutdown() {}
	static void Update() {}
	static void Render() {}
};
