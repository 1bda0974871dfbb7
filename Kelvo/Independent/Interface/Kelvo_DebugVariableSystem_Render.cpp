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

void Kelvo_DebugVariableSystem::RenderMenu(u32 uLevel, f32& rfX, f32& rfY)
{
	const f32 fScreenWidth = static_cast<f32>(Kelvo_Viewport::Width);
	const f32 fScreenHeight = static_cast<f32>(Kelvo_Viewport::Height);
	const f32 fScale = Kelvo_CommandConsole::GetFontScale();
	const f32 fLine = Kelvo_Font_System::GetFontHeight() * fScale;
	const f32 fMarginX = 0.015f * fScreenWidth, fMarginY = 0.03f * fScreenHeight;
	const f32 fLowestLine = fScreenHeight - fMarginY - fLine;
	const u32 uMaxLines = fLine > 0.0f ? static_cast<u32>((fScreenHeight - 2.0f * fMarginY) / fLine) : 0;
	f32 fX = std::max(rfX, fMarginX), fY = std::max(rfY, fMarginY);

	// The root: the selection's first uLevel parts; the selected part: the next one, when there is one.
	char16_t wszRoot[PATH_BUFFER_CHARS + 1];
	u32 uRoot = 0;
	rfX = fX;
	rfY = 0.0f;
	const char16_t* wszSelectedPart = nullptr;
	if (!MakeRoot(uLevel, wszRoot, uRoot, wszSelectedPart))
		return;
	const u32 uSelectedLength = Path::PartLength(wszSelectedPart);

	u32 uEntries = 0, uSelected = ~0u;
	f32 fNameWidth = 0.0f, fValueWidth = 0.0f;
	ForEachEntry(wszRoot, uRoot, [&](const Entry& rxEntry) {
		char16_t wszName[PATH_BUFFER_CHARS], wszValue[kuValueChars];
		NameText(rxEntry, wszName);
		ValueText(rxEntry, wszValue);
		fNameWidth = std::max(fNameWidth, Kelvo_Font_System::GetWidthOfString(wszName, fScale, ~0u));
		fValueWidth = std::max(fValueWidth, Kelvo_Font_System::GetWidthOfString(wszValue, fScale, ~0u));
		if (uSelectedLength && Path::EqualParts(rxEntry.m_wszPart, rxEntry.m_uLength, wszSelectedPart, uSelectedLength))
			uSelected = uEntries;
		++uEntries;
	});
	const f32 fWidth = fNameWidth + fValueWidth;
	f32 fHeight = static_cast<f32>(uEntries) * fLine;

	// Kept inside the margins; a menu taller than the screen shows the lines that hold the selection.
	if (fX + fWidth > fScreenWidth - fMarginX)
		fX = std::max(fScreenWidth - fMarginX - fWidth, fMarginX);
	u32 uSkip = 0;
	if (fY + fHeight > fScreenHeight - fMarginY)
	{
		fY = fScreenHeight - fMarginY - fHeight;
		if (fY < fMarginY)
		{
			uSkip = std::min(1 + static_cast<u32>((fMarginY - fY) / fLine), uSelected);
			fY = fMarginY;
			fHeight = static_cast<f32>(uMaxLines) * fLine;
		}
	}
	Kelvo_DrawDebugRectangle(fX, fY, fWidth, fHeight, kuBoxColour, KELVO_TRANSLUCENCY_NORMAL);
	Kelvo_Render::Platform_FlushDisplay();

	u32 uIndex = 0;
	f32 fSelectedY = 0.0f;
	ForEachEntry(wszRoot, uRoot, [&](const Entry& rxEntry) {
		if (uIndex++ < uSkip || fY > fLowestLine)
			return;
		char16_t wszName[PATH_BUFFER_CHARS], wszValue[kuValueChars];
		NameText(rxEntry, wszName);
		ValueText(rxEntry, wszValue);
		const Var* pxVar = rxEntry.m_pxVariable;
		if (uIndex - 1 == uSelected)
		{
			Kelvo_DrawDebugRectangle(fX, fY, fWidth, fLine, kuBarColour, KELVO_TRANSLUCENCY_NORMAL);
			fSelectedY = fY;
			// The step of the selected variable in the top-right corner, when it can be changed.
			char16_t wszStep[kuValueChars] = {};
			if (pxVar && !pxVar->m_bReadOnly && !wszSelectedPart[uSelectedLength])
			{
				if (pxVar->m_eType == Var::TYPE_FLOAT)
					Kelvo_PrintfToBfr(wszStep, u"+/- %0.3f", kuValueChars, true, static_cast<double>(s_fFloatIncrement));
				else if (pxVar->m_eType == Var::TYPE_INT)
					Kelvo_PrintfToBfr(wszStep, u"+/- %i", kuValueChars, true, s_uIntIncrement);
			}
			if (wszStep[0])
			{
				const f32 fStepWidth = Kelvo_Font_System::GetWidthOfString(wszStep, fScale, ~0u);
				const f32 fStepX = fScreenWidth - fMarginX - fStepWidth;
				Kelvo_DrawDebugRectangle(fStepX, fMarginY, fStepWidth, fLine, kuBoxColour, KELVO_TRANSLUCENCY_NORMAL);
				Kelvo_Font_System::Print(fStepX, fMarginY, fScale, kuWhite, kuTextFormat, wszStep);
			}
		}
		Kelvo_Font_System::Print(fX, fY, fScale, kuWhite, kuTextFormat, wszName);
		const u32 uValueColour = !pxVar ? kuWhite : pxVar->m_bReadOnly ? kuReadOnlyColour : kuWritableColour;
		Kelvo_Font_System::Print(fX + fNameWidth, fY, fScale, uValueColour, kuTextFormat, wszValue);
		fY += fLine;
	});
	Kelvo_Render::Platform_FlushDisplay();
	rfX = fX + fWidth;
	rfY = fSelectedY;
}
