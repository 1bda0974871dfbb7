#pragma once
// The third character's HUD: its page, the hand power's icons, its collectible table (dolls) and the
// hand and saxophone upgrades. Shown in every game type; it draws no target markers. State is
// static, shared by every third-character HUD. Main thread.
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

class Vand_Wenn_HUD : public Vand_Player_HUD
{
public:
	static constexpr u32 kuHUDPage = 0x4487E9A4u;
	static constexpr u32 kuHealthBar = 0xB7F082C6u;
	static constexpr u32 kuPowerBar = 0x2F92158Fu;
	static constexpr u32 kuSaxophoneBar = 0x235A7A9Fu;

	explicit Vand_Wenn_HUD(Vand_ClientEntity_PhysicalObject* pxActor);
	~Vand_Wenn_HUD() override;

	void Update() override;
	u32 GetPlayerHudMenuID() override { return kuHUDPage; }
	u32 GetPlayerHealthBarID() override { return kuHealthBar; }
	u32 GetPlayerPowerBarID() override { return kuPowerBar; }
	void RenderTarget() override {}
	bool PlayerHasCollectible(u32 uBit) override;
	void CheckForUpgrades() override;
	Vand_CollectibleTracking* GetCollectibleData() override { return s_axCollectibles; }

	static void SetupStatics();

	static bool s_bHUDVisible;
	static bool s_bSaxaphoneOn, s_bHOZIsActive, s_bHOZCanPickup, s_bHOZCanFlick, s_bHOZCanUseLightning;
	static bool s_bWennSmashWasAvailable, s_bWennLightningWasAvailable, s_bWennSax2WasAvailable;
	static Vand_CollectibleTracking s_axCollectibles[Vand_CollectibleTracking::kiNumRows];
};
