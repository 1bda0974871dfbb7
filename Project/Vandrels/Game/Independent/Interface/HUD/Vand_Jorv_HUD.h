#pragma once
// The second character's HUD: its page, the slingshot and its ammunition icon and count, the grapple
// hook hint, its collectible table (coupons) and the glide and slingshot upgrades. Hidden in the
// mini-games. State is static, shared by every second-character HUD. Main thread.
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

class Vand_Jorv_HUD : public Vand_Player_HUD
{
public:
	static constexpr u32 kuHUDPage = 0xF2BF4AAEu;
	static constexpr u32 kuHealthBar = 0xF28ABEE4u;
	static constexpr u32 kuPowerBar = 0x9358A5A3u;
	static constexpr u32 kuAmmoCount = 0x8E63A2A8u;

	explicit Vand_Jorv_HUD(Vand_ClientEntity_PhysicalObject* pxActor);
	~Vand_Jorv_HUD() override;

	void Update() override;
	u32 GetPlayerHudMenuID() override { return kuHUDPage; }
	u32 GetPlayerHealthBarID() override { return kuHealthBar; }
	u32 GetPlayerPowerBarID() override { return kuPowerBar; }
	bool PlayerHasCollectible(u32 uBit) override;
	void CheckForUpgrades() override;
	Vand_CollectibleTracking* GetCollectibleData() override { return s_axCollectibles; }

	static void SetupStatics();

	static bool s_bHUDVisible;
	static bool s_bNearHook;
	static bool s_bCatapultVisible;
	static u32 s_uCatapultLevel;
	static bool s_bJorvEggAmmoVisible, s_bJorvGeodeAmmoVisible, s_bJorvPillAmmoVisible, s_bJorvPineconeAmmoVisible;
	static bool s_bJorvCorkAmmoVisible, s_bJorvBaseballAmmoVisible, s_bJorvM80AmmoVisible, s_bJorvGoldbrickAmmoVisible;
	static bool s_bJorvman2WasAvailable, s_bSlingshot2WasAvailable;
	static Vand_CollectibleTracking s_axCollectibles[Vand_CollectibleTracking::kiNumRows];
	// The wings mini-game's next flight ring, 999 when none; set by whoever runs the course.
	static u32 s_xNextRingGuid;
};
