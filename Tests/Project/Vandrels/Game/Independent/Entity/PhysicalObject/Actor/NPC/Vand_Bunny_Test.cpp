// The bunny over the real message layer, both halves together: the server bunny made with its head,
// its twin made by its classification's client row from the first client update, and a scripted
// timeline of frames of fixed game time: the death, the shatter, the shattered idle, the reform and
// the health and movement it gives back; the head taken while it lies shattered; a deactivate during
// the shatter; a twin whose shatter animations are missing; and what the white rabbit plays.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_Hierarchy_System.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Entity.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Network/Kelvo_Network.h"
#include "Kelvo/Independent/Physics/Kelvo_Physics_Object.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Moves/Vand_NPC_Move_BunnyAttack.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_Bunny.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Bunny.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Message_Actor_ClientUpdate.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PickupObject/Vand_ServerEntity_PickupObject.h"
#include "Project/Vandrels/Game/Independent/Entity/Vand_Entity_System.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_ActorTest.h"
#include "Tests/Support/Test_AnimationRig.h"
#include "Tools/Lib/Tool_HierarchySamples.h"

namespace
{
typedef Vand_ServerActor_Bunny Server;
typedef Vand_ClientActor_Bunny Client_Bunny;
typedef Kelvo_Vector_3 V;
constexpr u32 kuBunny = 700;

class Vand_Bunny : public Vand_ActorTest
{
protected:
	void SetUp() override
	{
		Vand_ActorTest::SetUp();
		Kelvo_Camera::SetCameraIndex(0);
		Kelvo_Camera::SetNumberOfCameras(1);
		m_uSavedFrame = Kelvo_Timers::s_uFrameNumber;
		m_pxRig = new Test_AnimationRig;
		Tool_ChunkWriter xFile;
		for (u32 uModel : Client_Bunny::kauShatterModel)
			Tool_HierarchyWriter::WriteSkin(xFile, Tool_HierarchySamples::RigSkin(Tool_HierarchyWriter::NameWithHash("m_", uModel)));
		m_xModels.Load(xFile);
		AddBlocks(1);
	}
	void TearDown() override
	{
		Kelvo_Hierarchy_System::s_pxPos = nullptr;
		Kelvo_Hierarchy_System::s_pxOri = nullptr;
		Kelvo_Hierarchy_System::s_pxSkin = nullptr;
		Kelvo_Hierarchy_System::s_pxTweenStorage = nullptr;
		Vand_ActorTest::TearDown();
		delete m_pxRig;
		Kelvo_Timers::s_uFrameNumber = m_uSavedFrame;
	}

