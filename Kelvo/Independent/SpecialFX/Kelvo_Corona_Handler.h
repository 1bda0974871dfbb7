#pragma once
// The pool of dynamic coronas, named by handles. The handle -1, or one freed, names none; a freed slot
// is taken again by the next corona made.
#include <optional>
#include <vector>

#include "Kelvo/Independent/SpecialFX/Kelvo_Corona.h"

class Kelvo_Corona_Handler
{
public:
	// A new corona with these settings; its handle.
	int CreateCorona(const Kelvo_Corona& xSettings);
	// A new corona with the settings of the one named (-1 when it names none).
	int CopyCorona(int iHandle);
	// Frees the corona and sets the caller's handle to -1.
	void DestroyCorona(int& riHandle);
	Kelvo_Corona* GetCorona(int iHandle);
	u32 GetNumberOfCoronas() const;
	void Reset() { m_axCoronas.clear(); }

private:
	std::vector<std::optional<Kelvo_Corona>> m_axCoronas;
};

class Kelvo_Corona_System
{
public:
	// The dynamic coronas are not drawn yet: the special effects' calls do nothing, and the pool is
	// kept by its owners.
	static void Initialise() {}
	static void Reset() {}
	static void Shutdown() {}
	static void Render() {}

	static Kelvo_Corona_Handler s_xHandler;
};
