#pragma once
// The wings flight of the wings mini-game, the second character's only move there. He flies without
// gravity at 15 m/s along his starting heading, pitched and turned by the remote's tilt; the boost
// button gives 1 s at 50 m/s (then 1 m/s less a frame back to 15), at most once every 5 s, with a
// streak effect behind him; a flak hit takes the boost away and plays its reaction for as long as the
// hit's timer runs. It never finishes; the camera is held behind him.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move.h"

class Kelvo_Sound_Event;
class Vand_ClientEntity_Jorv;

class Vand_Jorv_Move_Wings : public Vand_Move
{
public:
	static constexpr u32 kuAnimEntry = 187;
	static constexpr u32 kuStraightEntry = 197;
	static constexpr u32 kuTurnLeftEntry = 198;
	static constexpr u32 kuTurnRightEntry = 199;
	static constexpr u32 kuBoostEntry = 200;
	static constexpr u32 kuFlakFirstEntry = 202;
	static constexpr u32 kuFlakEntry = 203;
	static constexpr f32 kfCruiseSpeed = 15.0f;
	static constexpr f32 kfBoostSpeed = 50.0f;
	static constexpr f32 kfBoostTime = 1.0f;
	static constexpr f32 kfBoostInterval = 5.0f;
	static constexpr f32 kfBoostSlowdownPerFrame = 1.0f;
	static constexpr f32 kfBoostPfxTime = 2.5f;
	static constexpr f32 kfBoostPfxDistance = 250.0f; // behind him along -X
	static constexpr u16 kusPfxFlags = 15;

	explicit Vand_Jorv_Move_Wings(Vand_Movement_System* pxParent);
	~Vand_Jorv_Move_Wings() override;

	Vand_Move* Update() override;
	bool ShouldStart(const Vand_Msg_Move_Start*) override { return true; }
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;
	void GetVelocity(Kelvo_Vector_3& v) const override;
	void GetOrient(Kelvo_Matrix_3x3& m) const override;
	bool HasFinished() const override { return false; }

	// The hash of the class's name.
	static u32 GetClassHash();
	// The effect templates' name hashes.
	static u32 GetBoostPfxTemplate();
	static u32 GetFlakHitPfxTemplate();

	int m_iJorvmanGlideSoundLoopHandle = -1;
	f32 m_fForwardSpeed = 0.0f;
	f32 m_fInitialOrientY = 0.0f; // radians
	f32 m_fPitch = 0.0f;		  // radians
	f32 m_fYaw = 0.0f;			  // from the starting heading, radians
	f32 m_fSpeedBoostTimer = 0.0f;
	f32 m_fSpeedBoostInterval = 0.0f;
	bool m_bFlakHitFirstTimeHit = true;
	u32 m_uBoostPfx = 0; // 0 = none
	f32 m_fBoostPfxTimer = 0.0f;

	static const Kelvo_Sound_Event* s_pxJorvmanGlideSoundLoop;

private:
	Vand_ClientEntity_Jorv* GetJorv() const;
	void StopBoostPfx();
};
