// Drawing the debug-variable menu: level 0 (the top-level parts of every variable name) at the top
// left, then one menu for each part of the selection, each to the right of the one before and level
// with its highlighted row.
#include <algorithm>

#include "Kelvo/Independent/Debugging/Kelvo_DebugRectangle.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_Name.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem.h"
#include "Kelvo/Independent/Interface/Kelvo_DebugVariableSystem_Path.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"

typedef Kelvo_CommandConsole_VarRepository::Var Var;
namespace Path = Kelvo_DebugVariableSystem_Path;

namespace
{
constexpr u32 kuBoxColour = 0x70000000, kuBarColour = 0xA0FFFF00, kuWhite = 0xFFFFFFFF;
constexpr u32 kuWritableColour = 0xFF00FF00, kuReadOnlyColour = 0xFF7F0000;
constexpr u32 kuTextFormat = 2; // printed as it stands
constexpr u32 kuValueChars = 256;

// One entry of a menu level: the part of a variable's name after the level's root, and the variable
// when that part ends its name.
struct Entry
{
	const char16_t* m_wszPart;
	u32 m_uLength;
	const Var* m_pxVariable; // null for a category
};

// Calls rxVisit for each entry of the level under the root (its uRootLength characters),
// once for each run of variables sharing the part.
template <typename F> void ForEachEntry(const char16_t* wszRoot, u32 uRootLength, F&& rxVisit)
{
	const char16_t* wszPrevious = nullptr;
	u32 uPreviousLength = 0;
	for (const Var* pxVar = Kelvo_CommandConsole_VarRepository::s_pxRoot; pxVar; pxVar = pxVar->m_pxNext)
	{
		const char16_t* wszName = pxVar->m_wszName;
		if (!Path::StartsWithPart(wszName, wszRoot, uRootLength) || !wszName[uRootLength])
			continue;
		const char16_t* wszPart = wszName + uRootLength;
		const u32 uLength = Path::PartLength(wszPart);
		if (wszPrevious && Path::EqualParts(wszPart, uLength, wszPrevious, uPreviousLength))
			continue;
		wszPrevious = wszPart;
		uPreviousLength = uLength;
		rxVisit(Entry{wszPart, uLength, wszPart[uLength] ? nullptr : pxVar});
	}
}

// The text beside an entry's name: its value, or " > " for a category.
void ValueText(const Entry& rxEntry, char16_t (&rwszText)[kuValueChars])
{
	const Var* pxVar = rxEntry.m_pxVariable;
	if (!pxVar)
	{
		Kelvo_PrintfToBfr(rwszText, u" > ", kuValueChars, true);
		return;
	}
	const Var::Data& rxData = pxVar->m_xData;
	switch (pxVar->m_eType)
	{
	case Var::TYPE_INT:
		Kelvo_PrintfToBfr(rwszText, u" : %i", kuValueChars, true, *rxData.piData);
		break;
	case Var::TYPE_FLOAT:
		Kelvo_PrintfToBfr(rwszText, u" : %f", kuValueChars, true, static_cast<double>(*rxData.pfData));
		break;
	case Var::TYPE_BOOL:
		Kelvo_PrintfToBfr(rwszText, u" : %s", kuValueChars, true, *rxData.pbData ? u"true" : u"false");
		break;
	case Var::TYPE_STRING:
		Kelvo_PrintfToBfr(rwszText, u" : %s", kuValueChars, true, static_cast<const char16_t*>(rxData.wszData));
		break;
	default:
		Kelvo_PrintfToBfr(rwszText, u" : Invalid", kuValueChars, true);
		break;
	}
}

// The entry's name as a text of its own (cut to the buffer).
void NameText(const Entry& rxEntry, char16_t (&rwszText)[Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS])
{
	const u32 uLength = std::min(rxEntry.m_uLength, Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS - 1);
	std::copy(rxEntry.m_wszPart, rxEntry.m_wszPart + uLength, rwszText);
	rwszText[uLength] = 0;
}

// The root of menu level uParts: the selection's first uParts parts, each followed by '.' (empty for
// level 0), and where the selection's next part starts; false when the selection has fewer parts.
bool MakeRoot(u32 uParts, char16_t (&rwszRoot)[Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS + 1], u32& ruLength,
			  const char16_t*& rwszNextPart)
{
	const char16_t* wszPath = Kelvo_DebugVariableSystem::s_wszSelectedPath;
	u32 uIn = 0;
	ruLength = 0;
	for (u32 uPart = 0; uPart < uParts; ++uPart)
	{
		const u32 uPartLength = Path::PartLength(wszPath + uIn);
		if (!uPartLength || ruLength + uPartLength + 1 > Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS)
			return false;
		std::copy(wszPath + uIn, wszPath + uIn + uPartLength, rwszRoot + ruLength);
		ruLength += uPartLength;
		rwszRoot[ruLength++] = u'.';
		uIn += uPartLength;
		if (wszPath[uIn] == u'.')
			++uIn;
		else if (uPart + 1 < uParts)
			return false;
	}
	rwszRoot[ruLength] = 0;
	rwszNextPart = wszPath + uIn;
	return true;
}
} // namespace

