/*
 * Carries a string between a console variable, an owned buffer and the text child that shows it.
 * Loading or Copy makes the buffer, OnInit may resize it to suit the variable and fills it, select
 * hands it to the platform's text input, and TextInputEnded writes it back. Render chooses on each
 * draw what the child shows: the entry, a mask or the prompt. Scrolling is separate:
 * BuildDisplayParams works out the lowest offset, and ProcessInputActivity moves the child's
 * offset between that and 0.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_TextBox.h"

#include <algorithm>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Text.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/Rendering/Kelvo_Font_System.h"

namespace
{
typedef Kelvo_GUIMenu_System System;

u32 Length(const char16_t* wszText)
{
	u32 uLength = 0;
	while (wszText && wszText[uLength])
		++uLength;
	return uLength;
}
} // namespace

Kelvo_GUIMenu_Widget_TextBox::Kelvo_GUIMenu_Widget_TextBox() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_TEXTBOX; }

Kelvo_GUIMenu_Widget_TextBox::~Kelvo_GUIMenu_Widget_TextBox() { delete[] m_wszTextEntryString; }

void Kelvo_GUIMenu_Widget_TextBox::MakeEntryBuffer(u32 uChars)
{
	delete[] m_wszTextEntryString;
	m_wszTextEntryString = new char16_t[uChars]();
}

bool Kelvo_GUIMenu_Widget_TextBox::SetActiveText(u32 uHashID)
{
	auto* pxText = static_cast<Kelvo_GUIMenu_Element_Text*>(FindDirectChild(uHashID, KELVO_GUIMENU_TYPE_ELEMENT_TEXT));
	if (!pxText)
		return false;
	// Must come before the backup is overwritten: these are the flags saved for the previous
	// element.
	if (m_pxActiveTextElement)
		m_pxActiveTextElement->ChangeFlag(m_uActiveTextFlagBackup, false);
	m_pxActiveTextElement = pxText;
	m_uActiveTextFlagBackup = pxText->GetFlags();
	pxText->ChangeFlag(ALL_STATE_FLAGS, true);
	BuildDisplayParams();
	return true;
}

void Kelvo_GUIMenu_Widget_TextBox::BuildDisplayParams()
{
	// Update calls this every frame, but once the limit is negative it is kept and the text is not
	// measured again.
	if (!m_pxActiveTextElement || m_fOffsetYLimit < 0.0f)
		return;
	Kelvo_GUIMenu_Element_Text& rxText = *m_pxActiveTextElement;
	const Kelvo_Vector_3 xPos = rxText.GetLocalPos();
	const Kelvo_GUIMenu_Dims xDims = rxText.GetDims();
	const Kelvo_Bounding_Rectangle xRect{xPos.x, xPos.y, xPos.x + xDims.width, xPos.y + xDims.height};
	const char16_t* wszText = rxText.GetTextID() != 0 ? rxText.GetTextUsingTextID() : rxText.GetText();
	if (!wszText || rxText.GetFontID() == -1)
		return;
	// The measuring call takes no font, so the element's own has to be set first.
	Kelvo_Font_System::SetFont(rxText.GetFontID());
	const f32 fHeight = Kelvo_Font_System::GetHeightOfText(wszText, &xRect, 1.0f, 1.0f, MEASURE_PRINT_FLAGS);
	// Text 300 high in an element 100 high gives -300 + 100 = -200. Text 40 high gives 60, which
	// ProcessInputActivity treats as 0, so short text does not scroll.
	m_fOffsetYLimit = -fHeight;
	if (m_fOffsetYLimit != 0.0f)
		m_fOffsetYLimit += xDims.height;
}

void Kelvo_GUIMenu_Widget_TextBox::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Widget_Base::Update(fDeltaTime);
	BuildDisplayParams();
}

u32 Kelvo_GUIMenu_Widget_TextBox::ProcessInputActivity(u32 uInput)
{
	if (!m_pxActiveTextElement)
		return 0;
	// Holding select past its first press turns up and down into scrolling; this branch returns
	// before the navigation, so they do not reach it.
	if ((uInput & System::INPUT_SELECT_HELD) && !(uInput & System::INPUT_SELECT))
	{
		if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_DISABLED)
			return 0;
		f32& rfOffset = m_pxActiveTextElement->m_fOffsetY;
		if (uInput & System::INPUT_UP_HELD)
		{
			rfOffset = std::min(rfOffset + 1.0f, 0.0f);
			return System::INPUT_UP_HELD;
		}
		if (uInput & System::INPUT_DOWN_HELD)
		{
			// A limit not yet known (0 or more) lets the text go no lower than its place.
			rfOffset = std::max(rfOffset - 1.0f, std::min(m_fOffsetYLimit, 0.0f));
			return System::INPUT_DOWN_HELD;
		}
		return 0;
	}
	u32 uResult = ProcessNavigationInput(uInput);
	if (uInput & System::INPUT_SELECT)
	{
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
		if (m_uTextEntryMaxChars != 0 && m_wszTextEntryString)
			System::StartTextInput(m_uHashID, m_wszTextEntryString, m_uTextEntryMaxChars,
								   m_pxActiveTextElement->GetTextUsingTextID());
		uResult |= System::INPUT_SELECT;
	}
	return uResult;
}

void Kelvo_GUIMenu_Widget_TextBox::TextInputEnded()
{
	if (m_wszTextEntryString)
		m_xConsoleVar.SetStringValue(m_wszTextEntryString);
}

void Kelvo_GUIMenu_Widget_TextBox::Render(u32 uStateMask)
{
	if (m_uTextEntryMaxChars != 0 && m_wszTextEntryString && m_pxActiveTextElement)
	{
		Kelvo_GUIMenu_Element_Text& rxText = *m_pxActiveTextElement;
		const u32 uLength = Length(m_wszTextEntryString);
		if (m_bIsPasswordField)
		{
			// While typing, the mask grows with the entry up to 63 asterisks, and the zeroed last
			// place ends the string. Otherwise it is 8 asterisks for any length but 0, so that it
			// does not give the length away.
			char16_t awcMask[MAX_MASK_CHARS + 1] = {};
			if (System::s_uTextInputID == m_uHashID)
				std::fill_n(awcMask, std::min(uLength, MAX_MASK_CHARS), u'*');
			else if (uLength != 0)
				std::fill_n(awcMask, 8, u'*');
			rxText.SetText(awcMask);
		}
		else if (uLength == 0 && !m_bAllowBlankString)
			rxText.SetTextID(rxText.GetTextID());
		else
			rxText.SetText(m_wszTextEntryString);
	}
	Kelvo_GUIMenu_Widget_Base::Render(uStateMask);
}

u32 Kelvo_GUIMenu_Widget_TextBox::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (m_uTextEntryMaxChars != 0)
	{
		const u32 uSize = m_xConsoleVar.GetStringBufferSize();
		if (uSize > 1)
		{
			// A size of 16 gives 17 characters and a maximum of 15, so the buffer holds the
			// maximum + 2, as it does after loading and Copy.
			MakeEntryBuffer(uSize + 1);
			m_uTextEntryMaxChars = uSize - 1;
		}
		if (m_wszTextEntryString)
			m_xConsoleVar.GetStringValue(m_wszTextEntryString, m_uTextEntryMaxChars);
	}
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_TextBox::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (m_uTextEntryMaxChars != 0 && !m_bAllowBlankString && m_wszTextEntryString && !m_wszTextEntryString[0] &&
		m_pxActiveTextElement)
	{
		if (const char16_t* wszPrompt = m_pxActiveTextElement->GetTextUsingTextID())
			m_xConsoleVar.SetStringValue(wszPrompt);
	}
	return 1;
}

void Kelvo_GUIMenu_Widget_TextBox::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxBox = dynamic_cast<const Kelvo_GUIMenu_Widget_TextBox*>(pxSource);
	if (!pxBox)
		return;
	MakeEntryBuffer(pxBox->m_uTextEntryMaxChars + 2);
	m_uTextEntryMaxChars = pxBox->m_uTextEntryMaxChars;
	m_bIsPasswordField = pxBox->m_uTextEntryMaxChars != 0 && pxBox->m_bIsPasswordField;
	m_xConsoleVar.Copy(&pxBox->m_xConsoleVar);
}

bool Kelvo_GUIMenu_Widget_TextBox::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
														u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	// Zero is what older records get: without a maximum the box is read-only, and without the last
	// flag blanks are not allowed.
	u32 uActive = 0, uMaxChars = 0;
	u8 ucPassword = 0, ucBlank = 0;
	rxStream >> uActive;
	if (uVersion >= 1)
		rxStream >> uMaxChars;
	if (uVersion >= 3)
		rxStream >> ucPassword;
	if (uVersion >= 4)
		rxStream >> ucBlank;
	if (!CheckRecord(rxStream, "text box record"))
		return false;
	// Tested before the count reaches MakeEntryBuffer, so a bad record cannot size the allocation.
	if (uMaxChars > MAX_ENTRY_CHARS)
	{
		LogRecordFault(rxStream, "text box's entry is longer than an entry holds");
		return false;
	}
	if (uVersion >= 2 && !m_xConsoleVar.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "text box's console variable refused");
		return false;
	}
	m_uTextEntryMaxChars = uMaxChars;
	m_bIsPasswordField = ucPassword != 0;
	m_bAllowBlankString = ucBlank != 0;
	MakeEntryBuffer(uMaxChars + 2);
	// The children have been read by now, so the id can be looked up among them. The result is
	// ignored: without a shown element Render skips the entry text and ProcessInputActivity
	// returns 0.
	SetActiveText(uActive);
	return true;
}
