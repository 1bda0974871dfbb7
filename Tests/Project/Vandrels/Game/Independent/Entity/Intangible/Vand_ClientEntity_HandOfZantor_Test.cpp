// The client hand with its server twin through the real message layer: made by the server's first
// update, started for Wenn's local player, steering, picking up, letting go and leaving; the state
// report that ends the power; the camera volume's fixed angle and the fixed camera rotation; the
// flick and the lightning against the NPCs around the hand.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Kelvo/Independent/Animation/Kelvo_Animation.h"
#include "Kelvo/Independent/Animation/Kelvo_AnimationController_Animation.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Module_System.h"
#include "Project/Vandrels/Game/Independent/Entity/CameraVolume/Vand_ClientEntity_CameraVolume.h"
#include "Project/Vandrels/Game/Independent/Entity/Intangible/Vand_ClientEntity_HandOfZantor.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Wenn/Vand_ServerEntity_Wenn.h"
#include "Project/Vandrels/Game/Independent/Player/Vand_Player.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/Intangible/Vand_HandOfZantorTest.h"
#include "Tests/Support/Test_Maths.h"

namespace
{
typedef Vand_ClientEntity_HandOfZantor Client;
typedef Vand_HandOfZantorTest_Crate Crate;
typedef Vand_Player_ControlData Controls;

class Vand_ClientHandOfZantor : public Vand_HandOfZantorTest
{
protected:
	void SetUp() override
	{
		Vand_HandOfZantorTest::SetUp();
		m_pxLocal = std::make_unique<Vand_Player>(1000);
		m_pxLocal->SetLocalPlayerIndex(0);
		m_uSavedUpgrades = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		Kelvo_Timers::s_fGameTime = 0.02f;
	}
	void TearDown() override
	{
		m_pxLocal.reset();
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedUpgrades;
		Vand_HandOfZantorTest::TearDown();
	}

	// Wenn on both sides (the client half owned by the local player), the hand entity with no
	// recording twin, started by the level; the client hand its first update made; the display
	// hand's client twin.
	Client* Start(u32 uVolume = 999, u32 uOwner = 1000)
	{
		new Vand_ServerEntity_Wenn(kuWenn);
		m_pxWennTwin = MakeTwin(kuWenn, VAND_CHARACTER_TYPE_WENN);
		m_pxWennTwin->m_uOwnerGUID = uOwner;
		m_pxHand = new Hand(kuHand);
		m_pxHand->m_xPosition = Kelvo_Vector_3(0, -3, 0);
		EXPECT_TRUE(SendStart(*m_pxHand, kuWenn, uVolume));
		m_pxDisplayTwin = new Vand_PhysicalObjectTest_Twin(DisplayHand()->GetGuid());
		return static_cast<Client*>(Kelvo_Entity_Client::s_xList.Find(kuHand));
	}
	// One frame: the server hand's update and client update, then the client hand's update.
	void Frame(Client& rxClient)
	{
		m_pxHand->Update();
		if (m_pxHand->IsHoZActive())
			m_pxHand->MakeClientUpdateMessage(false);
		m_pxDisplayTwin->TeleportTo(DisplayHand() ? DisplayHand()->GetPosition() : Kelvo_Vector_3(0, 0, 0),
									m_pxDisplayTwin->GetCurrentOrientation());
		rxClient.Update();
	}
	void Press(u32 uButtons) { m_pxLocal->m_xControlData.m_uControlFlags = uButtons; }
	// The action animation now playing reaches its end, as the animation system would end it.
	static void EndAction(Client& rxClient, u32 uAnim)
	{
		ASSERT_NE(rxClient.m_pxCurrentAnimController, nullptr);
		EXPECT_EQ(rxClient.m_pxCurrentAnimController->m_uAnimationHash, uAnim);
		rxClient.m_pxCurrentAnimController->m_eCurrentState = Kelvo_AnimationController_Animation::FINISHED;
	}
	// A model for the display hand's twin, so that animations can run.
	Kelvo_Animation* GiveModel()
	{
		auto* pxModel = new Kelvo_Animation(Hand::kuDisplayHandSkin);
		m_pxDisplayTwin->GetShapeInstance().m_pxAnimation = pxModel;
		return pxModel;
	}

