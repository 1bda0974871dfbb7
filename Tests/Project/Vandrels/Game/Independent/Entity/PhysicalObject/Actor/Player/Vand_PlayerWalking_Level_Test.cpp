// A character walking in a running level: the owner's stick turns it and walks or runs it at its
// clips' root speed along the input heading, through the real moves, dynamics and physics world, and
// it stands again when the stick is let go. Its table is the character fixture's with a walk (entry
// 11, 2 m/s) and a run (entry 12, 5 m/s) of its own.
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"

#include <cmath>

#include "Kelvo/Independent/Animation/Kelvo_AnimTable_System.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"

namespace
{
typedef Kelvo_Vector_3 V;
typedef Tool_CharacterFixture Fixture;
constexpr f32 kfPi = 3.14159265f;
constexpr const char* kszTable = "walking_table";
constexpr f32 kfWalkSpeed = 2.0f, kfRunSpeed = 5.0f;
// The clips' own numbers (names "<skin>_<n>"), apart from the fixture's entries.
constexpr u32 kuWalkClip = 211, kuRunClip = 212;

// The fixture's entries but 11 and 12, which are the walk and the run.
void WriteWalkingTable(Tool_ChunkWriter& rxFile)
{
	const std::string xSkin = Fixture::kszSkin;
	Tool_HierarchyWriter::WriteAnim(rxFile, 14, Fixture::Clip(xSkin, {kuWalkClip, 1.0f, kfWalkSpeed * 1.0f, false}));
	Tool_HierarchyWriter::WriteAnim(rxFile, 14, Fixture::Clip(xSkin, {kuRunClip, 0.6f, kfRunSpeed * 0.6f, false}));
	std::vector<Tool_AnimTableWriter::ActorEntry> axTable;
	for (const Fixture::Entry& rxEntry : Fixture::Entries())
		if (rxEntry.m_uEntry != 11 && rxEntry.m_uEntry != 12)
			axTable.push_back({rxEntry.m_uEntry, Kelvo_GetHashID(Fixture::ClipName(xSkin, rxEntry.m_uEntry).c_str())});
	axTable.push_back({11, Kelvo_GetHashID(Fixture::ClipName(xSkin, kuWalkClip).c_str())});
	axTable.push_back({12, Kelvo_GetHashID(Fixture::ClipName(xSkin, kuRunClip).c_str())});
	Tool_AnimTableWriter::WriteATBL(rxFile, 5, Kelvo_GetHashID(kszTable), std::nullopt, 0,
									Tool_AnimTableWriter::ActorPage(axTable));
}

f32 Flat(const V& x) { return std::sqrt(x.x * x.x + x.z * x.z); }
} // namespace

class Vand_PlayerWalking : public Vand_PlayerLevelTest
{
protected:
	// Tovik at the origin facing +Z, owned by local player 1000, active, wearing the walking table,
	// settled on the floor.
	Vand_ClientEntity_Player& StartTovik()
	{
		StartPlayers({{0, kusTovik, V(0.0f, 0.0f, 0.0f), 0.0f}}, 1, WriteWalkingTable);
		Frames(1);
		HandToOwners();
		Activate(2000);
		Vand_ClientEntity_Player& rxTovik = *Client(2000);
		rxTovik.m_pxAnimTable = Kelvo_AnimTable_System::s_xHandler.GetTable(Kelvo_GetHashID(kszTable));
		Frames(30);
		return rxTovik;
	}
	static u32 PlayingClip(const Vand_ClientEntity_Player& rxPlayer)
	{
		const Kelvo_AnimationController_Animation* pxController = rxPlayer.GetCurrentAnimationController();
		return pxController ? pxController->m_uAnimationHash : 0;
	}
	static u32 Clip(u32 uNumber) { return Kelvo_GetHashID(Fixture::ClipName(Fixture::kszSkin, uNumber).c_str()); }
	static V Feet(const Vand_ClientEntity_Player& rxPlayer) { return rxPlayer.m_pxDynamicObject->GetPosition(); }
};

// The stick half pushed walks at the walk clip's 2 m/s along the input heading, fully pushed runs at
// the run clip's 5 m/s, the heading turning to the input; let go, the character stands where it is.
TEST_F(Vand_PlayerWalking, TheStickWalksAndRunsAtTheClipsRootSpeedAlongTheInput)
{
	Vand_ClientEntity_Player& rxTovik = StartTovik();
	ASSERT_NE(rxTovik.m_pxAnimTable, nullptr);
	ASSERT_NE(rxTovik.m_pxDynamicObject, nullptr) << "the first client update set up the body";
	EXPECT_EQ(rxTovik.m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_ACTOR);
	EXPECT_EQ(PlayingClip(rxTovik), Clip(0)) << "idle";
	const V xStart = Feet(rxTovik);
	EXPECT_NEAR(Flat(xStart), 0.0f, 1e-3f);

	const struct
	{
		Kelvo_Vector_2 m_xStick;
		u32 m_uClip;
		f32 m_fSpeed;
		const char* m_szWhat;
	} axLegs[] = {
		{Kelvo_Vector_2(0.0f, 0.5f), kuWalkClip, kfWalkSpeed, "walk forwards"},
		{Kelvo_Vector_2(0.0f, 1.0f), kuRunClip, kfRunSpeed, "run forwards"},
		{Kelvo_Vector_2(0.6f, 0.0f), kuWalkClip, kfWalkSpeed, "walk to the side"},
		{Kelvo_Vector_2(0.0f, 0.0f), 0, 0.0f, "stand"},
	};
	for (const auto& c : axLegs)
	{
		Controls(0).m_xDirection = c.m_xStick;
		// Half a second to turn and tween in, then one second measured.
		Frames(30);
		const V xFrom = Feet(rxTovik);
		Frames(60);
		const V xMoved = Feet(rxTovik) - xFrom;
		EXPECT_EQ(PlayingClip(rxTovik), Clip(c.m_uClip)) << c.m_szWhat;
		EXPECT_NEAR(Flat(xMoved), c.m_fSpeed, 0.1f * c.m_fSpeed + 0.01f) << c.m_szWhat;
		EXPECT_NEAR(xMoved.y, 0.0f, 0.01f) << c.m_szWhat << ": on the floor";
		if (c.m_fSpeed == 0.0f)
			continue;
		// The input is the stick seen from the camera, which turns to follow the character: the last
		// frames' steps (the physics steps at 50 Hz) are along the input of then, and the heading a little
		// behind a turning one.
		const V xInput = rxTovik.m_xWorldspaceControlDir;
		const V xLast = Feet(rxTovik);
		Frames(3);
		const V xStep = Feet(rxTovik) - xLast;
		ASSERT_GT(Flat(xStep), 0.0f) << c.m_szWhat;
		EXPECT_NEAR((xStep.x * xInput.x + xStep.z * xInput.z) / Flat(xStep), 1.0f, 2e-3f) << c.m_szWhat << ": along the input";
		EXPECT_NEAR(std::remainder(rxTovik.m_fOrientY - rxTovik.m_fControlOrientY, 2.0f * kfPi), 0.0f, 0.05f)
			<< c.m_szWhat << ": facing the input";
	}
	EXPECT_GT(rxTovik.m_fFidgetTimer, 0.9f) << "standing counts towards a fidget";
}
