// The development front end's screen: a black page with the header, and the first-time question or
// the developer menu, in font 0 at 0.0008 of the viewport's width, in fractions of the viewport.
#include "Kelvo/Independent/Core/Kelvo_BuildDate.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render.h"
#include "Kelvo/Independent/Rendering/Kelvo_Viewport.h"
#include "Project/Vandrels/Game/Independent/FrontEnd/Vand_DevelopmentFrontEnd.h"

namespace
{
// Text grows with the page: a viewport 640 wide gives 0.0008 * 640 = 0.512. Since positions are
// fractions too, the layout keeps its proportions at other widths.
constexpr f32 kfScalePerViewportPixel = 0.0008f;
constexpr u32 kuHighlitColour = 0xFFFFFFFF;
constexpr u32 kuTextColour = 0xFFB0B0B0;
constexpr u32 kuDimmedColour = 0xFF505050;
constexpr u32 kuLeft = KELVO_FONT_NORMALISED_COORDS;
constexpr u32 kuRight = KELVO_FONT_NORMALISED_COORDS | KELVO_FONT_RIGHT_ALIGN;
// Needed wherever the text holds a % field to fill in; plain kuLeft is for fixed strings.
constexpr u32 kuLeftFormatted = kuLeft | KELVO_FONT_PRINTF;
// The map's rectangle: its path wraps inside it.
constexpr Kelvo_Bounding_Rectangle kxMapRect = {0.05f, 0.35f, 0.96f, 0.5f};
constexpr u32 kuMapFlags = 0x183;
constexpr f32 kfLeftX = 0.05f, kfRightX = 0.95f;
} // namespace

// Dimmed: every line in the first-time question but the highlighted one, and the server line while
// the game mode is 0.
u32 Vand_DevelopmentFrontEnd::LineColour(s32 iLine)
{
	// The highlight is tested before the dimming, so a highlighted line stays white even in the
	// first-time question or when it is the server line.
	if (iLine == s_eCurrentlyHighlitOption)
		return kuHighlitColour;
	const bool bDimmed = s_eMenuMode == MODE_FIRST_TIME || (iLine == LINE_SERVER && s_eCurrentGameMode == 0);
	return bDimmed ? kuDimmedColour : kuTextColour;
}

void Vand_DevelopmentFrontEnd::RenderHeader(f32 fScale)
{
	// Must not be null, since its first character is read below to decide on the separator.
	const char* szBuildName = Platform_GetShortBuildName();
	Kelvo_Font_System::Print(kfLeftX, 0.08f, fScale, kuTextColour, kuLeft, "DEVELOPER MENU");
	Kelvo_Font_System::Print(kfRightX, 0.08f, fScale, kuTextColour, kuRight, Kelvo_GetBuildDateAndTime());
	// The space is added only when there is a build name. With an empty one, the right-aligned
	// line ends exactly at the platform name instead of one blank short of the margin.
	Kelvo_Font_System::Print(kfRightX, 0.155f, fScale, kuTextColour, kuRight | KELVO_FONT_PRINTF, "%s%s%s",
							 Platform_GetShortPlatformName(), *szBuildName ? " " : "", szBuildName);
}

void Vand_DevelopmentFrontEnd::RenderDeveloperMenu(f32 fScale)
{
	using FS = Kelvo_Font_System;
	// The mode and the game type index their name tables unchecked, so both must stay in range: 0
	// for the mode, 0 to 9 for the type.
	FS::Print(kfLeftX, 0.2f, fScale, LineColour(LINE_GAME_MODE), kuLeftFormatted, "Game Mode    : %s",
			  s_aszGameModeNames[s_eCurrentGameMode]);
	FS::Print(kfLeftX, 0.275f, fScale, LineColour(LINE_GAME_TYPE), kuLeftFormatted, "Game Type : %s",
			  s_aszGameTypeNames[s_eCurrentGameType]);
	// Null when the list has no entry at the current index, for instance with no levels at all;
	// the line then shows NULL.
	const Kelvo_String* pxLevel = GetLevelName(g_iCurrentLevel);
	char acMap[Kelvo_Font_System::PRINT_BUFFER_CHARS];
	// Formatted here first, because PrintInRectangle takes finished text and no arguments.
	Kelvo_PrintfToBfr(acMap, "Map          : %s", sizeof(acMap), true, pxLevel ? pxLevel->Buffer : "NULL");
	PrintInRectangle(kxMapRect, LineColour(LINE_MAP), fScale, kuMapFlags, acMap);
	// The step from 0.35 to 0.575 leaves room for a long map path, whose rectangle ends at 0.5.
	FS::Print(kfLeftX, 0.575f, fScale, LineColour(LINE_PLAYERS), kuLeftFormatted, "Players      : %d",
			  s_iNumberOfPlayers);
	// This platform has no server to name.
	FS::Print(kfLeftX, 0.65f, fScale, LineColour(LINE_SERVER), kuLeftFormatted, "Server       : %s", "");
	FS::Print(kfLeftX, 0.725f, fScale, LineColour(LINE_ACCEPT), kuLeft, "ACCEPT");
	FS::Print(kfLeftX, 0.8f, fScale, LineColour(LINE_QUIT), kuLeft, "QUIT");
}

void Vand_DevelopmentFrontEnd::Render()
{
	const f32 fWidth = f32(Kelvo_Viewport::Width), fHeight = f32(Kelvo_Viewport::Height);
	Kelvo_Render::BeginFrame();
	Kelvo_Overlay_Quad& rxQuad = Kelvo_Render::Overlay;
	// The quad is measured in viewport pixels, unlike the text, which is placed in fractions.
	rxQuad.SetRectXY(0.0f, 0.0f, fWidth, fHeight);
	// The overlay quad is shared with other drawing, so colour, texture and translucency are all
	// set here instead of relying on what its last user left.
	rxQuad.Colour = 0xFF000000;
	rxQuad.TextureIndex = -1;
	rxQuad.TranslucencyMode = KELVO_TRANSLUCENCY_OFF;
	rxQuad.Render(true);
	Kelvo_Font_System::SetFont(0);
	Kelvo_Font_System::SetFontScale(0, 1.0f);
	const f32 fScale = kfScalePerViewportPixel * fWidth;
	RenderHeader(fScale);
	if (s_eMenuMode == MODE_FIRST_TIME)
	{
		Kelvo_Font_System::Print(kfLeftX, 0.35f, fScale, kuTextColour, kuLeft, "Enter proper menu flow?");
		// The two answers reuse the menu's accept and quit lines for their highlight, but sit one
		// row higher than those do in the menu.
		Kelvo_Font_System::Print(kfLeftX, 0.65f, fScale, LineColour(LINE_ACCEPT), kuLeft, "OK THEN");
		Kelvo_Font_System::Print(kfLeftX, 0.725f, fScale, LineColour(LINE_QUIT), kuLeft, "NO WAY");
	}
	else
		RenderDeveloperMenu(fScale);
	// Drawn after the page, so that the console lies over the text; the flush then comes before
	// the frame is ended.
	Kelvo_CommandConsole::Render();
	Kelvo_Render::Platform_FlushDisplay();
	Kelvo_Render::EndFrame();
}
