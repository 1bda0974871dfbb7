#pragma once
// The base of the ledge moves: a ledge is a horizontal attractor of type "ledge" along a wall's top
// edge, whose normal points out of the wall. The shared test picks the first cached ledge the owner
// can hang from (its `ledgegrab` marker within 0.5 of the axis, facing into the wall within 60
// degrees, standing in front of the ledge line by less than 1.0); the owner's `ledgegrab` marker is
// held on the axis. The depth of a point is how far it lies horizontally in front of the ledge line.
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Vand_Move_Attractor.h"

class Vand_Move_Ledge : public Vand_Move_Attractor
{
public:
	static constexpr u32 kuLedgeType = 0x06215829u;	   // "ledge"
	static constexpr u32 kuLedgeGrabMarker = 0xE827A5F5u; // "ledgegrab"
	static constexpr u32 kuReachMarker = 0x4F5C0487u;	   // the hands' sideways reach (model-space x)
	static constexpr f32 kfGrabEndMargin = 0.4f;
	static constexpr f32 kfLateralInput = 0.75f;

	Vand_Move_Ledge(Vand_Movement_System* pxParent, u32 uID);
	~Vand_Move_Ledge() override {}

	bool ShouldStart(const Vand_Msg_Move_Start* pxMsg) override;
	bool Start(const Vand_Msg_Move_Start* pxMsg) override;

	static bool AttractorCanBeUsed_Front(const Kelvo_Attractor_Compiled* pxAttractor);
	static bool AttractorCanBeUsed_Top(const Kelvo_Attractor_Compiled* pxAttractor);
	// dot(n, p - node 0) with the Y of the difference set to 0.
	static f32 GetLedgeDepth(const Kelvo_Attractor_Compiled& rxLedge, const Kelvo_Vector_3& p);

protected:
	// The entry moves' target: the owner facing the wall with its `ledgegrab` marker on the axis at the
	// point nearest it, kept 0.4 from both ends. False (and no target) without the marker.
	bool SetHangTarget();
	// The stick along the owner's side axis: -1 left, 1 right (at 0.75 or beyond), 0 none.
	int GetLateralInput() const;
};
