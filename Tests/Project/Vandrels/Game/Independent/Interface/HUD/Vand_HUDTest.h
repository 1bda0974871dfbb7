/*
 * Puts the game's static HUD, settings, upgrade and clock state into a fixed starting condition
 * for each test and restores it afterwards. SetUp saves each value before overwriting it, and
 * TearDown writes the copies back, so the two must be kept in step when a value is added. In
 * between, a test updates a HUD, drains the message queue with TakePushes and looks up a widget's
 * value in the result with LastTo.
 */
#pragma once
// Character HUDs over server players and their client halves (the actor fixture): the values the
// HUD pushes to its widgets drained from the menus' queue, the shared HUD state put back after each
// test, and a level name, upgrades and profile of the test's own.
#include <cstring>
#include <vector>

#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Game_Core.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"
#include "Tests/Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerPlayerTest.h"

// One push as copied out of its message: the widget it went to, the widget type and the value as a
// signed number.
struct Vand_HUDTest_Pushed
{
	u32 m_uTo, m_uType;
	s32 m_iData;
	bool operator==(const Vand_HUDTest_Pushed&) const = default;
};

// A client twin of the classification, under the first player's control.
class Vand_HUDTest_Character : public Vand_ServerPlayerTest_Twin
{
public:
	// The two entity bases are virtual, so this most derived class has to construct them itself
	// with the GUID; the twin's own initialisers for them are not run.
	Vand_HUDTest_Character(u32 uGuid, u16 usClassification)
		: Kelvo_ClientEntity_PhysicalObject(uGuid), Vand_ClientEntity_Actor(uGuid),
		  Vand_ServerPlayerTest_Twin(uGuid, VAND_CHARACTER_TYPE(0))
	{
		Classification = usClassification;
		m_uOwnerGUID = 1000;
	}
};

class Vand_HUDTest : public Vand_ServerPlayerTest
{
protected:
	void SetUp() override
	{
		Vand_ServerPlayerTest::SetUp();
		// A pump that is already running is shared; only one started here is shut down in
		// TearDown.
		m_bOwnPump = Kelvo_GUIMenu_MessagePump::m_pucMessage == nullptr;
		if (m_bOwnPump)
			Kelvo_GUIMenu_MessagePump::Initialise();
		// Drops messages queued before the test, so that they are not counted as its own.
		TakePushes();
		// Saved in slot order, since TearDown indexes the copies by slot. Emptying the slots also
		// keeps TearDown's delete away from the HUDs that were there before.
		for (Vand_Generic_HUD*& rpxSlot : Vand_HUD_System::s_apxPlayerSlots)
			m_apxSavedSlots.push_back(rpxSlot), rpxSlot = nullptr;
		m_uSavedFlags = Vand_PlayerUpgrades::m_xFlags.m_uAllFlags;
		m_auSavedLevels[0] = Vand_PlayerUpgrades::m_uJorvGlideLevel;
		m_auSavedLevels[1] = Vand_PlayerUpgrades::m_uJorvSlingshotLevel;
		m_auSavedLevels[2] = Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel;
		m_auSavedLevels[3] = Vand_PlayerUpgrades::m_uHaldaMobLevel;
		std::memcpy(&m_xSavedProfile, Vand_Settings::GetPlayerProfile(0), sizeof(m_xSavedProfile));
		std::memcpy(m_acSavedLevel, Vand_Settings::s_acLevelName, sizeof(m_acSavedLevel));
		m_eSavedType = Vand_Settings::s_eGameType;
		m_fSavedClock = Kelvo_Timers::s_fLocalScaledTime;
		// Tests start with no upgrade flag set and the four levels at 1, so a permission or a
		// higher level is present only where a test sets it.
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = 0;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = Vand_PlayerUpgrades::m_uJorvSlingshotLevel = 1;
		Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = Vand_PlayerUpgrades::m_uHaldaMobLevel = 1;
		std::memset(static_cast<void*>(Vand_Settings::GetPlayerProfile(0)), 0, sizeof(Vand_PlayerProfile));
		SetLevel("envs\\Demo");
		Vand_Settings::s_eGameType = VAND_GAMETYPES(0);
		Kelvo_Timers::s_fLocalScaledTime = 10.0f;
		Vand_Player_HUD::s_bDisableInterruptScreens = false;
		Vand_Game_Core::s_bRequestInterrupt = false;
	}
	void TearDown() override
	{
		Vand_Player_HUD::EndInterrupts();
		for (int i = 0; i < Vand_HUD_System::kiNumSlots; ++i)
		{
			// Frees a HUD the test left in the slot before the saved pointer overwrites it;
			// deleting an empty slot does nothing.
			delete Vand_HUD_System::s_apxPlayerSlots[i];
			Vand_HUD_System::s_apxPlayerSlots[i] = m_apxSavedSlots[size_t(i)];
		}
		Vand_Player_HUD::s_bDisableInterruptScreens = false;
		Vand_Player_HUD::s_bCollectibleHUDActive = false;
		Vand_Player_HUD::SetupHUDTrigger(0, 0);
		Vand_PlayerUpgrades::m_xFlags.m_uAllFlags = m_uSavedFlags;
		Vand_PlayerUpgrades::m_uJorvGlideLevel = m_auSavedLevels[0];
		Vand_PlayerUpgrades::m_uJorvSlingshotLevel = m_auSavedLevels[1];
		Vand_PlayerUpgrades::m_uWennSaxaphoneStunLevel = m_auSavedLevels[2];
		Vand_PlayerUpgrades::m_uHaldaMobLevel = m_auSavedLevels[3];
		std::memcpy(static_cast<void*>(Vand_Settings::GetPlayerProfile(0)), &m_xSavedProfile, sizeof(m_xSavedProfile));
		std::memcpy(Vand_Settings::s_acLevelName, m_acSavedLevel, sizeof(m_acSavedLevel));
		Vand_Settings::s_eGameType = m_eSavedType;
		Kelvo_Timers::s_fLocalScaledTime = m_fSavedClock;
		// Must come before the pump is shut down. With a shared pump it also keeps this test's
		// messages from whoever reads the queue next.
		TakePushes();
		if (m_bOwnPump)
			Kelvo_GUIMenu_MessagePump::Shutdown();
		Vand_ServerPlayerTest::TearDown();
	}

