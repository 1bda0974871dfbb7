#pragma once
// The engine's glue to the platform's HOME-button menu. While the menu is active the game keeps
// running but every controller's keys read 0.0 (Kelvo_Wii_Controller checks IsActive). The graphics
// layer starts and stops it, feeds it the remotes last in each frame's begin and draws it first in the
// frame's end. Least form: the menu itself (opening, drawing, closing) is not built yet, so it stays
// closed and these calls do nothing.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_Wii_HomeButtonMenu
{
public:
	// m_uState: bits 0 to 14 the menu state, bit 15 the forbidden flag (a prohibited icon shows in
	// place of the menu; nothing sets it).
	enum STATE : u32
	{
		STATE_CLOSED = 0,
		STATE_OPENING = 1,
		STATE_CLOSING = 2,
		STATE_OPEN = 3,
		STATE_MASK = 0x7FFF,
		STATE_FORBIDDEN = 0x8000,
	};

	static void Initialise();
	static void Shutdown();
	static void ProcessController();
	static void Render();

	// Opening, open or closing.
	static bool IsActive() { return (m_uState & STATE_MASK) != 0; }

	static u32 m_uState;
};
