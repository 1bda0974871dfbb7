#pragma once
// What the four character HUDs share: the global HUD page and the interrupt pages (loaded once for
// all characters), the state under "HUD.Global." that those pages read, and each frame the player's
// health, power, invincibility, the counter of the level's HUD trigger, the AI partner, the boss bar
// and the time-outs of the collectible display and the tutorial text. It draws its character's page
// in its own player's view. The interrupt screens (cliches, collectibles, power-ups) stop the game
// until a player dismisses them. Most state is static and shared by the (at most two) HUDs alive at
// once: both update each frame, and the later one in a frame overwrites the shared values. Main
// thread.
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_CollectibleTracking.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Generic_HUD.h"

enum COUNTER_TYPE
{
	COUNTER_NONE = 0,
	COUNTER_FLAG_COUNT = 1,
	COUNTER_GENERIC_TIMER = 2,
	COUNTER_C4_TIMER = 3,
	NUM_COUNTER_TYPES = 4,
};

class Vand_Player_HUD : public Vand_Generic_HUD
{
public:
	// Pages and widgets the shared code fills.
	static constexpr u32 kuGlobalPage = 0x8816A3BDu;
	static constexpr u32 kuClichePage = 0x9B7C047Bu;
	static constexpr u32 kuCollectiblePage = 0x59CE74FFu;
	static constexpr u32 kuPowerupPage = 0x421BB19Bu;
	static constexpr u32 kuBuddyHealthBar = 0x55DC0B07u;
	static constexpr u32 kuBossHealthBar = 0x8D81CC1Cu;
	static constexpr u32 kuTutorialText = 0x317F653Cu;
	static constexpr u32 kuTutorialTextPage = 0x05DF63C0u;
	static constexpr u32 kuProgressBarWidget = 2008;
	static constexpr u32 kuNumericWidget = 2009;
	static constexpr u32 kuNumCliches = 31;
	static constexpr u32 kuNumBuddyFrames = 2;
	static const char* const s_apszCounterNames[NUM_COUNTER_TYPES];
	static const u32 s_auCounterHash[NUM_COUNTER_TYPES];
	static const bool s_abCounterNeedsHundredths[NUM_COUNTER_TYPES];

	explicit Vand_Player_HUD(Vand_ClientEntity_PhysicalObject* pxActor);
	~Vand_Player_HUD() override;

	void Update() override;
	void Render() override;

	// The character's collectibles in the current level, and those of them found in profile 0.
	virtual u32 GetNumberOfCollectiblesFoundInLevel();
	virtual u32 GetNumberOfCollectiblesInLevel();
	// By the actor's classification; 0 for another or for no actor.
	virtual u32 GetPlayerHudMenuID();
	virtual u32 GetPlayerHealthBarID();
	virtual u32 GetPlayerPowerBarID();
	// The markers round the player's target while it is locked on to it.
	virtual void RenderTarget();
	// The brackets (bBrackets) and, for a locked (bLocked) destructible target, its health bar; nothing
	// when the target's anchor is off the screen or behind the camera.
	virtual void RenderLockedHUD(const Vand_ClientEntity_PhysicalObject* pxTarget, bool bBrackets, bool bLocked);
	// What a character adds inside the brackets (left, right, top and lower edges in pixels).
	virtual void RenderPlayerSpecificTarget(f32, f32, f32, f32) {}
	virtual bool PlayerHasCollectible(u32) { return false; }
	// Raises the power-up screen when the health upgrade level changed.
	virtual void CheckForUpgrades();
	virtual Vand_CollectibleTracking* GetCollectibleData() { return nullptr; }

	// Registers the HUD's shared console variables and commands.
	static void SetupStatics();
	// A level's trigger attaches its counter to the HUD; GUID 0 or kind 0 hides every counter.
	static void SetupHUDTrigger(u32 uTriggerGuid, s32 iCounterType);
	// Shows the text of the tutorial page for five seconds of game time.
	static void DisplayTutorialText(u32 uTextHash, u32 uFlags);