	std::unique_ptr<Vand_Player> m_pxLocal;
	Vand_ServerPlayerTest_Twin* m_pxWennTwin = nullptr;
	Hand* m_pxHand = nullptr;
	Vand_PhysicalObjectTest_Twin* m_pxDisplayTwin = nullptr;
	u32 m_uSavedUpgrades = 0;
};
} // namespace

// The whole loop through the message layer: the first update makes the client hand, the start makes
// it active for Wenn's player; the stick moves the display hand; the pick-up button takes the
// candidate the server offered and the server holds it; the drop button lets it go; the leave button
// ends the power: the client reports inactive (guaranteed) and the server stops, so characters may
// switch again.
TEST_F(Vand_ClientHandOfZantor, ThePairStartsCarriesAndEndsThroughTheMessageLayer)
{
	Client* pxClient = Start();
	ASSERT_NE(pxClient, nullptr);
	EXPECT_TRUE(pxClient->IsActive());
	EXPECT_EQ(pxClient->m_pxOwnerPlayer, m_pxLocal.get());
	// The update sent with the start comes before the display hand: it names none.
	EXPECT_EQ(pxClient->m_uLOSIgnoreGuid, 999u);
	EXPECT_FALSE(Kelvo_Module_System::s_xHandler.m_bUseModLinks);
	EXPECT_FALSE(m_pxWennTwin->CanSwitch());

	GiveModel();
	DisplayHand()->SetPosition({0, -10, 0});
	Crate* pxCrate = MakeCrate({0, -0.5f, 0});
	new Vand_PhysicalObjectTest_Twin(kuCrate);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->m_uLOSIgnoreGuid, DisplayHand()->GetGuid());
	EXPECT_EQ(pxClient->m_uObjectToPickupGuid, kuCrate);
	EXPECT_EQ(pxClient->m_uCursorColour, Client::kuCursorCandidate);

	// Full stick to the side: the hand moves at 10 m/s across the way it faces.
	m_pxLocal->m_xControlData.m_xHoZDirection = Kelvo_Vector_2(1.0f, 0.0f);
	Frame(*pxClient);
	EXPECT_NEAR(m_pxHand->m_xHandVelocity.x, -10.0f, 1e-4f);
	EXPECT_NEAR(m_pxHand->m_xHandVelocity.z, 0.0f, 1e-4f);
	m_pxLocal->m_xControlData.m_xHoZDirection = Kelvo_Vector_2(0.0f, 0.0f);

	s_axServerTrace.clear();
	Press(Controls::kuHoZObjectPickup);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->GetObjectHoldingGuid(), kuCrate);
	EXPECT_TRUE(pxClient->HasFlag(Client::kuPickingUpOrDropping));
	Press(0);
	Frame(*pxClient);
	EXPECT_EQ(m_pxHand->m_pxObjectHolding, pxCrate);
	EXPECT_EQ(m_pxHand->m_uCurrentAnimHash, Hand::kuAnimPickUp);

	// The drop waits for the pick-up animation to end.
	Press(Controls::kuHoZObjectDrop);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->GetObjectHoldingGuid(), kuCrate);
	EndAction(*pxClient, Hand::kuAnimPickUp);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->GetObjectHoldingGuid(), 999u);
	Press(0);
	Frame(*pxClient);
	EXPECT_EQ(m_pxHand->m_pxObjectHolding, nullptr);

	Press(Controls::kuHoZToggle);
	Frame(*pxClient);
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_FALSE(m_pxHand->IsHoZActive());
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);
	EXPECT_TRUE(m_pxWennTwin->CanSwitch());
	EXPECT_TRUE(Kelvo_Module_System::s_xHandler.m_bUseModLinks);
	// The states the server received: every frame one 0x8044, the last one guaranteed-inactive.
	const auto iStates = std::count_if(s_axServerTrace.begin(), s_axServerTrace.end(),
									   [](const std::string& rx) { return rx.rfind("0x8044 to 4000 from 4000", 0) == 0; });
	EXPECT_EQ(iStates, 6);
	const std::string& rxLast = s_axServerTrace.back();
	EXPECT_EQ(rxLast.rfind("0x8044 to 4000 from 4000", 0), 0u) << rxLast;
	EXPECT_EQ(rxLast.substr(rxLast.rfind(' ')), " 0") << rxLast;
}