	// The shatter clip (1 s), the idle (5 s, so that its 3 s limit comes first) and the four code-flag
	// animations.
	void LoadShatterAnimations()
	{
		const auto Clip = [](u32 uHash, f32 fDuration) {
			return Test_AnimationRig::Clip(Tool_HierarchyWriter::NameWithHash("a_", uHash), {{{0, 0}}}, fDuration);
		};
		std::vector<Tool_HierarchyWriter::Anim> axClips = {Clip(Client_Bunny::kuAnimShatter, 1.0f), Clip(Client_Bunny::kuAnimShatterIdle, 5.0f)};
		for (int i = 0; i < 2; ++i)
		{
			axClips.push_back(Clip(Client_Bunny::kauCodeFlagAnimAlert[i], 1.0f));
			axClips.push_back(Clip(Client_Bunny::kauCodeFlagAnimReady[i], 1.0f));
		}
		m_pxRig->Load(axClips);
	}
	// An active bunny of the type with health 100 at (1, 0, 2), its twin made from its first client
	// update, and event 10012 firing block 0.
	Server* MakeBunny(VAND_CHARACTER_TYPE eType = VAND_CHARACTER_TYPE_GENERIC_ACTOR)
	{
		auto* pxBunny = new Server(kuBunny);
		SetUpActor(*pxBunny, eType, V(1, 0, 2), true);
		Vand_PhysicalObjectTest_Object::SetEventsOf(*pxBunny, {{Server::kiEventHeadTaken, 0}});
		Vand_Message_Actor_ClientUpdate xUpdate;
		std::memset(static_cast<void*>(&xUpdate), 0, sizeof(xUpdate));
		xUpdate.m_xAnimSequenceData = Quor_Gamescene_AnimSequenceData();
		xUpdate.m_fInitialHealth = 100.0f;
		xUpdate.m_uActorFlags = Vand_Message_Actor_ClientUpdate::kuIsActive;
		xUpdate.m_uSkinID = Kelvo_GetHashID(Test_AnimationRig::kszSkin);
		xUpdate.m_eCharacterType = u32(eType);
		xUpdate.m_uUseGuid = 999u;
		xUpdate.m_iCurrentDialogueNameIndex = -1;
		EXPECT_TRUE(DeliverClientUpdate(Client_Bunny::CLASSIFICATION, kuBunny, Payload(xUpdate)));
		m_pxTwin = Client_Bunny::FindBunny(kuBunny);
		EXPECT_NE(m_pxTwin, nullptr);
		return pxBunny;
	}
	// One rendered frame of the twin taking the game time.
	void Frame(f32 fTime)
	{
		++Kelvo_Timers::s_uFrameNumber;
		Kelvo_Timers::s_fGameTime = fTime;
		m_pxTwin->Render();
	}
	// The frames of 0.25 s until the twin leaves the playing flag (at most the count); how many ran.
	int FramesWhile(u32 uFlag, int iMax)
	{
		int i = 0;
		while (i < iMax && m_pxTwin->HasBunnyFlag(uFlag))
		{
			Frame(0.25f);
			++i;
		}
		return i;
	}
	static void Kill(Server& rxBunny)
	{
		Vand_Msg_Damage xBlow = Blow(500.0f);
		rxBunny.MakeDeadByMessage(&xBlow);
	}
	static bool UsesAnimMovement(const Server& rxBunny)
	{
		return rxBunny.m_pxBrain->HasBrainFlag(Quor_Project_Brain::kuUseAnimMovement);
	}
	static void Deliver(Kelvo_Entity_Client& rxTo, u16 usMsgID)
	{
		Kelvo_Message* pxMsg = Kelvo_Network::CreateMessage(usMsgID, 0, 0, nullptr);
		pxMsg->To = rxTo.GetGuid();
		pxMsg->From = rxTo.GetGuid();
		rxTo.HandleMessage(pxMsg);
		Kelvo_Network::DestroyMessage(pxMsg);
	}
	u32 Playing() const
	{
		return m_pxTwin->HasBunnyFlag(Client_Bunny::kuPlayingAny) ? m_pxTwin->m_uBunnyFlags & Client_Bunny::kuPlayingAny : 0u;
	}

	Test_AnimationRig* m_pxRig = nullptr;
	Test_HierarchyLoad m_xModels;
	Client_Bunny* m_pxTwin = nullptr;
	u32 m_uSavedFrame = 0;
};
} // namespace

// Both classification rows exist; the server bunny is made with its head (radius 2, its use sound,
// hidden and without collisions), the bunny skin and its list entry; the twin finds itself through its
// list, keeps its own punch request for the attack move, and has the attack as its one initial move.
TEST_F(Vand_Bunny, BothHalvesAreMadeWithHeadSkinListsAndAttack)
{
	EXPECT_NE(Kelvo_Chunk_Entity::s_xProjectServerCreators.Get(0x8011), nullptr);
	EXPECT_NE(Vand_Entity_System::s_xClientCreatorsFromUpdate.Get(0x8011), nullptr);
	auto* pxFresh = new Server(702);
	EXPECT_EQ(pxFresh->m_uSkinID, 0xA04DDBC1u);
	EXPECT_NE(pxFresh->m_uPhysicalObjectFlags & 0x400, 0u);
	delete pxFresh;
	Server* pxBunny = MakeBunny(); // with the test skin, for its twin's model
	EXPECT_EQ(pxBunny->GetClassification(), 0x8011);
	EXPECT_EQ(Server::FindEntity(kuBunny), pxBunny);
	Vand_ServerEntity_PickupObject* pxHead = pxBunny->m_pxBunnyHeadPickupObject;
	ASSERT_NE(pxHead, nullptr);
	EXPECT_EQ(pxHead->m_fPickupRadius, 2.0f);
	EXPECT_EQ(pxHead->m_uSoundUseHash, 0x893B99C1u);
	EXPECT_EQ(pxHead->m_uPhysicalObjectFlags & 0x44, 0x44u);
	EXPECT_FALSE(pxHead->IsActive());

	ASSERT_NE(m_pxTwin, nullptr);
	EXPECT_EQ(m_pxTwin->GetClassification(), 0x8011);
	ASSERT_NE(m_pxTwin->m_pxAnimForBunnyShatter, nullptr);
	EXPECT_EQ(m_pxTwin->m_pxAnimForBunnyShatter->ParentEntityGuid, kuBunny);
	EXPECT_EQ(Vand_NPC_Move_BunnyAttack::FindBunny(kuBunny), m_pxTwin);
	m_pxTwin->RequestPunch(true);
	EXPECT_TRUE(m_pxTwin->HasBunnyFlag(Client_Bunny::kuBunnyAttackRequested));
	EXPECT_FALSE(m_pxTwin->HasActorFlag(Vand_ClientEntity_Actor::kuPunchRequested)) << "the bunny's own request";
	EXPECT_TRUE(m_pxTwin->IsPunchRequested());
	EXPECT_EQ(Client_Bunny::FindBunny(999), nullptr);
	delete pxBunny;
	EXPECT_EQ(Server::FindEntity(kuBunny), nullptr);
}

