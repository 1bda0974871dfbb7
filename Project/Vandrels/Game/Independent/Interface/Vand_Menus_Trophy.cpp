// The trophy room: twelve trophies in a row on their page that slides sideways, the selected one
// drawn at twice its size, each unlocked when profile 0 holds every collectible of its level for the
// first character. The console sets the room up and takes it down; the page reads the variables.
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Base.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_CollectibleTracking.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Tovik_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"
#include "Project/Vandrels/Game/Independent/LoadAndSave/Vand_PlayerProfile.h"

typedef Kelvo_GUIMenu_System GUI;

Vand_Menu_Trophy Vand_Menus::g_auTrophyID[kiNumTrophies] = {
	{0x83E47485u, 0x7645EE42u, 0xAB7C7D18u, 0.0f, 0.0f, 0.0f, -1},
	{0x83E47486u, 0x5823B7E1u, 0xFC265B19u, 0.0f, 0.0f, 0.0f, 9},
	{0x83E47487u, 0x3A018180u, 0x4CD0391Au, 0.0f, 0.0f, 0.0f, 6},
	{0x83E47488u, 0x1BDF4B1Fu, 0x9D7A171Bu, 0.0f, 0.0f, 0.0f, -1},
	{0x83E47489u, 0xFDBD14BEu, 0xEE23F51Cu, 0.0f, 0.0f, 0.0f, 7},
	{0x83E4748Au, 0xDF9ADE5Du, 0x3ECDD31Du, 0.0f, 0.0f, 0.0f, 0},
	{0x83E4748Bu, 0xC178A7FCu, 0x8F77B11Eu, 0.0f, 0.0f, 0.0f, 2},
	{0x83E4748Cu, 0xA356719Bu, 0xE0218F1Fu, 0.0f, 0.0f, 0.0f, 4},
	{0x83E4748Du, 0x85343B3Au, 0x30CB6D20u, 0.0f, 0.0f, 0.0f, 3},
	{0xF8AA1C4Bu, 0x09B1983Cu, 0x2975D8DEu, 0.0f, 0.0f, 0.0f, 8},
	{0xF8AA1C4Cu, 0xEB8F61DBu, 0x7A1FB6DFu, 0.0f, 0.0f, 0.0f, 1},
	{0xF8AA1C4Du, 0xCD6D2B7Au, 0xCAC994E0u, 0.0f, 0.0f, 0.0f, 5},
};
bool Vand_Menus::s_bTrophyRoomActive = false;
bool Vand_Menus::s_bTropyUnlockable[kiNumTrophies] = {};
s32 Vand_Menus::s_iTrophyForwardTo = 0;
s32 Vand_Menus::s_iTrophyCurrent = 0;
s32 Vand_Menus::s_iTrophyDisplayCurrent = 1;
s32 Vand_Menus::s_iTrophyLastSelected = 0;
f32 Vand_Menus::s_fTrophyOffsetX = 0.0f;
f32 Vand_Menus::s_fTrophyTargetX = 0.0f;
f32 Vand_Menus::s_fTrophyIncommingScaleAdd = 0.0f;
f32 Vand_Menus::s_fTrophyOutgoingScaleAdd = 0.0f;

