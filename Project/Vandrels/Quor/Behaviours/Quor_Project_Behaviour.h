#pragma once
// The base of every game behaviour: a behaviour node that knows the game brain that made it (its way
// to the actor, the knowledge, the tactical system and the factory) and builds its child tree by type
// through that brain. A child made with CreateChildWithType is activated before it is linked, so it
// starts running with its parent's next update.
#include "Project/Quor/Behaviours/Quor_Behaviour.h"

class Quor_Project_Brain;

class Quor_Project_Behaviour : public Quor_Behaviour
{
public:
	Quor_Project_Behaviour(u32 uType, Quor_Project_Brain* pxBrain) : Quor_Behaviour(uType), m_pxBrain(pxBrain) {}
	~Quor_Project_Behaviour() override = default;

	// Back to the starting state without being made again (after a teleport, or a mob member's new
	// order); nothing here.
	virtual void ResetState() {}
	virtual const char* GetDebugTypeName() const { return "N/A"; }
	virtual const char* GetDebugState() const { return "N/A"; }
	// Whether the behaviour struck within the last second (a melee attack); a manager does not roll
	// its character's block while its melee child is striking.
	virtual bool IsAttacking() const { return false; }
	// Whether a manager may still swap this attack for another by distance (a dash only until its
	// attack phase).
	virtual bool CanChangeAttack() const { return true; }

	// A child of the type from the brain's factory, with the creation message (or none), activated and
	// linked last; one the factory cannot make, or whose activation fails, is not linked (a failed one
	// goes straight back to the brain).
	bool CreateChildWithType(u32 uType, const Kelvo_Message* pxMessage);
	// The first direct child of the type (not one further down) deactivated and destroyed.
	void DestroyChildWithType(u32 uType);
	// Every child unlinked and handed back to the brain (a deactivation has already deactivated them).
	void DestroyChildren();

	Quor_Project_Brain* m_pxBrain;
};
