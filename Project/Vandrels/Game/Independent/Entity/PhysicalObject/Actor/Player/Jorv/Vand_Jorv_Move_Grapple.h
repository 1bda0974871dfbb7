#pragma once
// The second character's grapple: a throw from the ground or from the air turns him to the grapple
// point his client chose this frame and plays the throw, then the fly pulls him along the beam to the
// point with gravity off. Every grapple move asks for his costume when it starts and every frame.
// None starts while he uses an object, before the grapple upgrade or with no point; the throws also
// need the grapple button, the fly (a throw's follow-up) does not.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Vand_ClientEntity_Jorv;

class Vand_Jorv_Move_Grapple : public Vand_Move
{
public:
	static constexpr u32 kuStartSound = 0x0FB93B8A;
	static constexpr u32 kuLoopSound = 0x5E7426E4;
	static constexpr u32 kuEndSound = 0x7010D0CF;

	// The costume asked for again, then the base update.
	Vand_Move* Update() override;

protected:
	Vand_Jorv_Move_Grapple(Vand_Movement_System* pxParent, u32 uID) : Vand_Move(pxParent, uID) {}

	// The owner when it is the second character, else null.
	Vand_ClientEntity_Jorv* GetJorv() const;
	// The upgrade, an owner, a chosen point and no object in use.
	bool MayGrapple(const Vand_Msg_Move_Start* pxMsg);
	// The costume, the start sound at the owner and the base start; false without an owner.
	bool StartGrapple(const Vand_Msg_Move_Start* pxMsg);
	// The chosen node of the chosen grapple attractor; false when the attractor is gone.
	bool FindGrapplePoint(Kelvo_Vector_3& rxPoint) const;
	void PlayOneShotAtOwner(u32 uHash) const;
};

// The throws: he stays where he is and turns to face the point over the first quarter of the throw.
class Vand_Jorv_Move_GrappleThrow : public Vand_Jorv_Move_Grapple
{
public:
	static constexpr u32 kuAnimEntry = 185;

	explicit Vand_Jorv_Move_GrappleThrow(Vand_Movement_System* pxParent);

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

protected:
	Vand_Jorv_Move_GrappleThrow(Vand_Movement_System* pxParent, u32 uID, u32 uAnimEntry);
};

class Vand_Jorv_Move_GrappleThrowFall : public Vand_Jorv_Move_GrappleThrow
{
public:
	static constexpr u32 kuAnimEntry = 184;

	explicit Vand_Jorv_Move_GrappleThrowFall(Vand_Movement_System* pxParent);
};

// The pull: the beam from the hand to the point, the loop sound, 10 m/s towards the point (slower
// within the last metre). It ends within 0.5 m of the point, after 0.1 s in all slower than 0.02 m/s,
// or in a frame that leaves him farther from the point than ever before; every end removes the beam
// and the loop, and only a finish plays the end sound.
class Vand_Jorv_Move_GrappleFly : public Vand_Jorv_Move_Grapple
{
public:
	static constexpr u32 kuAnimEntry = 186;
	static constexpr f32 kfPullSpeed = 10.0f;
	static constexpr f32 kfStuckSpeed = 0.02f;
	static constexpr f32 kfStuckTime = 0.1f;
	static constexpr f32 kfArrivalDistanceSquared = 0.25f;

	explicit Vand_Jorv_Move_GrappleFly(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_GrappleFly() override;

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void Abort() override;
	bool HasFinished() const override;
	void Finish() override;

	f32 m_fStuckTimer = 0.0f;					   // seconds the pull has been stuck
	f32 m_fLastDistanceToAttractorSquared = 0.0f; // the nearest to the point so far, m^2
	int m_iJorvmanGrappleSoundLoopHandle = -1;

private:
	// The loop stopped and the beam removed.
	void EndPull();
};
