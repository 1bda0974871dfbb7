// The menu backdrop (a character sliding up into view and back, its blinking eyes, scan lines
// running up the screen) and the information screens that layout pages fill through commands: the
// collectible totals, the things to do of the running episode and the map of an episode level.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kelvo/Independent/ChunkSystem/Kelvo_ChunkLoading_System.h"
#include "Kelvo/Independent/Core/Kelvo_GetHashID.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Kelvo_Combined_List.h"
#include "Kelvo/Independent/Core/Kelvo_Hashed_List_It.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Random.h"
#include "Kelvo/Independent/Core/Kelvo_StringUtil.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/Entity/Kelvo_Entity_Renderable.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicalObject.h"
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ServerEntity_PhysicsObject.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Menu_Page.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Project/Vandrels/Game/Independent/Core/Vand_Settings.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ServerEntity_Player.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_HUD_System.h"
#include "Project/Vandrels/Game/Independent/Interface/HUD/Vand_Player_HUD.h"
#include "Project/Vandrels/Game/Independent/Interface/Vand_Menus.h"

// Drives the menu backdrop as a small state machine and copies game state into menu pages by
// posted messages, text ids and element positions. InitBackgroundInfo records the character's two
// places and the scan line elements, and UpdateBackgrounds then steps them by the frame time.
// Console commands prepare each information screen when asked. Map.Init must run before a position
// is mapped, because it sets the rectangles that LevelMap_WorldToMap divides by and raises the
// flag that lets LevelMap_Update work. The static members hold all state between calls, and some
// of them are bound to console variables.
typedef Kelvo_GUIMenu_System GUI;

// Together with a countdown of zero this makes the first update on an active page start the slide
// into view, with no wait.
u32 Vand_Menus::s_eCharState = VAND_BGCHAR_OFF;
f32 Vand_Menus::s_fCharCountdown = 0.0f;
// Progress of the slide: 0 is the hidden place s_xCharOrgPos, 1 is the place in view
// s_xCharFinalPos.
f32 Vand_Menus::s_fCharMoveVal = 0.0f;
Kelvo_Vector_2 Vand_Menus::s_xCharOrgPos(0.0f, 0.0f);
Kelvo_Vector_2 Vand_Menus::s_xCharFinalPos(0.0f, 0.0f);
// True while the eyes are closed. It toggles each time s_fCharEyeBlinkDelay runs out.
bool Vand_Menus::s_bCharEyeBlink = false;
f32 Vand_Menus::s_fCharEyeBlinkDelay = 0.0f;
// A slot is null when the layout has no element of that number, so there can be gaps and
// s_uScanLineCount is no upper index.
Kelvo_GUIMenu_Root* Vand_Menus::s_apxScanLines[kuNumScanLines] = {};
u32 Vand_Menus::s_uScanLineCount = 0;
// The distance added to a line's y once it has passed the top, worked out from the layout by
// InitBackgroundInfo.
u32 Vand_Menus::s_uScanLineWrapY = 0;
// Column values are one-based: 0 means no character in the column, 1 to 4 is the position in
// kausCharacterHUD plus one.
unsigned int Vand_Menus::s_uCollectibleTotalLeftPlayer = 0;
unsigned int Vand_Menus::s_uCollectibleTotalRightPlayer = 0;
bool Vand_Menus::s_bLevelMapActive = false;
Vand_Menu_LevelMap_FlagInfo Vand_Menus::s_axLevelMapFlagData[kuNumMapFlags];
int Vand_Menus::s_iCollectedFlagCount = 0;
// World edges as seen from above, with z as the vertical axis of the map. Top is the larger z, so
// the height is top minus bottom, the reverse of the page, where y grows downwards.
f32 Vand_Menus::s_fWorldTop = 0.0f, Vand_Menus::s_fWorldLeft = 0.0f, Vand_Menus::s_fWorldBottom = 0.0f,
	Vand_Menus::s_fWorldRight = 0.0f, Vand_Menus::s_fWorldWidth = 0.0f, Vand_Menus::s_fWorldHeight = 0.0f;
