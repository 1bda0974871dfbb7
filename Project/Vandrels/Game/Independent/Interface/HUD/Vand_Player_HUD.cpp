/*
 * Turns the state of a player's client and server entities into widget messages, text and
 * console-bound flags for the display. Update needs both entities; it posts health and power,
 * refreshes the trigger counter, runs a slower pass for partner and boss state, then expires the
 * timed displays and handles upgrades and input. Render places the character's page in that
 * player's view. The flags are statics whose addresses SetupStatics hands to the console, and a
 * reference count ties the shared pages to the first constructor and the last destructor. Bar
 * values go through Round and Post, which hold them in 32 bits.
 */
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"

#include <cmath>
#include <cstdint>

#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Blueprint_System.h"
#include "Kelvo/Independent/Blueprint/Kelvo_Value.h"
#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Server.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_CountedTrigger.h"
#include "Kelvo/Independent/Entity/Triggers/Kelvo_ServerEntity_TimeTrigger.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Camera/Vand_GameCamera.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ClientActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_Grumbol.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/NPC/Vand_ServerActor_NPC.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_PlayerUpgrades.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"

namespace
{
constexpr u32 kuSetWidgetValue = 0x10001;
constexpr u32 kuFromGame = 0xFFFFFFFFu;
constexpr u32 kuNoGuid = 999;
constexpr f32 kfSlowUpdatePeriod = 0.2f;
constexpr f32 kfTutorialTextSeconds = 5.0f;

struct CharacterIDs
{
	u16 m_usClassification;
	u32 m_uPage, m_uHealthBar, m_uPowerBar;
};
// The first row repeats the page and bar ids that Vand_Jorv_HUD declares as its own constants and
// returns from its overrides, so a changed id has to be changed in both places.
constexpr CharacterIDs kaxCharacterIDs[] = {
	{0x8009, 0xF2BF4AAEu, 0xF28ABEE4u, 0x9358A5A3u},
	{0x800A, 0xBEBCDDBCu, 0x1C6A627Cu, 0x1A46D885u},
	{0x800B, 0x4487E9A4u, 0xB7F082C6u, 0x2F92158Fu},
	{0x800D, 0x683C1E53u, 0x9D7C21B3u, 0x40C5DDE5u},
};

// Matches the actor's classification against the table row by row. A null actor or an unlisted
// classification gives nullptr, which the three id getters turn into 0.
const CharacterIDs* IDsOf(const Vand_ClientEntity_PhysicalObject* pxActor)
{
	if (!pxActor)
		return nullptr;
	for (const CharacterIDs& rxIDs : kaxCharacterIDs)
		if (rxIDs.m_usClassification == pxActor->GetClassification())
			return &rxIDs;
	return nullptr;
}

// The bosses' classifications and what "HUD.Global.BossType" calls them.
constexpr u16 kusGrumbol = 0x8021;
constexpr u16 kusDorvenna = 0x8023;
constexpr u16 kusZazizadoDed = 0x8020;
constexpr u32 kuActorBlueprintType = 0x3471FB4Bu;
constexpr u32 kuHealthParameter = 0xB735025Cu;

// Looks an object up by GUID but refuses one that is already marked for destruction, so callers
// treat a dying entity like a missing one. The reserved GUID 999 is turned away before the list is
// searched.
template <class T> T* FindLive(const Kelvo_Hashed_List<T>& rxList, u32 uGuid)
{
	if (uGuid == kuNoGuid)
		return nullptr;
	return rxList.Find(uGuid, [](const T& rx) { return !rx.IsReadyToBeDestroyed(); });
}

// The maximum health of a boss: its blueprint's health parameter, 100 without one.
f32 MaximumHealthOf(const Vand_ClientActor_NPC& rxActor)
{
	Kelvo_Blueprint* pxBlueprint = nullptr;
	Kelvo_Value xValue;
	// The tests run left to right, so the parameter is read only once a blueprint has really been
	// found.
	if (!Kelvo_Blueprint_System::GetBlueprint(kuActorBlueprintType, rxActor.m_uActorBlueprintHashID, pxBlueprint) ||
		!pxBlueprint || !pxBlueprint->GetParameterValue(kuHealthParameter, xValue))
		return 100.0f;
	f32 fMaximum = 100.0f;
	// The parameter may be stored as a float or as an integer, and the union member read must
	// match the type tag. Any other type leaves the default of 100.
	if (xValue.m_eValueType == VT_FLOAT)
		fMaximum = xValue.m_xValue.m_fValue;
	else if (xValue.m_eValueType == VT_INT)
		fMaximum = f32(xValue.m_xValue.m_iValue);
	// A maximum of 0 or less would divide the bar by nothing: such a blueprint counts as missing.
	return fMaximum > 0.0f ? fMaximum : 100.0f;
}

void LoadLayout(const char* szName)
{
	char acFile[256];
	// The name is an argument to "%s" and not the format itself, so a percent sign in it would be
	// copied as it is.
	Kelvo_PrintfToBfr(acFile, "%s", sizeof(acFile), true, szName);
	Kelvo_ChunkLoading_System::LoadKelvoFile(acFile, nullptr);
}
} // namespace