// The whole round: the death dazes the bunny, stops its animation movement, puts the head out at the
// bunny and shatters the twin; dazed, the body is held still every frame. The shatter plays its 1 s,
// the idle ends exactly when 3.0 s have passed (not a frame before), the reform plays the shatter
// reversed; then the twin shows again and the server bunny has its health, its movement and its
// collisions back and the head is withdrawn. No event fires.
TEST_F(Vand_Bunny, ShatterIdleAndReformRestoreTheBunny)
{
	LoadShatterAnimations();
	Server* pxBunny = MakeBunny();
	ASSERT_NE(m_pxTwin, nullptr);
	Kill(*pxBunny);
	EXPECT_TRUE(pxBunny->IsDazed());
	EXPECT_EQ(pxBunny->m_fHealth, 0.0f);
	EXPECT_FALSE(UsesAnimMovement(*pxBunny));
	Vand_ServerEntity_PickupObject* pxHead = pxBunny->m_pxBunnyHeadPickupObject;
	EXPECT_TRUE(pxHead->IsActive());
	EXPECT_EQ(pxHead->GetPosition(), V(1, 0, 2));
	EXPECT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterAnim);
	ASSERT_NE(m_pxTwin->m_pxBunnyShatterAnimController, nullptr);
	EXPECT_EQ(m_pxTwin->m_pxBunnyShatterAnimController->m_uAnimationHash, Client_Bunny::kuAnimShatter);

	pxBunny->m_pxDynamicObject->SetLinVelocity(V(3, 0, 1));
	pxBunny->Update();
	V xLinear, xAngular;
	pxBunny->m_pxDynamicObject->GetVelocities(xLinear, xAngular);
	EXPECT_EQ(xLinear, V(0, 0, 0));
	EXPECT_TRUE(pxBunny->IsActive()) << "the head is still out";

	const int iShatterFrames = FramesWhile(Client_Bunny::kuPlayingBunnyShatterAnim, 20);
	EXPECT_GE(iShatterFrames, 4);
	EXPECT_LE(iShatterFrames, 5);
	ASSERT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterIdleAnim);
	ASSERT_NE(m_pxTwin->m_pxBunnyShatterAnimController, nullptr);
	EXPECT_EQ(m_pxTwin->m_pxBunnyShatterAnimController->m_uAnimationHash, Client_Bunny::kuAnimShatterIdle);
	EXPECT_EQ(m_pxTwin->m_fBunnyShatterIdleTimer, 0.0f);
	for (int i = 0; i < 11; ++i)
		Frame(0.25f);
	EXPECT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterIdleAnim) << "2.75 s";
	Frame(0.25f);
	ASSERT_EQ(Playing(), Client_Bunny::kuPlayingBunnyReformAnim) << "3.0 s";
	ASSERT_NE(m_pxTwin->m_pxBunnyShatterAnimController, nullptr);
	EXPECT_EQ(m_pxTwin->m_pxBunnyShatterAnimController->m_uAnimationHash, Client_Bunny::kuAnimShatter);
	EXPECT_NE(m_pxTwin->m_pxBunnyShatterAnimController->m_uFlags & 0x20000, 0u) << "played reversed";
	EXPECT_TRUE(pxBunny->IsDazed());

	const int iReformFrames = FramesWhile(Client_Bunny::kuPlayingBunnyReformAnim, 20);
	EXPECT_GE(iReformFrames, 4);
	EXPECT_LE(iReformFrames, 5);
	EXPECT_EQ(Playing(), 0u);
	EXPECT_FALSE(pxBunny->IsDazed());
	EXPECT_EQ(pxBunny->m_fHealth, 100.0f);
	EXPECT_TRUE(UsesAnimMovement(*pxBunny));
	EXPECT_FALSE(pxBunny->m_pxDynamicObject->IsIgnore());
	EXPECT_FALSE(pxHead->IsActive()) << "the head withdrawn";
	pxBunny->Update();
	EXPECT_TRUE(pxBunny->IsActive());
	EXPECT_TRUE(Fired().empty());
}

