#pragma once
// The font system: prints text on screen with bitmap fonts (Kelvo_Font). Two font slots exist, filled
// by the font chunks of the font files that the game loads at start-up, and one is current. Printing
// takes wide text (narrow text is widened), optionally expands it printf-style, splits it into lines
// that fit a rectangle (at newlines, spaces, hyphens, or mid-word with an added hyphen; Japanese by
// its own rules), aligns, justifies and clips it, and draws each glyph as a textured overlay quad
// (Kelvo_Render::Overlay), optionally over a drop shadow. Measuring gives the width of characters
// and strings and the height of wrapped text.
//
// Positions are pixels of the 640 x 480 logical screen unless the format says otherwise. The game
// layer may replace glyphs, spacing and widths through the Project_ hooks.
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/Rendering/Kelvo_Render_States.h"

class Kelvo_Font;
struct Kelvo_Font_Glyph;
struct Kelvo_Font_GlyphPage;
union Kelvo_Font_KerningData;

// Format flags. Other bits (0x0002, which some callers pass) have no effect.
enum : u32
{
	KELVO_FONT_NORMALISED_COORDS = 0x0001,	 // positions and the rectangle are fractions of the viewport
	KELVO_FONT_CENTRE_X = 0x0004,			 // each line centred on x, or in the rectangle
	KELVO_FONT_RIGHT_ALIGN = 0x0008,		 // each line ends at x, or at the rectangle's right edge
	KELVO_FONT_VIEWING_AREA_COORDS = 0x0010, // fractions of the current camera's viewing area
	KELVO_FONT_BASE_ALIGN = 0x0020,			 // the block ends at y, or at the rectangle's lower edge
	KELVO_FONT_CENTRE_Y = 0x0040,			 // the block centred on y, or in the rectangle
	KELVO_FONT_WRAP = 0x0080,				 // lines split to fit the rectangle's width
	KELVO_FONT_IN_RECT = 0x0100,			 // positions are offsets from the rectangle's top-left corner
	KELVO_FONT_UPPER_CASE = 0x0200,			 // a to z drawn with the glyphs of A to Z
	KELVO_FONT_MEASURE_ONLY = 0x0400,		 // nothing is drawn
	KELVO_FONT_JUSTIFY = 0x0800,			 // words spread over the width but on last and newline-ended lines
	KELVO_FONT_PRINTF = 0x1000,				 // the text is a format followed by its arguments
	KELVO_FONT_SHADOW = 0x2000,				 // drop shadow of 160/255 of the text's alpha
	KELVO_FONT_LIGHT_SHADOW = 0x4000,		 // drop shadow of 64/255 of the text's alpha; wins over SHADOW
};

class Kelvo_Font_System
{
public:
	static constexpr s32 NUM_FONT_SLOTS = 2;
	// Expanded text is at most this many characters, terminator included.
	static constexpr u32 PRINT_BUFFER_CHARS = 255;
	// The character that opens and closes an inline scale code at the start of a text.
	static constexpr char16_t INLINE_SCALE_CODE = 0xE000;

	// How FindSplitPoint_Unscaled ended a line.
	enum SPLIT_TYPE
	{
		SPLIT_MIDWORD,
		SPLIT_NEWLINE,
		SPLIT_SPACE,
		SPLIT_HYPHEN,
		SPLIT_SINGLECHAR,
	};

	static void Initialise();
	// Destroys both fonts; no font has loaded afterwards.
	static void Shutdown();

	// Puts the font into slot 0, or 1 when 0 is taken, and makes it current; false when both are taken
	// (the caller keeps the font).
	static bool StoreFontDetails(Kelvo_Font* pxFont);
	// Gives the table of uCount entries (allocated with new[]) to the current font; true.
	static bool StoreKerningData(Kelvo_Font_KerningData* pxData, u32 uCount);
	// Makes slot 0 or 1 current; -1, an empty slot or any other number selects slot 0.
	static void SetFont(s32 iHandle);
	// The scale of a loaded slot's prints; nothing for -1 or an empty slot.
	static void SetFontScale(s32 iHandle, f32 fScale);
	// The slot whose font has that name ("\fonts\" and the name, ignoring case), or -1.
	static s32 GetFontHandle(const char* szName);
	// The mode glyph quads are drawn with; returns the previous one.
	static KELVO_TRANSLUCENCY_MODE SetTranslucencyMode(KELVO_TRANSLUCENCY_MODE eNewMode);
	// The current font's line height in pixels (times its scale and the platform's vertical scale);
	// 0 without a font.
	static f32 GetFontHeight();
	static f32 GetPlatformYScaleFactor();

