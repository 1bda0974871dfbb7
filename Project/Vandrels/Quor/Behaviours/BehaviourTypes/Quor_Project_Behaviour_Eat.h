#pragma once
// A contestant's meal: it stands still for one second eating the food it has just collected. A hit
// (the character flinching) ends the meal at once and puts the food back straight away.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Eat : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1008;
	static constexpr u32 kuNoGuid = 999;
	static constexpr f32 kfMealTime = 1.0f;

	explicit Quor_Project_Behaviour_Eat(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Eat() override;

	// 32800 names the food (its GUID field); handled also without a payload.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	void Deactivate() override { DestroyChildren(); }
	void Pause() override {}
	void Unpause() override {}
	void PerFrameUpdate(float) override {}
	void Update(float fTimeslice) override;

	f32 m_fTimer = 0.0f;
	u32 m_uGuidOfPickupObject = kuNoGuid;
};