f32 Vand_Menus::s_fMapTop = 0.0f, Vand_Menus::s_fMapLeft = 0.0f, Vand_Menus::s_fMapBottom = 0.0f,
	Vand_Menus::s_fMapRight = 0.0f, Vand_Menus::s_fMapWidth = 0.0f, Vand_Menus::s_fMapHeight = 0.0f;

const char* const Vand_Menus::kszRightTotalName = "CollectibleTotal/RightTotal";

// Each row gives a code searched for in the level name, the format of its text keys and the number
// of goals. Keys count from 1, so the row of "01_BRD" stands for "brd_obj_01" to "brd_obj_04". A
// count may not pass 8, the number of line ids in g_auTDDLineID.
const Vand_Menus_TDDRange Vand_Menus::g_axTDDRanges[g_uNumGoalRanges] = {
	{"01_BRD", "brd_obj_%02d", 4}, {"02_HWY", "hwy_obj_%02d", 6}, {"03_LIB", "lib_obj_%02d", 4},
	{"04_YRD", "yrd_obj_%02d", 6}, {"05_GRD", "grd_obj_%02d", 7}, {"06_SHD", "shd_obj_%02d", 8},
	{"07_PND", "pnd_obj_%02d", 3}, {"08_ORC", "orc_obj_%02d", 3}, {"09_GRN", "grn_obj_%02d", 4},
	{"10_ARC", "arc_obj_%02d", 2}, {"11_FRG", "frg_obj_%02d", 7}, {"12_RAC", "rac_obj_%02d", 7},
	{"13_CST", "cst_obj_%02d", 3}, {"14_TOW", "tow_obj_%02d", 8}, {"15_SPC", "spc_obj_%02d", 3},
	{"16_FIN", "fin_obj_%02d", 5},
};

const u32 Vand_Menus::g_auTDDLineID[8] = {0xE312D08B, 0xE312D08C, 0xE312D08D, 0xE312D08E,
										  0xE312D08F, 0xE312D090, 0xE312D091, 0xE312D092};

// The map's flag icons: the elements "LevelMap/Flag_0" to "LevelMap/Flag_19" of the map page.
const u32 Vand_Menus::g_axLevelMapFlagID[kuNumMapFlags] = {
	Kelvo_GetHashID("LevelMap/Flag_0"),	 Kelvo_GetHashID("LevelMap/Flag_1"),  Kelvo_GetHashID("LevelMap/Flag_2"),
	Kelvo_GetHashID("LevelMap/Flag_3"),	 Kelvo_GetHashID("LevelMap/Flag_4"),  Kelvo_GetHashID("LevelMap/Flag_5"),
	Kelvo_GetHashID("LevelMap/Flag_6"),	 Kelvo_GetHashID("LevelMap/Flag_7"),  Kelvo_GetHashID("LevelMap/Flag_8"),
	Kelvo_GetHashID("LevelMap/Flag_9"),	 Kelvo_GetHashID("LevelMap/Flag_10"), Kelvo_GetHashID("LevelMap/Flag_11"),
	Kelvo_GetHashID("LevelMap/Flag_12"), Kelvo_GetHashID("LevelMap/Flag_13"), Kelvo_GetHashID("LevelMap/Flag_14"),
	Kelvo_GetHashID("LevelMap/Flag_15"), Kelvo_GetHashID("LevelMap/Flag_16"), Kelvo_GetHashID("LevelMap/Flag_17"),
	Kelvo_GetHashID("LevelMap/Flag_18"), Kelvo_GetHashID("LevelMap/Flag_19"),
};

