#pragma once
// The framework's composite behaviours, which run other behaviours by type through their brain's
// factory: one after another (sequential, type 1), the best-scoring one (one-of, 2), in random order
// (random, 3) or all at once (concurrent, 4). A brain makes one from message 41, whose list of types
// the new manager copies before it is activated. A manager without a list (the message held none, or
// it was restored from a save, whose record carries only the behaviour's own word) fails its
// activation and does nothing on update.
//
// Managers save only the behaviour record. Pausing, resuming and the per-frame update do nothing of
// their own.
#include "Project/Quor/Behaviours/Quor_Behaviour.h"

class Quor_Brain;
struct Quor_Msg_Create_Manager;

class Quor_Behaviour_Manager : public Quor_Behaviour
{
public:
	static constexpr u32 TYPE_SEQUENTIAL = 1;
	static constexpr u32 TYPE_ONEOF = 2;
	static constexpr u32 TYPE_RANDOM = 3;
	static constexpr u32 TYPE_CONCURRENT = 4;

	Quor_Behaviour_Manager(u32 uType, Quor_Brain* pxBrain) : Quor_Behaviour(uType), m_pxBrain(pxBrain) {}
	~Quor_Behaviour_Manager() override;

	// Only message 41, with at least one type that the payload holds whole: the list is copied.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Hands every child (already deactivated) back to the brain.
	void Deactivate() override;

	bool HasList() const { return m_puBehaviourTypes != nullptr; }
	// The largest of the four classes, for the behaviour pool.
	static u32 GetLargestSize();

	Quor_Brain* m_pxBrain;
	s32 m_iNumBehaviours = 0;
	u32* m_puBehaviourTypes = nullptr; // owned

protected:
	// What a subclass reads of the message beyond the list.
	virtual void ReadManagerFields(const Quor_Msg_Create_Manager&) {}
	// Creates a child of the type and links it last, not activating it (Activate's children are
	// activated by the framework right after); false when the factory gives nothing.
	bool CreateAndLinkChild(u32 uType);
	// Unlinks, deactivates and destroys the child.
	void RemoveChild(Quor_Behaviour* pxChild);
	// A new activated child of the type; the error bit when the factory gives nothing.
	void StartChild(u32 uType);
};