// Leaving while holding: the client lets go at once and the server drops the object as the power
// ends, even with letting go forbidden.
TEST_F(Vand_ClientHandOfZantor, LeavingWhileHoldingLetsGoAtOnce)
{
	Client* pxClient = Start();
	GiveModel();
	DisplayHand()->SetPosition({0, -10, 0});
	Crate* pxCrate = MakeCrate({0, -0.5f, 0});
	new Vand_PhysicalObjectTest_Twin(kuCrate);
	Frame(*pxClient);
	Press(Controls::kuHoZObjectPickup);
	Frame(*pxClient);
	Press(0);
	Frame(*pxClient);
	ASSERT_EQ(m_pxHand->m_pxObjectHolding, pxCrate);
	Deliver(*m_pxHand, Hand::MSG_ALLOW_DROP, {0x00});
	EXPECT_FALSE(pxClient->HasFlag(Client::kuObjectDropEnabled));

	Press(Controls::kuHoZObjectDrop);
	EndAction(*pxClient, Hand::kuAnimPickUp);
	Frame(*pxClient);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->GetObjectHoldingGuid(), kuCrate);

	Press(Controls::kuHoZToggle);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->GetObjectHoldingGuid(), 999u);
	EXPECT_EQ(m_pxHand->m_pxObjectHolding, nullptr);
	EXPECT_EQ(pxCrate->m_pxDynamicObject->m_eType, KELVO_PHYSICS_OBJECT_DYNAMIC);
}

// A start for a character that does not exist changes nothing; one whose character has no local
// player leaves the hand inactive, and its next report ends the power on the server.
TEST_F(Vand_ClientHandOfZantor, AStartWithoutACharacterOrPlayer)
{
	Client* pxClient = Start(999, 1001);
	ASSERT_NE(pxClient, nullptr);
	EXPECT_FALSE(pxClient->IsActive());
	EXPECT_TRUE(m_pxHand->IsHoZActive());
	Frame(*pxClient);
	EXPECT_FALSE(m_pxHand->IsHoZActive());
	EXPECT_EQ(Hand::m_uHoZActiveCount, 0u);

	auto* pxOther = new Client(kuHand + 1);
	pxOther->SetZantorFlag(Client::kuActive, false);
	EXPECT_TRUE(Deliver(*pxOther, Hand::MSG_START, Words({7777, 999})));
	EXPECT_FALSE(pxOther->IsActive());
	EXPECT_EQ(pxOther->m_pxOwnerPlayer, nullptr);
	EXPECT_TRUE(Deliver(*pxOther, Hand::MSG_START));
	EXPECT_TRUE(Deliver(*pxOther, Hand::MSG_ALLOW_DROP));
	EXPECT_TRUE(pxOther->HasFlag(Client::kuObjectDropEnabled));
}