namespace
{
constexpr auto kRemove = Kelvo_CommandConsole::REMOVE_AT_SHUTDOWN;
constexpr const char* kszBackgroundLayout = "GUIMenu\\FRLayout.guiBE";
// Added to y to hide the character, so the hidden place lies lower on the page than the one in
// view.
constexpr f32 kfCharHiddenDrop = 130.0f;
// Slide progress per unit of frame time. The whole way is 1.0, so a slide takes 1 / 5 = 0.2 units
// in either direction.
constexpr f32 kfCharSpeed = 5.0f;
constexpr f32 kfCharOnTime = 4.0f;
constexpr f32 kfCharOffTime = 5.0f;
constexpr f32 kfCharOffRandomTime = 15.0f;
constexpr f32 kfEyesClosedTime = 0.05f;
constexpr f32 kfEyesOpenRandomTime = 1.45f;
constexpr f32 kfScanLineSpeed = 10.0f;
constexpr u32 kuSetWidgetValue = 0x10001;
constexpr u32 kuNumericWidget = 2009;
constexpr u32 kuFromGame = 0xFFFFFFFFu;
// The characters' HUD classifications, in the order the columns take them, and their column values.
constexpr u16 kausCharacterHUD[4] = {0x8009, 0x800A, 0x800B, 0x800D};
// The meta GUIDs of the second and first characters.
constexpr u32 kuSecondCharacterMeta = 2011;
constexpr u32 kuFirstCharacterMeta = 2010;
constexpr u32 kuFlagGotBit = 0x2;

// A character's collectible counts for the level, from its HUD.
struct CharacterCounts
{
	// The zero defaults matter: a column for which no character is found still posts its counts,
	// and these are what it shows.
	u32 m_uFound = 0;
	u32 m_uTotal = 0;
};

// The HUD's figures: the registered HUD of the character, with its collectible counts for the level.
bool FindCharacterHUD(u16 usClassification, CharacterCounts& rxCounts)
{
	// The cast is unchecked, so a classification passed in must belong to a Vand_Player_HUD. When
	// there is no HUD the counts stay untouched, which lets the caller try the next character with
	// the same slot.
	auto* pxHUD = static_cast<Vand_Player_HUD*>(Vand_HUD_System::GetCharacterHUD(usClassification));
	if (!pxHUD)
		return false;
	rxCounts.m_uFound = pxHUD->GetNumberOfCollectiblesFoundInLevel();
	rxCounts.m_uTotal = pxHUD->GetNumberOfCollectiblesInLevel();
	return true;
}
u32 ClicheCount() { return Vand_Player_HUD::GetNumberOfCliches(); }
u32 ClichesFound() { return Vand_Player_HUD::GetNumberOfClichesFound(); }

void PostValue(u32 uWidgetID, u32 uValue)
{
	Kelvo_GUIMenu_MessagePump::PostMessage(uWidgetID, kuFromGame, kuSetWidgetValue, kuNumericWidget, uValue);
}

// Looks the character up by id on each call and does nothing when the element is not there.
void PlaceCharacter()
{
	Kelvo_GUIMenu_Root* pxCharacter = GUI::FindRootObjectByID(Vand_Menus::kuBackgroundCharacterID);
	if (!pxCharacter)
		return;
	Kelvo_Vector_3 xPlace = pxCharacter->GetLocalPos();
	// The interpolation writes a z of 0, so the element's own depth is kept aside and put back to
	// hold its place among the layers.
	const f32 fZ = xPlace.z;
	Vand_Menus::PositionLinearInterpolate(&xPlace, &Vand_Menus::s_xCharOrgPos, &Vand_Menus::s_xCharFinalPos,
										  Vand_Menus::s_fCharMoveVal);
	pxCharacter->SetLocalPos(xPlace.x, xPlace.y, fZ);
}

// Packs the characters present into two columns, in the order of kausCharacterHUD. With just the
// second and fourth present, the left column becomes 2 and the right 4. Counts, column values and
// the cliché figures are set in one go, so the screen shows the state at the time of the command.
bool ConsoleCmd_CollectibleSetup(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.CollectibleTotal.Setup", "Sets up the collectible totals screen.");
	CharacterCounts axColumns[2];
	u32 uColumns = 0;
	Vand_Menus::s_uCollectibleTotalLeftPlayer = Vand_Menus::s_uCollectibleTotalRightPlayer = 0;
	// Ends at the second character found, since there are two columns. The limit also keeps
	// axColumns[uColumns] within its array.
	for (u32 i = 0; i < 4 && uColumns < 2; ++i)
	{
		if (!FindCharacterHUD(kausCharacterHUD[i], axColumns[uColumns]))
			continue;
		(uColumns == 0 ? Vand_Menus::s_uCollectibleTotalLeftPlayer : Vand_Menus::s_uCollectibleTotalRightPlayer) = i + 1;
		// Counted up after the choice of column above, which needs the old value: 0 for left, 1
		// for right.
		++uColumns;
	}
	PostValue(Vand_Menus::kuLeftFoundID, axColumns[0].m_uFound);
	PostValue(Vand_Menus::kuRightFoundID, axColumns[1].m_uFound);
	PostValue(Vand_Menus::kuLeftTotalID, axColumns[0].m_uTotal);
	PostValue(Kelvo_GetHashID(Vand_Menus::kszRightTotalName), axColumns[1].m_uTotal);
	PostValue(Vand_Menus::kuClichesFoundID, ClichesFound());
	PostValue(Vand_Menus::kuClicheCountID, ClicheCount());
	return true;
}

bool ConsoleCmd_CollectibleClose(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Menu.CollectibleTotal.Close", "Closes the collectible totals screen.");
	return true;
}

// Finds the row whose code occurs in the level name and gives each goal of that row a line on the
// page. A level without a matching code changes nothing.
bool ConsoleCmd_TDDInit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("TDD.Init", "Initialises the Things To Do screen.");
	// A copy is made upper case because strstr is case sensitive and the codes are upper case. The
	// setting itself must keep its own spelling.
	char acLevel[Vand_Settings::kuLevelNameSize];
	Kelvo_PrintfToBfr(acLevel, "%s", sizeof(acLevel), true, Vand_Settings::s_acLevelName);
	Kelvo_StringUtil::MakeUppercase(acLevel);
	for (const Vand_Menus_TDDRange& rxRow : Vand_Menus::g_axTDDRanges)
	{
		if (!std::strstr(acLevel, rxRow.m_szLevelCode))
			continue;
		// The bound of 8 guards g_auTDDLineID whatever a row says. For "10_ARC", with a count of
		// 2, just the first two lines are touched.
		for (u32 i = 0; i < rxRow.m_uCount && i < 8; ++i)
		{
			Kelvo_GUIMenu_Element_Text* pxLine =
				Vand_Menus::FindTextElement(Vand_Menus::kuThingsToDoPageID, Vand_Menus::g_auTDDLineID[i]);
			// A missing line is skipped without shifting the others: goal i + 1 belongs to line i.
			if (!pxLine)
				continue;
			char acKey[32];
			// i counts from 0 and the keys from 1, so i = 0 in the row of "03_LIB" gives
			// "lib_obj_01".
			Kelvo_PrintfToBfr(acKey, rxRow.m_szFormat, sizeof(acKey), true, i + 1);
			pxLine->m_uTextPageHash = Vand_Menus::kuThingsToDoTextPage;
			pxLine->SetTextID(Kelvo_GetHashID(acKey));
		}
	}
	return true;
}

