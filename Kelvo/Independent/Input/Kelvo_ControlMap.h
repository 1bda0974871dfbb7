#pragma once
// A control map turns the keys of one controller into the values of numbered controls that game
// code asks for (move forward, jump, menu up: each a control number the map's owner chooses). Each
// control has a chain of mappings (Kelvo_ControlMapping_*), every one of which updates in every
// update of the map; the strongest push each way wins and opposite pushes cancel: the control's
// value is the most negative mapping value plus the most positive one, times the control's scale.
//
// Owners build maps in code: CreateMappings once with their number of controls, the Add calls,
// m_uControllerIndex; then they hand the map to the control manager (Kelvo_ControlManager) and read
// GetValue after its update each frame. A control may be rebuilt at run time with DeleteMapping and
// new Add calls.
#include "Kelvo/Independent/Input/Kelvo_ControlMapping_Axis.h"
#include "Kelvo/Independent/Input/Kelvo_ControlMapping_HoldKey.h"

class Kelvo_ControlMap
{
public:
	Kelvo_ControlMap() = default;
	~Kelvo_ControlMap() { DeleteMappings(); }
	Kelvo_ControlMap(const Kelvo_ControlMap&) = delete;
	Kelvo_ControlMap& operator=(const Kelvo_ControlMap&) = delete;

	// Every control without mappings, at scale 1.0 and value 0.0; nothing when the map already has
	// its controls.
	void CreateMappings(u32 uNumberOfMappings);
	// Each appends one mapping at the end of the control's chain (uMapping below the control count).
	void AddAxisMapping(u32 uMapping, u32 uPositiveID, u32 uNegativeID, f32 fScale, f32 fResponseTime,
		f32 fDecayTime, KELVO_CONTROLMAPPING_AXIS_MASK eSection);
	void AddKeyMapping(u32 uMapping, s32 iKeyID, Kelvo_ControlMapping::KeyHoldType eHoldType, f32 fScale);
	void AddHoldKeyMapping(u32 uMapping, s32 iKeyID, f32 fMinDuration, f32 fScale,
		Kelvo_ControlMapping_HoldKey::RampType eRampType, Kelvo_ControlMapping::KeyHoldType eHoldType);
	void AddTapKeyMapping(u32 uMapping, s32 iKeyID, f32 fMaxPressDuration, f32 fScale);
	// Destroys one control's chain.
	void DeleteMapping(u32 uMapping);
	// Destroys every chain and the controls; CreateMappings may follow.
	void DeleteMappings();

	// Recomputes every control's value (nothing on a map without controls).
	void Update();
	// The value of the last update; 0.0 for a control number at or beyond the count.
	f32 GetValue(u32 uMapping) const { return uMapping < m_uNumberOfMappings ? m_pfValues[uMapping] : 0.0f; }
	// Every mapping back to idle and every value 0.0.
	void ResetValues();

	u32 m_uControllerIndex = 0;
	u32 m_uNumberOfMappings = 0;
	Kelvo_ControlMapping** m_ppxMappings = nullptr; // per control, the first of its chain (owned)
	f32* m_pfScales = nullptr;
	f32* m_pfValues = nullptr;

private:
	void Append(u32 uMapping, Kelvo_ControlMapping* pxMapping);
};