// A hand camera volume (type 6) is claimed for the character and turns the hand to its fixed angle;
// with the level's fixed camera rotation the turn input does nothing, else it turns the hand.
TEST_F(Vand_ClientHandOfZantor, TheHandCameraFixesTheYawAndFixedRotationIgnoresTheTurn)
{
	auto* pxVolume = new Vand_ClientEntity_CameraVolume(kuVolume);
	pxVolume->m_xProperty.m_xShared.m_iType = TYPE_HOZ_CAM;
	pxVolume->m_xProperty.m_xFixedAngle.m_fRotation = 1.0f;
	Client* pxClient = Start(kuVolume);
	EXPECT_TRUE(pxVolume->IsActive());
	EXPECT_EQ(pxVolume->GetOwnerGuid(), kuWenn);
	Kelvo_Euler_3 xEuler;
	xEuler.FromMatrix(pxClient->GetCurrentOrientation());
	EXPECT_NEAR(xEuler.y, 1.0f, 1e-5f);

	m_pxHand->m_uSaveFlags = Hand::kuFixedCameraRotation;
	m_pxLocal->m_xControlData.m_fHoZLookHorizontal = 1.0f;
	for (int i = 0; i < 5; ++i)
		Frame(*pxClient);
	xEuler.FromMatrix(pxClient->GetCurrentOrientation());
	EXPECT_NEAR(xEuler.y, 1.0f, 1e-5f);
	// The server turns the display hand to the yaw reported, turned by pi.
	Kelvo_Euler_3 xDisplay;
	xDisplay.FromMatrix(DisplayHand()->GetOrientation());
	EXPECT_NEAR(xDisplay.y, 1.0f - kfTestPi, 1e-4f);

	m_pxHand->m_uSaveFlags = 0;
	for (int i = 0; i < 5; ++i)
		Frame(*pxClient);
	xEuler.FromMatrix(pxClient->GetCurrentOrientation());
	EXPECT_GT(xEuler.y, 1.0f);

	Press(Controls::kuHoZToggle);
	Frame(*pxClient);
	EXPECT_FALSE(pxVolume->IsActive());
}

// A level left while the hand runs destroys the client hand without its leaving: linking comes back
// on. A hand that had already left does not touch it again.
TEST_F(Vand_ClientHandOfZantor, DestroyedWhileRunningTurnsModuleLinkingBackOn)
{
	Client* pxClient = Start();
	ASSERT_NE(pxClient, nullptr);
	ASSERT_TRUE(pxClient->IsActive());
	ASSERT_FALSE(Kelvo_Module_System::s_xHandler.m_bUseModLinks);
	delete pxClient;
	EXPECT_TRUE(Kelvo_Module_System::s_xHandler.m_bUseModLinks);

	auto* pxLeft = new Client(kuHand + 1);
	pxLeft->SetZantorFlag(Client::kuActive, false);
	Kelvo_Module_System::s_xHandler.m_bUseModLinks = false;
	delete pxLeft;
	EXPECT_FALSE(Kelvo_Module_System::s_xHandler.m_bUseModLinks);
}

// The server's deactivating flag makes the client leave whatever else the update says.
TEST_F(Vand_ClientHandOfZantor, TheDeactivatingFlagEndsThePowerFromTheServer)
{
	Client* pxClient = Start();
	m_pxHand->SetDeactivating(true);
	Frame(*pxClient);
	EXPECT_FALSE(pxClient->IsActive());
	Frame(*pxClient);
	EXPECT_FALSE(m_pxHand->IsHoZActive());
}