// Sets the two rectangles that tie world positions to the map picture, then marks the map active.
// Until then the world sizes are zero, and LevelMap_WorldToMap would divide by them.
bool ConsoleCmd_MapInit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Map.Init", "Initialises the level map screen.");
	Vand_Menus::s_fWorldTop = 25.0f;
	Vand_Menus::s_fWorldLeft = -110.0f;
	Vand_Menus::s_fWorldBottom = -108.0f;
	Vand_Menus::s_fWorldRight = 75.0f;
	// Comes to 75 - (-110) = 185, and the height below to 25 - (-108) = 133. Both must follow the
	// edges.
	Vand_Menus::s_fWorldWidth = Vand_Menus::s_fWorldRight - Vand_Menus::s_fWorldLeft;
	Vand_Menus::s_fWorldHeight = Vand_Menus::s_fWorldTop - Vand_Menus::s_fWorldBottom;
	Vand_Menus::s_fMapTop = 106.0f;
	Vand_Menus::s_fMapLeft = 69.0f;
	Vand_Menus::s_fMapBottom = 373.0f;
	Vand_Menus::s_fMapRight = 569.0f;
	// Written out instead of derived: 569 - 69 = 500 and 373 - 106 = 267. A change to a map edge
	// has to be carried into these two as well.
	Vand_Menus::s_fMapWidth = 500.0f;
	Vand_Menus::s_fMapHeight = 267.0f;
	Vand_Menus::s_bLevelMapActive = true;
	return true;
}

