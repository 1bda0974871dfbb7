#pragma once
// Beams of light between two points, taken from a pool of 64 and named by id. A beam made by a
// cutscene advances by the time the cutscene gives it rather than by the frame's. Message 112 starts a
// beam; until the beams are drawn the message is accepted and dropped, and the pool keeps what was
// made: its ends, template and the time given.
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_3.h"
#include "Kelvo/Independent/SpecialFX/Kelvo_Beam_Template.h"

class Kelvo_Message;

class Kelvo_Beam
{
public:
	u32 m_uID = 0;
	bool m_bActive = false;
	Kelvo_Vector_3 m_xFrom = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Vector_3 m_xTo = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	Kelvo_Beam_Template m_xTemplate;
	// Seconds given by the beam's owner, not yet spent.
	f32 m_fTimesliceOverride = 0.0f;
};

class Kelvo_Beam_System
{
public:
	static constexpr u32 kuMaxBeams = 64;

	static void HandleMessage(const Kelvo_Message* pxMsg);
	// A beam from the pool; none when all 64 are active, when the template has no tile (handle -1) or
	// when the points are less than 0.001 apart.
	static Kelvo_Beam* CreateBeam(const Kelvo_Vector_3& xFrom, const Kelvo_Vector_3& xTo, const Kelvo_Beam_Template& xTemplate);
	// Adds the seconds (a negative amount counts as 0) to the beam's time; nothing for id 0 or an id no
	// active beam has.
	static void SetTimesliceForBeam(u32 uID, f32 fSeconds);
	// Gives the beam back to the pool; nothing for id 0 or an id no active beam has.
	static void DeallocateBeam(u32 uID);
	static Kelvo_Beam* GetBeamByID(u32 uID);
	static u32 GetNumberOfActiveBeams();
	// The pool emptied, and the game's hooks; beams are not updated or drawn yet.
	static void Initialise() { Project_Initialise(); }
	static void Reset();
	static void Shutdown();
	static void Update() {}
	static void Render() {}

	// The game's hooks (the game defines them).
	static void Project_Initialise();
	static void Project_Reset();
	static void Project_Shutdown();

private:
	static Kelvo_Beam s_axBeams[kuMaxBeams];
	static u32 s_uNextID;
};
