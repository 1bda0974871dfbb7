/*
 * Keeps a text, as an owned buffer or as an id resolved at draw time, and prints it in a
 * rectangle. A draw gathers the element's values into a Kelvo_GUIMenu_Text_Drawing, lets
 * FoldChanges alter that copy by modifiers and then animators, and hands it to PrintText, so state
 * effects never write back into the element's own settings. Only the resolved font slot and the
 * scroll offset carry over from one draw to the next. Loading and copying go through the same
 * setters as code does, which keeps the rule that setting an id drops the direct text.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"

#include <cmath>
#include <new>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Kelvo_HashedLocalisedText.h"
#include "Kelvo/Independent/Core/Kelvo_PrintfToBfr.h"
#include "Kelvo/Independent/Core/Kelvo_Timers.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Animator.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Modifier.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

const char16_t g_wszScrollPadText[] = u"  ---  ";

namespace
{
// Counts 16-bit units up to the terminator, so a surrogate pair counts as two. The pointer must
// not be null.
u32 Length(const char16_t* wszText)
{
	u32 uLength = 0;
	while (wszText[uLength])
		++uLength;
	return uLength;
}

// Both edges move by the same amount, so width and height stay as they were.
void MoveRect(Kelvo_Bounding_Rectangle& rxRect, f32 fX, f32 fY)
{
	rxRect.MinX += fX;
	rxRect.MaxX += fX;
	rxRect.MinY += fY;
	rxRect.MaxY += fY;
}
} // namespace

Kelvo_GUIMenu_Element_Text::~Kelvo_GUIMenu_Element_Text() { ClearText(); }

void Kelvo_GUIMenu_Element_Text::SetText(const char16_t* wszText)
{
	if (!wszText)
		return;
	const u32 uLength = Length(wszText);
	// The buffer only grows: one of 10 units takes a three-letter text, which needs 4, without a
	// new allocation. A pointer into the element's own buffer never needs more room than there is,
	// so it skips the branch that frees the buffer.
	if (m_uMaxTextCharsInclNull < uLength + 1)
	{
		// Allocated before the old buffer is dropped, so a throwing new leaves the old text in
		// place.
		char16_t* pwszBuffer = new char16_t[uLength + 1];
		ClearText();
		m_pwszText = pwszBuffer;
		m_uMaxTextCharsInclNull = uLength + 1;
	}
	// Runs to uLength inclusive to copy the terminator too.
	for (u32 i = 0; i <= uLength; ++i)
		m_pwszText[i] = wszText[i];
}

void Kelvo_GUIMenu_Element_Text::ClearText()
{
	delete[] m_pwszText;
	m_pwszText = nullptr;
	// The capacity must fall to 0 with the pointer, or the next SetText would take the buffer as
	// big enough and write through null.
	m_uMaxTextCharsInclNull = 0;
}

void Kelvo_GUIMenu_Element_Text::SetTextID(u32 uTextID)
{
	m_uTextID = uTextID;
	// Render prefers the direct text, so the new id would not show while one exists.
	ClearText();
}

const char16_t* Kelvo_GUIMenu_Element_Text::GetTextUsingTextID() const
{
	return Kelvo_HashedLocalisedText::GetString(m_uTextPageHash, m_uTextID);
}

void Kelvo_GUIMenu_Element_Text::SetFontByName(const char* szName)
{
	// Compares pointers, not characters: when handed its own buffer the name is left alone instead
	// of being assigned from itself. The slot is reset in either case.
	if (szName != m_xFontName.Buffer)
		m_xFontName = (szName && szName[0]) ? szName : nullptr;
	m_iFontID = -1;
}

void Kelvo_GUIMenu_Element_Text::SetTextRenderFlag(u32 uBits, bool bOn)
{
	m_uTextRenderFlags = bOn ? (m_uTextRenderFlags | uBits) : (m_uTextRenderFlags & ~uBits);
}

bool Kelvo_GUIMenu_Element_Text::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													  u32 uVersion)
{
	if (!Kelvo_GUIMenu_Element_Base::ReadFromChunkStream(rxStream, pxParent, uVersion))
		return false;
	char16_t awcText[TEXT_BUFFER_CHARS] = {};
	// Versions up to 3 hold a narrow string, 4 and 5 a counted run of 16-bit units, and later ones
	// no direct text at all.
	if (uVersion <= 3)
	{
		char acText[TEXT_BUFFER_CHARS] = {};
		if (!ReadRecordString(rxStream, acText, sizeof(acText), "text"))
			return false;
		// The text goes in as an argument and not as the format, so a percent sign in it is
		// printed as it stands.
		Kelvo_PrintfToBfr(awcText, u"%s", TEXT_BUFFER_CHARS, true, static_cast<const char*>(acText));
	}
	else if (uVersion <= 5)
	{
		u32 uCount = 0;
		rxStream >> uCount;
		// The characters must fit the reading buffer with its terminator, and the chunk.
		if (rxStream.HasReadFailed() || uCount >= TEXT_BUFFER_CHARS || u64(uCount) * 2 > rxStream.GetBytesLeft())
		{
			LogRecordFault(rxStream, "text count past 1023 characters or the chunk");
			return false;
		}
		for (u32 i = 0; i < uCount; ++i)
			rxStream >> awcText[i];
		awcText[uCount] = 0;
	}
	if (awcText[0])
		SetText(awcText);
	if (uVersion >= 6)
		rxStream >> m_uTextPageHash;
	// Comes after the direct text on purpose: a nonzero id drops the text just set, so a version 2
	// to 5 record holding both ends up with the id, while an id of 0 keeps the text.
	if (uVersion >= 2)
	{
		u32 uTextID = 0;
		rxStream >> uTextID;
		if (uTextID != 0)
			SetTextID(uTextID);
	}
	char acFont[TEXT_BUFFER_CHARS] = {};
	if (!ReadRecordString(rxStream, acFont, sizeof(acFont), "font name"))
		return false;
	SetFontByName(acFont);
	// Fields are read in stream order, and one that an older record lacks keeps the element's
	// present value. Version 4, for instance, has a scale and flags but no scroll rate or line
	// spacing.
	if (uVersion >= 1)
		rxStream >> m_fFontScale;
	if (uVersion >= 3)
		rxStream >> m_uTextRenderFlags;
	if (uVersion >= 5)
		rxStream >> m_fScrollRate;
	if (uVersion >= 7)
		rxStream >> m_fLineSpacing;
	// Old layouts always wrap.
	if (uVersion < 5)
		m_uTextRenderFlags |= KELVO_FONT_WRAP;
	return FinishRecord(rxStream, "text");
}

void Kelvo_GUIMenu_Element_Text::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Element_Base::Copy(pxSource);
	const auto* pxText = dynamic_cast<const Kelvo_GUIMenu_Element_Text*>(pxSource);
	if (!pxText)
		return;
	SetFontByName(pxText->m_xFontName.Buffer);
	m_uTextPageHash = pxText->m_uTextPageHash;
	// A direct text is copied without the source's id, so this element keeps its own id beneath
	// it. Otherwise the id is taken and a direct text held here is dropped.
	if (pxText->m_pwszText)
		SetText(pxText->m_pwszText);
	else
		SetTextID(pxText->m_uTextID);
	m_fOffsetX = pxText->m_fOffsetX;
	m_fOffsetY = pxText->m_fOffsetY;
	m_fFontScale = pxText->m_fFontScale;
	m_uTextRenderFlags = pxText->m_uTextRenderFlags;
	m_fScrollRate = pxText->m_fScrollRate;
}

void Kelvo_GUIMenu_Element_Text::ResolveFont(s32& riFontID, const Kelvo_String& rxFontName)
{
	// A slot other than -1 is reused, so the name is not looked up at each draw.
	if (riFontID == -1 && rxFontName.Buffer && rxFontName.Buffer[0])
		riFontID = Kelvo_Font_System::GetFontHandle(rxFontName.Buffer);
}

Kelvo_Bounding_Rectangle Kelvo_GUIMenu_Element_Text::PrintRect(f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY)
{
	// Only the minimum is truncated, towards zero, so the width can change: 12.9 to 50.5 becomes
	// 12 to 50.5, which is 38.5 wide instead of 37.6.
	return Kelvo_Bounding_Rectangle{std::trunc(fMinX), std::trunc(fMinY), fMaxX, fMaxY};
}

void Kelvo_GUIMenu_Element_Text::Render(u32 uStateMask, f32 fMinX, f32 fMinY, f32 fMaxX, f32 fMaxY)
{
	// Has to run before the drawing values are gathered, since they copy m_iFontID.
	ResolveFont(m_iFontID, m_xFontName);
	Kelvo_GUIMenu_Text_Drawing xDrawing{PrintRect(fMinX, fMinY, fMaxX, fMaxY),
										m_fScrollRate,
										m_fOffsetX,
										m_fOffsetY,
										m_fFontScale,
										PackColour(*GetColour()),
										GetTranslucencyMode(),
										m_uTextRenderFlags,
										m_pwszText ? m_pwszText : (m_uTextID ? GetTextUsingTextID() : nullptr),
										m_iFontID};
	FoldChanges(*this, uStateMask, m_uTextPageHash, false, xDrawing);
	// The mode belongs to the font system and not to this element, so the previous one is put back
	// after printing.
	const KELVO_TRANSLUCENCY_MODE ePrevious = Kelvo_Font_System::SetTranslucencyMode(xDrawing.eMode);
	Kelvo_Font_System::SetFont(xDrawing.iFont);
	if (xDrawing.wszText)
		PrintText(xDrawing);
	Kelvo_Font_System::SetTranslucencyMode(ePrevious);
}

void Kelvo_GUIMenu_Element_Text::PrintText(Kelvo_GUIMenu_Text_Drawing& rxDrawing)
{
	const Kelvo_GUIMenu_Text_Drawing& d = rxDrawing;
	// A rate of 0 with an offset left over still takes this branch, so a marquee whose rate drops
	// to 0 stops where it is instead of jumping back.
	if (d.fScrollRate != 0.0f || m_fScrollOffset != 0.0f)
	{
		const f32 fWidth = Kelvo_Font_System::GetWidthOfString(d.wszText, d.fFontScale, Length(d.wszText));
		const f32 fRoom = d.xRect.MaxX - d.xRect.MinX;
		// A text that fits, or a rectangle less than one unit wide, resets the marquee and falls
		// through to the still print below.
		if (fWidth <= fRoom || fRoom < 1.0f)
			m_fScrollOffset = 0.0f;
		else
		{
			// The offset advances here and not in an update, so drawing the element twice in a
			// frame moves it twice.
			m_fScrollOffset += d.fScrollRate * Kelvo_Timers::s_fFrameTime;
			const f32 fPad = Kelvo_Font_System::GetWidthOfString(g_wszScrollPadText, d.fFontScale, Length(g_wszScrollPadText));
			// The picture repeats after one text and one pad. With a text of 300 and a pad of 40,
			// an offset of 345 becomes 5; at 340 the second copy would stand just where the first
			// stands at 0, so the jump is not seen.
			m_fScrollOffset = std::fmod(m_fScrollOffset, fWidth + fPad);
			const f32 fX = -m_fScrollOffset;
			// Centring is removed because the three pieces are placed by their own x, one after
			// the other. The drawing's horizontal offset plays no part while scrolling.
			const u32 uFlags = (d.uFlags | KELVO_FONT_IN_RECT) & ~u32(KELVO_FONT_CENTRE_X);
			Kelvo_Font_System::Print(d.xRect, fX, d.fOffsetY, m_fLineSpacing, d.fFontScale, d.uColour, uFlags, d.wszText);
			Kelvo_Font_System::Print(d.xRect, fX + fWidth, d.fOffsetY, m_fLineSpacing, d.fFontScale, d.uColour, uFlags,
									 g_wszScrollPadText);
			Kelvo_Font_System::Print(d.xRect, fX + fWidth + fPad, d.fOffsetY, m_fLineSpacing, d.fFontScale, d.uColour,
									 uFlags, d.wszText);
			return;
		}
	}
	u32 uFlags = d.uFlags | KELVO_FONT_IN_RECT;
	// A horizontal offset switches wrapping off, even when the flags ask for it.
	if (d.fOffsetX != 0.0f)
		uFlags &= ~u32(KELVO_FONT_WRAP);
	Kelvo_Font_System::Print(d.xRect, d.fOffsetX, d.fOffsetY, m_fLineSpacing, d.fFontScale, d.uColour, uFlags, d.wszText);
}

// Wider than its name: it runs the whole of FoldChanges, so the element's and its parent's
// animators are applied as well. Passing the same values through ApplyAnimatorChanges afterwards
// would apply moves and scales a second time.
void Kelvo_GUIMenu_Element_Text::ApplyModifierChanges(u32 uStateMask, Kelvo_Bounding_Rectangle& rxRect,
													   f32& rfScrollRate, f32& rfOffsetX, f32& rfOffsetY,
													   f32& rfFontScale, u32& ruColour,
													   KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags,
													   const char16_t** pwszText, s32& riFont)
{
	Kelvo_GUIMenu_Text_Drawing xDrawing{rxRect, rfScrollRate, rfOffsetX, rfOffsetY, rfFontScale, ruColour,
										reMode, ruFlags, *pwszText, riFont};
	FoldChanges(*this, uStateMask, m_uTextPageHash, false, xDrawing);
	xDrawing.GiveBack(rxRect, rfScrollRate, rfOffsetX, rfOffsetY, rfFontScale, ruColour, reMode, ruFlags, pwszText, riFont);
}

void Kelvo_GUIMenu_Element_Text::ApplyAnimatorChanges(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask,
													   Kelvo_Bounding_Rectangle& rxRect, f32& rfScrollRate,
													   f32& rfOffsetX, f32& rfOffsetY, f32& rfFontScale, u32& ruColour,
													   KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags,
													   const char16_t** pwszText, s32& riFont)
{
	Kelvo_GUIMenu_Text_Drawing xDrawing{rxRect, rfScrollRate, rfOffsetX, rfOffsetY, rfFontScale, ruColour,
										reMode, ruFlags, *pwszText, riFont};
	FoldAnimator(pxAnimator, uStateMask, false, xDrawing);
	xDrawing.GiveBack(rxRect, rfScrollRate, rfOffsetX, rfOffsetY, rfFontScale, ruColour, reMode, ruFlags, pwszText, riFont);
}

// The reverse of gathering the values; pwszText must not be null, as it is written through.
void Kelvo_GUIMenu_Text_Drawing::GiveBack(Kelvo_Bounding_Rectangle& rxRect, f32& rfScrollRate, f32& rfOffsetX,
										  f32& rfOffsetY, f32& rfFontScale, u32& ruColour,
										  KELVO_TRANSLUCENCY_MODE& reMode, u32& ruFlags, const char16_t** pwszText,
										  s32& riFont) const
{
	rxRect = xRect;
	rfScrollRate = fScrollRate;
	rfOffsetX = fOffsetX;
	rfOffsetY = fOffsetY;
	rfFontScale = fFontScale;
	ruColour = uColour;
	reMode = eMode;
	ruFlags = uFlags;
	*pwszText = wszText;
	riFont = iFont;
}

void Kelvo_GUIMenu_Element_Text::FoldChanges(Kelvo_GUIMenu_Root& rxElement, u32 uStateMask, u32 uTextPage,
											  bool bStatusText, Kelvo_GUIMenu_Text_Drawing& rxDrawing)
{
	Kelvo_GUIMenu_Text_Drawing& d = rxDrawing;
	// Applied in index order. Moves and alpha add to what is there, while the others replace it:
	// moves of 5 and 3 shift by 8, but of two colours the later one stays. A colour after an alpha
	// also replaces the alpha-adjusted value.
	for (u32 i = 0; i < rxElement.GetModifierCount(); ++i)
	{
		const Kelvo_GUIMenu_Modifier* pxModifier = rxElement.GetModifier(i);
		if (!pxModifier || !pxModifier->ShouldApply(uStateMask))
			continue;
		switch (pxModifier->m_uModifyType)
		{
		case KELVO_GUIMENU_MODIFY_POSITION:
		{
			const Kelvo_Vector_3 xMove = pxModifier->GetVector3Data();
			MoveRect(d.xRect, xMove.x, xMove.y);
			break;
		}
		case KELVO_GUIMENU_MODIFY_COLOUR: d.uColour = PackColour(pxModifier->GetColourData()); break;
		case KELVO_GUIMENU_MODIFY_TRANSLUCENCY: d.eMode = KELVO_TRANSLUCENCY_MODE(pxModifier->GetIntData()); break;
		case KELVO_GUIMENU_MODIFY_WIDTH: d.xRect.MaxX = d.xRect.MinX + pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_HEIGHT: d.xRect.MaxY = d.xRect.MinY + pxModifier->GetFloatData(); break;
		// The pointer is borrowed, so the modifier's string must last until the text is printed.
		case KELVO_GUIMENU_MODIFY_TEXT: d.wszText = pxModifier->GetUnicodeCharStringData(); break;
		case KELVO_GUIMENU_MODIFY_TEXT_OFFSET_X: d.fOffsetX = pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_TEXT_OFFSET_Y: d.fOffsetY = pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_TEXT_RENDER_FLAGS: d.uFlags = pxModifier->GetUIntData(); break;
		case KELVO_GUIMENU_MODIFY_TEXT_ID:
			d.wszText = Kelvo_HashedLocalisedText::GetString(uTextPage, pxModifier->GetUIntData());
			break;
		case KELVO_GUIMENU_MODIFY_FONT_SCALE: d.fFontScale = pxModifier->GetFloatData(); break;
		case KELVO_GUIMENU_MODIFY_FONT:
		{
			const char* szFont = pxModifier->GetCharStringData();
			// Looked up at each draw in which the modifier holds; the element's own slot is not
			// touched.
			d.iFont = szFont ? Kelvo_Font_System::GetFontHandle(szFont) : -1;
			break;
		}
		case KELVO_GUIMENU_MODIFY_ALPHA: d.uColour = MultiplyAlpha(d.uColour, pxModifier->GetFloatData()); break;
		case KELVO_GUIMENU_MODIFY_SCROLL_RATE:
			if (!bStatusText)
				d.fScrollRate = pxModifier->GetFloatData();
			break;
		default: break;
		}
	}
	// Animators come after the modifiers and so work on their results: a width set to 200 with a
	// width scale of 0.5 prints at 100.
	for (u32 i = 0; i < rxElement.GetAnimatorCount(); ++i)
		FoldAnimator(rxElement.GetAnimator(i), uStateMask, bStatusText, d);
	// Only the direct parent's animators count, not its modifiers and nothing from further up.
	if (Kelvo_GUIMenu_Root* pxParent = rxElement.m_pxParent)
	{
		for (u32 i = 0; i < pxParent->GetAnimatorCount(); ++i)
			FoldAnimator(pxParent->GetAnimator(i), uStateMask, bStatusText, d);
	}
}

void Kelvo_GUIMenu_Element_Text::FoldAnimator(Kelvo_GUIMenu_Animator* pxAnimator, u32 uStateMask, bool bStatusText,
											   Kelvo_GUIMenu_Text_Drawing& rxDrawing)
{
	if (!pxAnimator)
		return;
	// An animator whose state does not hold is wound back, so that it starts from its beginning
	// when the state returns.
	if (!pxAnimator->ShouldUseAnimator(uStateMask))
	{
		pxAnimator->Restart();
		return;
	}
	Kelvo_GUIMenu_Text_Drawing& d = rxDrawing;
	switch (pxAnimator->GetModifyType())
	{
	case KELVO_GUIMENU_MODIFY_POSITION:
	{
		const Kelvo_Vector_2 xMove = pxAnimator->GetVector2Data();
		MoveRect(d.xRect, xMove.x, xMove.y);
		break;
	}
	case KELVO_GUIMENU_MODIFY_TEXT_OFFSET_X: d.fOffsetX = pxAnimator->GetFloatData(); break;
	case KELVO_GUIMENU_MODIFY_TEXT_OFFSET_Y: d.fOffsetY = pxAnimator->GetFloatData(); break;
	case KELVO_GUIMENU_MODIFY_FONT_SCALE:
		// A scale multiplies what the modifiers left, unlike the offsets above, which replace it.
		if (!bStatusText)
			d.fFontScale *= pxAnimator->GetFloatData();
		break;
	case KELVO_GUIMENU_MODIFY_ALPHA: d.uColour = MultiplyAlpha(d.uColour, pxAnimator->GetFloatData()); break;
	case KELVO_GUIMENU_MODIFY_WIDTH_SCALE:
		// Scales about the left edge: 10 to 110 at 0.5 becomes 10 to 60.
		d.xRect.MaxX = d.xRect.MinX + (d.xRect.MaxX - d.xRect.MinX) * pxAnimator->GetFloatData();
		break;
	case KELVO_GUIMENU_MODIFY_HEIGHT_SCALE:
		d.xRect.MaxY = d.xRect.MinY + (d.xRect.MaxY - d.xRect.MinY) * pxAnimator->GetFloatData();
		break;
	case KELVO_GUIMENU_MODIFY_SCROLL_RATE:
		if (!bStatusText)
			d.fScrollRate = pxAnimator->GetFloatData();
		break;
	default: break;
	}
}