void Kelvo_DebugVariableSystem::Render(s32 iFontHandle)
{
	if (!s_bShowDVS)
		return;
	Kelvo_Font_System::SetFont(iFontHandle);
	Kelvo_Font_System::SetFontScale(iFontHandle, 1.0f);
	Kelvo_Render::Platform_AllowFullScreenRendering();
	u32 uDots = 0;
	for (const char16_t* pwc = s_wszSelectedPath; *pwc; ++pwc)
		uDots += *pwc == u'.';
	f32 fX = 0.0f, fY = 0.0f;
	RenderMenu(0, fX, fY);
	if (s_wszSelectedPath[0])
		for (u32 uLevel = 1; uLevel <= uDots + 1; ++uLevel)
			RenderMenu(uLevel, fX, fY);
}

namespace
{
// The screen's measures at the console's text scale: a menu stays inside the margins.
struct MenuScreen
{
	f32 m_fWidth, m_fHeight, m_fScale, m_fLine, m_fMarginX, m_fMarginY;

	static MenuScreen Now()
	{
		MenuScreen x;
		x.m_fWidth = static_cast<f32>(Kelvo_Viewport::Width);
		x.m_fHeight = static_cast<f32>(Kelvo_Viewport::Height);
		x.m_fScale = Kelvo_CommandConsole::GetFontScale();
		x.m_fLine = Kelvo_Font_System::GetFontHeight() * x.m_fScale;
		x.m_fMarginX = 0.015f * x.m_fWidth;
		x.m_fMarginY = 0.03f * x.m_fHeight;
		return x;
	}
	f32 LowestLine() const { return m_fHeight - m_fMarginY - m_fLine; }
	u32 MaxLines() const { return m_fLine > 0.0f ? static_cast<u32>((m_fHeight - 2.0f * m_fMarginY) / m_fLine) : 0; }
};

// One menu level: its root and the selected part (the selection's first parts and the next one), its
// entries' measures, and where it is drawn.
struct MenuLevel
{
	char16_t m_wszRoot[Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS + 1];
	u32 m_uRoot = 0;
	const char16_t* m_wszSelectedPart = nullptr;
	u32 m_uSelectedLength = 0;
	u32 m_uEntries = 0, m_uSelected = ~0u, m_uSkip = 0;
	f32 m_fNameWidth = 0.0f, m_fValueWidth = 0.0f;
	f32 m_fX = 0.0f, m_fY = 0.0f, m_fHeight = 0.0f;