bool ConsoleCmd_MapDeInit(bool bHelp)
{
	if (bHelp)
		return Vand_Menus::PrintHelp("Map.DeInit", "Shuts down the level map screen.");
	// Clearing the flag is enough to stop the map work. The next LevelMap_Update also sets the
	// collected count back to 0, while the rectangles and flag entries stay as they are.
	Vand_Menus::s_bLevelMapActive = false;
	return true;
}

// Moves an element of the map page, when it has one of the id.
void MoveMapElement(u32 uElementID, f32 fX, f32 fY)
{
	Kelvo_GUIMenu_Menu_Page* pxPage = GUI::FindMenuPageByID(Vand_Menus::kuLevelMapPageID);
	if (Kelvo_GUIMenu_Root* pxElement = pxPage ? pxPage->FindContainerObject(uElementID) : nullptr)
		pxElement->SetLocalPos(fX, fY, 0.0f);
}

// Goes from the meta GUID to the server player, and from that player's GUID to the client entity,
// whose position is the one mapped. If either is missing, the icon stays where it was.
void PlaceCharacterIcon(u32 uMetaGuid, u32 uElementID)
{
	const Vand_ServerEntity_Player* pxServer = Vand_ServerEntity_Player::FindPlayerForMetaGUID(uMetaGuid);
	const Kelvo_Entity_Renderable* pxClient = pxServer ? Kelvo_Entity_Renderable::s_xList.Find(pxServer->GetGuid()) : nullptr;
	if (!pxClient)
		return;
	const Kelvo_Vector_2 xMap = Vand_Menus::LevelMap_WorldToMap(pxClient->GetCurrentPosition());
	// The element is placed 32 up and left of the mapped point, so that the point falls 32 units
	// inside the icon on both axes.
	MoveMapElement(uElementID, xMap.x - 32.0f, xMap.y - 32.0f);
}
} // namespace

void Vand_Menus::Background_RegisterConsoleVars()
{
	typedef Kelvo_CommandConsole C;
	C::AddVar(u"Menu.Char.EyeBlink", &s_bCharEyeBlink, kRemove, 0);
	C::AddCmd(u"Menu.CollectibleTotal.Setup", ConsoleCmd_CollectibleSetup, kRemove, 0);
	C::AddCmd(u"Menu.CollectibleTotal.Close", ConsoleCmd_CollectibleClose, kRemove, 0);
	C::AddVar(u"Menu.CollectibleTotal.LeftPlayer", &s_uCollectibleTotalLeftPlayer, 0u, 4u, kRemove, 0);
	C::AddVar(u"Menu.CollectibleTotal.RightPlayer", &s_uCollectibleTotalRightPlayer, 0u, 4u, kRemove, 0);
	C::AddCmd(u"TDD.Init", ConsoleCmd_TDDInit, kRemove, 0);
	C::AddCmd(u"Map.Init", ConsoleCmd_MapInit, kRemove, 0);
	C::AddCmd(u"Map.DeInit", ConsoleCmd_MapDeInit, kRemove, 0);
	// Gives "Map.Flag_0" to "Map.Flag_19", numbered like the icons in g_axLevelMapFlagID, so
	// variable i tells the visibility of icon i. The longest name has 11 characters and fits the
	// 16 with its terminator.
	for (u32 i = 0; i < kuNumMapFlags; ++i)
	{
		char16_t wszName[16];
		Kelvo_PrintfToBfr(wszName, u"Map.Flag_%d", 16, true, int(i));
		C::AddVar(wszName, &s_axLevelMapFlagData[i].bVisible, kRemove, 0);
	}
	C::AddVar(u"Map.FlagsGot", &s_iCollectedFlagCount, 0, int(kuNumMapFlags), kRemove, 0);
}

