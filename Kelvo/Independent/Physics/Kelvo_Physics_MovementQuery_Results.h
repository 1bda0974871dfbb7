#pragma once
// The answer to a movement query; constructing it runs the query. It keeps no reference to the query.
//
// Each leg sweeps the box along the remaining displacement against the static world (through a
// cache of it refreshed for the leg's region) and then against the bodies the broadphase lists for
// that region; it travels to 0.005 short of the first touch. Unless the query stops at its first
// collision, the direction then slides along what was touched and the next leg tries the whole
// remaining distance along it, up to ten legs. A box that starts inside a world face ends the query
// at once with what it has travelled.
#include "Kelvo/Independent/Core/Maths/Kelvo_AVector3.h"

class Kelvo_Physics_EnvironmentCache;
class Kelvo_Physics_MovementQuery;

class Kelvo_Physics_MovementQuery_Results
{
public:
	static constexpr u32 kuMaxLegs = 10;

	Kelvo_AVector3 m_xAllowedDisplacement; // the sum of the legs travelled
	Kelvo_AVector3 m_xEndPosition;		   // start plus the allowed displacement

	explicit Kelvo_Physics_MovementQuery_Results(const Kelvo_Physics_MovementQuery& xInput);

	const Kelvo_AVector3& GetAllowedDisplacement() const { return m_xAllowedDisplacement; }
	const Kelvo_AVector3& GetEndPosition() const { return m_xEndPosition; }

private:
	// The state carried from leg to leg.
	struct Leg
	{
		Kelvo_AVector3 m_xDirection;  // D, unit
		f32 m_fDistanceLeft;		  // L
		Kelvo_AVector3 m_xNormal;	  // N, kept until a test writes it
		u32 m_uFaceID;				  // the world face hit this leg, or none
		u16 m_usSlideFlags;			  // F
		f32 m_fAllowed;				  // a
	};

	// False when the box starts inside a world face (the query ends at once).
	bool SweepWorld(const Kelvo_Physics_MovementQuery& xInput, Kelvo_Physics_EnvironmentCache& rxCache, Leg& rxLeg) const;
	void SweepBodies(const Kelvo_Physics_MovementQuery& xInput, Leg& rxLeg) const;
	// False when the query stops instead of sliding on.
	static bool Slide(const Kelvo_Physics_MovementQuery& xInput, Leg& rxLeg);
};