	// Interrupt screens; none while "HUD.Global.DisableInterruptScreens" is set.
	static void DisplayClicheInterrupt(u32 uCliche);
	static void DisplayPowerupInterrupt(u32 uCode);
	// A character's collectible found (its profile bit is set first): the collectible page on the
	// character's first ever, and the small display for five seconds on every one.
	static void DisplayJorvCollectibleInterrupt();
	static void DisplayTovikCollectibleInterrupt();
	static void DisplayWennCollectibleInterrupt();
	static void DisplayHaldaCollectibleInterrupt();
	// The first of each since a character HUD was built shows the power-up screen.
	static void DisplayInvincibilityInterrupt();
	static void DisplayPowerCollectionInterrupt();
	// "HUD.Global.InterruptInit" pauses the game; "HUD.Global.InterruptShutdown" ends every interrupt
	// screen that is up and the pause.
	static bool CommandConsoleMenuInitHook(bool bHelp);
	static bool CommandConsoleMenuShutdownHook(bool bHelp);
	static void EndInterrupts();

	static u32 GetNumberOfClichesFound();
	static u32 GetNumberOfCliches() { return kuNumCliches; }
	// Half away from zero, to an integer.
	static s32 Round(f32 fValue);

	u32 m_ePlayerCollectibleType;
	f32 m_fSlowUpdateTimeoutStart = 0.0f;

	static u32 s_uReferences;
	static bool s_bCameraIconActive;
	static bool s_bPlayerHealthBarActive;
	static bool s_bBuddyHealthBarActive;
	static u32 s_uBuddyFrame;
	static u32 s_uBuddyHealth;
	static bool s_bBuddyIsIdle, s_bBuddyIsRunning, s_bBuddyIsFighting;
	static bool s_bJorvIsBuddy, s_bTovikIsBuddy, s_bWennIsBuddy, s_bHaldaIsBuddy;
	static bool s_bCollectibleHUDActive;
	static u32 s_uCollectibleToShow, s_uClicheToShow, s_uPowerupToShow;
	static bool s_bFirstPowerup, s_bFirstInvincibility;
	static bool s_bPowerBarVisible;
	static bool s_bDisplayTutorialText;
	static f32 s_fTutorialTextTimeoutStart;
	static f32 s_fCollectibleTimeoutStart;
	static u32 s_uNumActiveClicheInterrupts, s_uNumActiveCollectibleInterrupts, s_uNumActivePowerupInterrupts;
	static u32 s_uLastHealthLevel;
	static bool s_bBossHealthEnabled;
	static u32 s_uCurrentBoss;
	// Raised by a player's input when it asks to switch characters and may not; lowered at every
	// slow update.
	static bool s_bShowNoSwitchIcon;
	static bool s_bInvincible;
	static bool s_bDisableInterruptScreens;
	static f32 s_fLeftScreenXOffset, s_fRightScreenXOffset;
	static u32 s_uTriggerGUID;
	static COUNTER_TYPE s_eCounterType;
	static bool s_abCounterEnabled[NUM_COUNTER_TYPES];

protected:
	// The camera of the player's view made current and its settings applied.
	void MakePlayersCameraCurrent() const;
	// The character's collectible pickup: its profile array and HUD classification, its picture.
	static void DisplayCollectibleInterrupt(const u8* pucBits, u32 uNumBits, u16 usClassification, u32 uSelector);
	// Posts a value to a widget of the given type, as the game (from 0xFFFFFFFF, action 0x10001).
	static void Post(u32 uWidget, u32 uWidgetType, s64 iValue);

private:
	// Ends the interrupts when a local player's control data asks to go back.
	static void DismissInterruptsOnInput();
	void UpdateCounter();
	void SlowUpdate();
	void UpdateBuddy();
	void UpdateBosses();
};