// The layout is loaded just when its page is missing, but the background info is taken anew on
// each call.
void Vand_Menus::LoadBackgroundLayouts()
{
	if (!GUI::DoesMenuPageExist(kuBackgroundPageID))
		Kelvo_ChunkLoading_System::LoadKelvoFile(kszBackgroundLayout, nullptr);
	InitBackgroundInfo();
}

void Vand_Menus::InitBackgroundInfo()
{
	if (Kelvo_GUIMenu_Root* pxCharacter = GUI::FindRootObjectByID(kuBackgroundCharacterID))
	{
		const Kelvo_Vector_3 xPos = pxCharacter->GetLocalPos();
		// The element's place at this call becomes the one in view. With y = 200 the final y is
		// 200 and the hidden one 330, where the character is put at once, ready for the first
		// slide.
		s_xCharFinalPos = Kelvo_Vector_2(xPos.x, xPos.y);
		s_xCharOrgPos = Kelvo_Vector_2(xPos.x, xPos.y + kfCharHiddenDrop);
		pxCharacter->SetLocalPos(xPos.x, xPos.y + kfCharHiddenDrop, xPos.z);
	}
	// Both are built up in the loop below, so they must start from zero when the layout is read
	// again.
	s_uScanLineCount = 0;
	s_uScanLineWrapY = 0;
	s32 aiLineY[kuNumScanLines] = {};
	for (u32 i = 0; i < kuNumScanLines; ++i)
	{
		char acName[64];
		Kelvo_PrintfToBfr(acName, "WII_MenuBackground/ScanLine_Group/scanline_%d", sizeof(acName), true, int(i));
		s_apxScanLines[i] = GUI::FindRootObjectByID(Kelvo_GetHashID(acName));
		if (!s_apxScanLines[i])
			continue;
		++s_uScanLineCount;
		aiLineY[i] = s32(std::lround(s_apxScanLines[i]->GetLocalPos().y));
		// Keeps the largest rounded y, the lowest line on the page.
		if (aiLineY[i] > s32(s_uScanLineWrapY))
			s_uScanLineWrapY = u32(aiLineY[i]);
	}
	// One line spacing is added, so a wrapped line comes back a full gap below the lowest one.
	// Twelve lines from 0 to 440, 40 apart, give 440 + 40 = 480. Without the spacing it would land
	// on the place of the lowest line.
	if (s_apxScanLines[0] && s_apxScanLines[1])
		s_uScanLineWrapY += u32(s32(std::lround(s_apxScanLines[1]->GetLocalPos().y - s_apxScanLines[0]->GetLocalPos().y)));
}

