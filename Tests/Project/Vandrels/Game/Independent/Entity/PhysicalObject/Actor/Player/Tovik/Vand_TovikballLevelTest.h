#pragma once
// Tovik rolling in a running level (the players' level fixture): Tovik on the floor with the ball
// upgrade and calories, the rolling sounds known, the ball button pressed through both halves; a
// skinned or bare target to hit, and a recorder of the damage messages the server entities receive.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Network/Kelvo_Message.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Storage.h"
#include "Project/Vandrels/Game/Independent/Damage/Vand_Msg_Damage.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ClientEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Tovik/Vand_ServerEntity_Tovik.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerLevelTest.h"
#include "Tools/Lib/Tool_AnimTableWriter.h"
#include "Tools/Lib/Tool_CharacterFixture.h"
#include "Tools/Lib/Tool_ChunkWriter.h"
#include "Tools/Lib/Tool_HierarchyWriter.h"
#include "Tools/Lib/Tool_ModelMeshWriter.h"

namespace Vand_TovikballLevel
{
typedef Kelvo_Vector_3 V;

// A client physical object standing at a place, wearing the character fixture's skin or none.
class Target : public Vand_ClientEntity_PhysicalObject
{
public:
	Target(u32 uGuid, const V& xAt, bool bSkin) : Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_PhysicalObject(uGuid)
	{
		if (bSkin)
			GetShapeInstance().SetAnimationPointer(new Kelvo_Animation(Tool_CharacterFixture::kszSkin));
		Kelvo_Entity_Renderable::TeleportTo(xAt, Kelvo_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
	}
	void Render() override {}
};

// The damage messages delivered to server entities while recording.
inline std::vector<std::pair<u32, Vand_Msg_Damage>> g_axDamage;
inline bool RecordDamage(const Kelvo_Message* pxMsg)
{
	if (pxMsg->GetMsgID() == Vand_Msg_Damage::MSG_ID && pxMsg->GetDataSize() >= sizeof(Vand_Msg_Damage))
		g_axDamage.push_back({pxMsg->To, *static_cast<const Vand_Msg_Damage*>(pxMsg->GetData())});
	return false;
}

// A form table's clip: "helium_<row>_<layer>" or "gummi_<row>_<layer>".
inline std::string FormClip(const char* szForm, u32 uRow, u32 uLayer)
{
	return std::string(szForm) + "_" + std::to_string(uRow) + "_" + std::to_string(uLayer);
}

// The form model of any costume but the named three ("TovikBall", 43 bones of radius 0.4, so that the
// soft ball is made too), the three helium and three gummi attachment skins, and both form tables of
// four layers: a half-second clip of one key at each row and layer.
inline void WriteFormModels(Tool_ChunkWriter& rxOut)
{
	typedef Tool_HierarchyWriter H;
	H::Skin xBall;
	xBall.m_xName = "TovikBall";
	xBall.m_axBones.push_back(H::Bone{});
	for (const Kelvo_Vector_3& rx : Tool_ModelMeshWriter::BallPoints(0.4f))
		xBall.m_axBones.push_back({0, rx, Kelvo_Quat(0, 0, 0, 1), -1, {}});
	H::WriteSkin(rxOut, xBall);
	for (u32 uHash : {0xF634C3E1u, 0xF631C791u, 0xF631C797u, 0x12D28CD0u, 0x12CF9080u, 0x12CF9086u})
	{
		H::Skin xSkin;
		xSkin.m_xName = H::NameWithHash("s_", uHash);
		xSkin.m_axBones = {H::Bone{}};
		H::WriteSkin(rxOut, xSkin);
	}
	const struct
	{
		const char* m_szForm;
		u32 m_uTable, m_uRows;
	} axTables[] = {{"helium", Vand_ClientEntity_Tovik::kuHeliumAnimTableHash, 13},
					{"gummi", Vand_ClientEntity_Tovik::kuGummiAnimTableHash, 32}};
	constexpr u32 kuLayers = 4;
	for (const auto& rxTable : axTables)
	{
		Tool_AnimTableWriter::Page xPage;
		xPage.m_iPrimaryStates = s32(rxTable.m_uRows);
		xPage.m_iSecondaryStates = s32(kuLayers);
		for (u32 uRow = 0; uRow < rxTable.m_uRows; ++uRow)
			for (u32 uLayer = 0; uLayer < kuLayers; ++uLayer)
			{
				const std::string xName = FormClip(rxTable.m_szForm, uRow, uLayer);
				xPage.m_auHashes.push_back(Kelvo_GetHashID(xName.c_str()));
				xPage.m_aucFlags.push_back(0);
				H::Anim xClip;
				xClip.m_xName = xName;
				xClip.m_fDuration = 0.5f;
				xClip.m_axTracks = {H::Track{{{0.0f, Kelvo_Quat(0, 0, 0, 1), Kelvo_Vector_3(0, 0, 0)}}}};
				H::WriteAnim(rxOut, 14, xClip);
			}
		Tool_AnimTableWriter::WriteATEX(rxOut, 1, rxTable.m_uTable, xPage.m_iPrimaryStates, xPage.m_iSecondaryStates,
										{xPage});
	}
}
} // namespace Vand_TovikballLevel

class Vand_Tovikball : public Vand_PlayerLevelTest
{
protected:
	typedef Kelvo_Vector_3 V;
	typedef Vand_ClientEntity_Tovik ClientTovik;
	typedef Vand_ServerEntity_Tovik ServerTovik;
	static constexpr u32 kuJumpSound = 0xC55220ED, kuLandingSound = 0xC552BEAA, kuStartOfRollSound = 0x563CF79F;
	static constexpr u32 kuEnterSound = 0x97D3C0BF, kuLeaveSound = 0xA9493AEE;

