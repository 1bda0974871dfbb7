#pragma once
// A gamescene behaviour over a test owner: its position is a plain vector that a move may be refused
// to (a blocked spot), its senses, enemy and distances are set by the test, and the owner hooks it
// calls (crouching, cover animations, footsteps) are recorded.
#include <functional>
#include <string>
#include <vector>

#include "Project/Quor/Behaviours/Quor_Behaviour_Gamescene.h"

class Quor_GamesceneTestOwner : public Quor_Behaviour_Gamescene
{
public:
	explicit Quor_GamesceneTestOwner(Quor_Brain* pxBrain) : Quor_Behaviour_Gamescene(pxBrain) {}

	void DestroyGetToBehaviour(Quor_Behaviour*) override {}
	void SetCrouched(bool bCrouched) override { m_axCalls.push_back(bCrouched ? "crouch" : "stand"); }
	void SetCoverAnimState(QUOR_COVER_ANIMATION eAnimation) override
	{
		m_axCalls.push_back("cover" + std::to_string(s32(eAnimation)));
	}
	void MakeFootStepSoundForAI() override { ++m_iFootsteps; }
	bool GetEnemyPosition(Kelvo_Vector_3& rxPosition) const override
	{
		rxPosition = m_xEnemy;
		return m_bHasEnemy;
	}
	void DisableNPCCollisions(bool) override {}
	void ResetNPCCollisionsAfterGamescene() override {}
	void SetOwnerPhysicsForGamescene() override {}
	bool HasBeenAlerted() const override { return m_bAlerted; }
	bool HasSpottedEnemy() const override { return m_bSpotted; }
	bool ShouldReEnterCover() const override { return m_bReEnterCover; }
	f32 GetDistanceToActor(u32) const override { return m_fDistanceToActor; }
	void GetOwnerPosition(Kelvo_Vector_3& rxPosition) const override { rxPosition = m_xPosition; }
	bool SetOwnerPosition(const Kelvo_Vector_3& rxPosition, bool bTest) override
	{
		m_axTried.push_back(rxPosition);
		if (bTest && m_fnBlocked && m_fnBlocked(rxPosition))
			return false;
		m_xPosition = rxPosition;
		return true;
	}

	Kelvo_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
	std::vector<Kelvo_Vector_3> m_axTried;
	std::function<bool(const Kelvo_Vector_3&)> m_fnBlocked;
	Kelvo_Vector_3 m_xEnemy{0.0f, 0.0f, 0.0f};
	bool m_bHasEnemy = false, m_bAlerted = false, m_bSpotted = false, m_bReEnterCover = false;
	f32 m_fDistanceToActor = 1.0e30f;
	std::vector<std::string> m_axCalls;
	int m_iFootsteps = 0;
};
