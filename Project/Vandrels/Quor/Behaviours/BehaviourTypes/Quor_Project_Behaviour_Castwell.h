#pragma once
// The cameo character's behaviour (type 1020): every frame it keeps the character standing still in
// its idle animation, until something else takes over. It takes message 32800 (whatever it holds)
// and nothing else. Its one state never changes, so it never finishes by itself.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Quor_Project_Behaviour_Castwell : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1020;
	static constexpr u16 MSG_PROJECT_AI = 32800;
	static constexpr u32 kuIdleAnim = 0x8493A5FFu;
	static constexpr u32 kuCodeAnimFlag = 0x100;

	enum CastwellState : u32
	{
		CWS_UNSET = 0,
		CWS_MAX = 1
	};

	explicit Quor_Project_Behaviour_Castwell(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Castwell() override;

	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	bool Activate() override { return true; }
	void Deactivate() override;
	void Pause() override {}
	void Unpause() override {}
	void Update(float) override {}
	// The idle animation asked of the character, standing still with the code animation flag 0x100;
	// a state it does not know ends the behaviour.
	void PerFrameUpdate(float fTimeslice) override;
	const char* GetDebugTypeName() const override { return "Castwell"; }
	const char* GetDebugState() const override { return m_eState == CWS_UNSET ? "Unset" : "UNSET"; }

	CastwellState m_eState = CWS_UNSET;
	u32 m_uSubState = 0;
	f32 m_fInStateTimer = 0.0f;
};
