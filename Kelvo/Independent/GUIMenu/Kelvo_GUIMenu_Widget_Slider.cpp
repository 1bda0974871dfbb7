/*
 * Moves a fraction between the player, a bound variable, the game and a path element that shows
 * it. OnInit derives the fraction from the variable and then asks the game for a value, whose
 * answer arrives through OnDataChange. Input changes it only in the editing state and writes the
 * variable at once, while the path and the report to the game wait for the next Update. The sound
 * code shares one handle, m_hAudio, where -1 means that no sound is held.
 */
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Slider.h"

#include <algorithm>

#include "Kelvo/Independent/Camera/Kelvo_Camera.h"
#include "Kelvo/Independent/ChunkSystem/Kelvo_Chunk_Stream.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Audio.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Element_Path.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Object_Type.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_System.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_Message_GUIMenu_Notify.h"
#include "Kelvo/Independent/Interface/Kelvo_CommandConsole_VarRepository.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_Lookup.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Event_System.h"
#include "Kelvo/Independent/Sound/Kelvo_Sound_Requests.h"

namespace
{
typedef Kelvo_Message_GUIMenu_Notify Notify;
typedef Kelvo_GUIMenu_System System;
typedef Kelvo_CommandConsole_VarRepository::Var Var;
} // namespace

Kelvo_GUIMenu_Widget_Slider::Kelvo_GUIMenu_Widget_Slider() { m_uType = KELVO_GUIMENU_TYPE_WIDGET_SLIDER; }

Kelvo_GUIMenu_Widget_Slider::~Kelvo_GUIMenu_Widget_Slider() { StopAudio(); }

void Kelvo_GUIMenu_Widget_Slider::StopAudio()
{
	if (m_hAudio != -1)
		Kelvo_Sound_Event_System::Stop(m_hAudio);
	m_hAudio = -1;
}

void Kelvo_GUIMenu_Widget_Slider::WriteVar() const
{
	// With limits 20 and 80 a position of 0.25 gives 20 + 0.25 x 60 = 35. The sum is done in f64
	// before the variable's type is applied.
	WriteVarByType(m_xConsoleVar, f64(m_fConsoleVarLowerLimit) + f64(m_fPosition) * (f64(m_fConsoleVarUpperLimit) - m_fConsoleVarLowerLimit));
}

void Kelvo_GUIMenu_Widget_Slider::PlayEditingAudio()
{
	if (m_uEditingAudioHash == 0)
		return;
	Kelvo_Sound_Requests& rxSounds = *Kelvo_Sound_Requests::s_pxRequests;
	bool bEndless = false;
	if (!rxSounds.FindEvent(m_uEditingAudioHash, bEndless))
		return;
	const f32 fScale = (m_uSliderFlags & SLIDER_FLAG_VOLUME_FOLLOWS) ? m_fPosition : 1.0f;
	if (!(m_uSliderFlags & SLIDER_FLAG_CONTINUOUS_SOUND))
	{
		// A one-shot: nothing keeps its handle, it plays on to its end.
		rxSounds.PlayEvent(m_uEditingAudioHash, Kelvo_Camera::GetPosition(), fScale);
		return;
	}
	if (m_hAudio != -1)
		return;
	Kelvo_Sound_Event_System::PlayEvent(Kelvo_Sound_Event_Lookup::FindEvent_CalledByMacro(m_uEditingAudioHash, false),
										&m_hAudio, &Kelvo_Camera::GetPosition(), 1.0f);
	if (m_uSliderFlags & SLIDER_FLAG_VOLUME_FOLLOWS)
		Kelvo_Sound_Event_System::SetVolumeScale(m_hAudio, m_fPosition);
}