// This table and the two after it are indexed by COUNTER_TYPE, so their entries must stay in the
// order of the enum.
const char* const Vand_Player_HUD::s_apszCounterNames[NUM_COUNTER_TYPES] = {"No Counter/Timer", "Flag Counter",
																			 "Countdown Timer", "C4 Timer"};
// Both timer kinds write to the same text widget; what differs is the format, chosen by the
// hundredths table below.
const u32 Vand_Player_HUD::s_auCounterHash[NUM_COUNTER_TYPES] = {0, 0xC64A11B4u, 0x723B8BBFu, 0x723B8BBFu};
const bool Vand_Player_HUD::s_abCounterNeedsHundredths[NUM_COUNTER_TYPES] = {false, false, false, true};

u32 Vand_Player_HUD::s_uReferences = 0;
bool Vand_Player_HUD::s_bCameraIconActive = false;
bool Vand_Player_HUD::s_bPlayerHealthBarActive = false;
bool Vand_Player_HUD::s_bBuddyHealthBarActive = false;
u32 Vand_Player_HUD::s_uBuddyFrame = 0;
u32 Vand_Player_HUD::s_uBuddyHealth = 0;
bool Vand_Player_HUD::s_bBuddyIsIdle = false;
bool Vand_Player_HUD::s_bBuddyIsRunning = false;
bool Vand_Player_HUD::s_bBuddyIsFighting = false;
bool Vand_Player_HUD::s_bJorvIsBuddy = false;
bool Vand_Player_HUD::s_bTovikIsBuddy = false;
bool Vand_Player_HUD::s_bWennIsBuddy = false;
bool Vand_Player_HUD::s_bHaldaIsBuddy = false;
bool Vand_Player_HUD::s_bCollectibleHUDActive = false;
u32 Vand_Player_HUD::s_uCollectibleToShow = 0;
u32 Vand_Player_HUD::s_uClicheToShow = 0;
u32 Vand_Player_HUD::s_uPowerupToShow = 0;
bool Vand_Player_HUD::s_bFirstPowerup = false;
bool Vand_Player_HUD::s_bFirstInvincibility = false;
bool Vand_Player_HUD::s_bPowerBarVisible = false;
bool Vand_Player_HUD::s_bDisplayTutorialText = false;
// Holds the time at which the text goes away, not the time it appeared: DisplayTutorialText stores
// the clock plus five seconds and Update hides the text once the clock has passed it.
f32 Vand_Player_HUD::s_fTutorialTextTimeoutStart = 0.0f;
// Also an end time: Update switches the collectible display off once the scaled clock is greater
// than this.
f32 Vand_Player_HUD::s_fCollectibleTimeoutStart = 0.0f;
u32 Vand_Player_HUD::s_uNumActiveClicheInterrupts = 0;
u32 Vand_Player_HUD::s_uNumActiveCollectibleInterrupts = 0;
u32 Vand_Player_HUD::s_uNumActivePowerupInterrupts = 0;
u32 Vand_Player_HUD::s_uLastHealthLevel = 0;
bool Vand_Player_HUD::s_bBossHealthEnabled = false;
u32 Vand_Player_HUD::s_uCurrentBoss = 0;
bool Vand_Player_HUD::s_bShowNoSwitchIcon = false;
bool Vand_Player_HUD::s_bInvincible = false;
bool Vand_Player_HUD::s_bDisableInterruptScreens = false;
f32 Vand_Player_HUD::s_fLeftScreenXOffset = 0.0f;
f32 Vand_Player_HUD::s_fRightScreenXOffset = 0.0f;
u32 Vand_Player_HUD::s_uTriggerGUID = 0;
COUNTER_TYPE Vand_Player_HUD::s_eCounterType = COUNTER_NONE;
bool Vand_Player_HUD::s_abCounterEnabled[NUM_COUNTER_TYPES] = {};