void Vand_Menus::UpdateBackgrounds()
{
	// Nothing advances while the page is inactive, so countdowns and slide go on from where they
	// stopped.
	if (!GUI::IsMenuPageHashActive(kuBackgroundPageID))
		return;
	const f32 fDelta = Kelvo_Timers::s_fFrameTime;
	s_fCharEyeBlinkDelay -= fDelta;
	if (s_fCharEyeBlinkDelay <= 0.0f)
	{
		s_bCharEyeBlink = !s_bCharEyeBlink;
		// Closed eyes last a fixed 0.05. Open eyes last 0.05 plus a random share of 1.45, so a
		// draw of 0.5 gives 0.775.
		s_fCharEyeBlinkDelay = s_bCharEyeBlink
								   ? kfEyesClosedTime
								   : kfEyesClosedTime + kfEyesOpenRandomTime * Kelvo_Random::s_xSharedGenerator.NextUnit();
	}
	// The states run in a ring: off, moving on, on, moving off. The two resting states wait on
	// s_fCharCountdown and the two moving ones change s_fCharMoveVal. Each moving state sets the
	// countdown for the rest that follows it.
	switch (s_eCharState)
	{
	case VAND_BGCHAR_OFF:
		s_fCharCountdown -= fDelta;
		if (s_fCharCountdown <= 0.0f)
			s_eCharState = VAND_BGCHAR_MOVING_ON;
		break;
	case VAND_BGCHAR_MOVING_ON:
		s_fCharMoveVal += kfCharSpeed * fDelta;
		// Placed before the value is limited to 1. This does no harm, because the interpolation
		// clamps its own copy.
		PlaceCharacter();
		if (s_fCharMoveVal >= 1.0f)
		{
			s_fCharMoveVal = 1.0f;
			s_eCharState = VAND_BGCHAR_ON;
			s_fCharCountdown = kfCharOnTime;
		}
		break;
	case VAND_BGCHAR_ON:
		s_fCharCountdown -= fDelta;
		if (s_fCharCountdown <= 0.0f)
			s_eCharState = VAND_BGCHAR_MOVING_OFF;
		break;
	case VAND_BGCHAR_MOVING_OFF:
		s_fCharMoveVal -= kfCharSpeed * fDelta;
		PlaceCharacter();
		if (s_fCharMoveVal <= 0.0f)
		{
			s_fCharMoveVal = 0.0f;
			s_eCharState = VAND_BGCHAR_OFF;
			// The hidden rest varies so that the character does not return in a fixed rhythm: a
			// draw of 0.5 gives 5 + 7.5 = 12.5.
			s_fCharCountdown = kfCharOffTime + kfCharOffRandomTime * Kelvo_Random::s_xSharedGenerator.NextUnit();
		}
		break;
	default:
		break;
	}
	// Every line found moves, wherever it stands among the twelve.
	u32 uMoved = 0;
	// Stops once as many lines have moved as were found. Empty slots are passed over without being
	// counted, otherwise lines behind a gap would stand still.
	for (u32 i = 0; i < kuNumScanLines && uMoved < s_uScanLineCount; ++i)
	{
		Kelvo_GUIMenu_Root* pxLine = s_apxScanLines[i];
		if (!pxLine)
			continue;
		++uMoved;
		Kelvo_Vector_3 xPos = pxLine->GetLocalPos();
		xPos.y -= kfScanLineSpeed * fDelta;
		// Adding the wrap distance, instead of setting y to it, keeps the overshoot and with it
		// the even spacing: with a wrap of 480, -0.1 becomes 479.9.
		if (xPos.y < 0.0f)
			xPos.y += f32(s_uScanLineWrapY);
		pxLine->SetLocalPos(xPos.x, xPos.y, xPos.z);
	}
}

// Moves along the straight line between two points, with fT limited to 0 to 1. From (10, 330) to
// (10, 200) at 0.5 it gives y = 330 - 65 = 265. The z of the output is set to 0, and a null
// argument leaves the output untouched.
void Vand_Menus::PositionLinearInterpolate(Kelvo_Vector_3* pxOut, const Kelvo_Vector_2* pxFrom, const Kelvo_Vector_2* pxTo,
										   f32 fT)
{
	if (!pxOut || !pxFrom || !pxTo)
		return;
	fT = std::clamp(fT, 0.0f, 1.0f);
	const f32 fDX = pxTo->x - pxFrom->x;
	const f32 fDY = pxTo->y - pxFrom->y;
	const f32 fDistance = std::sqrt(fDX * fDX + fDY * fDY);
	*pxOut = Kelvo_Vector_3(pxFrom->x, pxFrom->y, 0.0f);
	// Equal points would divide by zero below. The start point is already written and is the right
	// answer then.
	if (fDistance <= 0.0f)
		return;
	pxOut->x += fDX / fDistance * fDistance * fT;
	pxOut->y += fDY / fDistance * fDistance * fT;
}