// The flick strikes once at half way, NPCs within 1.2 m horizontally (height ignored); the lightning
// those within 4 m; a second flick needs another animation in between.
TEST_F(Vand_ClientHandOfZantor, TheFlickAndTheLightningStrikeOnceWithinTheirRanges)
{
	Vand_PlayerUpgrades::m_xFlags.m_uAllFlags |=
		PlayerUpgradeFlagsUnion::kuHandOfZantorFlickPermitted | PlayerUpgradeFlagsUnion::kuHandOfZantorLightningPermitted;
	Client* pxClient = Start();
	GiveModel();
	DisplayHand()->SetPosition({0, -10, 0});
	Frame(*pxClient);
	ASSERT_TRUE(pxClient->HasFlag(Client::kuAnimsSetup));
	// NPCs at horizontal distances 1.0 (9 m below), 1.5 and 3.5 from the hand; server twins that
	// record the blows.
	std::vector<Vand_PhysicalObjectTest_Object*> apxServers;
	const Kelvo_Vector_3 axPlaces[] = {{1.0f, -1, 0}, {0, -1, 1.5f}, {-3.5f, -1, 0}};
	for (u32 i = 0; i < 3; ++i)
	{
		apxServers.push_back(new Vand_PhysicalObjectTest_Object(5000 + i));
		apxServers.back()->SetUpHealth(1000.0f, 1000.0f);
		auto* pxNPC = new Vand_ClientActor_NPC(5000 + i);
		Kelvo_Matrix_3x3 xUnturned;
		xUnturned.Identity();
		pxNPC->TeleportTo(axPlaces[i], xUnturned);
	}
	const auto Blows = [&](u32 uType) {
		std::vector<int> aiCount;
		for (const Vand_PhysicalObjectTest_Object* px : apxServers)
			aiCount.push_back(int(std::count_if(px->m_axDamage.begin(), px->m_axDamage.end(),
												[=](const Vand_Msg_Damage& rx) { return u32(rx.m_eType) == uType; })));
		return aiCount;
	};

	Press(Controls::kuHoZFlick);
	Frame(*pxClient);
	Press(0);
	ASSERT_NE(pxClient->m_pxCurrentAnimController, nullptr);
	EXPECT_EQ(pxClient->m_uLastAnimToPlayHash, Client::kuAnimFlick);
	Kelvo_AnimationController_Animation* pxFlick = pxClient->m_pxCurrentAnimController;
	pxFlick->m_fParametricTimer = 0.49f * pxFlick->m_fParametricEndTime;
	Frame(*pxClient);
	EXPECT_EQ(Blows(VAND_DT_HOZ_FLICK), (std::vector<int>{0, 0, 0}));
	pxFlick->m_fParametricTimer = 0.5f * pxFlick->m_fParametricEndTime;
	Frame(*pxClient);
	Frame(*pxClient);
	EXPECT_EQ(Blows(VAND_DT_HOZ_FLICK), (std::vector<int>{1, 0, 0}));
	// A second flick while the first is still playing does nothing.
	Press(Controls::kuHoZFlick);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->m_pxCurrentAnimController, pxFlick);
	EXPECT_TRUE(pxClient->HasFlag(Client::kuFlicked));
	EXPECT_EQ(Blows(VAND_DT_HOZ_FLICK), (std::vector<int>{1, 0, 0}));

	pxFlick->m_eCurrentState = Kelvo_AnimationController_Animation::FINISHED;
	Press(Controls::kuHoZLightning);
	Frame(*pxClient);
	Press(0);
	ASSERT_NE(pxClient->m_pxCurrentAnimController, nullptr);
	EXPECT_EQ(pxClient->m_uLastAnimToPlayHash, Client::kuAnimLightning);
	Kelvo_AnimationController_Animation* pxBolt = pxClient->m_pxCurrentAnimController;
	pxBolt->m_fParametricTimer = pxBolt->m_fParametricEndTime;
	Frame(*pxClient);
	Frame(*pxClient);
	EXPECT_EQ(Blows(VAND_DT_HOZ_LIGHTNING), (std::vector<int>{1, 1, 1}));

	// Another animation in between: a flick may start again.
	pxBolt->m_eCurrentState = Kelvo_AnimationController_Animation::FINISHED;
	Press(Controls::kuHoZFlick);
	Frame(*pxClient);
	EXPECT_EQ(pxClient->m_uLastAnimToPlayHash, Client::kuAnimFlick);
	EXPECT_FALSE(pxClient->HasFlag(Client::kuFlicked));
}