	static f32 Flat(const V& x) { return std::sqrt(x.x * x.x + x.z * x.z); }

	void TearDown() override
	{
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_PlayerLevelTest::TearDown();
	}
	// Tovik at the origin facing +Z, owned by 1000, with the ball upgrade, 1000 calories and the
	// sound events of the roll known; settled on the floor.
	// Where he stands and what else the level holds can be given.
	ClientTovik& StartTovik(const V& xAt = V(0.0f, 0.0f, 0.0f), const std::function<void(Tool_ChunkWriter&)>& fnMore = {})
	{
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = PlayerUpgradeFlagsUnion::kuTovikballPermitted;
		StartPlayers({{0, kusTovik, xAt, 0.0f}}, 1, fnMore);
		for (u32 uHash : {kuJumpSound, kuLandingSound, kuStartOfRollSound, kuEnterSound, kuLeaveSound})
		{
			auto* pxEvent = new Kelvo_Sound_Event("tovik_ball_event");
			pxEvent->m_uHashID = uHash;
			Kelvo_Sound_Event_Storage::s_xHandler.AddEventToTree(*pxEvent);
		}
		Frames(1);
		m_pxServer = dynamic_cast<ServerTovik*>(Server(2000));
		m_pxClient = dynamic_cast<ClientTovik*>(Client(2000));
		EXPECT_NE(m_pxServer, nullptr);
		EXPECT_NE(m_pxClient, nullptr);
		m_pxServer->m_fTovikCalories = 1000.0f;
		m_pxServer->m_iTovikballToggleControl = 1;
		Frames(20);
		return *m_pxClient;
	}
	// One frame with the ball button down, then let go: the server's change reaches the client.
	void PressBall()
	{
		Controls(0).m_uControlFlags |= Vand_Player_ControlData::kuTovikball;
		Frames(1);
		Controls(0).m_uControlFlags &= ~Vand_Player_ControlData::kuTovikball;
		Frames(2);
	}
	u32 PlayedCount(u32 uHash) const
	{
		u32 uCount = 0;
		for (const Test_SoundRequests::Played& rx : m_xSounds.m_axPlayed)
			uCount += rx.m_bEvent && rx.m_uID == uHash ? 1 : 0;
		return uCount;
	}
	V Velocity() const
	{
		V xLinear, xAngular;
		m_pxClient->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
		return xLinear;
	}

	ServerTovik* m_pxServer = nullptr;
	ClientTovik* m_pxClient = nullptr;
	u32 m_uSavedUpgrades = 0;
};