// Scales a world position into the map rectangle, using x and z and ignoring height. World x =
// -17.5 is 92.5 of 185, half the way, and gives 69 + 250 = 319.
Kelvo_Vector_2 Vand_Menus::LevelMap_WorldToMap(const Kelvo_Vector_3& rxWorld)
{
	f32 fX = s_fMapLeft + (rxWorld.x - s_fWorldLeft) / s_fWorldWidth * s_fMapWidth;
	// The share is turned round because z grows towards the top of the map and y towards the
	// bottom: z = 25 gives 106 and z = -108 gives 373.
	f32 fY = s_fMapTop + (1.0f - (rxWorld.z - s_fWorldBottom) / s_fWorldHeight) * s_fMapHeight;
	// Anything outside the world rectangle is held at the map's edge instead of leaving the
	// picture: x = 100 would give about 637 and becomes 569.
	fX = std::clamp(fX, s_fMapLeft, s_fMapRight);
	fY = std::clamp(fY, s_fMapTop, s_fMapBottom);
	return Kelvo_Vector_2(fX, fY);
}

void Vand_Menus::LevelMap_Update()
{
	// Called before the check of the active flag because it also has to clear the collected count
	// when the map is closed.
	LevelMap_UpdateFlagInfo();
	if (!s_bLevelMapActive)
		return;
	PlaceCharacterIcon(kuSecondCharacterMeta, kuMapSecondCharacterID);
	PlaceCharacterIcon(kuFirstCharacterMeta, kuMapFirstCharacterID);
}

// A flag is a physics object holding the flag model; it is got when bit 0x2 of its physical object
// flags is set, and shown unless its client object is invisible.
void Vand_Menus::LevelMap_UpdateFlagInfo()
{
	// Counted afresh on each call, so a flag is not added twice over successive updates.
	s_iCollectedFlagCount = 0;
	if (!s_bLevelMapActive)
		return;
	u32 uFlags = 0;
	// Slots are given out in list order, so a slot belongs to a flag by its turn in the list and
	// not by an identity of its own. The limit protects the flag array.
	for (Kelvo_Hashed_List_It<Kelvo_ServerEntity_PhysicsObject> xIt(Kelvo_ServerEntity_PhysicsObject::s_xList);
		 !xIt.Done() && uFlags < kuNumMapFlags; xIt.Next())
	{
		const Kelvo_ServerEntity_PhysicsObject* pxObject = xIt.GetCurrent();
		if (pxObject->m_uFileID != kuMapFlagHash)
			continue;
		const Kelvo_ClientEntity_PhysicalObject* pxClient =
			Kelvo_ClientEntity_PhysicalObject::s_xList.Find(pxObject->GetGuid());
		if (!pxClient)
			continue;
		// The slot is taken after both checks, so other objects and flags without a client entity
		// leave no gaps.
		Vand_Menu_LevelMap_FlagInfo& rxFlag = s_axLevelMapFlagData[uFlags++];
		rxFlag.bVisible = !pxClient->IsInvisible();
		rxFlag.xWorldPos = pxClient->GetCurrentPosition();
		rxFlag.xMapPos = LevelMap_WorldToMap(rxFlag.xWorldPos);
		// Counts got flags whether or not they are visible, so the count can differ from the
		// number of icons shown.
		if (pxObject->m_uPhysicalObjectFlags & kuFlagGotBit)
			++s_iCollectedFlagCount;
	}
	// Goes through all the slots, and those not filled in this pass use the map position they
	// already hold. The offsets put the mapped point 54 across and 51 down from the icon's origin.
	for (u32 i = 0; i < kuNumMapFlags; ++i)
		MoveMapElement(g_axLevelMapFlagID[i], s_axLevelMapFlagData[i].xMapPos.x - 54.0f,
					   s_axLevelMapFlagData[i].xMapPos.y - 51.0f);
}
