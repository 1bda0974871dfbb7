#pragma once
// Blueprints: entity templates by type.

class Kelvo_Blueprint_System
{
public:
	static void Initialise();
	static void Shutdown();
};
