#pragma once
// The lowest behaviour of an eating-contest character: it searches for food, runs to it, eats it for
// a second and searches again. Now and then it fights a rival: only once it has been out of combat
// for more than 12 s (a timer drawn in [0, 12) when it is made and after each fight) and the closest
// threat its vision holds is within 5 m; food goes first, and a meal is never broken off for a fight,
// which lasts at most 15 s. Near a rival it says its rival line, at most once every 5 s of server time.
// While the brain may not move the character it stands still (a meal is finished first).
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_EatingContestant : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1009;
	static constexpr f32 kfOutOfCombatNeeded = 12.0f;
	static constexpr f32 kfRivalRangeSq = 25.0f;
	static constexpr f32 kfMaxFightTime = 15.0f;
	static f32 m_fReactToOtherContestantsDialogueRepeatDelay; // 5 s between two rival lines

	enum State : s32
	{
		UNSET = 0,
		COMBAT = 1,
		EATING = 2,
		SEARCHINGFOR_FOOD = 3
	};

	// The out-of-combat timer drawn in [0, 12) from the shared generator.
	explicit Quor_Project_Behaviour_EatingContestant(Quor_Project_Brain* pxBrain);
	~Quor_Project_Behaviour_EatingContestant() override;

	void Deactivate() override;
	void Pause() override;
	void Update(float fTimeslice) override;
	// The state's child gone, standing still, UNSET; the out-of-combat timer is kept.
	void ResetState() override;
	const char* GetDebugTypeName() const override { return "E.Contestant"; }
	const char* GetDebugState() const override;

	s32 m_eState = UNSET;
	f32 m_fOutOfCombatTimer = 0.0f;
	f32 m_fStateTimer = 0.0f;
	f32 m_fDialogueLastSpokenTime = 0.0f; // server seconds

private:
	// Whether a rival is near enough to fight; says the rival line when it is due.
	bool CheckForRival();
	void EnterState(s32 eState);
	void UpdateUnset(float fTimeslice, bool bCanEnterCombat);
	void UpdateCombat();
	void UpdateSearching(bool bCanEnterCombat);
	// The search's food eaten when the character can use it; back to UNSET otherwise.
	void TryToEat();
	static u32 ChildType(s32 eState);
};
