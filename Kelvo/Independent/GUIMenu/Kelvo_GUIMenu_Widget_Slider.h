#pragma once
// The slider: a position from 0 to 1 shown along a path child, mapped onto the limits of a bound
// variable. Select enters editing; left and right move the position by the step (or, with a step of
// 0, continuously: one full range a second while held); select or back leave editing. An editing
// sound can play on each step, or continuously while editing, its volume following the position.
// The game sets the position by notification, in hundredths.
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_ConsoleVar.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

class Kelvo_GUIMenu_Element_Path;

class Kelvo_GUIMenu_Widget_Slider : public Kelvo_GUIMenu_Widget_Base
{
public:
	// Slider flags: the editing sound's volume follows the position; the sound plays continuously.
	static constexpr u32 SLIDER_FLAG_VOLUME_FOLLOWS = 1;
	static constexpr u32 SLIDER_FLAG_CONTINUOUS_SOUND = 2;
	static constexpr u32 HIGHEST_VERSION = 2;

	Kelvo_GUIMenu_Widget_Slider();
	// A continuous editing sound still held stops with the slider.
	~Kelvo_GUIMenu_Widget_Slider() override;

	// The states, the continuous sound, the children once more, and the path set to the position
	// (a change reported to the game with object flag 0x80).
	void Update(f32 fDeltaTime) override;
	// The step, the sound, the flags and the binding (not the path, the position or the limits).
	void Copy(const Kelvo_GUIMenu_Root* pxSource) override;
	u32 ProcessInputActivity(u32 uInput) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// The position from the variable's value within its limits (not clamped).
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	// The data / 100 as the position, not clamped.
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollIn(); }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return StockRollOut(); }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify* pxMsg) override { return StockEnable(pxMsg); }
	void SetupDefaultElements() override {}

	void PlayEditingAudio();
	// lower + position x (upper - lower).
	f32 GetVarValue() const { return m_fConsoleVarLowerLimit + m_fPosition * (m_fConsoleVarUpperLimit - m_fConsoleVarLowerLimit); }

	Kelvo_GUIMenu_Element_Path* m_pxPath = nullptr;
	f32 m_fPosition = 0.0f;
	f32 m_fOldPosition = 0.0f;
	f32 m_fTimeElapsed = 0.0f;
	f32 m_fStep = 0.0f;
	u32 m_uEditingAudioHash = 0;
	u32 m_uSliderFlags = 0;
	int m_hAudio = -1;
	f32 m_fConsoleVarLowerLimit = 0.0f;
	f32 m_fConsoleVarUpperLimit = 1.0f;
	Kelvo_GUIMenu_ConsoleVar m_xConsoleVar;

private:
	void WriteVar() const;
	void StopAudio();
};
