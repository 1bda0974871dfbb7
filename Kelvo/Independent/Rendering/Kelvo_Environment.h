#pragma once
// An environment: a named static world of modules (their regions and flags, index = module index) and
// a table of start positions. The environment system's tree owns it; its module list comes from the
// level's EMOD chunk (which marks it Valid), its start positions from the STPS chunks. The two
// region masks gather, per drawn frame, the regions that the cameras' modules require and those of
// the modules that became visible.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Matrix_3x3.h"
#include "Kelvo/Independent/Rendering/Kelvo_Environment_Module.h"

struct Kelvo_Environment_StartPosition
{
	Kelvo_Vector_3 Position;
	Kelvo_Matrix_3x3 Orientation;
	s32 TeamNumber;

	// A fresh entry: 0.2 above the origin (y -0.2, up being -Y), unturned, team 0.
	static Kelvo_Environment_StartPosition Fresh();
};

class Kelvo_Environment
{
public:
	Kelvo_Environment() = default;
	// Releases the module array, the start positions and the name.
	~Kelvo_Environment();
	// The tree stores environments by value: a new one is moved into its node.
	Kelvo_Environment(Kelvo_Environment&& rxOther) noexcept;
	Kelvo_Environment(const Kelvo_Environment&) = delete;
	Kelvo_Environment& operator=(const Kelvo_Environment&) = delete;

	// Grows the table to uCount entries: the entries it held keep their data, the new ones are fresh.
	void GrowStartPositions(u32 uCount);
	// Takes a new module array of iCount entries (its ownership), freeing the one it replaces.
	void ReplaceModules(Kelvo_Environment_Module* pxModules, s32 iCount);

	Kelvo_String Name;
	s32 NumberOfModules = 0;
	Kelvo_Environment_Module* Modules = nullptr;
	s32 NumberOfStartPositions = 0;
	Kelvo_Environment_StartPosition* StartPositions = nullptr;
	bool Valid = false;
	u32 m_uReqdRegionsThisFrame = 0;
	u32 m_uVisRegionsThisFrame = 0;
};
