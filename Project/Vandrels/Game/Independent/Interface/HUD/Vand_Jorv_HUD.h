#pragma once
// The second character's HUD: its page, the slingshot and its ammunition icon and count, the grapple
// hook hint, its collectible table (coupons) and the glide and slingshot upgrades. Hidden in the
// mini-games. State is static, shared by every second-character HUD. Main thread.
//
// In the wings mini-game (game type 7) it draws the flight display over the page, straight to the
// screen: a strip at the right edge with an icon for each active parachutist and one for the player
// (1940 world units from the top, a fifth of a pixel a unit), and an arrow towards the next ring
// while that ring is out of view. The next ring is the nearest active one behind the player along X
// (the course runs towards -X), searched again once the player has reached the one it tracks; a
// search takes no ring further than the one picked last time.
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

	static constexpr f32 fSCREEN_WIDTH = 640.0f;
	static const f32 fJORV_X;
	static const f32 fPARACHUTE_X;
	static constexpr u32 kuParachuteTexture = 0x5BD5C81Cu;
	static constexpr u32 kuPlayerTexture = 0x5BCF6AFDu;
	static constexpr u32 kuArrowTexture = 0x1E17974Du;

	void Update() override;
	// The player HUD, then the flight display in the wings mini-game.
	void Render() override;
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
	// The wings mini-game's tracked ring: its GUID (999 none), its X and how far behind the player it
	// was when picked. Set by the constructor and the flight display; kept after the mini-game.
	static u32 s_xNextRingGuid;
	static f32 s_fNextRingX;
	static f32 s_fNextRingDistance;

private:
	void RenderFlightDisplay();
};