	// The character's width in pixels at the scale (and the font's); 0 without a font or glyph.
	static f32 GetWidthOfChar(char16_t wChar, f32 fScale);
	// The widest line of at most uNumCharsToCount characters (~0u for all), with kerning; 0 for null.
	static f32 GetWidthOfString(const char16_t* wszStr, f32 fScale, u32 uNumCharsToCount);
	// The kerning between two characters at the scale (not the font's).
	static f32 GetCharSpacing(char16_t wChar, char16_t wNextChar, f32 fScale);

	// FindSplitPoint_Unscaled at the scale times the current font's.
	static const char16_t* FindSplitPoint(const char16_t* wszString, f32 fMaxWidth, f32 fScale, f32& rfLineWidth,
										  s32& riNumWords);
	// Where the next line starts when the text is split to fit fMaxWidth at fScale: after the split
	// with its spaces skipped, or at the terminator when the rest fits. The outputs, each optional:
	// the line's width, its words, and whether it needs a hyphen (a mid-word split).
	static const char16_t* FindSplitPoint_Unscaled(const char16_t* wszString, f32 fMaxWidth, f32 fScale,
												   f32* pfLineWidth, s32* piNumWordsInLine, bool* pbNeedHyphen);

	// The height of a text block: wrapped at the width with KELVO_FONT_WRAP, else by its newlines.
	static f32 GetTextHeight(const char16_t* wszText, u32 uFormat, f32 fCharacterHeight, f32 fRectWidthPixels,
							 f32 fScale, f32 fLineHeight);
	// The height of a text printed in a rectangle, in the caller's units; 0 without a font or text,
	// or for an empty rectangle.
	static f32 GetHeightOfText(const char16_t* wszText, const Kelvo_Bounding_Rectangle* pxClipRect, f32 fLineSpacing,
							   f32 fScale, u32 uFormat);
	// The rectangle (the caller's, else the display) and the offsets in pixels.
	static void GetPixelClipRectAndScaleOffsets(Kelvo_Bounding_Rectangle& rxClipPixelRect, f32& rfXOffset,
												f32& rfYOffset, const Kelvo_Bounding_Rectangle* pxClipRect, u32 uFormat);
	// The number of an inline scale code at the start of the text, else 1.0.
	static f32 GetInlinedScaleFactor(const char16_t* wszText);

	// Prints at a position; nothing without a loaded font or a text.
	template <typename... T>
	static void Print(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText, const T&... rxArgs)
	{
		const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
		PrintAt(fX, fY, fScale, uColour, uFormat, wszText, Kelvo_PrintfArgList{axArgs, sizeof...(T)});
	}
	template <typename... T>
	static void Print(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char* szText, const T&... rxArgs)
	{
		const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
		PrintAt(fX, fY, fScale, uColour, uFormat, szText, Kelvo_PrintfArgList{axArgs, sizeof...(T)});
	}
	// Prints inside a rectangle, the offsets from its top-left corner; whether anything was drawn.
	template <typename... T>
	static bool Print(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset, f32 fLineSpacing,
					  f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText, const T&... rxArgs)
	{
		const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
		return PrintInRect(rxRect, fXOffset, fYOffset, fLineSpacing, fScale, uColour, uFormat, wszText,
						   Kelvo_PrintfArgList{axArgs, sizeof...(T)});
	}
	template <typename... T>
	static bool Print(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset, f32 fLineSpacing,
					  f32 fScale, u32 uColour, u32 uFormat, const char* szText, const T&... rxArgs)
	{
		const Kelvo_PrintfArg axArgs[sizeof...(T) + 1] = {Kelvo_PrintfArg(rxArgs)...};
		return PrintInRect(rxRect, fXOffset, fYOffset, fLineSpacing, fScale, uColour, uFormat, szText,
						   Kelvo_PrintfArgList{axArgs, sizeof...(T)});
	}

