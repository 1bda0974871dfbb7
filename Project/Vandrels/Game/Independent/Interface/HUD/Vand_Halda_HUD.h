#pragma once
// The fourth character's HUD: its page, the bullhorn, the Tillow and the mob's order icons and
// counts, its collectible table (hair) and the mob upgrade. Shown in every game type. State is
// static, shared by every fourth-character HUD. Main thread.
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

class Vand_ClientEntity_Halda;
class Vand_ServerEntity_Halda;

class Vand_Halda_HUD : public Vand_Player_HUD
{
public:
	static constexpr u32 kuHUDPage = 0x683C1E53u;
	static constexpr u32 kuHealthBar = 0x9D7C21B3u;
	static constexpr u32 kuPowerBar = 0x40C5DDE5u;
	static constexpr u32 kuOccupiedPlacesCount = 0x7C6F0BFEu;
	static constexpr u32 kuPlacesCount = 0xAF32EE9Bu;
	static constexpr u32 kuMobSizeCount = 0xC527AD62u;
	static constexpr u32 kuIdleMobCount = 0x3842D085u;
	static constexpr u32 kuOrderIcons = 0x1B79C1C9u;
	static constexpr u32 kuOrderIconsReference = 0x286C551Bu;

	explicit Vand_Halda_HUD(Vand_ClientEntity_PhysicalObject* pxActor);
	~Vand_Halda_HUD() override;

	void Update() override;
	u32 GetPlayerHudMenuID() override { return kuHUDPage; }
	u32 GetPlayerHealthBarID() override { return kuHealthBar; }
	u32 GetPlayerPowerBarID() override { return kuPowerBar; }
	// The mob orders' icon group moved to the middle of the target's brackets.
	void RenderPlayerSpecificTarget(f32 fLeft, f32 fRight, f32 fTop, f32 fLower) override;
	bool PlayerHasCollectible(u32 uBit) override;
	void CheckForUpgrades() override;
	Vand_CollectibleTracking* GetCollectibleData() override { return s_axCollectibles; }

	static void SetupStatics();

	static bool s_bHUDVisible;
	static bool s_bTillowActive, s_bBullhornOn, s_bOrdersOn;
	static bool s_bShowBuildIcon, s_bShowDestroyIcon, s_bShowWaitIcon, s_bShowItemCounter, s_bShowGlobalCounter;
	static bool s_bHaldaMob2WasAvailable;
	static Vand_CollectibleTracking s_axCollectibles[Vand_CollectibleTracking::kiNumRows];

private:
	static void ShowMobOrders(const Vand_ClientEntity_Halda& rxHalda);
	static void PostMob(const Vand_ServerEntity_Halda& rxServer);
};
