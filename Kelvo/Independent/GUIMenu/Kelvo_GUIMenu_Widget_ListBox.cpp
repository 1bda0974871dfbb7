/*
 * Shows a window of rows onto a list whose entries are filled afresh on each update. Update
 * creates the entry array when needed, populates it from the template until an entry is refused,
 * and takes the number filled as m_uEntryCount, which bounds rendering and selection. Input moves
 * m_uSelectedIndex and shifts the window when the selection leaves it. Loading and copying both
 * set the sizes through SetLayout, and the selection is exchanged with the game by messages.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_ListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_MessagePump.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;
} // namespace

Kelvo_GUIMenu_Widget_ListBox::Kelvo_GUIMenu_Widget_ListBox()
{
	m_uType = KELVO_GUIMENU_TYPE_WIDGET_LISTBOX;
	m_xEntryTemplate.m_pxParentListBox = this;
}

Kelvo_GUIMenu_Widget_ListBox::~Kelvo_GUIMenu_Widget_ListBox()
{
	// The entries point back at this list box, so they are deleted while its members still exist.
	delete[] m_pxEntries;
	// The template's children go without touching the commands, which go next.
	m_xEntryTemplate.m_pxParentListBox = nullptr;
}

bool Kelvo_GUIMenu_Widget_ListBox::HandleInputAutoRepeat(bool bHeld)
{
	// The time step is the one stored by the last Update, so the repeat timing relies on Update
	// running between inputs.
	return AutoRepeat(bHeld, m_fElapsedTime, m_uButtonRepeatPhase, m_fCurrentRepeatDelay, m_fInitialRepeatDelay,
					  m_fSecondaryRepeatDelay);
}

void Kelvo_GUIMenu_Widget_ListBox::MakeEntries()
{
	delete[] m_pxEntries;
	m_pxEntries = nullptr;
	// A new array counts as empty until Update has populated it. A non-zero count therefore
	// implies that the array exists, and Render relies on this when it indexes without a null
	// test.
	m_uEntryCount = 0;
	if (m_uMaxAllowedEntries == 0)
		return;
	m_pxEntries = new Kelvo_GUIMenu_Widget_ListBoxEntry[m_uMaxAllowedEntries];
	const Kelvo_Bounding_Rectangle xZero{0.0f, 0.0f, 0.0f, 0.0f};
	for (u32 i = 0; i < m_uMaxAllowedEntries; ++i)
	{
		Kelvo_GUIMenu_Widget_ListBoxEntry& rxEntry = m_pxEntries[i];
		System::InitTypeInstance(KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY, &rxEntry, xZero);
		rxEntry.m_pxParentListBox = this;
		rxEntry.GenerateHashID();
		// Only modifiers and animators are taken over here; Update hands the template to
		// PopulateElements for the rest.
		rxEntry.CopyModifiers(m_xEntryTemplate);
		rxEntry.CopyAnimators(m_xEntryTemplate);
	}
}

void Kelvo_GUIMenu_Widget_ListBox::SetLayout(const Kelvo_GUIMenu_Dims& rxDims, u32 uAllowed, u32 uDisplayed)
{
	m_xDims = rxDims;
	m_uMaxDisplayedEntries = uDisplayed;
	// A height of 300 with 6 displayed rows gives a gap of 50. Zero rows would divide by zero, so
	// the gap is then 0.
	m_fEntryGapY = uDisplayed != 0 ? rxDims.height / f32(uDisplayed) : 0.0f;
	// Must be worked out before m_uMaxAllowedEntries is overwritten, or the sizes would always
	// match. If there is no array yet, none is made here; the next Update does it.
	const bool bRemake = m_pxEntries && uAllowed != m_uMaxAllowedEntries;
	m_uMaxAllowedEntries = uAllowed;
	if (bRemake)
		MakeEntries();
	m_bDirtyRect = true;
}

void Kelvo_GUIMenu_Widget_ListBox::PlaceWindow()
{
	if (m_uEntryCount == 0)
		return;
	// Both offsets get the same value, so the window jumps without easing. Render takes its first
	// row from m_fDisplayTargetOffsetY, while ProcessInputActivity tests the selection against
	// m_fDisplayListOffsetY.
	m_fDisplayListOffsetY = m_fDisplayTargetOffsetY =
		f32(ListWindowStart(m_uSelectedIndex, m_uEntryCount, m_uMaxDisplayedEntries));
	m_bDirtyRect = true;
}

void Kelvo_GUIMenu_Widget_ListBox::PostToGame(u32 uAction, u32 uData) const
{
	Kelvo_GUIMenu_MessagePump::PostMessage(Notify::OUTSIDE_MENUS, m_uHashID, uAction, KELVO_GUIMENU_TYPE_WIDGET_LISTBOX,
										   uData);
}

void Kelvo_GUIMenu_Widget_ListBox::Update(f32 fDeltaTime)
{
	m_fElapsedTime = fDeltaTime;
	Kelvo_GUIMenu_Widget_Base::Update(fDeltaTime);
	if (!m_pxEntries)
		MakeEntries();
	u32 uCount = 0;
	for (; uCount < m_uMaxAllowedEntries && m_pxEntries; ++uCount)
	{
		// The first refusal ends the list, so filled entries have no gaps: if indices 0 to 2 are
		// populated and 3 is refused, the count is 3.
		if (!m_pxEntries[uCount].PopulateElements(uCount, &m_xEntryTemplate))
			break;
		m_pxEntries[uCount].Update(fDeltaTime);
	}
	m_uEntryCount = uCount;
	// Keeps the selection inside a list that has shrunk: index 9 becomes 6 when 7 entries are
	// left.
	if (m_uSelectedIndex >= m_uEntryCount)
		m_uSelectedIndex = m_uEntryCount - 1;
	PlaceWindow();
	if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_DISABLED || m_fMoveDir == 0.0f)
		return;
	m_fDisplayTargetOffsetY += m_fMoveDir * EASE_ENTRIES_PER_SECOND * fDeltaTime;
	if ((m_fMoveDir > 0.0f && m_fDisplayTargetOffsetY >= m_fDisplayListOffsetY) ||
		(m_fMoveDir < 0.0f && m_fDisplayTargetOffsetY <= m_fDisplayListOffsetY))
	{
		m_fDisplayTargetOffsetY = m_fDisplayListOffsetY;
		m_fMoveDir = 0.0f;
	}
}

void Kelvo_GUIMenu_Widget_ListBox::Render(u32 uStateMask)
{
	if (GetFlag(FLAG_HIDDEN))
		return;
	Kelvo_GUIMenu_Widget_Base::Render(uStateMask);
	// The fraction is dropped, so an offset of 2.7 starts at entry 2.
	const u32 uFirst = m_fDisplayTargetOffsetY > 0.0f ? u32(m_fDisplayTargetOffsetY) : 0;
	// The sum is made in 64 bits so that a large row count cannot wrap. From entry 2 with 5 rows
	// and 6 entries, the end is min(7, 6), and entries 2 to 5 are drawn.
	const u32 uLast = u32(std::min<u64>(u64(uFirst) + m_uMaxDisplayedEntries, m_uEntryCount));
	Kelvo_Vector_3 xPos(0.0f, 0.0f, 0.0f);
	for (u32 i = uFirst; i < uLast; ++i)
	{
		Kelvo_GUIMenu_Widget_ListBoxEntry& rxEntry = m_pxEntries[i];
		// The highlight is set at draw time from the index, so code that moves the selection need
		// not update the entries.
		rxEntry.SetState(i == m_uSelectedIndex ? KELVO_GUIMENU_WIDGET_STATE_HILIGHTED : KELVO_GUIMENU_WIDGET_STATE_DEFAULT);
		rxEntry.SetLocalPos(xPos);
		rxEntry.Render(uStateMask);
		xPos.y += m_fEntryGapY;
	}
}

u32 Kelvo_GUIMenu_Widget_ListBox::ProcessInputActivity(u32 uInput)
{
	u32 uResult = uInput & (System::INPUT_UP_HELD | System::INPUT_DOWN_HELD);
	// Called on every input, held or not, so that the repeat logic also learns of a release.
	const bool bFire = HandleInputAutoRepeat(uResult != 0);
	const bool bUp = bFire && (uInput & System::INPUT_UP_HELD);
	// Up wins when both directions are held.
	const bool bDown = bFire && !bUp && (uInput & System::INPUT_DOWN_HELD);
	if (!bUp && !bDown)
		return uResult | Kelvo_GUIMenu_Widget_Base::ProcessInputActivity(uInput);
	// An empty list has nothing to move to either way.
	if (m_uEntryCount == 0)
	{
		Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BLOCKED);
		return uResult;
	}
	// The top row of the window, rounded to a whole entry for the comparisons below.
	const f32 fWanted = std::round(m_fDisplayListOffsetY);
	if (bUp)
	{
		if (m_uSelectedIndex == 0 && !m_bLoopSelection)
		{
			Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BLOCKED);
			return uResult;
		}
		if (m_uSelectedIndex == 0)
		{
			m_uSelectedIndex = m_uEntryCount - 1;
			PlaceWindow();
		}
		else if (f32(--m_uSelectedIndex) < fWanted)
		{
			m_fDisplayListOffsetY -= 1.0f;
			m_fMoveDir = -1.0f;
			if (m_fDisplayListOffsetY < 0.0f)
			{
				m_fDisplayListOffsetY = 0.0f;
				m_fMoveDir = 0.0f;
			}
			m_bDirtyRect = true;
		}
	}
	else
	{
		if (m_uSelectedIndex >= m_uEntryCount - 1 && !m_bLoopSelection)
		{
			Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_BLOCKED);
			return uResult;
		}
		if (m_uSelectedIndex >= m_uEntryCount - 1)
		{
			m_uSelectedIndex = 0;
			PlaceWindow();
		}
		else if (f32(++m_uSelectedIndex) >= fWanted + f32(m_uMaxDisplayedEntries))
		{
			m_fDisplayListOffsetY += 1.0f;
			m_fMoveDir = 1.0f;
			const f32 fLimit = f32(s64(m_uMaxAllowedEntries) - s64(m_uMaxDisplayedEntries));
			if (m_fDisplayListOffsetY > fLimit)
			{
				m_fMoveDir = 0.0f;
				m_fDisplayTargetOffsetY = fLimit;
			}
			m_bDirtyRect = true;
		}
	}
	Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_NAVIGATE);
	// Blocked moves have returned by now, so the game hears only of moves that were made.
	if (GetFlag(FLAG_REPORT_CHANGES))
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	return uResult;
}

u32 Kelvo_GUIMenu_Widget_ListBox::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	PostToGame(Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ListBox::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_ON_DEINIT))
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ListBox::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID || pxMsg->WidgetType != KELVO_GUIMENU_TYPE_WIDGET_LISTBOX)
		return 1;
	// The upper 16 bits carry the request, whatever the lower half holds: 1 empties the list, 2
	// asks for the selection, 3 sets it.
	switch (pxMsg->uActionType >> 16)
	{
	// Only the count is cleared. The array stays, and the next Update populates and counts it
	// again; until then request 3 is refused for every index.
	case 1: m_uEntryCount = 0; break;
	case 2: PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex); break;
	case 3:
		if (pxMsg->uData < m_uEntryCount)
		{
			m_uSelectedIndex = pxMsg->uData;
			PlaceWindow();
		}
		break;
	default: break;
	}
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ListBox::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// The reply goes to the game whoever asked, unlike the check box, which answers the sender.
	if (pxMsg->uFromID != m_uHashID)
		PostToGame(Notify::ACTION_DATA_CHANGED, m_uSelectedIndex);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_ListBox::OnClicked(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	ListClicked(pxMsg->uData, m_uSelectedIndex, KELVO_GUIMENU_TYPE_WIDGET_LISTBOX, m_xCommandManager);
	return 1;
}

void Kelvo_GUIMenu_Widget_ListBox::SetName(const Kelvo_String& rxName) { SetName(rxName.Buffer); }

void Kelvo_GUIMenu_Widget_ListBox::SetName(const char* szName)
{
	Kelvo_GUIMenu_Widget_Base::SetName(szName);
	char acName[NAME_CHARS];
	// A list named "Saves" gets a template named "Saves_Entry". A name too long for the buffer is
	// cut and still terminated, and a null name gives "_Entry".
	std::snprintf(acName, sizeof(acName), "%s_Entry", szName ? szName : "");
	m_xEntryTemplate.SetName(acName);
}

void Kelvo_GUIMenu_Widget_ListBox::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxList = dynamic_cast<const Kelvo_GUIMenu_Widget_ListBox*>(pxSource);
	if (!pxList)
		return;
	// Going through SetLayout also recomputes the row gap and remakes an existing array if the
	// allowance differs.
	SetLayout(pxList->m_xDims, pxList->m_uMaxAllowedEntries, pxList->m_uMaxDisplayedEntries);
	m_xCommandManager.Copy(&pxList->m_xCommandManager);
	m_xEntryTemplate.Copy(&pxList->m_xEntryTemplate);
}

bool Kelvo_GUIMenu_Widget_ListBox::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
														u32 uVersion)
{
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	// The sizes wait in locals until the whole record has been accepted, so a refused record
	// leaves the old layout in force.
	Kelvo_GUIMenu_Dims xDims;
	u32 uAllowed = 0, uDisplayed = 0;
	rxStream >> xDims.width >> xDims.height >> uAllowed >> uDisplayed;
	if (!CheckRecord(rxStream, "list box record"))
		return false;
	// Checked before the value can reach MakeEntries, which allocates that many entries at once.
	if (uAllowed > MAX_ALLOWED_ENTRIES)
	{
		LogRecordFault(rxStream, "list box allows more entries than a list holds");
		return false;
	}
	if (!m_xCommandManager.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "list box's command manager refused");
		return false;
	}
	u32 uTemplateType = 0;
	// The template is stored as an object of its own, with its own type and version; its version,
	// not the list box's, governs how it is read.
	const u32 uTemplateVersion = ReadLocalChunkHeader(rxStream, uTemplateType);
	if (rxStream.HasReadFailed() || uTemplateType != KELVO_GUIMENU_TYPE_WIDGET_LISTBOXENTRY)
	{
		LogRecordFault(rxStream, "list box's entry template is not a list box entry");
		return false;
	}
	if (!m_xEntryTemplate.ReadFromChunkStream(rxStream, nullptr, uTemplateVersion))
		return false;
	if (uVersion >= 1)
	{
		// One population command per template child, in child order. Version 1 looks it up by the
		// child's own hash; from version 2 the key is stored before each command.
		for (u32 i = 0; i < m_xEntryTemplate.GetContainerCount(); ++i)
		{
			u32 uKey = m_xEntryTemplate.GetContainerItem(i)->m_uHashID;
			if (uVersion >= 2)
				rxStream >> uKey;
			Kelvo_GUIMenu_ConsoleCmd* pxCommand = m_xPopulationFunctionTree.GetDataByHash(uKey, false);
			if (!rxStream.HasReadFailed() && pxCommand && !pxCommand->ReadFromChunkStream(rxStream))
			{
				LogRecordFault(rxStream, "list box's population command refused");
				return false;
			}
		}
	}
	// Present in every version, after the population commands and before the loop byte of version
	// 3.
	rxStream >> m_fInitialRepeatDelay >> m_fSecondaryRepeatDelay;
	if (uVersion >= 3)
	{
		u8 ucLoop = 0;
		rxStream >> ucLoop;
		m_bLoopSelection = ucLoop != 0;
	}
	if (!CheckRecord(rxStream, "list box record"))
		return false;
	SetLayout(xDims, uAllowed, uDisplayed);
	return true;
}
