#pragma once
// Takes a guarding character to the next guard point of the zone its brain guards (type 1002, made
// from message 32823): it claims the point the zone gives (marking it occupied), walks or runs there
// by the zone's setting through a getting-to-a-position child, and finishes when that child arrives.
// A point left unreached is freed on deactivation; a point reached stays occupied by the character
// standing at it.
#include "Kelvo/Independent/Core/Kelvo_BE.h"
#include "Project/Vandrels/Quor/Behaviours/Quor_Project_Behaviour.h"

// 32823: the guard point the character is at and the one it came from (999 none).
struct Quor_Msg_Create_GetToNewGP
{
	static constexpr u16 MSG_ID = 32823;

	Kelvo_BE<u32> m_uCurrentGuardPoint;
	Kelvo_BE<u32> m_uPreviousGuardPoint;
};
static_assert(sizeof(Quor_Msg_Create_GetToNewGP) == 8);

class Quor_Project_Behaviour_Shared_GetToNewGuardPoint : public Quor_Project_Behaviour
{
public:
	static constexpr u32 TYPE = 1002;

	explicit Quor_Project_Behaviour_Shared_GetToNewGuardPoint(Quor_Project_Brain* pxBrain) : Quor_Project_Behaviour(TYPE, pxBrain) {}
	~Quor_Project_Behaviour_Shared_GetToNewGuardPoint() override;

	// Message 32823 only; its payload sets the current and previous points.
	bool HandleMessage(const Kelvo_Message* pxMessage) override;
	// Claims the next point and links a walker with a route to it; false (the claim kept for
	// Deactivate to free) when the zone, the point, the walker or its route is missing.
	bool Activate() override;
	// Destroys the walker; frees the claimed point unless it was reached.
	void Deactivate() override;
	void PerFrameUpdate(float) override {}
	void Update(float fTimeslice) override;

	u32 m_uCurrentGuardPoint = 999;
	u32 m_uPreviousGuardPoint = 999;
	u32 m_uNextGuardPoint = 999;
};
