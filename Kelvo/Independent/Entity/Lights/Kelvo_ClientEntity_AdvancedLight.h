#pragma once
// The client half of the advanced light (classification 17), built from its server's creation message
// (108). Every frame it animates its photon and corona on its own: it strobes them on and off for
// random spells, fades the photon's colour between a start and an end colour and its range between a
// start and an end radius in random-length phases, and follows its master entity, at a marker of the
// master's model when one is named (also while switched off, with its timers stopped). Client updates
// (90) keep its physical state and on/off state current and, while a fade is off, its range or colour.
// The cutscene system switches it and places it directly; once a cutscene controls it, client updates
// no longer move it or switch it.
//
// Each new spell or phase length is min + (max - min) x r, r one draw of the shared generator; a
// drawn length of -1 lasts for ever. A new light starts in the start-value hold with a length of 0,
// so its first update draws the first spell and begins the first fade.
#include "Kelvo/Independent/Entity/Lights/Kelvo_ClientEntity_DestructibleLight.h"
#include "Kelvo/Independent/Entity/Lights/Kelvo_Message_Lights.h"

class Kelvo_ClientEntity_AdvancedLight : public virtual Kelvo_ClientEntity_DestructibleLight
{
public:
	static constexpr u16 CLASSIFICATION = 17;
	static constexpr u32 kuHashSize = 32;
	static constexpr u32 kuNoMaster = 999;
	static constexpr u16 MSG_CREATE = 108;

	enum FADE_PHASE : s32
	{
		FADE_PHASE_NONE = -1,
		FADE_PHASE_UP = 0,
		FADE_PHASE_DOWN = 1,
		FADE_PHASE_ATEND = 2,
		FADE_PHASE_ATSTART = 3,
	};

	// m_uAdvLightFlags.
	static constexpr u32 kuLoopFade = 0x80000000u;
	static constexpr u32 kuLoopRadius = 0x40000000u;
	static constexpr u32 kuUseMasterOrient = 0x20000000u;
	static constexpr u32 kuActive = 0x10000000u;
	static constexpr u32 kuCutsceneControlled = 0x08000000u;

	// Takes the pending client GUID.
	Kelvo_ClientEntity_AdvancedLight();
	~Kelvo_ClientEntity_AdvancedLight() override;

	// Messages 108 and 90 (true, also without a payload or with one shorter than their layout); false
	// for any other.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The frame's animation; nothing at a health of 0 or below, once destroyed or without a photon.
	void Update() override;
	// Switches the light, its photon and its corona (the cutscene system's).
	void ClientSideActivate(bool bOn);
	// Teleports the light and its model, and moves its photon and corona (the cutscene system's).
	void SetPositionAndOrientation(const Kelvo_Vector_3& xPosition, const Kelvo_Matrix_3x3& xOrientation);

	bool IsActive() const { return (m_uAdvLightFlags & kuActive) != 0; }
	void SetCutsceneControlled() { m_uAdvLightFlags |= kuCutsceneControlled; }

	f32 m_fStrobeTimer = 0.0f;
	f32 m_fCurrentStrobeDuration = 0.0f; // -1: no strobe
	f32 m_fFadeTimer = 0.0f;
	f32 m_fCurrentFadeDuration = 0.0f; // -1: the phase never ends
	FADE_PHASE m_eColourFadePhase = FADE_PHASE_ATSTART;
	f32 m_fRadiusTimer = 0.0f;
	f32 m_fCurrentRadiusDuration = 0.0f;
	FADE_PHASE m_eRadiusPhase = FADE_PHASE_ATSTART;
	// The settings of the creation message, the colours in photon units.
	Kelvo_AdvancedLight_Settings m_xSettings;
	u32 m_uMasterEntity = kuNoMaster;
	Kelvo_Vector_3 m_xOffsetFromMaster = Kelvo_Vector_3(0.0f, 0.0f, 0.0f);
	u32 m_uMasterMarker = 0;
	u32 m_uAdvLightFlags = 0;

	static Kelvo_Hashed_List<Kelvo_ClientEntity_AdvancedLight> s_xList;

private:
	// A fade cycle: its timer, length and phase, where its fade lengths and holds lie among the
	// settings, and its loop flag.
	struct Cycle
	{
		f32& m_rfTimer;
		f32& m_rfDuration;
		FADE_PHASE& m_rePhase;
		u32 m_uFirstSetting;
		u32 m_uLoopFlag;
	};

	void HandleCreate(const Kelvo_Message_AdvancedLight_Create& rxCreate, f32 fServerTime);
	void HandleClientUpdate(const Kelvo_Message_DestructibleLight_ClientUpdate& rxUpdate, f32 fServerTime);
	void SetLightShown(bool bShown);
	void UpdateStrobe(f32 fDT);
	// What a frame of a cycle writes: nothing, or the value at t (0 to 1) of the way down (start to
	// end) or up (end to start).
	struct Step
	{
		FADE_PHASE m_eWrite; // FADE_PHASE_DOWN, FADE_PHASE_UP or FADE_PHASE_NONE
		f32 m_fT;

		f32 Value(f32 fStart, f32 fEnd) const
		{
			return m_eWrite == FADE_PHASE_DOWN ? fStart + m_fT * (fEnd - fStart) : fEnd + m_fT * (fStart - fEnd);
		}
	};
	Step UpdateCycle(const Cycle& rxCycle, f32 fDT);
	void UpdateColourFade(f32 fDT);
	void UpdateRadiusFade(f32 fDT);
	void FollowMaster();
	// A length drawn between the two.
	static f32 Draw(f32 fMin, f32 fMax);
};