// The idle also ends when its animation does, before the 3 s: an idle clip of 1 s (not looping).
TEST_F(Vand_Bunny, TheIdleEndsWithItsAnimationBeforeTheTimeLimit)
{
	LoadShatterAnimations();
	Server* pxBunny = MakeBunny();
	ASSERT_NE(m_pxTwin, nullptr);
	Kill(*pxBunny);
	FramesWhile(Client_Bunny::kuPlayingBunnyShatterAnim, 20);
	ASSERT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterIdleAnim);
	Kelvo_AnimationController_Animation* pxIdle = m_pxTwin->m_pxBunnyShatterAnimController;
	ASSERT_NE(pxIdle, nullptr);
	pxIdle->m_uFlags &= ~u32(KELVO_ANIMATIONCONTROLLER_FLAG_LOOPING);
	pxIdle->SetDuration(1.0f);
	const int iIdleFrames = FramesWhile(Client_Bunny::kuPlayingBunnyShatterIdleAnim, 20);
	EXPECT_GE(iIdleFrames, 4);
	EXPECT_LE(iIdleFrames, 5);
	EXPECT_EQ(Playing(), Client_Bunny::kuPlayingBunnyReformAnim);
}

// A player takes the head while the bunny lies shattered: in the same server update the bunny is
// deactivated and event 10012 fires; it never gets up.
TEST_F(Vand_Bunny, TakingTheHeadEndsTheBunnyAtOnce)
{
	LoadShatterAnimations();
	Server* pxBunny = MakeBunny();
	Vand_ServerEntity_Actor* pxTovik = MakeActor(701, VAND_CHARACTER_TYPE_TOVIK, V(1, 0, 3));
	Kill(*pxBunny);
	Frame(0.25f);
	pxBunny->m_pxBunnyHeadPickupObject->Use(pxTovik);
	ASSERT_FALSE(pxBunny->m_pxBunnyHeadPickupObject->IsActive());
	Clear();
	pxBunny->Update();
	EXPECT_EQ(Fired(), std::vector<u16>{0});
	EXPECT_FALSE(pxBunny->IsActive());
	EXPECT_TRUE(pxBunny->IsDazed());
}

// A deactivate during the shatter clears the state: the next frame is a normal one and nothing is
// sent to the server (the bunny stays dazed).
TEST_F(Vand_Bunny, ADeactivateDuringTheShatterClearsIt)
{
	LoadShatterAnimations();
	Server* pxBunny = MakeBunny();
	Kill(*pxBunny);
	Frame(0.25f);
	ASSERT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterAnim);
	Deliver(*m_pxTwin, Client_Bunny::MSG_DEACTIVATE);
	EXPECT_EQ(Playing(), 0u);
	for (int i = 0; i < 30; ++i)
		Frame(0.25f);
	EXPECT_EQ(Playing(), 0u);
	EXPECT_TRUE(pxBunny->IsDazed());
	EXPECT_EQ(pxBunny->m_fHealth, 0.0f);
}

