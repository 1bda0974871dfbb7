/*
 * Feeds the menu page of Halda's HUD from the game's state. The constructor loads the page and the
 * destructor destroys it. Each Update lets the base class go first, then sets the static flags
 * from the client entity and the upgrades, and posts the mob's numbers from the server entity and
 * the locked object. The flags are static and also registered as console variables, so they are
 * shared by the whole class and not kept per HUD.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Halda_HUD.h"

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Root.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ClientEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Halda/Vand_ServerEntity_Halda.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ClientEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Destructible/Vand_ServerEntity_DestructibleObject.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

namespace
{
// Short name for the upgrade bits tested in Update.
typedef PlayerUpgradeFlagsUnion Flags;
constexpr u32 kuHair = 22; // VAND_PU_HALDAHAIR
// The id that stands for no entity; FindLive answers null for it without searching.
constexpr u32 kuNoGuid = 999;

// Looks an entity up by its id and passes over one that is waiting to be destroyed, so callers get
// either a live entity or null. The result is used within the same call and not stored, since the
// entity may be gone by the next frame.
template <class T> T* FindLive(const Kelvo_Hashed_List<T>& rxList, u32 uGuid)
{
	if (uGuid == kuNoGuid)
		return nullptr;
	return rxList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
}
} // namespace

bool Vand_Halda_HUD::s_bHUDVisible = false;
bool Vand_Halda_HUD::s_bTillowActive = false;
bool Vand_Halda_HUD::s_bBullhornOn = true;
bool Vand_Halda_HUD::s_bOrdersOn = true;
bool Vand_Halda_HUD::s_bShowBuildIcon = false;
bool Vand_Halda_HUD::s_bShowDestroyIcon = false;
bool Vand_Halda_HUD::s_bShowWaitIcon = false;
bool Vand_Halda_HUD::s_bShowItemCounter = false;
bool Vand_Halda_HUD::s_bShowGlobalCounter = false;
bool Vand_Halda_HUD::s_bHaldaMob2WasAvailable = false;
// Keys are upper case: the current level's name is compared in upper case.
Vand_CollectibleTracking Vand_Halda_HUD::s_axCollectibles[Vand_CollectibleTracking::kiNumRows] = {
	Vand_CollectibleRow("05_GRDA", {1, 2, 3, 4, 5}),
	Vand_CollectibleRow("11_FRGA", {7, 8, 9, 10, 11, 12}),
	Vand_CollectibleRow("12_RAC", {14, 15, 16, 17, 18}),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
	Vand_CollectibleRow(), Vand_CollectibleRow(), Vand_CollectibleRow(),
};

// The console works on the flags themselves. Update writes the visible, Tillow and bullhorn flags
// and the three order icons anew, so a value typed for one of those lasts only until the next
// Update with a Halda actor. OrdersOn and the two counters are not written there.
void Vand_Halda_HUD::SetupStatics()
{
	typedef Kelvo_CommandConsole C;
	const C::REMOVE R = C::REMOVE_AT_SHUTDOWN;
	C::AddVar(u"HUD.Halda.Visible", &s_bHUDVisible, R, 0);
	C::AddVar(u"HUD.Halda.TillowActive", &s_bTillowActive, R, 0);
	C::AddVar(u"HUD.Halda.BullhornOn", &s_bBullhornOn, R, 0);
	C::AddVar(u"HUD.Halda.OrdersOn", &s_bOrdersOn, R, 0);
	C::AddVar(u"HUD.Halda.BuildIconOn", &s_bShowBuildIcon, R, 0);
	C::AddVar(u"HUD.Halda.DestroyIconOn", &s_bShowDestroyIcon, R, 0);
	C::AddVar(u"HUD.Halda.WaitIconOn", &s_bShowWaitIcon, R, 0);
	C::AddVar(u"HUD.Halda.ItemCounterOn", &s_bShowItemCounter, R, 0);
	C::AddVar(u"HUD.Halda.GlobalCounterOn", &s_bShowGlobalCounter, R, 0);
}

Vand_Halda_HUD::Vand_Halda_HUD(Vand_ClientEntity_PhysicalObject* pxActor) : Vand_Player_HUD(pxActor)
{
	char acFile[256];
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, "GUIMenu\\HaldaHUD.guiBE");
	// The file comes before the page's initialisation, because it brings in the page that the next
	// call looks up by its id.
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
	Kelvo_GUIMenu_System::InitMenuPageData(kuHUDPage, false);
	// Hidden until the first Update has seen whether the character is active.
	s_bHUDVisible = false;
	m_ePlayerCollectibleType = kuHair;
	// Starts from the present level, so a mob already at level 2 when the HUD is made does not
	// bring up the upgrade screen at the first check.
	s_bHaldaMob2WasAvailable = Vand_PlayerUpgrades::m_uHaldaMobLevel == 2;
}

// Undoes the constructor: the page's data is released first, then the page itself.
Vand_Halda_HUD::~Vand_Halda_HUD()
{
	Kelvo_GUIMenu_System::DeInitMenuPageData(kuHUDPage);
	Kelvo_GUIMenu_System::DestroyMenuPage(kuHUDPage, false);
}

void Vand_Halda_HUD::RenderPlayerSpecificTarget(f32 fLeft, f32 fRight, f32 fTop, f32 fLower)
{
	// Both objects are needed: the icon group that is moved, and the reference whose world
	// position tells where the group's origin lies. If either is missing, nothing moves.
	Kelvo_GUIMenu_Root* pxIcons = Kelvo_GUIMenu_System::FindRootObjectByID(kuOrderIcons);
	const Kelvo_GUIMenu_Root* pxReference = Kelvo_GUIMenu_System::FindRootObjectByID(kuOrderIconsReference);
	if (!pxIcons || !pxReference)
		return;
	f32 fX = 0.0f, fY = 0.0f, fZ = 0.0f;
	pxReference->GetWorldPos(fX, fY, fZ);
	// The middle of the brackets, made relative to the reference and shifted by 50 and 30 to allow
	// for the icons' own extent. Brackets from 200 to 300 across and 100 to 180 down, with the
	// reference at (10, 20), give x = 250 - 10 - 50 = 190 and y = 140 - 20 - 30 = 90.
	pxIcons->SetLocalPos((fLeft + fRight) * 0.5f - fX - 50.0f, (fTop + fLower) * 0.5f - fY - 30.0f, fZ);
}

bool Vand_Halda_HUD::PlayerHasCollectible(u32 uBit)
{
	// Read from profile 0, with the number of Halda's bits passed as the limit for the bit number.
	return Vand_PlayerProfile::IsBitSet(Vand_Settings::GetPlayerProfile(0)->m_aucHalda, uBit,
										Vand_PlayerProfile::kuNumHaldaBits);
}

void Vand_Halda_HUD::CheckForUpgrades()
{
	Vand_Player_HUD::CheckForUpgrades();
	const bool bMob2 = Vand_PlayerUpgrades::m_uHaldaMobLevel == 2;
	// The stored flag is compared and then renewed below, so one change of level brings up the
	// screen once and not at every check.
	if (bMob2 != s_bHaldaMob2WasAvailable)
		DisplayPowerupInterrupt(7);
	s_bHaldaMob2WasAvailable = bMob2;
}

void Vand_Halda_HUD::Update()
{
	Vand_Player_HUD::Update();
	const Vand_ClientEntity_Halda* pxHalda = dynamic_cast<const Vand_ClientEntity_Halda*>(GetActor());
	// An actor of another class, or none, leaves the flags as they were.
	if (!pxHalda)
		return;
	s_bHUDVisible = pxHalda->IsActive();
	s_bBullhornOn = (Vand_PlayerUpgrades::m_xFlags.m_uAllFlags & Flags::kuHaldaMobPermitted) != 0;
	// Cleared on each pass, because ShowMobOrders only ever switches an icon on; without this an
	// icon would stay up after the target is lost.
	s_bShowBuildIcon = s_bShowDestroyIcon = s_bShowWaitIcon = false;
	s_bTillowActive = pxHalda->m_eTillowState == VAND_HALDA_TILLOW_DEPLOYED;
	ShowMobOrders(*pxHalda);
	// The client entity's id is also the key of its server counterpart, which holds the mob list.
	// Without a live one the mob's counts are not posted in this frame.
	if (const Vand_ServerEntity_Halda* pxServer = FindLive(Vand_ServerEntity_Halda::s_xList, pxHalda->GetGuid()))
		PostMob(*pxServer);
}

// The mob's order on the locked target, by the destructible object's mob target kind, and the
// object's places for the mob.
void Vand_Halda_HUD::ShowMobOrders(const Vand_ClientEntity_Halda& rxHalda)
{
	const u32 uTarget = rxHalda.GetTargetGuid();
	// An icon appears only when the target is a live destructible object and is also the one
	// locked on; merely aiming at it is not enough.
	const Vand_ClientEntity_DestructibleObject* pxObject = FindLive(Vand_ClientEntity_DestructibleObject::s_xList, uTarget);
	if (!pxObject || rxHalda.GetLockedGuid() != uTarget)
		return;
	switch (pxObject->m_uMobTargetType)
	{
	case 0: s_bShowDestroyIcon = true; break;
	case 1:
	// Kinds 1 and 3 share the build icon, and a kind above 3 shows none.
	case 3: s_bShowBuildIcon = true; break;
	case 2: s_bShowWaitIcon = true; break;
	default: break;
	}
	// The counts of places are kept on the server side, so they are posted only if the object's
	// server entity is found as well.
	if (const Vand_ServerEntity_DestructibleObject* pxServer = FindLive(Vand_ServerEntity_DestructibleObject::s_xList, uTarget))
	{
		Post(kuOccupiedPlacesCount, kuNumericWidget, s64(pxServer->m_uNumberOfOccupiedMobAttractors));
		Post(kuPlacesCount, kuNumericWidget, s64(pxServer->m_uNumberOfMobAttractors));
	}
}

// The mob's size, and its members that carry out no order (a member no longer found is neither).
void Vand_Halda_HUD::PostMob(const Vand_ServerEntity_Halda& rxServer)
{
	// The size is the length of the list, including members that are no longer found. A list of
	// five with one not found and two under orders posts a size of 5 and an idle count of 2.
	Post(kuMobSizeCount, kuNumericWidget, s64(rxServer.m_xMobList.size()));
	s64 iIdle = 0;
	for (u32 uMember : rxServer.m_xMobList)
		if (const Vand_ServerActor_NPC* pxMember = FindLive(Vand_ServerActor_NPC::s_xList, uMember))
			iIdle += !pxMember->IsCarringOutMobOrder();
	Post(kuIdleMobCount, kuNumericWidget, iIdle);
}