namespace
{
constexpr f32 kfRowY = 10.0f;
constexpr f32 kfSpacing = 100.0f;	 // between neighbouring trophies, each next one further left
constexpr f32 kfFirstXOnPC = 250.0f;
constexpr f32 kfFirstXFromCentre = 70.0f;
constexpr f32 kfSlideSpeed = 200.0f; // units a second
constexpr f32 kfTargetStart = 30.0f;
// The console keeps the names it is given: one lasting name for each trophy's flag.
const char16_t* const kawszGotNames[Vand_Menus::kiNumTrophies] = {
	u"Trophy.Got_1", u"Trophy.Got_2", u"Trophy.Got_3",	u"Trophy.Got_4",  u"Trophy.Got_5",	u"Trophy.Got_6",
	u"Trophy.Got_7", u"Trophy.Got_8", u"Trophy.Got_9", u"Trophy.Got_10", u"Trophy.Got_11", u"Trophy.Got_12",
};

// The trophy page's object of the id; null when the page or an object of that id is missing.
Kelvo_GUIMenu_Root* FindTrophyObject(u32 uID)
{
	Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(Vand_Menus::kuTrophyPageID);
	return pxPage ? pxPage->FindContainerObject(uID) : nullptr;
}

// The trophy page's element (an object with a size) of the id; null when there is none.
Kelvo_GUIMenu_Element_Base* FindTrophyElement(u32 uID)
{
	return dynamic_cast<Kelvo_GUIMenu_Element_Base*>(FindTrophyObject(uID));
}

// The frame may be any object of the page: an element, or a group that draws the trophy's pictures as
// its children.
void MoveFrame(const Vand_Menu_Trophy& rxTrophy, f32 fX)
{
	if (Kelvo_GUIMenu_Root* pxFrame = FindTrophyObject(rxTrophy.m_uFrameID))
		pxFrame->SetLocalPos(fX, kfRowY, 0.0f);
}

// The picture and its second element at the trophy's base size times the factor.
void ScaleTrophy(const Vand_Menu_Trophy& rxTrophy, f32 fFactor)
{
	for (u32 uID : {rxTrophy.m_uImageID, rxTrophy.m_uSecondID})
		if (Kelvo_GUIMenu_Element_Base* pxElement = FindTrophyElement(uID))
			pxElement->SetDims(rxTrophy.m_fBaseWidth * fFactor, rxTrophy.m_fBaseHeight * fFactor);
}

// Every collectible of the level's row in the first character's table is set in profile 0; an empty
// place of the row holds no collectible.
bool LevelCollected(s32 iLevel)
{
	if (iLevel < 0 || iLevel >= Vand_CollectibleTracking::kiNumRows)
		return false;
	const Vand_PlayerProfile* pxProfile = Vand_Settings::GetPlayerProfile(0);
	for (int iPlace = 0; iPlace < Vand_CollectibleTracking::kiNumPlaces; ++iPlace)
	{
		const int iBit = Vand_Tovik_HUD::GetCollectibleBitIndex(iLevel, iPlace);
		if (iBit >= 0 &&
			!Vand_PlayerProfile::IsBitSet(pxProfile->m_aucTovik, u32(iBit), Vand_PlayerProfile::kuNumTovikBits))
			return false;
	}
	return true;
}

bool ConsoleCmd_TrophyInit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Trophy.Init", "Initialises the trophy screen.");
	Vand_Menus::Trophy_Init();
	return true;
}

bool ConsoleCmd_TrophyDeInit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Trophy.DeInit", "Shutdown the trophy screen.");
	Vand_Menus::Trophy_DeInit();
	return true;
}
} // namespace