// Without the shatter, idle and reform animations each state counts as finished: the twin reforms in
// the first frame after the shatter and the bunny is restored, where it would otherwise lie shattered
// for ever.
TEST_F(Vand_Bunny, MissingShatterAnimationsReformAtOnce)
{
	Server* pxBunny = MakeBunny();
	ASSERT_NE(m_pxTwin, nullptr);
	Kill(*pxBunny);
	EXPECT_EQ(Playing(), Client_Bunny::kuPlayingBunnyShatterAnim);
	EXPECT_EQ(m_pxTwin->m_pxBunnyShatterAnimController, nullptr);
	Frame(0.25f);
	EXPECT_EQ(Playing(), 0u);
	EXPECT_FALSE(pxBunny->IsDazed());
	EXPECT_EQ(pxBunny->m_fHealth, 100.0f);
	EXPECT_TRUE(UsesAnimMovement(*pxBunny));
	EXPECT_FALSE(pxBunny->m_pxBunnyHeadPickupObject->IsActive());
}

// Each kind's shatter model, attack and code-flag animations: flag 0x4 or 0x8 the first, else 0x1 or
// 0x2 the second; nothing while dazed; the unknown ID 0xDB3 is never played on the shatter model.
TEST_F(Vand_Bunny, EachKindPlaysItsOwnAnimations)
{
	LoadShatterAnimations();
	const struct
	{
		VAND_CHARACTER_TYPE m_eType;
		u32 m_uModel, m_uAttack, m_uAlert, m_uReady;
	} axKinds[] = {
		{VAND_CHARACTER_TYPE_GENERIC_ACTOR, 0x5CDC335Bu, Vand_NPC_Move_BunnyAttack::kuAnimCommon, 0xCAB4D6CBu, 0x8BE64D92u},
		{VAND_CHARACTER_TYPE_WHITE_RABBIT, 0x7AAEB084u, Vand_NPC_Move_BunnyAttack::kuAnimWhiteRabbit, 0x529E5074u, 0x012C0909u},
	};
	for (const auto& k : axKinds)
	{
		SCOPED_TRACE(int(k.m_eType));
		Server* pxBunny = MakeBunny(k.m_eType);
		ASSERT_NE(m_pxTwin, nullptr);
		ASSERT_NE(m_pxTwin->m_pxAnimForBunnyShatter->Skin, nullptr);
		EXPECT_EQ(Kelvo_GetHashID(m_pxTwin->m_pxAnimForBunnyShatter->Skin->Name.Buffer), k.m_uModel);
		const Vand_Move* pxAttack = m_pxTwin->GetMovementSystem()->GetMove(Kelvo_GetHashID("Vand_NPC_Move_BunnyAttack"));
		ASSERT_NE(pxAttack, nullptr);
		EXPECT_EQ(pxAttack->m_uAnimID, k.m_uAttack);
		const struct
		{
			u32 m_uFlags;
			u32 m_uAnim;
		} axFlags[] = {{0x8, k.m_uAlert}, {0x5, k.m_uAlert}, {0x2, k.m_uReady}};
		for (const auto& f : axFlags)
		{
			m_pxTwin->m_uCodeAnimFlags = f.m_uFlags;
			m_pxTwin->UpdateCodeAnimFlagEvents();
			const Kelvo_AnimationController_Animation* pxCurrent = m_pxTwin->GetCurrentAnimationController();
			ASSERT_NE(pxCurrent, nullptr) << f.m_uFlags;
			EXPECT_EQ(pxCurrent->m_uAnimationHash, f.m_uAnim) << f.m_uFlags;
		}
		m_pxTwin->SetActorFlag(Vand_ClientEntity_Actor::kuIsDazed, true);
		m_pxTwin->m_uCodeAnimFlags = 0x8;
		m_pxTwin->UpdateCodeAnimFlagEvents();
		EXPECT_EQ(m_pxTwin->GetCurrentAnimationController()->m_uAnimationHash, k.m_uReady) << "dazed: nothing new";
		EXPECT_EQ(m_pxTwin->PlayBunnyAnim(Client_Bunny::kuNoAnim, 0, 0.0f, 16, 0.0f, false, -1.0f, -1.0f), nullptr);
		EXPECT_NE(m_pxTwin->PlayBunnyAnim(Client_Bunny::kuAnimShatter, 0, 0.0f, 16, 0.0f, false, -1.0f, -1.0f), nullptr);
		delete pxBunny;
		delete m_pxTwin;
	}
}