Vand_Player_HUD::Vand_Player_HUD(Vand_ClientEntity_PhysicalObject* pxActor)
	: Vand_Generic_HUD(pxActor), m_ePlayerCollectibleType(26)
{
	// Only the first HUD alive loads the layouts; a second one just raises the count, which the
	// destructor lowers again.
	if (s_uReferences == 0)
	{
		LoadLayout("GUIMenu\\GloblHUD.guiBE");
		Kelvo_GUIMenu_System::InitMenuPageData(kuGlobalPage, false);
		LoadLayout("GUIMenu\\Intrpts.guiBE");
	}
	++s_uReferences;
	// From here on the shared state is reset for every HUD built, not just the first, so building
	// a second one also detaches the current counter and rearms the first-pickup flags.
	s_eCounterType = COUNTER_NONE;
	s_bFirstPowerup = s_bFirstInvincibility = true;
	// Starts from the level already owned, so that an upgrade earned earlier does not count as a
	// change.
	s_uLastHealthLevel = Vand_PlayerUpgrades::GetHealthLevel();
	s_fTutorialTextTimeoutStart = s_fCollectibleTimeoutStart = 0.0f;
	s_uNumActiveClicheInterrupts = s_uNumActiveCollectibleInterrupts = s_uNumActivePowerupInterrupts = 0;
	s_bBossHealthEnabled = false;
}

Vand_Player_HUD::~Vand_Player_HUD()
{
	// The test for a count above zero keeps the unsigned counter from wrapping round. The shared
	// pages go only when the last HUD does, so a HUD that is still alive keeps them.
	if (s_uReferences > 0 && --s_uReferences == 0)
	{
		typedef Kelvo_GUIMenu_System GUI;
		GUI::DeInitMenuPageData(kuGlobalPage);
		GUI::DestroyMenuPage(kuGlobalPage, false);
		const u32 auInterruptPages[] = {kuCollectiblePage, kuClichePage, kuPowerupPage};
		// Page data is released for all three interrupt pages before any of those pages is
		// destroyed.
		for (u32 uPage : auInterruptPages)
			GUI::DeInitMenuPageData(uPage);
		for (u32 uPage : auInterruptPages)
			GUI::DestroyMenuPage(uPage, false);
	}
	s_eCounterType = COUNTER_NONE;
}

