#pragma once
// The GUI menu system's page table.

class Kelvo_GUIMenu_System
{
public:
	static void Initialise();
	static void Reset();
	static void Shutdown();
};
