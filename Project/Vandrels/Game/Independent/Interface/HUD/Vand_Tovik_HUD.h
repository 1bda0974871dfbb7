#pragma once
// The first character's HUD: its page, the ball, helium and gummi gauges and the form icons, its
// collectible table (beers) and the helium and gummi upgrades. Hidden in the mini-games and in the
// first episode's level. State is static, shared by every first-character HUD. Main thread.
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

class Vand_Tovik_HUD : public Vand_Player_HUD
{
public:
	static constexpr u32 kuHUDPage = 0xBEBCDDBCu;
	static constexpr u32 kuHealthBar = 0x1C6A627Cu;
	static constexpr u32 kuPowerBar = 0x1A46D885u;
	static constexpr u32 kuBallBar = 0x691CEFF5u;
	static constexpr u32 kuHeliumBar = 0xE26025C4u;
	static constexpr u32 kuGummiBar = 0x3375064Eu;
	static constexpr u32 kuGummiCount = 0x7E90456Fu;

	explicit Vand_Tovik_HUD(Vand_ClientEntity_PhysicalObject* pxActor);
	~Vand_Tovik_HUD() override;

	void Update() override;
	u32 GetPlayerHudMenuID() override { return kuHUDPage; }
	u32 GetPlayerHealthBarID() override { return kuHealthBar; }
	u32 GetPlayerPowerBarID() override { return kuPowerBar; }
	bool PlayerHasCollectible(u32 uBit) override;
	void CheckForUpgrades() override;
	Vand_CollectibleTracking* GetCollectibleData() override { return s_axCollectibles; }

	static void SetupStatics();
	// The bit number of a place of a row of the first character's table; -1 outside 0 to 15.
	static int GetCollectibleBitIndex(int iRow, int iPlace);

	static bool s_bHUDVisible;
	static bool s_bBallOn, s_bBoostOn, s_bSlamOn, s_bHeliumOn, s_bGummiOn;
	static bool s_bHeliumTovikWasAvailable, s_bGummiTovikWasAvailable;
	static Vand_CollectibleTracking s_axCollectibles[Vand_CollectibleTracking::kiNumRows];
};