// Binds each console name to the address of a static, so code here simply assigns the variable and
// the console name reflects it. The names are what the layouts refer to, so renaming one here
// breaks its binding.
void Vand_Player_HUD::SetupStatics()
{
	typedef Kelvo_CommandConsole C;
	const C::REMOVE R = C::REMOVE_AT_SHUTDOWN;
	s_bCameraIconActive = false;
	C::AddVar(u"HUD.Camera.1.IconActive", &s_bCameraIconActive, R, 0);
	C::AddVar(u"HUD.Global.PlayerHealthActive", &s_bPlayerHealthBarActive, R, 0);
	C::AddVar(u"HUD.Global.BuddyHealthActive", &s_bBuddyHealthBarActive, R, 0);
	C::AddVar(u"HUD.Global.BuddyAnimFrame", &s_uBuddyFrame, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.BuddyHealth", &s_uBuddyHealth, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.BuddyIsIdle", &s_bBuddyIsIdle, R, 0);
	C::AddVar(u"HUD.Global.BuddyIsRunning", &s_bBuddyIsRunning, R, 0);
	C::AddVar(u"HUD.Global.BuddyIsFighting", &s_bBuddyIsFighting, R, 0);
	C::AddVar(u"HUD.Global.CollectibleHUDActive", &s_bCollectibleHUDActive, R, 0);
	C::AddVar(u"HUD.Global.CollectibleToShow", &s_uCollectibleToShow, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.ClicheToShow", &s_uClicheToShow, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.PowerupToShow", &s_uPowerupToShow, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.PowerBarVisible", &s_bPowerBarVisible, R, 0);
	C::AddVar(u"HUD.Global.DisplayTutorialText", &s_bDisplayTutorialText, R, 0);
	C::AddVar(u"HUD.Jorv.IsBuddy", &s_bJorvIsBuddy, R, 0);
	C::AddVar(u"HUD.Tovik.IsBuddy", &s_bTovikIsBuddy, R, 0);
	C::AddVar(u"HUD.Wenn.IsBuddy", &s_bWennIsBuddy, R, 0);
	C::AddVar(u"HUD.Halda.IsBuddy", &s_bHaldaIsBuddy, R, 0);
	C::AddVar(u"HUD.Global.FlagCountActive", &s_abCounterEnabled[COUNTER_FLAG_COUNT], R, 0);
	C::AddVar(u"HUD.Global.CountdownActive", &s_abCounterEnabled[COUNTER_GENERIC_TIMER], R, 0);
	C::AddVar(u"HUD.Global.C4TimerActive", &s_abCounterEnabled[COUNTER_C4_TIMER], R, 0);
	C::AddVar(u"HUD.Global.BossHUDActive", &s_bBossHealthEnabled, R, 0);
	C::AddVar(u"HUD.Global.BossType", &s_uCurrentBoss, 0u, 100u, R, 0);
	C::AddVar(u"HUD.Global.ShowNoSwitchIcon", &s_bShowNoSwitchIcon, R, 0);
	C::AddVar(u"HUD.Global.PlayerIsInvincible", &s_bInvincible, R, 0);
	C::AddVar(u"HUD.Global.DisableInterruptScreens", &s_bDisableInterruptScreens, R, 0);
	C::AddVar(u"HUD.Splitscreen.LeftScreenXOffset", &s_fLeftScreenXOffset, 0.0f, 1024.0f, R, 0);
	// The layouts bind to this name as it is spelt.
	C::AddVar(u"HUD.Splitscreen.RightScreenXOFfset", &s_fRightScreenXOffset, 0.0f, 1024.0f, R, 0);
	C::AddCmd(u"HUD.Global.InterruptInit", &CommandConsoleMenuInitHook, R, 0);
	C::AddCmd(u"HUD.Global.InterruptShutdown", &CommandConsoleMenuShutdownHook, R, 0);
}

s32 Vand_Player_HUD::Round(f32 fValue)
{
	// Half away from zero, in double so that large values keep their integer part; then held in the
	// 32-bit range (a value beyond it is no health or count that the HUD can show).
	const f64 dRounded = fValue > 0.0f ? std::trunc(f64(fValue) + 0.5) : std::trunc(f64(fValue) - 0.5);
	// Written as a negated test so that NaN, which fails every comparison, also returns here;
	// converting NaN or an out-of-range double to s32 is undefined. In range, 2.5 becomes 3 and
	// -2.5 becomes -3.
	if (!(dRounded > f64(INT32_MIN)))
		return INT32_MIN;
	if (dRounded >= f64(INT32_MAX))
		return INT32_MAX;
	return s32(dRounded);
}

void Vand_Player_HUD::Post(u32 uWidget, u32 uWidgetType, s64 iValue)
{
	// Values in hundredths are worked out in 64 bits and held in the 32-bit range the widgets read.
	if (iValue > INT32_MAX)
		iValue = INT32_MAX;
	else if (iValue < INT32_MIN)
		iValue = INT32_MIN;
	// Going through s32 first keeps the bit pattern of a negative value: -1 is sent as 0xFFFFFFFF.
	Kelvo_GUIMenu_MessagePump::PostMessage(uWidget, kuFromGame, kuSetWidgetValue, uWidgetType, u32(s32(iValue)));
}

u32 Vand_Player_HUD::GetPlayerHudMenuID()
{
	const CharacterIDs* pxIDs = IDsOf(GetActor());
	return pxIDs ? pxIDs->m_uPage : 0;
}

u32 Vand_Player_HUD::GetPlayerHealthBarID()
{
	const CharacterIDs* pxIDs = IDsOf(GetActor());
	return pxIDs ? pxIDs->m_uHealthBar : 0;
}

u32 Vand_Player_HUD::GetPlayerPowerBarID()
{
	const CharacterIDs* pxIDs = IDsOf(GetActor());
	return pxIDs ? pxIDs->m_uPowerBar : 0;
}

// Replaces whatever counter was attached before. The kind is stored unchecked, and UpdateCounter
// rejects one outside the enum before using it as an index.
void Vand_Player_HUD::SetupHUDTrigger(u32 uTriggerGuid, s32 iCounterType)
{
	s_uTriggerGUID = uTriggerGuid;
	s_eCounterType = COUNTER_TYPE(iCounterType);
	const bool bShown = uTriggerGuid != 0 && iCounterType != 0;
	// At most one flag ends up set. With a non-zero GUID and kind 2 only the countdown flag is
	// true; an unknown kind such as 7 matches no index and leaves them all false.
	for (s32 k = 0; k < NUM_COUNTER_TYPES; ++k)
		s_abCounterEnabled[k] = bShown && iCounterType == k;
}

void Vand_Player_HUD::DisplayTutorialText(u32 uTextHash, u32)
{
	Kelvo_GUIMenu_Root* pxObject = Kelvo_GUIMenu_System::FindRootObjectByID(kuTutorialText);
	// The type is checked before the static_cast below, which checks nothing itself. If the widget
	// is missing or of another type, the flag and the end time stay as they were.
	if (!pxObject || pxObject->GetType() != KELVO_GUIMENU_TYPE_ELEMENT_TEXT)
		return;
	Kelvo_GUIMenu_Element_Text* pxText = static_cast<Kelvo_GUIMenu_Element_Text*>(pxObject);
	pxText->m_uTextPageHash = kuTutorialTextPage;
	pxText->SetTextID(uTextHash);
	s_bDisplayTutorialText = true;
	s_fTutorialTextTimeoutStart = Kelvo_Timers::s_fLocalScaledTime + kfTutorialTextSeconds;
}

void Vand_Player_HUD::Update()
{
	Vand_Generic_HUD::Update();
	Vand_ClientEntity_PhysicalObject* pxActor = GetActor();
	if (!pxActor)
		return;
	// Immunity is read from the server entity, while health and power come from the client one.
	// Without a live server entity the whole update is skipped, including the time-outs, and the
	// shared values keep their last state.
	const Vand_ServerEntity_Player* pxServer = FindLive(Vand_ServerEntity_Player::s_xList, pxActor->GetGuid());
	if (!pxServer)
		return;
	// Null when the actor is not a player entity; the camera icon is then off and power counts as
	// 0.
	const Vand_ClientEntity_Player* pxPlayer = dynamic_cast<const Vand_ClientEntity_Player*>(pxActor);

	s_bCameraIconActive = pxPlayer && pxPlayer->IsInFixedCamera();
	s_bInvincible = pxServer->IsImmune();

	// An invincible player is shown with full health whatever the real value, which also hides the
	// health bar, since it is active only below 100.
	const s32 iHealth = s_bInvincible ? 100 : Round(pxActor->m_fHealth);
	// The bars take hundredths of a percent, so a health of 73 is posted as 7300. An id of 0 means
	// the actor has no bar, and nothing is posted.
	if (const u32 uBar = GetPlayerHealthBarID())
		Post(uBar, kuProgressBarWidget, s64(iHealth) * 100);
	// The cast makes a negative health a huge unsigned number, so the bar is active only from 0 to
	// 99.
	s_bPlayerHealthBarActive = u32(iHealth) < 100u;

	const s32 iPower = pxPlayer ? Round(pxPlayer->m_fPower) : 0;
	Post(GetPlayerPowerBarID(), kuProgressBarWidget, s64(iPower) * 100);
	s_bPowerBarVisible = iPower != 0;

	UpdateCounter();

	if (m_fSlowUpdateTimeoutStart < Kelvo_Timers::s_fLocalScaledTime)
	{
		// Despite its name this is the time the next slow pass falls due. It belongs to the
		// instance, so each HUD keeps its own schedule.
		m_fSlowUpdateTimeoutStart = Kelvo_Timers::s_fLocalScaledTime + kfSlowUpdatePeriod;
		SlowUpdate();
	}

	const f32 fClock = Kelvo_Timers::s_fLocalScaledTime;
	if (s_bCollectibleHUDActive && fClock > s_fCollectibleTimeoutStart)
		s_bCollectibleHUDActive = false;
	if (s_bDisplayTutorialText && fClock > s_fTutorialTextTimeoutStart)
		s_bDisplayTutorialText = false;

	// A virtual call, so a character class that overrides it runs its own upgrade check here.
	CheckForUpgrades();
	DismissInterruptsOnInput();
}

void Vand_Player_HUD::UpdateCounter()
{
	// Guards the table lookups below, as SetupHUDTrigger may have stored a kind outside the enum.
	if (s_eCounterType <= COUNTER_NONE || s_eCounterType >= NUM_COUNTER_TYPES)
		return;
	Kelvo_Entity_Server* pxEntity = Kelvo_Entity_Server::s_xList.Find(
		s_uTriggerGUID, [](const Kelvo_Entity_Server& rx) { return !rx.IsReadyToBeDestroyed(); });
	if (!pxEntity || s_uTriggerGUID == kuNoGuid)
		return;
	const u32 uWidget = s_auCounterHash[s_eCounterType];
	// The entity's own classification picks the way it is read: 13 as a counted trigger, 1 as a
	// time trigger. The dynamic_cast then confirms the type, and anything else leaves the widget
	// unchanged.
	if (pxEntity->GetClassification() == 13)
	{
		// The count is posted as a plain number, not in hundredths as for the progress bars.
		if (const auto* pxCounted = dynamic_cast<const Kelvo_ServerEntity_CountedTrigger*>(pxEntity))
			Post(uWidget, kuNumericWidget, pxCounted->m_iCounter);
		return;
	}
	if (pxEntity->GetClassification() != 1)
		return;
	const auto* pxTimer = dynamic_cast<const Kelvo_ServerEntity_TimeTrigger*>(pxEntity);
	// A timer writes formatted text straight into its element instead of posting a number, so the
	// element must exist and be a text element before the downcast at the end.
	Kelvo_GUIMenu_Root* pxObject = Kelvo_GUIMenu_System::FindRootObjectByID(uWidget);
	if (!pxTimer || !pxObject || pxObject->GetType() != KELVO_GUIMENU_TYPE_ELEMENT_TEXT)
		return;
	const f32 fTime = pxTimer->m_fTimeRemaining;
	// Whole seconds truncated towards zero, held in range for a timer that was never set sensibly.
	const f64 dWhole = std::trunc(f64(fTime));
	const s32 iWhole = dWhole >= f64(INT32_MAX) ? INT32_MAX : dWhole <= f64(INT32_MIN) ? INT32_MIN : s32(dWhole);
	char16_t awcText[64];
	// With 83.456 seconds left iWhole is 83 and the hundredths round to 46, giving "1:23.46";
	// without hundredths the same time reads "1:23".
	if (s_abCounterNeedsHundredths[s_eCounterType])
	{
		// 100 hundredths show as 00 without carrying into the seconds.
		s32 iHundredths = Round(100.0f * f32(f64(fTime) - f64(iWhole)));
		if (iHundredths == 100)
			iHundredths = 0;
		Kelvo_PrintfToBfr(awcText, u"%i:%.2i.%.2i", 64, true, iWhole / 60, iWhole % 60, iHundredths);
	}
	else
		Kelvo_PrintfToBfr(awcText, u"%i:%.2i", 64, true, iWhole / 60, iWhole % 60);
	static_cast<Kelvo_GUIMenu_Element_Text*>(pxObject)->SetText(awcText);
}

void Vand_Player_HUD::SlowUpdate()
{
	UpdateBuddy();
	s_bShowNoSwitchIcon = false;
	// Lowered before UpdateBosses, which raises it again if it finds a boss, so the bar goes at
	// the next slow pass after the boss has left the list.
	s_bBossHealthEnabled = false;
	UpdateBosses();
}

void Vand_Player_HUD::UpdateBuddy()
{
	// The AI partners' lists come with the partners; until then no partner is found.
	s_bJorvIsBuddy = s_bTovikIsBuddy = s_bWennIsBuddy = s_bHaldaIsBuddy = false;
	s_bBuddyHealthBarActive = false;
	// Steps on once per slow pass and wraps at kuNumBuddyFrames, so the frame alternates between 0
	// and 1.
	if (++s_uBuddyFrame >= kuNumBuddyFrames)
		s_uBuddyFrame = 0;
}

void Vand_Player_HUD::UpdateBosses()
{
	// Each boss found overwrites the shared type and bar value, so with several in the list the
	// last one visited is shown. A continue inside the switch moves on to the next actor and skips
	// the posting below it; a break reaches it.
	for (Kelvo_Hashed_List_It<Vand_ClientActor_NPC> xIt(Vand_ClientActor_NPC::s_xList); !xIt.Done(); xIt.Next())
	{
		const Vand_ClientActor_NPC& rxActor = *xIt.GetCurrent();
		f64 dValue = 0.0;
		u32 uBoss = 0;
		switch (rxActor.GetClassification())
		{
		case kusGrumbol:
		{
			const Vand_ServerActor_NPC* pxServer = FindLive(Vand_ServerActor_NPC::s_xList, rxActor.GetGuid());
			if (!pxServer)
				continue;
			const auto* pxGrumbol = dynamic_cast<const Vand_ServerActor_Grumbol*>(pxServer);
			// Counts as no flaps killed if the server actor is not of the expected class, which
			// shows a full bar.
			const s32 iKilledFlaps = pxGrumbol ? s32(pxGrumbol->GetKilledFlapCount()) : 0;
			uBoss = 1;
			// Each killed flap takes off a third. With none killed the value is 99.999999, which
			// the scaling and rounding below turn into 10000, a full bar; with one killed it
			// becomes 6667.
			dValue = 33.333333 * f64(3 - iKilledFlaps);
			break;
		}
		case kusDorvenna:
			uBoss = 2;
			// Health as a percentage of the maximum: 150 of 200 gives 75, posted as 7500.
			// MaximumHealthOf returns only values above 0, so the division is defined.
			dValue = 100.0 * f64(rxActor.m_fHealth) / f64(MaximumHealthOf(rxActor));
			break;
		case kusZazizadoDed:
			uBoss = 3;
			// The bar covers only the top 600 points of health: 10000 is full, 9700 is half and
			// 9400 is empty.
			dValue = 100.0 * (f64(rxActor.m_fHealth) - 9400.0) / 600.0;
			break;
		default:
			continue;
		}
		s_bBossHealthEnabled = true;
		s_uCurrentBoss = uBoss;
		Post(kuBossHealthBar, kuProgressBarWidget, Round(f32(100.0 * dValue)));
	}
}

void Vand_Player_HUD::Render()
{
	// Called ahead of the checks below, so an inactive player or a missing page does not skip it.
	RenderTarget();
	const Vand_ClientEntity_Player* pxPlayer = dynamic_cast<const Vand_ClientEntity_Player*>(GetActor());
	if (!pxPlayer || !pxPlayer->IsActive())
		return;
	Kelvo_GUIMenu_Menu_Page* pxPage = Kelvo_GUIMenu_System::GetMenuPageByID(GetPlayerHudMenuID());
	if (!pxPage)
		return;
	// Must come before the viewing area is read, because GetCurrentCamera would otherwise return
	// whichever camera was current before.
	MakePlayersCameraCurrent();
	const Kelvo_ViewingArea& rxArea = Kelvo_Camera::GetCurrentCamera().ViewingArea;
	// The view's offsets are scaled by the viewport size to find its corner: an XOffset of 0.5 at
	// a width of 640 puts the page at x 320.
	Kelvo_Vector_3 xPosition(rxArea.XOffset * f32(Kelvo_Viewport::Width), rxArea.YOffset * f32(Kelvo_Viewport::Height),
							 0.0f);
	// A view that starts at x 0, full-screen ones included, takes the left offset, and any other
	// takes the right one. The test reads x before the addition changes it.
	xPosition.x += xPosition.x == 0.0f ? s_fLeftScreenXOffset : s_fRightScreenXOffset;
	// The position is set before Update and Render on every call, so the page is drawn for this
	// player's view and not where it was last placed.
	pxPage->SetLocalPos(xPosition);
	pxPage->Update(1.0f);
	pxPage->Render(0);
	Kelvo_Render::Platform_FlushDisplay();
}
