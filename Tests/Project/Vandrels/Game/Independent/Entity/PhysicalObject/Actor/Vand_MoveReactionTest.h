#pragma once
// The damage reactions over a client actor: the table entries they play mapped to clips of known
// lengths (each entry N to a clip "eN" of 0.5 s; the dazed loop, 46, a second), a server twin at the
// owner's GUID, and frames of the moves with the model's clock.
#include <cstring>
#include <string>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable.h"
#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_MoveTest.h"

class Vand_MoveReactionTest : public Vand_MoveTest
{
public:
	static constexpr u32 kauEntries[] = {25, 36, 37, 38, 39, 41, 45, 46, 47, 51, 52, 60, 63};
	static u32 Clip(u32 uEntry) { return Kelvo_GetHashID(("e" + std::to_string(uEntry)).c_str()); }

protected:
	void SetUp() override
	{
		Vand_MoveTest::SetUp();
		std::vector<Tool_HierarchyWriter::Anim> axClips;
		Kelvo_AnimTable* pxTable = Kelvo_AnimTable_System::s_xHandler.GetTable(kuTable);
		for (u32 uEntry : kauEntries)
		{
			axClips.push_back(Test_AnimationRig::Clip("e" + std::to_string(uEntry), {{{0, 0}}}, uEntry == 46 ? 1.0f : 0.5f));
			pxTable->WriteEntry(0, uEntry, 0, Clip(uEntry));
		}
		m_pxRig->Load(axClips);
	}
	// Frames of dt seconds: the model's clock, then the moves.
	static void Frames(Owner& rxOwner, int iFrames, f32 dt = 0.1f)
	{
		Kelvo_Timers::s_fGameTime = dt;
		for (int i = 0; i < iFrames; ++i)
		{
			if (Kelvo_Animation* pxModel = rxOwner.GetModelAnimation())
				pxModel->UpdateTimers(Kelvo_Timers::s_fGameTime, true);
			rxOwner.Moves().Update();
		}
	}
	static const char* Current(Owner& rxOwner)
	{
		const Vand_Move* pxMove = rxOwner.Moves().GetCurrentMove();
		return pxMove ? pxMove->GetName() : "-";
	}
	// The start message of a damage reaction: forced, with the hit's direction.
	static std::vector<u8> HitStart(const char* szMove, const Kelvo_Vector_3& d)
	{
		std::vector<u8> auc = StartPayload(Kelvo_GetHashID(szMove), true);
		const f32 af[3] = {d.x, d.y, d.z};
		for (u32 i = 0; i < 3; ++i)
		{
			u32 u;
			std::memcpy(&u, &af[i], 4);
			for (u32 b = 0; b < 4; ++b)
				auc[12 + 4 * i + b] = u8(u >> (24 - 8 * b));
		}
		return auc;
	}
};