void Kelvo_GUIMenu_Widget_Slider::Update(f32 fDeltaTime)
{
	Kelvo_GUIMenu_Root::Update(fDeltaTime);
	// Kept for ProcessInputActivity, which moves by this time when the step is 0.
	m_fTimeElapsed = fDeltaTime;
	SettleState();
	// With both sound flags set, a held event that does not loop has its volume adjusted while it
	// plays and is started again once it has ended, so the sound lasts as long as the editing.
	if (m_uCurrentState == KELVO_GUIMENU_WIDGET_STATE_EDITING && m_hAudio != -1 &&
		(m_uSliderFlags & SLIDER_FLAG_VOLUME_FOLLOWS) && (m_uSliderFlags & SLIDER_FLAG_CONTINUOUS_SOUND) &&
		!Kelvo_Sound_Event_System::IsLooping(m_hAudio))
	{
		if (Kelvo_Sound_Event_System::IsPlaying(m_hAudio))
			Kelvo_Sound_Event_System::SetVolumeScale(m_hAudio, m_fPosition);
		else
		{
			// Without this PlayEditingAudio would find the old handle and return at once.
			StopAudio();
			PlayEditingAudio();
		}
	}
	for (u32 i = 0; i < m_uContainerPartsCount; ++i)
		m_ppxContainerParts[i]->Update(fDeltaTime);
	if (!m_pxPath)
		return;
	m_pxPath->SetCurrentPathValue(m_fPosition);
	// Compares with the last Update, so several moves in between give one report, and a position
	// set by the game is reported too. A position of 0.25 goes out as 25.
	if (m_fPosition != m_fOldPosition && GetFlag(FLAG_REPORT_CHANGES))
		Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fPosition) * 100.0));
	m_fOldPosition = m_fPosition;
}

u32 Kelvo_GUIMenu_Widget_Slider::ProcessInputActivity(u32 uInput)
{
	const bool bOneShots = m_fStep != 0.0f && !(m_uSliderFlags & SLIDER_FLAG_CONTINUOUS_SOUND);
	if (m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_EDITING)
	{
		u32 uResult = ProcessNavigationInput(uInput);
		if ((uInput & System::INPUT_SELECT) && m_uCurrentState != KELVO_GUIMENU_WIDGET_STATE_DISABLED)
		{
			uResult |= System::INPUT_SELECT;
			m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_EDITING;
			Kelvo_GUIMenu_Audio::Play(KELVO_GUIMENU_AUDIO_SELECT);
			// The continuous sound starts here, once per editing; one-shots wait for a step.
			if (m_uSliderFlags & SLIDER_FLAG_CONTINUOUS_SOUND)
				PlayEditingAudio();
		}
		return uResult;
	}
	// At a step of 0 a frame of 0.02 seconds moves the position by 0.02, which makes the speed
	// independent of the frame rate.
	const f32 fAmount = m_fStep != 0.0f ? m_fStep : m_fTimeElapsed;
	if (uInput & System::INPUT_LEFT_HELD)
	{
		m_fPosition = std::max(m_fPosition - fAmount, 0.0f);
		WriteVar();
		// The move needs only the held bit, the sound INPUT_LEFT as well, so a call with the held
		// bit alone moves silently.
		if (bOneShots && (uInput & System::INPUT_LEFT))
			PlayEditingAudio();
		return System::INPUT_LEFT_HELD;
	}
	if (uInput & System::INPUT_RIGHT_HELD)
	{
		m_fPosition = std::min(m_fPosition + fAmount, 1.0f);
		WriteVar();
		if (bOneShots && (uInput & System::INPUT_RIGHT))
			PlayEditingAudio();
		return System::INPUT_RIGHT_HELD;
	}
	if (!(uInput & (System::INPUT_SELECT | System::INPUT_BACK)))
		return 0;
	// Back ends editing as select does: the position is kept and written, not put back to its
	// earlier value.
	m_uCurrentState = KELVO_GUIMENU_WIDGET_STATE_HILIGHTED;
	WriteVar();
	StopAudio();
	const bool bSelect = (uInput & System::INPUT_SELECT) != 0;
	Kelvo_GUIMenu_Audio::Play(bSelect ? KELVO_GUIMENU_AUDIO_SELECT : KELVO_GUIMENU_AUDIO_BACK);
	return bSelect ? u32(System::INPUT_SELECT) : u32(System::INPUT_BACK);
}

