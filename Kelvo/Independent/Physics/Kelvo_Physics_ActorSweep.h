#pragma once
// The working state of one actor move (Kelvo_Physics_RigidBodyInstance::MoveActor): the direction
// and distance still to go, and what stopped the latest sweep: up to eight hits that happened at one
// time of impact and, when the sweep was stopped by another body, that body. It lives on the stack
// for the length of one move.
#include "Kelvo/Independent/Physics/Kelvo_Physics_CollisionData.h"

class Kelvo_Physics_RigidBodyInstance;

class Kelvo_Physics_ActorSweep
{
public:
	static constexpr u32 kuMaxRecords = 8;
	// The skin: an actor stops this far short, along its motion, of what it would touch.
	static constexpr f32 kfSkin = 0.005f;

	Kelvo_AVector3 m_xDirection; // unit
	f32 m_fDistance;			 // still to go along m_xDirection
	u32 m_uNumberOfRecords;
	Kelvo_Physics_CollisionData m_axRecords[kuMaxRecords];
	Kelvo_Physics_RigidBodyInstance* m_pxBodyHit; // null when no body stopped the sweep
	// The move ended inside a world face: the body was pushed out (or not) and nothing more happens.
	bool m_bEndedInsideFace;

	// Forgets the hits of the last sweep.
	void ForgetHits()
	{
		m_uNumberOfRecords = 0;
		m_pxBodyHit = nullptr;
	}
	// The hits become just this one.
	void SetOnlyRecord(const Kelvo_AVector3& xNormal, u32 uPolyFlags, u32 uPolyID, bool bIsEdge)
	{
		m_uNumberOfRecords = 0;
		AddRecord(xNormal, uPolyFlags, uPolyID, bIsEdge);
	}
	void AddRecord(const Kelvo_AVector3& xNormal, u32 uPolyFlags, u32 uPolyID, bool bIsEdge)
	{
		Kelvo_Physics_CollisionData& rxRecord = m_axRecords[m_uNumberOfRecords++];
		rxRecord.m_xNormal = xNormal;
		rxRecord.m_uPolyFlags = uPolyFlags;
		rxRecord.m_uPolyID = uPolyID;
		rxRecord.m_bIsEdge = bIsEdge;
	}
};
