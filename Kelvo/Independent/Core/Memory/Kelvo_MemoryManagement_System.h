#pragma once
// The main heap's creation. Every source unit that includes the engine's memory header holds one
// instance; the first one constructed (in the first static initialiser, before main) builds the heap.
// The general allocator runs the same one-shot at its first request, which may come earlier still:
// the runtime's own start-up can reach operator new before any of the engine's initialisers.

class Kelvo_MemoryManagement_System
{
public:
	Kelvo_MemoryManagement_System() { CreateMainHeap(); }

	// Builds the main heap the first time it is called; later calls do nothing.
	static void CreateMainHeap();

private:
	static void Platform_Initialise();
	static void Platform_Shutdown();
};