	// The game's value pushes waiting in the menus' queue (the queue is drained).
	static std::vector<Vand_HUDTest_Pushed> TakePushes()
	{
		std::vector<Vand_HUDTest_Pushed> axPushed;
		// Reads until the queue gives null. Messages of another action type or sender are consumed
		// too and do not appear in the result.
		while (const Kelvo_Message_GUIMenu_Notify* pxNotify = Kelvo_GUIMenu_MessagePump::GetNextMessage())
			if (pxNotify->uActionType == 0x10001u && pxNotify->uFromID == 0xFFFFFFFFu)
				axPushed.push_back({pxNotify->uToID, pxNotify->WidgetType, s32(pxNotify->uData)});
		return axPushed;
	}
	// The last value pushed to the widget in the list; -12345 when none was.
	static s32 LastTo(const std::vector<Vand_HUDTest_Pushed>& raxPushed, u32 uWidget)
	{
		// Later pushes overwrite earlier ones: 3 and then 5 to the same widget gives 5. A real
		// push of -12345 could not be told from none.
		s32 iValue = -12345;
		for (const Vand_HUDTest_Pushed& rx : raxPushed)
			if (rx.m_uTo == uWidget)
				iValue = rx.m_iData;
		return iValue;
	}
	static void SetLevel(const char* szName)
	{
		// Clearing the whole array and copying at most its size less one keeps the name
		// terminated, with nothing left of a longer earlier name.
		std::memset(Vand_Settings::s_acLevelName, 0, sizeof(Vand_Settings::s_acLevelName));
		std::strncpy(Vand_Settings::s_acLevelName, szName, sizeof(Vand_Settings::s_acLevelName) - 1);
	}
	// A server character of the classification and its client twin, owned by the first player.
	Vand_HUDTest_Character* MakeCharacter(u32 uGuid, u16 usClassification)
	{
		MakePlayer(uGuid, VAND_CHARACTER_TYPE(0), usClassification);
		// The fixture keeps no pointer to the twin; the caller gets the only one returned here.
		return new Vand_HUDTest_Character(uGuid, usClassification);
	}

private:
	bool m_bOwnPump = false;
	std::vector<Vand_Generic_HUD*> m_apxSavedSlots;
	u32 m_uSavedFlags = 0;
	// In order: Jorv's glide, Jorv's slingshot, Wenn's stun and Halda's mob level; SetUp and
	// TearDown must use the same indices.
	u32 m_auSavedLevels[4] = {};
	Vand_PlayerProfile m_xSavedProfile;
	// Sized from the setting itself, so the copies in both directions cover the whole array.
	char m_acSavedLevel[sizeof(Vand_Settings::s_acLevelName)];
	VAND_GAMETYPES m_eSavedType = VAND_GAMETYPES(0);
	f32 m_fSavedClock = 0.0f;
};