	f32 Width() const { return m_fNameWidth + m_fValueWidth; }
};

// The widest name and value of the level's entries, how many there are and which one is selected.
void MeasureEntries(const MenuScreen& rxScreen, MenuLevel& rxMenu)
{
	ForEachEntry(rxMenu.m_wszRoot, rxMenu.m_uRoot, [&](const Entry& rxEntry) {
		char16_t wszName[Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS], wszValue[kuValueChars];
		NameText(rxEntry, wszName);
		ValueText(rxEntry, wszValue);
		rxMenu.m_fNameWidth = std::max(rxMenu.m_fNameWidth, Kelvo_Font_System::GetWidthOfString(wszName, rxScreen.m_fScale, ~0u));
		rxMenu.m_fValueWidth = std::max(rxMenu.m_fValueWidth, Kelvo_Font_System::GetWidthOfString(wszValue, rxScreen.m_fScale, ~0u));
		if (rxMenu.m_uSelectedLength &&
			Path::EqualParts(rxEntry.m_wszPart, rxEntry.m_uLength, rxMenu.m_wszSelectedPart, rxMenu.m_uSelectedLength))
			rxMenu.m_uSelected = rxMenu.m_uEntries;
		++rxMenu.m_uEntries;
	});
	rxMenu.m_fHeight = static_cast<f32>(rxMenu.m_uEntries) * rxScreen.m_fLine;
}

// Kept inside the margins; a menu taller than the screen shows the lines that hold the selection.
void PlaceInsideMargins(const MenuScreen& rxScreen, MenuLevel& rxMenu)
{
	if (rxMenu.m_fX + rxMenu.Width() > rxScreen.m_fWidth - rxScreen.m_fMarginX)
		rxMenu.m_fX = std::max(rxScreen.m_fWidth - rxScreen.m_fMarginX - rxMenu.Width(), rxScreen.m_fMarginX);
	if (rxMenu.m_fY + rxMenu.m_fHeight <= rxScreen.m_fHeight - rxScreen.m_fMarginY)
		return;
	rxMenu.m_fY = rxScreen.m_fHeight - rxScreen.m_fMarginY - rxMenu.m_fHeight;
	if (rxMenu.m_fY >= rxScreen.m_fMarginY)
		return;
	rxMenu.m_uSkip = std::min(1 + static_cast<u32>((rxScreen.m_fMarginY - rxMenu.m_fY) / rxScreen.m_fLine), rxMenu.m_uSelected);
	rxMenu.m_fY = rxScreen.m_fMarginY;
	rxMenu.m_fHeight = static_cast<f32>(rxScreen.MaxLines()) * rxScreen.m_fLine;
}

// The step of the selected variable in the top-right corner, when it can be changed.
void DrawStep(const MenuScreen& rxScreen, const MenuLevel& rxMenu, const Var* pxVar)
{
	char16_t wszStep[kuValueChars] = {};
	if (!pxVar || pxVar->m_bReadOnly || rxMenu.m_wszSelectedPart[rxMenu.m_uSelectedLength])
		return;
	if (pxVar->m_eType == Var::TYPE_FLOAT)
		Kelvo_PrintfToBfr(wszStep, u"+/- %0.3f", kuValueChars, true, static_cast<double>(Kelvo_DebugVariableSystem::s_fFloatIncrement));
	else if (pxVar->m_eType == Var::TYPE_INT)
		Kelvo_PrintfToBfr(wszStep, u"+/- %i", kuValueChars, true, Kelvo_DebugVariableSystem::s_uIntIncrement);
	if (!wszStep[0])
		return;
	const f32 fStepWidth = Kelvo_Font_System::GetWidthOfString(wszStep, rxScreen.m_fScale, ~0u);
	const f32 fStepX = rxScreen.m_fWidth - rxScreen.m_fMarginX - fStepWidth;
	Kelvo_DrawDebugRectangle(fStepX, rxScreen.m_fMarginY, fStepWidth, rxScreen.m_fLine, kuBoxColour, KELVO_TRANSLUCENCY_NORMAL);
	Kelvo_Font_System::Print(fStepX, rxScreen.m_fMarginY, rxScreen.m_fScale, kuWhite, kuTextFormat, wszStep);
}

// The entries' lines from the first not skipped down to the lowest line; answers the top of the
// highlighted row (0.0 when none was drawn).
f32 DrawEntries(const MenuScreen& rxScreen, const MenuLevel& rxMenu)
{
	u32 uIndex = 0;
	f32 fY = rxMenu.m_fY, fSelectedY = 0.0f;
	ForEachEntry(rxMenu.m_wszRoot, rxMenu.m_uRoot, [&](const Entry& rxEntry) {
		if (uIndex++ < rxMenu.m_uSkip || fY > rxScreen.LowestLine())
			return;
		char16_t wszName[Kelvo_DebugVariableSystem::PATH_BUFFER_CHARS], wszValue[kuValueChars];
		NameText(rxEntry, wszName);
		ValueText(rxEntry, wszValue);
		const Var* pxVar = rxEntry.m_pxVariable;
		if (uIndex - 1 == rxMenu.m_uSelected)
		{
			Kelvo_DrawDebugRectangle(rxMenu.m_fX, fY, rxMenu.Width(), rxScreen.m_fLine, kuBarColour, KELVO_TRANSLUCENCY_NORMAL);
			fSelectedY = fY;
			DrawStep(rxScreen, rxMenu, pxVar);
		}
		Kelvo_Font_System::Print(rxMenu.m_fX, fY, rxScreen.m_fScale, kuWhite, kuTextFormat, wszName);
		const u32 uValueColour = !pxVar ? kuWhite : pxVar->m_bReadOnly ? kuReadOnlyColour : kuWritableColour;
		Kelvo_Font_System::Print(rxMenu.m_fX + rxMenu.m_fNameWidth, fY, rxScreen.m_fScale, uValueColour, kuTextFormat, wszValue);
		fY += rxScreen.m_fLine;
	});
	return fSelectedY;
}
} // namespace

// A level's menu in phases: its root, its entries measured, its place inside the margins, its box,
// then its lines.
void Kelvo_DebugVariableSystem::RenderMenu(u32 uLevel, f32& rfX, f32& rfY)
{
	const MenuScreen xScreen = MenuScreen::Now();
	MenuLevel xMenu;
	xMenu.m_fX = std::max(rfX, xScreen.m_fMarginX);
	xMenu.m_fY = std::max(rfY, xScreen.m_fMarginY);
	rfX = xMenu.m_fX;
	rfY = 0.0f;
	if (!MakeRoot(uLevel, xMenu.m_wszRoot, xMenu.m_uRoot, xMenu.m_wszSelectedPart))
		return;
	xMenu.m_uSelectedLength = Path::PartLength(xMenu.m_wszSelectedPart);
	MeasureEntries(xScreen, xMenu);
	PlaceInsideMargins(xScreen, xMenu);
	Kelvo_DrawDebugRectangle(xMenu.m_fX, xMenu.m_fY, xMenu.Width(), xMenu.m_fHeight, kuBoxColour, KELVO_TRANSLUCENCY_NORMAL);
	Kelvo_Render::Platform_FlushDisplay();
	const f32 fSelectedY = DrawEntries(xScreen, xMenu);
	Kelvo_Render::Platform_FlushDisplay();
	rfX = xMenu.m_fX + xMenu.Width();
	rfY = fSelectedY;
}
