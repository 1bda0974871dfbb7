#pragma once
// A control mapping: one rule by which a control of a control map (Kelvo_ControlMap) reads one key,
// or a pair of keys, of the map's controller. Each control has a chain of mappings, which the map
// combines once per update. Mappings keep state between updates (smoothed values, edges, hold and
// tap timers) until ResetValue returns them to idle.
#include "Kelvo/Independent/Core/Kelvo_Types.h"

class Kelvo_ControlMap;

class Kelvo_ControlMapping
{
public:
	enum KeyHoldType : u32
	{
		ON_PRESS = 0,
		ON_RELEASE = 1,
		ON_DEBOUNCED_PRESS = 2,
		ON_DEBOUNCED_RELEASE = 3,
		MAX_KEY_HOLD_TYPES = 4,
	};

	explicit Kelvo_ControlMapping(f32 fScale) : m_fScale(fScale), m_pxNextMapping(nullptr), m_pxOwner(nullptr) {}
	// Destroys the rest of the chain first.
	virtual ~Kelvo_ControlMapping();
	Kelvo_ControlMapping(const Kelvo_ControlMapping&) = delete;
	Kelvo_ControlMapping& operator=(const Kelvo_ControlMapping&) = delete;

	// Reads the keys, advances the state by one update and returns the unscaled value.
	virtual f32 UpdateValue() = 0;
	// Back to idle.
	virtual void ResetValue() = 0;
	// A value for on-screen display (a charge level while a button is held, say).
	virtual f32 GetHUDValue() { return 0.0f; }
	virtual void SetOwner(Kelvo_ControlMap* pxOwner) { m_pxOwner = pxOwner; }

	f32 m_fScale; // may be negative: a left button at -1 and a right one at +1 make one axis
	Kelvo_ControlMapping* m_pxNextMapping; // owned
	Kelvo_ControlMap* m_pxOwner;

protected:
	// The owning map's controller.
	u32 GetControllerIndex() const;
	f32 GetKeyValue(s32 iKeyID) const;
};