u32 Kelvo_GUIMenu_Widget_Slider::OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	Kelvo_GUIMenu_Widget_Base::OnInit(pxMsg);
	if (!m_xConsoleVar.IsBlank())
	{
		// The value and limits by the variable's type: a float variable's, or an integer one's
		// converted (its limit words are not floats).
		f32 fValue = 0.0f;
		// A name that finds nothing, or a variable of another type, leaves the value 0 and the
		// limits as they were.
		if (const Var* pxVar = Kelvo_CommandConsole_VarRepository::Find(m_xConsoleVar.m_xConsoleVarName.Buffer))
		{
			if (pxVar->m_eType == Var::TYPE_FLOAT)
			{
				m_xConsoleVar.GetFloatValue(fValue);
				m_fConsoleVarLowerLimit = pxVar->m_xData.fLowerLimit;
				m_fConsoleVarUpperLimit = pxVar->m_xData.fUpperLimit;
			}
			else if (pxVar->m_eType == Var::TYPE_INT)
			{
				int iValue = 0;
				m_xConsoleVar.GetIntValue(iValue);
				fValue = f32(iValue);
				m_fConsoleVarLowerLimit = f32(pxVar->m_xData.iLowerLimit);
				m_fConsoleVarUpperLimit = f32(pxVar->m_xData.iUpperLimit);
			}
		}
		// Limits that are one value give no range to place the value in: the position is 0.
		const f32 fRange = m_fConsoleVarUpperLimit - m_fConsoleVarLowerLimit;
		// An integer variable at 50 with limits 0 and 200 gives 0.25.
		m_fPosition = fRange != 0.0f ? (fValue - m_fConsoleVarLowerLimit) / fRange : 0.0f;
	}
	// Comes last because an answer through OnDataChange replaces the position taken from the
	// variable.
	Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_REQUEST, 0);
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Slider::OnDeInit(const Kelvo_Message_GUIMenu_Notify*)
{
	if (GetFlag(FLAG_REPORT_ON_DEINIT))
	{
		Post(Notify::OUTSIDE_MENUS, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fPosition) * 100.0));
		WriteVar();
	}
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Slider::OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	// The slider's own messages are dropped, so its reports cannot set it again.
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	if (pxMsg->WidgetType != m_uType)
		return 1;
	m_fPosition = f32(pxMsg->uData) / 100.0f;
	WriteVar();
	return 1;
}

u32 Kelvo_GUIMenu_Widget_Slider::OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg)
{
	if (pxMsg->uFromID == m_uHashID)
		return 0;
	Post(pxMsg->uFromID, Notify::ACTION_DATA_CHANGED, ReportWord(f64(m_fPosition) * 100.0));
	return 1;
}

void Kelvo_GUIMenu_Widget_Slider::Copy(const Kelvo_GUIMenu_Root* pxSource)
{
	Kelvo_GUIMenu_Widget_Base::Copy(pxSource);
	const auto* pxSlider = dynamic_cast<const Kelvo_GUIMenu_Widget_Slider*>(pxSource);
	if (!pxSlider)
		return;
	m_fStep = pxSlider->m_fStep;
	m_uEditingAudioHash = pxSlider->m_uEditingAudioHash;
	m_uSliderFlags = pxSlider->m_uSliderFlags;
	m_xConsoleVar.Copy(&pxSlider->m_xConsoleVar);
}

bool Kelvo_GUIMenu_Widget_Slider::ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent,
													   u32 uVersion)
{
	// The children come before the slider's own fields in the record, and the path id below can
	// only be found once they exist.
	if (!Kelvo_GUIMenu_Widget_Base::ReadFromChunkStream(rxStream, pxParent, uVersion) ||
		!ReadAllChildObjects(rxStream, this))
		return false;
	u32 uPath = 0;
	rxStream >> uPath;
	m_pxPath = static_cast<Kelvo_GUIMenu_Element_Path*>(FindDirectChild(uPath, KELVO_GUIMENU_TYPE_ELEMENT_PATH));
	// Version 0 records keep the members' defaults: a step of 0 for continuous movement, no sound
	// and no flags.
	if (uVersion >= 1)
		rxStream >> m_fStep >> m_uEditingAudioHash >> m_uSliderFlags;
	if (uVersion >= 2 && !rxStream.HasReadFailed() && !m_xConsoleVar.ReadFromChunkStream(rxStream))
	{
		LogRecordFault(rxStream, "slider's console variable refused");
		return false;
	}
	return CheckRecord(rxStream, "slider record");
}