	// The printer behind every Print form; whether any glyph was drawn.
	static bool PrintLongString(const char16_t* wszString, const Kelvo_Bounding_Rectangle* pxClipRect, f32 fXOffset,
								f32 fYOffset, f32 fLineSpacing, f32 fScale, u32 uColour, u32 uFormat);
	// Draws one glyph at (fStartX, fStartY) at glyph scale fScale, clipped to the rectangle (or the
	// display), after its shadow when the format asks for one; false when it lies wholly outside.
	static bool PrintChar(const Kelvo_Bounding_Rectangle* pxPixelRect, f32 fStartX, f32 fStartY, f32 fScale,
						  u32 uColour, const Kelvo_Font_Glyph* pxThisGlyph, const Kelvo_Font_GlyphPage* pxGlyphPage);

	// The game layer's answers: a replacement glyph (null for none), extra spacing, a width of its
	// own (0: the glyph's), and the character shown for one that no page holds.
	static const Kelvo_Font_Glyph* Project_GetGlyphData(char16_t wc, u32 uFormat,
														const Kelvo_Font_GlyphPage** ppxGlyphPage);
	static f32 Project_GetCharSpacing(char16_t wc, char16_t wcNext, f32 fScale);
	static f32 Project_GetWidthOfChar(char16_t wc, f32 fScale);
	static char16_t Project_GetUnsupportedGlyphReplacementCharacter();
	static void Project_Initialise();

	// The current font, or null.
	static const Kelvo_Font* GetCurrentFont();

	static Kelvo_Font* s_apxFontStorage[NUM_FONT_SLOTS];
	static s32 s_iCurrentFontID;
	static bool s_bAnyFontHasLoaded;
	static u32 s_uCharacterColour;
	static u32 s_uCharacterFormat;
	static f32 s_fShadowOffsetX;
	static f32 s_fShadowOffsetY;
	static bool s_bUsePlatformYScaleFactor;
	static KELVO_TRANSLUCENCY_MODE s_eTranslucencyMode;

private:
	// One line as the splitter found it.
	struct Line
	{
		const char16_t* m_pwcEnd;  // the first character not on the line
		const char16_t* m_pwcNext; // where the next line starts (its spaces skipped), or the terminator
		f32 m_fWidth;
		s32 m_iNumWords;
		bool m_bNeedHyphen;
		bool m_bTextEnded;
		SPLIT_TYPE m_eType;
	};

	static void PrintAt(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText,
						const Kelvo_PrintfArgList& rxArgs);
	static void PrintAt(f32 fX, f32 fY, f32 fScale, u32 uColour, u32 uFormat, const char* szText,
						const Kelvo_PrintfArgList& rxArgs);
	static bool PrintInRect(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset, f32 fLineSpacing,
							f32 fScale, u32 uColour, u32 uFormat, const char16_t* wszText,
							const Kelvo_PrintfArgList& rxArgs);
	static bool PrintInRect(const Kelvo_Bounding_Rectangle& rxRect, f32 fXOffset, f32 fYOffset, f32 fLineSpacing,
							f32 fScale, u32 uColour, u32 uFormat, const char* szText, const Kelvo_PrintfArgList& rxArgs);

	// The platform's vertical scale when it is used, else 1.
	static f32 YScale();
	// A character's width at a glyph scale that already holds the font's: the project width, else the
	// glyph's width times the scale.
	static f32 GlyphWidth(char16_t wc, f32 fScale);
	// The current font's glyph of a character in the current format, or null.
	static const Kelvo_Font_Glyph* GlyphOf(char16_t wc);
	// One line of FindSplitPoint_Unscaled with where it ends and how.
	static Line SplitLine(const char16_t* wszString, f32 fMaxWidth, f32 fScale);
	static bool DrawLine(const Line& rxLine, const char16_t* wszLine, const Kelvo_Bounding_Rectangle& rxRect, f32 fX,
						 f32 fY, f32 fScale, f32 fSpareWidth);
	static void DrawShadow(u32 uAlpha);
};
