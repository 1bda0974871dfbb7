#pragma once
// The stubborn ape boss's behaviour (type 1016), run on the brain's 0.1 s schedule. The ape idles
// until it has a target, then walks to its barrel pile, grabs a barrel, walks back to its throwing
// point, turns towards its target while it holds the barrel for a second, and then throws it (three
// times in four) or taunts for 2 s and decides again; after a throw it fetches the next barrel. It
// never returns to idling and never finishes by itself.
//
// The walking is not its own: it sends the ape message 79 with the node, and the brain puts a
// gamescene behaviour over this one, which is paused until the ape has arrived and the gamescene
// behaviour is gone. Its targets are Jorv and Wenn, when the senses hold them within 35 m with some
// health, or the target the level forced on the ape.
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

class Vand_ServerActor_ZazizadoDed;

class Quor_Project_Behaviour_ZazizadoDed : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1016;
	enum ZazizadoDedState : u32
	{
		SAS_UNSET = 0,
		SAS_IDLE = 1,
		SAS_GETTING_BARREL = 2,
		SAS_GOT_BARREL = 3,
		SAS_TAUNT = 4,
		SAS_THROW = 5,
		SAS_FLICKED = 6,
		SAS_DESTROY_HOG = 7,
		SAS_MAX = 8
	};
	static constexpr u32 kuThrowingPointGuid = 100122;
	static constexpr u32 kuBarrelPileGuid = 100123;
	static constexpr u32 kuJorv = 2011;
	static constexpr u32 kuWenn = 2012;
	static constexpr f32 kfTargetRange = 35.0f;
	static constexpr f32 kfMinTargetHealth = 0.01f;
	static constexpr f32 kfThrowDelay = 1.0f;
	static constexpr f32 kfTauntLength = 2.0f;
	static constexpr f32 kfThrowRelease = 0.5f;
	static constexpr f32 kfAimTurnsPerSecond = 0.25f;
	static constexpr u32 kuAnimIdle = 0x32D15C5Du;
	static constexpr u32 kuAnimAtPile = 0x89A4E258u;
	static constexpr u32 kuAnimHolding = 0xD4D5E767u;
	static constexpr u32 kuAnimTauntA = 0xA3EA6609u;
	static constexpr u32 kuAnimTauntB = 0x0BCB92E8u;
	static constexpr u32 kuAnimThrow = 0x11AFE4E9u;

	explicit Quor_Project_Behaviour_ZazizadoDed(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_ZazizadoDed() override;

	bool HandleMessage(const Kelvo_Message*) override { return false; }
	bool Activate() override { return true; }
	// Every child unlinked and destroyed.
	void Deactivate() override;
	void Update(float fTimeslice) override;
	// The children handed back and the behaviour back to its start, state SAS_UNSET.
	void ResetState() override;

	// The fetch, a step an update: walk to the pile, grab, walk back; true once back.
	bool UpdateGettingBarrel();
	// A forced target, else of Jorv and Wenn those in range (of both, Jorv one time in three); 999 for
	// none.
	u32 GetTarget() const;

	u32 m_uApeThrowingPointGuid = 999;
	u32 m_uApeAtBarrelsGuid = 999;
	ZazizadoDedState m_eState = SAS_UNSET;
	u32 m_uSubState = 0;
	bool m_bStateInitialised = false;
	f32 m_fInStateTimer = 0.0f;
	f32 m_fThrowDelay = kfThrowDelay;

private:
	Vand_ServerActor_ZazizadoDed* GetApe() const;
	void SwitchToState(ZazizadoDedState eState);
	// The animation on the ape with the behaviour's tween; nothing without the ape.
	void PlayAnim(u32 uAnimHash, int iFlags) const;
	void StandStill() const;
	// Message 79 to the ape with the node; not sent when no message can be had.
	void GoToNode(u32 uNodeGuid) const;
	// Whether the character of the meta GUID counts as a target.
	bool IsInRange(u32 uMetaGuid) const;
	void UpdateIdle();
	void UpdateGotBarrel(f32 fTimeslice);
	void UpdateTaunt();
	void UpdateThrow();
};