void Vand_Menus::Trophy_RegisterConsoleVars()
{
	typedef Kelvo_CommandConsole C;
	for (s32 i = 0; i < kiNumTrophies; ++i)
		C::AddVar(kawszGotNames[i], &s_bTropyUnlockable[i], C::REMOVE_AT_SHUTDOWN, 0);
	C::AddVar(u"Trophy.Index", &s_iTrophyDisplayCurrent, 1, kiNumTrophies, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddCmd(u"Trophy.Init", ConsoleCmd_TrophyInit, C::REMOVE_AT_SHUTDOWN, 0);
	C::AddCmd(u"Trophy.DeInit", ConsoleCmd_TrophyDeInit, C::REMOVE_AT_SHUTDOWN, 0);
}

void Vand_Menus::Trophy_Init()
{
	s_bTrophyRoomActive = true;
	f32 fX = s_ePlatform == VAND_MENU_PLATFORM_PC ? kfFirstXOnPC : Kelvo_Viewport::CentreX - kfFirstXFromCentre;
	for (s32 i = 0; i < kiNumTrophies; ++i)
	{
		Vand_Menu_Trophy& rxTrophy = g_auTrophyID[i];
		MoveFrame(rxTrophy, fX);
		rxTrophy.m_fX = fX;
		const Kelvo_GUIMenu_Element_Base* pxImage = FindTrophyElement(rxTrophy.m_uImageID);
		rxTrophy.m_fBaseWidth = pxImage ? pxImage->GetDims().width : 0.0f;
		rxTrophy.m_fBaseHeight = pxImage ? pxImage->GetDims().height : 0.0f;
		fX -= kfSpacing;
		s_bTropyUnlockable[i] = rxTrophy.m_iCollectibleLevel != -1 && LevelCollected(rxTrophy.m_iCollectibleLevel);
	}
}

void Vand_Menus::Trophy_DeInit()
{
	s_bTrophyRoomActive = false;
	for (const Vand_Menu_Trophy& rxTrophy : g_auTrophyID)
		ScaleTrophy(rxTrophy, 1.0f);
}

void Vand_Menus::Trophy_Update()
{
	if (!s_bTrophyRoomActive)
		return;
	s_iTrophyDisplayCurrent = s_iTrophyForwardTo + 1;
	// The cross pad is read only while the row stands; at either end of the row it changes nothing.
	if (s_fTrophyOffsetX == s_fTrophyTargetX)
	{
		const s32 iStep = (GUI::s_uButtonInput & GUI::INPUT_LEFT) ? 1 : (GUI::s_uButtonInput & GUI::INPUT_RIGHT) ? -1 : 0;
		const s32 iTo = s_iTrophyForwardTo + iStep;
		if (iStep != 0 && iTo >= 0 && iTo < kiNumTrophies)
		{
			s_iTrophyLastSelected = s_iTrophyForwardTo;
			s_iTrophyForwardTo = iTo;
		}
	}
	if (s_iTrophyCurrent < s_iTrophyForwardTo)
		++s_iTrophyCurrent;
	else if (s_iTrophyCurrent > s_iTrophyForwardTo)
		--s_iTrophyCurrent;
	s_fTrophyTargetX = s_iTrophyCurrent > 0 ? kfTargetStart + kfSpacing * f32(s_iTrophyCurrent) : 0.0f;

	if (s_fTrophyOffsetX != s_fTrophyTargetX)
	{
		const f32 fStep = kfSlideSpeed * Kelvo_Timers::s_fFrameTime;
		if (s_fTrophyOffsetX < s_fTrophyTargetX)
			s_fTrophyOffsetX = s_fTrophyOffsetX + fStep < s_fTrophyTargetX ? s_fTrophyOffsetX + fStep : s_fTrophyTargetX;
		else
			s_fTrophyOffsetX = s_fTrophyOffsetX - fStep > s_fTrophyTargetX ? s_fTrophyOffsetX - fStep : s_fTrophyTargetX;
		// How much of the slide is left, by the distance between the two trophies: the one left
		// shrinks from twice its size as the one selected grows to it. Before the room is laid out
		// the two stand at one place, and the sizes are left as they are.
		const f32 fApart = g_auTrophyID[s_iTrophyForwardTo].m_fX - g_auTrophyID[s_iTrophyLastSelected].m_fX;
		if (fApart != 0.0f)
		{
			f32 fLeft = (s_fTrophyOffsetX - s_fTrophyTargetX) / fApart;
			if (fLeft > 1.0f)
				fLeft = 1.0f;
			s_fTrophyOutgoingScaleAdd = 1.0f + fLeft;
			s_fTrophyIncommingScaleAdd = 1.0f + (1.0f - fLeft);
		}
	}

	for (const Vand_Menu_Trophy& rxTrophy : g_auTrophyID)
		MoveFrame(rxTrophy, rxTrophy.m_fX + s_fTrophyOffsetX);
	if (s_iTrophyForwardTo != s_iTrophyLastSelected)
	{
		ScaleTrophy(g_auTrophyID[s_iTrophyForwardTo], s_fTrophyIncommingScaleAdd);
		ScaleTrophy(g_auTrophyID[s_iTrophyLastSelected], s_fTrophyOutgoingScaleAdd);
	}
}
